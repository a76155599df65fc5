// The view tree pane: pictures, opening views by selection and double click, the tree popup,
// and moving folders and views by drag and drop.
#include "LeftView.h"

#include "CString.h"
#include "Menu.h"
#include "PanePopup.h"
#include "VXMenu.h"
#include "ViewManager.h"
#include "ViewNode.h"
#include "ViewRegistryNames.h"
#include "WinApp.h"
#include "menus_res.h"
#include "views_res.h"

namespace {

constexpr int kTreeImageWidth = 16;
constexpr COLORREF kTreeMask = RGB(255, 0, 255);
// One more than the longest label, so that a char array of this size also has room for the closing
// null in CopyItem.
constexpr int kLabelMax = 49;  // labels are read up to 48 characters
// Positions in the tree popup.
constexpr UINT kPopupOpenPosition = 0;
constexpr UINT kPopupOpenAndRefreshPosition = 1;

// Every item's data is its CViewNode pointer, which the sort hands over as a and b, so the order
// comes from the nodes and not from the item texts.
int CALLBACK CompareItemNodes(LPARAM a, LPARAM b, LPARAM) {
  return CViewNode::CompareNodes(reinterpret_cast<const CViewNode*>(a), reinterpret_cast<const CViewNode*>(b));
}

// Cuts long texts for the move question: 60 characters come back as the first 48, while 48 or
// fewer come back unchanged.
CString ItemLabel(const CTreeCtrl& tree, HTREEITEM item) {
  const CString text = tree.GetItemText(item);
  return text.GetLength() > kLabelMax - 1 ? text.Left(kLabelMax - 1) : text;
}

}  // namespace

CLeftView::CLeftView()
    : m_pViewManager(nullptr), m_bDragging(FALSE), m_hDragSource(nullptr), m_hDropTarget(nullptr), m_bRefreshAlways(FALSE) {}

CLeftView::~CLeftView() = default;

// The style bits are added to those the window already has. TVS_SHOWSELALWAYS keeps the selected
// view visible while another pane has the focus.
void CLeftView::OnInitialUpdate() {
  CTreeView::OnInitialUpdate();
  m_imageList.Create(IDB_VIEW_TREE, kTreeImageWidth, 1, kTreeMask);
  m_imageList.SetBkColor(::GetSysColor(COLOR_WINDOW));
  const LONG style = ::GetWindowLongA(m_hWnd, GWL_STYLE);
  ::SetWindowLongA(m_hWnd, GWL_STYLE,
                   style | TVS_HASBUTTONS | TVS_HASLINES | TVS_EDITLABELS | TVS_SHOWSELALWAYS | TVS_NOTOOLTIPS);
  GetTreeCtrl().SetImageList(m_imageList, TVSIL_NORMAL);
}

// Fills the tree before it looks at the current node, because the node's tree item is only of use
// once the tree holds it. A null manager is stored and the tree is left as it is.
void CLeftView::SetViewManager(CViewManager* manager) {
  m_pViewManager = manager;
  if (manager == nullptr) return;
  manager->FillTree(&GetTreeCtrl());
  if (CViewNode* current = manager->GetCurrentNode()) {
    if (current->GetTreeItem() != nullptr) SelectTreeItem(current->GetTreeItem());
  }
}

// A null node stands for the current one. The node's tree item is read after FillTree, so the
// selection and expansion use the item of the new filling. With no node at all the tree is still
// refilled, but nothing is selected.
void CLeftView::RebuildTree(CViewNode* node) {
  if (m_pViewManager == nullptr) return;
  if (node == nullptr) node = m_pViewManager->GetCurrentNode();
  m_pViewManager->FillTree(&GetTreeCtrl());
  if (node == nullptr || node->GetTreeItem() == nullptr) return;
  SelectTreeItem(node->GetTreeItem());
  if (node->GetChildCount() > 0) GetTreeCtrl().Expand(node->GetTreeItem(), TVE_EXPAND);
}

