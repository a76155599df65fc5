// Control views: a list view made by the frame from its context, its texts and data, and the
// control's own notifications reflected back to the view object.
#include <gtest/gtest.h>

#include <string>

#include "AfxWin.h"
#include "FrameworkTestRes.h"

namespace {

// Checks that list and tree controls work as views: the frame or a parent window creates them, and
// rows, items, texts and data written through the control object read back unchanged. The list
// view also counts notifications about itself. The control sends WM_NOTIFY to its parent, which
// passes it to OnChildNotify, and the tests then read the recorded fields. View objects are made
// with new and end with their windows, so they are read only before the parent is destroyed.
class RowsView : public CListView {
 public:
  BOOL OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT* pResult) override {
    // FALSE leaves other messages to the normal handling, while a WM_NOTIFY is claimed with result
    // 0.
    if (message != WM_NOTIFY) return FALSE;
    const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (hdr->code == LVN_INSERTITEM) inserts++;
    if (hdr->code == LVN_COLUMNCLICK) clickedColumn = reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem;
    *pResult = 0;
    return TRUE;
  }
  int inserts = 0;
  int clickedColumn = -1;
};

class FolderTree : public CTreeView {};

}  // namespace

TEST(ControlViews, ListViewKeepsRowsAndHearsItsNotifications) {
  CFrameWnd frame;
  CCreateContext context;
  context.m_pNewView = []() -> CView* { return new RowsView; };
  ASSERT_TRUE(frame.LoadFrame(IDR_FW_FRAME, WS_OVERLAPPEDWINDOW, nullptr, &context));
  // FromHandlePermanent makes no temporary wrapper, so the cast succeeds only if the factory's own
  // object is attached to the pane.
  RowsView* view = dynamic_cast<RowsView*>(CWnd::FromHandlePermanent(frame.GetDlgItem(AFX_IDW_PANE_FIRST)->m_hWnd));
  ASSERT_NE(view, nullptr);
  char cls[32] = {};
  GetClassNameA(view->m_hWnd, cls, sizeof(cls));
  EXPECT_STREQ(cls, "SysListView32");
  view->ModifyStyle(LVS_TYPEMASK, LVS_REPORT);
  CListCtrl& list = view->GetListCtrl();
  EXPECT_EQ(list.InsertColumn(0, "Name", LVCFMT_LEFT, 100), 0);
  EXPECT_EQ(list.InsertColumn(1, "Address", LVCFMT_LEFT, 120), 1);
  EXPECT_EQ(list.InsertItem(0, "printer-1"), 0);
  list.SetItemText(0, 1, "127.0.0.1");
  list.SetItemData(0, 0x50001);
  EXPECT_EQ(list.GetItemCount(), 1);
  EXPECT_EQ(list.GetItemText(0, 0), "printer-1");
  EXPECT_EQ(list.GetItemText(0, 1), "127.0.0.1");
  EXPECT_EQ(list.GetItemData(0), 0x50001u);
  std::string longText(1000, 'x');
  // With 1000 characters, GetItemText has to return text well beyond a short fixed buffer.
  list.SetItemText(0, 1, longText.c_str());
  EXPECT_EQ(list.GetItemText(0, 1).GetLength(), 1000);
  EXPECT_EQ(view->inserts, 1);  // the control told its parent, the parent told the view

  NMLISTVIEW click = {};
  click.hdr.hwndFrom = view->m_hWnd;
  click.hdr.idFrom = AFX_IDW_PANE_FIRST;
  click.hdr.code = LVN_COLUMNCLICK;
  click.iSubItem = 1;
  // The click is built by hand and sent to the frame, so only the way from parent to view is
  // tested, without mouse input.
  frame.SendMessage(WM_NOTIFY, AFX_IDW_PANE_FIRST, reinterpret_cast<LPARAM>(&click));
  EXPECT_EQ(view->clickedColumn, 1);
  frame.DestroyWindow();
}

TEST(ControlViews, TreeViewKeepsItemsWithData) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "tree parent", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr));
  FolderTree* tree = new FolderTree;
  ASSERT_NE(AfxCreateView(tree, &parent, 5, nullptr, CRect(0, 0, 100, 100)), nullptr);
  CTreeCtrl& ctrl = tree->GetTreeCtrl();
  HTREEITEM root = ctrl.InsertItem("Views", 0, 1, TVI_ROOT, TVI_LAST, 1);
  HTREEITEM child = ctrl.InsertItem("VirtualPortView", 16, 16, root, TVI_LAST, 2);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(ctrl.GetItemText(child), "VirtualPortView");
  EXPECT_EQ(ctrl.GetItemData(child), 2u);
  EXPECT_EQ(ctrl.GetParentItem(child), root);
  EXPECT_EQ(ctrl.GetChildItem(root), child);
  // The count covers both levels: the root and its child.
  EXPECT_EQ(ctrl.GetCount(), 2u);
  parent.DestroyWindow();  // the view object goes with its window
}
