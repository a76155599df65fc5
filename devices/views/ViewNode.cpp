// View tree nodes: registry path, type and icon values, key moves and tree-control items.
#include "ViewNode.h"

#include "AfxWin.h"
#include "RegistryKey.h"
#include "RegistryMove.h"
#include "ViewCollection.h"
#include "ViewRegistryNames.h"

namespace {

int CALLBACK CompareItems(LPARAM a, LPARAM b, LPARAM) {
  // The two parameters are the item lParam values, which InsertTree and InsertItem set to the
  // node. A node must therefore outlive its tree items.
  return CViewNode::CompareNodes(reinterpret_cast<const CViewNode*>(a), reinterpret_cast<const CViewNode*>(b));
}

void SortChildren(HWND tree, HTREEITEM parent) {
  TVSORTCB sort{};
  sort.hParent = parent;
  sort.lpfnCompare = CompareItems;
  TreeView_SortChildrenCB(tree, &sort, FALSE);
}

}  // namespace

CViewNode::CViewNode(LPCTSTR name, UINT type, DWORD icons, CViewNode* parent)
    : m_strName(name),
      m_pParent(parent),
      m_nType(type),
      m_nIcons(static_cast<int>(icons & kViewIconIndexMask)),
      m_hTreeItem(nullptr),
      m_pCollection(nullptr) {
  if (m_pParent != nullptr) m_pParent->m_arrChildren.Add(this);
}

// The node's own body frees only the collection and does not unlink the node, so RemoveChild has
// to come first when the parent lives on.
CViewNode::~CViewNode() { DeleteDeviceList(m_pCollection); }

BOOL CViewNode::GetSection(CString& section) const {
  if (m_pParent != nullptr) {
    // The recursion reaches the root first, so the names are appended from the top down: Root,
    // Office and Lab, joined by the separator. The text is never cleared here, so the caller must
    // pass an empty section.
    m_pParent->GetSection(section);
    section += kViewPathSeparator;
  }
  section += m_strName;
  return TRUE;
}

BOOL CViewNode::IsView() const { return IsViewType(m_nType); }

void CViewNode::SetCollection(CDeviceList* collection) {
  // The comparison keeps a collection that is set again from being freed while still in use. A
  // definition loaded earlier still holds the old pointer after a change, until its next Load.
  if (collection != m_pCollection) DeleteDeviceList(m_pCollection);
  m_pCollection = collection;
}

BOOL CViewNode::RemoveChild(CViewNode* node) {
  for (int i = 0; i < m_arrChildren.GetSize(); ++i) {
    if (m_arrChildren.GetAt(i) == node) {
      // Only the link is removed: the node is not deleted and still points to its old parent,
      // which MoveTo and Reparent replace straight afterwards.
      m_arrChildren.RemoveAt(i);
      return TRUE;
    }
  }
  return FALSE;
}

BOOL CViewNode::SaveTypeAndIcons() {
  CString section;
  GetSection(section);
  CWinApp* app = AfxGetApp();
  if (!app->WriteProfileInt(section, kViewValueType, static_cast<int>(m_nType))) return FALSE;
  return app->WriteProfileInt(section, kViewValueIcons, m_nIcons);
}

void CViewNode::SetIcons(DWORD icons) {
  m_nIcons = static_cast<int>(icons & kViewIconIndexMask);
  CString section;
  GetSection(section);
  // The registry receives the full number, while the field above keeps only the index bits.
  AfxGetApp()->WriteProfileInt(section, kViewValueIcons, static_cast<int>(icons));
}

BOOL CViewNode::IsBelow(const CViewNode* node) const {
  // The walk starts at the parent, so a node does not count as below itself; MoveTo and Reparent
  // test for that case separately.
  for (const CViewNode* p = m_pParent; p != nullptr; p = p->m_pParent) {
    if (p == node) return TRUE;
  }
  return FALSE;
}

int CViewNode::MoveTo(CViewNode* newParent) {
  // A node under itself would make the tree a loop; such a move is refused like the root's.
  if (m_pParent == nullptr || newParent == nullptr || newParent == this || newParent->IsBelow(this)) {
    return kMoveNodeRefused;
  }
  CString from;
  // GetSection follows m_pParent, so the old path must be read before the relinking and the new
  // one after it. The relinking stays in place whatever code the registry step returns.
  GetSection(from);
  m_pParent->RemoveChild(this);
  m_pParent = newParent;
  m_pParent->m_arrChildren.Add(this);
  CString to;
  GetSection(to);

  const CRegistryKey appKey(AfxGetApp()->GetAppRegistryKey());
  if (!appKey.IsOpen()) return kMoveKeyOpenFailed;
  return MoveRegistryKey(appKey.GetHandle(), from, to, TRUE);
}