void CLeftView::SelectTreeItem(HTREEITEM item) {
  GetTreeCtrl().EnsureVisible(item);
  GetTreeCtrl().SelectItem(item);
}

// Accepts a null item, so GetSelectedNode can pass on the selection without checking that there is
// one.
CViewNode* CLeftView::NodeOf(HTREEITEM item) const {
  if (item == nullptr) return nullptr;
  return reinterpret_cast<CViewNode*>(GetTreeCtrl().GetItemData(item));
}

// Returns -1 when the item cannot be read or has no node. Callers compare the result with
// kFirstViewImage, so -1 falls on the folder side of that test.
int CLeftView::ImageOf(HTREEITEM item) const {
  TVITEMA tv = {};
  tv.mask = TVIF_IMAGE | TVIF_HANDLE;
  tv.hItem = item;
  if (!GetTreeCtrl().GetItem(&tv)) return -1;
  if (tv.iImage == I_IMAGECALLBACK) {
    const CViewNode* node = NodeOf(item);
    return node != nullptr ? node->GetIcons() : -1;
  }
  return tv.iImage;
}

CViewNode* CLeftView::GetSelectedNode() const { return NodeOf(GetTreeCtrl().GetSelectedItem()); }

// For a selected folder this is the folder itself, for a selected view the folder that holds it,
// and null when nothing is selected.
CViewNode* CLeftView::GetSelectedGroup() const {
  CViewNode* node = GetSelectedNode();
  if (node == nullptr) return nullptr;
  return node->GetType() < kViewTypeFirstView ? node : node->GetParent();
}

// The walk up starts at item itself, so an item counts as its own ancestor. Drop relies on the
// walk to refuse a folder moved into its own subtree.
BOOL CLeftView::IsAncestor(HTREEITEM item, HTREEITEM candidate) const {
  for (HTREEITEM p = item; p != nullptr; p = GetTreeCtrl().GetParentItem(p)) {
    if (p == candidate) return TRUE;
  }
  return FALSE;
}

// Inserts a second item for the same node under newParent and points the node at it, because the
// caller deletes the old item afterwards. Only this one item is copied; MoveSubtree takes care of
// the children.
HTREEITEM CLeftView::CopyItem(HTREEITEM item, HTREEITEM newParent) {
  CTreeCtrl& tree = GetTreeCtrl();
  char text[kLabelMax] = "";
  TVITEMA tv = {};
  tv.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE | TVIF_CHILDREN;
  tv.hItem = item;
  tv.pszText = text;
  tv.cchTextMax = sizeof text;
  tv.stateMask = static_cast<UINT>(-1);
  if (!tree.GetItem(&tv)) return nullptr;
  // Read before the insertion, which would make the answer always true. A copy that is the only
  // child needs no sorting.
  const bool hadChildren = tree.GetChildItem(newParent) != nullptr;

  TVINSERTSTRUCTA insert = {};
  insert.hParent = newParent;
  insert.hInsertAfter = TVI_SORT;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
  insert.item.pszText = text;
  insert.item.iImage = tv.iImage;
  insert.item.iSelectedImage = tv.iSelectedImage;
  insert.item.lParam = tv.lParam;
  HTREEITEM copy = tree.InsertItem(&insert);
  if (copy == nullptr) return nullptr;
  if (hadChildren) {
    // TVI_SORT placed the copy by its text alone; this puts the whole folder back into the order
    // of CompareNodes.
    TVSORTCB sort = {newParent, &CompareItemNodes, 0};
    tree.SortChildrenCB(&sort);
  }
  if (CViewNode* node = reinterpret_cast<CViewNode*>(tv.lParam)) node->SetTreeItem(copy);
  return copy;
}

