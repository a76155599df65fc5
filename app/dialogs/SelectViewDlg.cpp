// The Select a View dialog: the tree of folders and views, why a node cannot be deleted,
// deleting, and the new-view wizard.
#include "SelectViewDlg.h"

#include "Messages.h"
#include "ViewManager.h"
#include "ViewNode.h"
#include "ViewRegistryNames.h"
#include "sheet_res.h"
#include "views_res.h"

namespace {

// Shows the tree of folders and views and lets the user delete a node, or create a view and close.
// Tree items carry CViewNode pointers as item data and m_views holds a list of view pointers, so
// both must be brought up to date when a node is deleted. A selection change runs OnSelChanged,
// which asks DeleteRefusal and sets the explanation and the Delete button; OnDelete asks again,
// removes the node and refills the tree. The main window hears of changes through posted messages.
constexpr int kImageWidth = 16;
constexpr COLORREF kImageMask = RGB(255, 0, 255);
constexpr UINT kRefreshListCommand = 32789;

// Posting returns at once, so the main window handles the message later, not inside the dialog's
// own handler. Without a main window nothing is sent.
void PostToMain(UINT message, WPARAM wParam, LPARAM lParam) {
  if (CWnd* main = AfxGetMainWnd()) ::PostMessageA(main->GetSafeHwnd(), message, wParam, lParam);
}

// Depth first from item: an item, its children, then its following siblings.
HTREEITEM FindLabel(const CTreeCtrl& tree, HTREEITEM item, const CString& label) {
  // The loop walks the siblings and the recursion goes down one level, so the first match in
  // display order wins. A null item, as in an empty tree, gives null.
  for (; item != nullptr; item = tree.GetNextSiblingItem(item)) {
    if (tree.GetItemText(item) == label) return item;
    if (HTREEITEM below = FindLabel(tree, tree.GetChildItem(item), label)) return below;
  }
  return nullptr;
}

}  // namespace

void RunSelectViewDialog(CViewManager* manager, CWnd* owner) {
  CSelectViewDlg dlg(manager, owner);
  dlg.DoModal();
}

CSelectViewDlg::CSelectViewDlg(CViewManager* manager, CWnd* pParent)
    : CDialog(IDD_SELECT_VIEW, pParent), m_pChosenView(nullptr), m_pManager(manager) {}

void CSelectViewDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_SEL_DELETE, m_deleteButton);
  DDX_Control(pDX, IDC_SEL_TREE, m_tree);
  DDX_Text(pDX, IDC_SEL_TEXT, m_strText);
}

BOOL CSelectViewDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_imageList.Create(IDB_VIEW_TREE, kImageWidth, 0, kImageMask)) m_imageList.SetBkColor(::GetSysColor(COLOR_WINDOW));
  m_tree.SetImageList(m_imageList, TVSIL_NORMAL);
  if (m_pManager != nullptr) {
    HTREEITEM root = m_pManager->FillViewTree(&m_tree, nullptr, FALSE);
    m_pManager->FillViewNames(nullptr, &m_views);
    if (root != nullptr) m_tree.Expand(root, TVE_EXPAND);
  }
  // Nothing is selected yet: the static is empty and Delete enabled, so that Delete before a
  // choice says so. A tree that gets the focus selects its first item, so the focus starts on Done.
  OnSelChanged();
  CenterWindow();
  if (CWnd* done = GetDlgItem(IDOK)) done->SetFocus();
  return FALSE;
}

CViewNode* CSelectViewDlg::SelectedNode() const {
  HTREEITEM item = m_tree.GetSelectedItem();
  return item != nullptr ? reinterpret_cast<CViewNode*>(m_tree.GetItemData(item)) : nullptr;
}

// Several rules can hold at once, and each later test overwrites the earlier answer: a root with
// children gives IDS_VIEW_NOT_DELETABLE, not IDS_GROUP_NOT_EMPTY. Without a manager m_views stays
// empty, so every node is refused; that is why OnDelete may use m_pManager without a test of its
// own.
UINT CSelectViewDlg::DeleteRefusal(const CViewNode* node) const {
  if (node == nullptr) return IDS_NO_VIEW_SELECTED;
  UINT refusal = 0;
  if (m_pManager != nullptr && node == m_pManager->GetCurrentNode()) refusal = IDS_VIEW_IS_OPEN;
  if (m_views.GetSize() < 2) refusal = IDS_ONE_VIEW_REQUIRED;
  if (node->GetChildCount() > 0) refusal = IDS_GROUP_NOT_EMPTY;
  if (node->GetParent() == nullptr) refusal = IDS_VIEW_NOT_DELETABLE;
  return refusal;
}