BOOL CViewNode::Reparent(CViewNode* newParent) {
  if (m_pParent == nullptr || newParent == nullptr || newParent == this || newParent->IsBelow(this)) return FALSE;
  // Only the tree in memory changes here; unlike MoveTo, no registry key is touched.
  m_pParent->RemoveChild(this);
  m_pParent = newParent;
  m_pParent->m_arrChildren.Add(this);
  return TRUE;
}

HTREEITEM CViewNode::InsertTree(HWND tree, HTREEITEM parentItem, LPCTSTR select, BOOL foldersOnly) {
  if (foldersOnly && IsView()) return nullptr;

  TVINSERTSTRUCTA insert{};
  insert.hParent = parentItem;
  insert.hInsertAfter = TVI_SORT;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
  insert.item.pszText = const_cast<LPSTR>(static_cast<LPCTSTR>(m_strName));
  insert.item.iImage = m_nIcons;
  insert.item.iSelectedImage = m_nIcons;
  insert.item.lParam = reinterpret_cast<LPARAM>(this);
  HTREEITEM item = TreeView_InsertItem(tree, &insert);
  if (item == nullptr) return nullptr;

  // A null from a child is normal with foldersOnly, so it is not treated as an error. m_hTreeItem
  // is not set here, which leaves the item remembered by InsertItem untouched.
  for (int i = 0; i < GetChildCount(); ++i) GetChild(i)->InsertTree(tree, item, select, foldersOnly);
  // TVI_SORT orders by text alone; this second sort puts folders ahead of views.
  if (GetChildCount() > 0) SortChildren(tree, item);

  // This waits until the children exist, because an item without children cannot expand. The match
  // is on the bare name, so among nodes of equal name the last one handled ends up selected.
  if (select != nullptr && m_strName == select) {
    TreeView_SelectItem(tree, item);
    TreeView_Expand(tree, item, TVE_EXPAND);
  }
  return item;
}

HTREEITEM CViewNode::InsertItem(HWND tree) {
  HTREEITEM parentItem = TVI_ROOT;
  if (m_pParent != nullptr) {
    parentItem = m_pParent->m_hTreeItem;
    // Missing ancestors are inserted first, up to the root, and each stores its own handle on the
    // way.
    if (parentItem == nullptr) parentItem = m_pParent->InsertItem(tree);
    if (parentItem == nullptr) return nullptr;
  }
  // Must be read before the insertion, after which the parent has a child in any case. A first
  // child needs no sorting, and items at the top level are not sorted.
  const bool hadChildren = parentItem != TVI_ROOT && TreeView_GetChild(tree, parentItem) != nullptr;

  TVINSERTSTRUCTA insert{};
  insert.hParent = parentItem;
  insert.hInsertAfter = TVI_FIRST;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
  insert.item.pszText = const_cast<LPSTR>(static_cast<LPCTSTR>(m_strName));
  // Folder pictures open and close with the item, so the tree window supplies them when drawing.
  const int image = IsView() ? m_nIcons : I_IMAGECALLBACK;
  insert.item.iImage = image;
  insert.item.iSelectedImage = image;
  insert.item.lParam = reinterpret_cast<LPARAM>(this);
  HTREEITEM item = TreeView_InsertItem(tree, &insert);
  if (item == nullptr) return nullptr;
  m_hTreeItem = item;

  if (hadChildren) SortChildren(tree, parentItem);
  return item;
}

int CViewNode::CompareNodes(const CViewNode* a, const CViewNode* b) {
  const bool aView = a->IsView() != FALSE;
  const bool bView = b->IsView() != FALSE;
  // Folders come before views whatever their names, so a folder "Zoo" precedes a view "Alpha".
  // Within one kind the names decide, and names that differ only in case rank as equal.
  if (aView && !bView) return 1;
  if (!aView && bView) return -1;
  return a->m_strName.CompareNoCase(b->m_strName);
}