// Copies the item, then moves its children one by one under the copy. The item itself stays in the
// tree with no children left, and the caller must delete it.
BOOL CLeftView::MoveSubtree(HTREEITEM item, HTREEITEM newParent) {
  HTREEITEM copy = CopyItem(item, newParent);
  if (copy == nullptr) return TRUE;
  CTreeCtrl& tree = GetTreeCtrl();
  // Each pass asks for the first child again, since the one just handled is deleted. With children
  // A and B, A is moved and deleted, B is then first, and after B the loop ends.
  for (HTREEITEM child = tree.GetChildItem(item); child != nullptr; child = tree.GetChildItem(item)) {
    MoveSubtree(child, copy);
    tree.DeleteItem(child);
  }
  return TRUE;
}

// Posts instead of sending, so the tree finishes its notification before the frame starts on the
// command, which may change the tree or the list.
void CLeftView::PostCommandToFrame(UINT command) {
  HWND frame = ::GetAncestor(m_hWnd, GA_ROOT);
  if (frame != nullptr) ::PostMessageA(frame, WM_COMMAND, command, 0);
}

// The ANSI and wide codes share a handler because the handlers read only handles, flags and
// numbers, which lie at the same place in both structures, and never the text.
BOOL CLeftView::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message != WM_NOTIFY) return CTreeView::OnChildNotify(message, wParam, lParam, pResult);
  NMHDR* hdr = reinterpret_cast<NMHDR*>(lParam);
  LRESULT result = 0;
  switch (hdr->code) {
    case TVN_SELCHANGEDA:
    case TVN_SELCHANGEDW:
      OnSelChanged(reinterpret_cast<NMTREEVIEWA*>(lParam));
      break;
    case TVN_GETDISPINFOA:
    case TVN_GETDISPINFOW:
      OnGetDispInfo(reinterpret_cast<NMTVDISPINFOA*>(lParam));
      break;
    case TVN_BEGINDRAGA:
    case TVN_BEGINDRAGW:
      OnBeginDrag(reinterpret_cast<NMTREEVIEWA*>(lParam));
      break;
    case TVN_BEGINLABELEDITA:
    case TVN_BEGINLABELEDITW:
      // Names change only through the sheet, which also moves the view's key.
      result = TRUE;
      break;
    default:
      return CTreeView::OnChildNotify(message, wParam, lParam, pResult);
  }
  if (pResult != nullptr) *pResult = result;
  return TRUE;
}

// TVC_UNKNOWN marks a selection made by code, such as SelectTreeItem or the right click. Only a
// selection by mouse or keyboard opens a view, so a refilled tree does not open one by itself.
void CLeftView::OnSelChanged(NMTREEVIEWA* info) {
  if (info->action == TVC_UNKNOWN) return;
  const CViewNode* node = reinterpret_cast<const CViewNode*>(info->itemNew.lParam);
  if (node == nullptr || !node->IsView()) return;
  PostCommandToFrame(m_bRefreshAlways ? kCommandOpenAndRefresh : kCommandOpenView);
}

// Pictures come in pairs, closed then open: a node whose GetIcons is 4 shows 4 while collapsed and
// 5 while expanded.
void CLeftView::OnGetDispInfo(NMTVDISPINFOA* info) {
  const CViewNode* node = reinterpret_cast<const CViewNode*>(info->item.lParam);
  if (node == nullptr) return;
  const UINT state = TreeView_GetItemState(m_hWnd, info->item.hItem, TVIS_EXPANDED);
  const int image = node->GetIcons() + ((state & TVIS_EXPANDED) != 0 ? 1 : 0);
  if (info->item.mask & TVIF_IMAGE) info->item.iImage = image;
  if (info->item.mask & TVIF_SELECTEDIMAGE) info->item.iSelectedImage = image;
}

// WindowProc calls this before the tree control gets the click, so the source is already known
// when the control reports the start of a drag.
void CLeftView::OnLButtonDown(POINT point) {
  TVHITTESTINFO hit = {};
  hit.pt = point;
  m_hDragSource = GetTreeCtrl().HitTest(&hit);
}