void CSelectViewDlg::OnSelChanged() {
  m_strText.Empty();
  // A tree being refilled has no item for a moment: there is no node to read then, and Delete
  // stays enabled to say that nothing is selected.
  const CViewNode* node = SelectedNode();
  UINT refusal = node != nullptr ? DeleteRefusal(node) : 0;
  if (refusal != 0) m_strText.LoadString(refusal);
  m_deleteButton.EnableWindow(refusal == 0);
  UpdateData(FALSE);
}

void CSelectViewDlg::OnDelete() {
  HTREEITEM item = m_tree.GetSelectedItem();
  CViewNode* node = SelectedNode();
  if (item == nullptr || node == nullptr) {
    AfxMessageBox(IDS_NO_VIEW_SELECTED, MB_OK);
    return;
  }
  // The button may be stale: the four rules are asked again before anything goes.
  if (DeleteRefusal(node) != 0) {
    OnSelChanged();
    return;
  }
  // The label is saved now because the refill replaces the tree's items, and an item handle from
  // before would no longer be valid.
  HTREEITEM parentItem = m_tree.GetParentItem(item);
  const CString parentLabel = parentItem != nullptr ? m_tree.GetItemText(parentItem) : CString();
  CViewNode* parent = node->GetParent();
  CString kind, format, question;
  kind.LoadString(IsViewType(node->GetType()) ? IDS_KIND_VIEW : IDS_KIND_GROUP);
  format.LoadString(IDS_DELETE_NODE_QUESTION);
  question.Format(format, static_cast<LPCTSTR>(kind), static_cast<LPCTSTR>(node->GetName()));
  if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;

  // The node leaves its parent and m_views before DeleteNode, and its pointer is not used
  // afterwards. An entry left in m_views would keep the count one too high and let the last view
  // pass the two-view test.
  if (parent != nullptr) parent->RemoveChild(node);
  for (int i = 0; i < m_views.GetSize(); ++i) {
    if (m_views.GetAt(i) == node) {
      m_views.RemoveAt(i);
      break;
    }
  }
  m_pManager->DeleteNode(node);
  PostToMain(WM_APP_VIEWSCHANGED, 0, 0);

  HTREEITEM root = m_pManager->FillViewTree(&m_tree, nullptr, FALSE);
  HTREEITEM again = parentLabel.IsEmpty() ? nullptr : FindLabel(m_tree, root, parentLabel);
  // Reopens the tree at the deleted node's parent; if its label is not found, the root is at least
  // expanded.
  if (again != nullptr) {
    m_tree.SelectItem(again);
    m_tree.Expand(again, TVE_EXPAND);
  } else if (root != nullptr) {
    m_tree.Expand(root, TVE_EXPAND);
  }
  OnSelChanged();
}

void CSelectViewDlg::OnNew() {
  CViewNode* view = m_pManager != nullptr ? m_pManager->CreateView(nullptr) : nullptr;
  // No view was made: the dialog stays open and nothing is posted.
  if (view == nullptr) return;
  // The selection is made before the posts, so it is already done when the main window handles
  // them.
  m_pManager->SelectView(view, FALSE, FALSE);
  PostToMain(WM_APP_VIEWSCHANGED, 0, 0);
  // With a zero high word and a zero lParam this arrives like a menu command.
  PostToMain(WM_COMMAND, kRefreshListCommand, 0);
  EndDialog(IDOK);
}

void CSelectViewDlg::ShowHelp() {
  if (CWinApp* app = AfxGetApp()) app->WinHelp(HELP_SELECT_VIEW, HELP_CONTEXT);
}

BOOL CSelectViewDlg::HandleCommand(UINT nID, int nCode) {
  if (nCode == BN_CLICKED) {
    switch (nID) {
      case IDC_SEL_NEW:
        OnNew();
        return TRUE;
      case IDC_SEL_DELETE:
        OnDelete();
        return TRUE;
      case IDC_SEL_HELP:
        ShowHelp();
        return TRUE;
      default:
        break;
    }
  }
  return CDialog::HandleCommand(nID, nCode);
}

BOOL CSelectViewDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
  // Both codes are accepted because a tree control sends the ANSI or the Unicode one depending on
  // the notification format agreed with its parent.
  if (hdr != nullptr && hdr->idFrom == IDC_SEL_TREE && (hdr->code == TVN_SELCHANGEDA || hdr->code == TVN_SELCHANGEDW)) {
    OnSelChanged();
    *pResult = 0;
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, pResult);
}

LRESULT CSelectViewDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_HELP:
      ShowHelp();
      return TRUE;
    default:
      return CDialog::WindowProc(message, wParam, lParam);
  }
}