BOOL CLeftView::OnBeginDrag(NMTREEVIEWA*) {
  CTreeCtrl& tree = GetTreeCtrl();
  // An item without a parent is at the top of the tree and cannot be dragged.
  if (m_hDragSource == nullptr || tree.GetParentItem(m_hDragSource) == nullptr) return FALSE;
  // Clears the target of the last drag, so a release before any item was passed is refused in
  // Drop.
  m_hDropTarget = nullptr;
  m_bDragging = TRUE;
  POINT cursor = {};
  ::GetCursorPos(&cursor);
  ::ScreenToClient(m_hWnd, &cursor);
  m_imageList.BeginDrag(ImageOf(m_hDragSource), POINT{0, 0});
  CImageList::DragEnter(m_hWnd, cursor);
  ::SetCapture(m_hWnd);
  return TRUE;
}

// Where no item is under the pointer, the last target and its highlight stay.
void CLeftView::OnMouseMove(POINT point) {
  if (!m_bDragging) return;
  CImageList::DragMove(point);
  TVHITTESTINFO hit = {};
  hit.pt = point;
  HTREEITEM item = GetTreeCtrl().HitTest(&hit);
  if (item == nullptr) return;
  // Over a view, the drop goes into the view's folder.
  if (ImageOf(item) >= kFirstViewImage) item = GetTreeCtrl().GetParentItem(item);
  // The highlight must not be painted under a visible drag image, which would later restore the
  // old pixels over it.
  CImageList::DragShowNolock(FALSE);
  GetTreeCtrl().SelectDropTarget(item);
  // Painted while the drag image is hidden, so that the highlight shows under it at once.
  ::UpdateWindow(m_hWnd);
  CImageList::DragShowNolock(TRUE);
  m_hDropTarget = item;
}

void CLeftView::OnLButtonUp() {
  if (!m_bDragging) return;
  // Ends the drag picture first, so it is gone from the screen before Drop asks its question.
  CImageList::DragLeave(m_hWnd);
  CImageList::EndDrag();
  Drop();
  ::ReleaseCapture();
  m_bDragging = FALSE;
  GetTreeCtrl().SelectDropTarget(nullptr);
}

// Moves the tree items first and the nodes after them, and undoes both when the node cannot be
// moved.
void CLeftView::Drop() {
  CTreeCtrl& tree = GetTreeCtrl();
  HTREEITEM source = m_hDragSource;
  HTREEITEM target = m_hDropTarget;
  // Refuses a drop without a target, onto the source, into its own subtree or onto the folder it
  // is already in. With B inside A, dragging A onto B stops here because the walk from B reaches
  // A.
  if (target == nullptr || target == source || IsAncestor(target, source) || tree.GetParentItem(source) == target) {
    ::MessageBeep(0);
    return;
  }
  CString kind;
  kind.LoadString(ImageOf(source) >= kFirstViewImage ? IDS_KIND_VIEW : IDS_KIND_GROUP);
  CString question;
  question.Format(IDS_MOVE_NODE_QUESTION, static_cast<LPCTSTR>(kind), static_cast<LPCTSTR>(ItemLabel(tree, source)),
                  static_cast<LPCTSTR>(ItemLabel(tree, target)));
  if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) {
    tree.SelectItem(source);
    return;
  }
  // The nodes and the old parent are fetched now: the source item is deleted below, and MoveTo may
  // change the parent that RestoreParent needs.
  CViewNode* node = NodeOf(source);
  CViewNode* targetNode = NodeOf(target);
  CViewNode* oldParent = node != nullptr ? node->GetParent() : nullptr;
  MoveSubtree(source, target);
  tree.DeleteItem(source);
  if (node == nullptr || targetNode == nullptr) return;
  if (node->MoveTo(targetNode) != 0) {
    // The key stayed where it was: so does the node, or later saves would write to a key
    // that does not exist.
    if (m_pViewManager != nullptr) m_pViewManager->RestoreParent(node, oldParent);
    // The items already stand under the new folder, so the tree is filled again from the restored
    // nodes.
    RebuildTree(node);
    ::MessageBeep(0);
  }
}

// Double-clicking the view that is already current refreshes its list; another view is made
// current. FALSE, for no selection, makes WindowProc keep the message from the tree control.
BOOL CLeftView::OnLButtonDblClk() {
  CViewNode* node = GetSelectedNode();
  if (node == nullptr) return FALSE;
  if (node->IsView() && m_pViewManager != nullptr) {
    if (node == m_pViewManager->GetCurrentNode()) {
      PostCommandToFrame(kCommandRefreshList);
    } else {
      m_pViewManager->SelectView(node, TRUE, FALSE);
    }
  }
  return TRUE;
}

void CLeftView::OnRButtonDown(POINT point) {
  CTreeCtrl& tree = GetTreeCtrl();
  TVHITTESTINFO hit = {};
  hit.pt = point;
  HTREEITEM item = tree.HitTest(&hit);
  // The popup acts on the selection, so the item under the pointer is selected first. A click
  // beside the items opens the popup for the item selected before.
  if (item != nullptr) tree.SelectItem(item);
  item = tree.GetSelectedItem();
  if (item == nullptr) return;
  CViewNode* node = NodeOf(item);

  VXMenu menu;
  if (!menu.LoadMenu(IDR_TREE_POPUP)) return;
  menu.SetImageSize(kPanePopupImageSize, kPanePopupImageSize);
  menu.AttachToolbarImages(IDR_TREE_TOOLBAR);
  CMenu* popup = menu.GetSubMenu(0);
  if (popup == nullptr) return;
  // An item that still has children cannot be deleted from here.
  if (tree.GetChildItem(item) != nullptr) popup->EnableMenuItem(ID_TREE_DELETE, MF_BYCOMMAND | MF_GRAYED);
  if (ImageOf(item) < kFirstViewImage) {
    for (UINT id : {ID_TREE_MODIFY, ID_TREE_OPEN, ID_TREE_OPEN_REFRESH, ID_TREE_OPEN_NEW_WINDOW}) {
      popup->EnableMenuItem(id, MF_BYCOMMAND | MF_GRAYED);
    }
  }
  // A node without a collection can only be opened together with a refresh, so that entry becomes
  // the default. Otherwise m_bRefreshAlways picks the default, as it picks the command in
  // OnSelChanged.
  if (node == nullptr || node->GetCollection() == nullptr) {
    popup->SetDefaultItem(kPopupOpenAndRefreshPosition, TRUE);
    popup->EnableMenuItem(ID_TREE_OPEN, MF_BYCOMMAND | MF_GRAYED);
  } else {
    popup->SetDefaultItem(m_bRefreshAlways ? kPopupOpenAndRefreshPosition : kPopupOpenPosition, TRUE);
  }
  POINT screen = point;
  ::ClientToScreen(m_hWnd, &screen);
  TrackPanePopup(popup, screen, GetParent());
}

LRESULT CLeftView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The casts to short keep the sign. With the mouse captured in a drag, the pointer can be left
  // of the pane: a low word of 65531 then means -5.
  const POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  switch (message) {
    case WM_LBUTTONDOWN:
      OnLButtonDown(point);
      break;
    case WM_MOUSEMOVE:
      OnMouseMove(point);
      break;
    case WM_LBUTTONUP:
      OnLButtonUp();
      break;
    case WM_LBUTTONDBLCLK:
      if (!OnLButtonDblClk()) return 0;
      break;
    // Not passed on, so the tree control's own right-button handling does not run after the popup.
    case WM_RBUTTONDOWN:
      OnRButtonDown(point);
      return 0;
    default:
      break;
  }
  return CTreeView::WindowProc(message, wParam, lParam);
}
