// Thin wrappers of the common list and tree controls, and the views that are such a control.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "CString.h"
#include "View.h"
#include "Wnd.h"

// The header control of a list: item count, display order, and each item's text and width.
class CHeaderCtrl : public CWnd {
 public:
  int GetItemCount() const { return Header_GetItemCount(m_hWnd); }
  // The item numbers in display order; FALSE when the control has fewer items than count.
  BOOL GetOrderArray(int* piArray, int nCount) const {
    return static_cast<BOOL>(::SendMessageA(m_hWnd, HDM_GETORDERARRAY, static_cast<WPARAM>(nCount), reinterpret_cast<LPARAM>(piArray)));
  }
  // piArray[i] is the item shown at position i: {2, 0, 1} puts item 2 leftmost. nCount must equal
  // the header's item count.
  BOOL SetOrderArray(int nCount, const int* piArray) {
    return static_cast<BOOL>(::SendMessageA(m_hWnd, HDM_SETORDERARRAY, static_cast<WPARAM>(nCount), reinterpret_cast<LPARAM>(piArray)));
  }
  // At most nMax - 1 characters of the item's text.
  CString GetItemText(int nItem, int nMax = 64) const;
  int GetItemWidth(int nItem) const;
  // The rectangle is in the header's own client coordinates, not the list's.
  BOOL GetItemRect(int nItem, RECT* pRect) const { return Header_GetItemRect(m_hWnd, nItem, pRect); }
};

// List calls sent to m_hWnd. Items are addressed by index, and inserting, deleting or sorting
// shifts indexes, so don't keep one across such a call.
class CListCtrl : public CWnd {
 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    // The common controls library must have registered this window class before the call, or
    // creation fails.
    return CWnd::Create(WC_LISTVIEWA, nullptr, dwStyle, rect, pParentWnd, nID);
  }
  int GetItemCount() const { return ListView_GetItemCount(m_hWnd); }
  // The new item's index, or -1. In a list that sorts itself this can differ from iItem, so use
  // the result for later calls. iSubItem must be 0; the other columns are filled afterwards with
  // SetItemText.
  int InsertItem(const LVITEMA* pItem) {
    return static_cast<int>(::SendMessageA(m_hWnd, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(pItem)));
  }
  int InsertItem(int nItem, LPCTSTR lpszItem, int nImage = 0);
  BOOL DeleteItem(int nItem) { return ListView_DeleteItem(m_hWnd, nItem); }
  BOOL DeleteAllItems() { return ListView_DeleteAllItems(m_hWnd); }
  // The caller sets mask, iItem and iSubItem first, and for text also pszText and cchTextMax.
  BOOL GetItem(LVITEMA* pItem) const { return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(pItem))); }
  BOOL SetItem(const LVITEMA* pItem) { return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(pItem))); }
  CString GetItemText(int nItem, int nSubItem) const;
  BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
  DWORD_PTR GetItemData(int nItem) const;
  BOOL SetItemData(int nItem, DWORD_PTR dwData);
  UINT GetItemState(int nItem, UINT nMask) const { return ListView_GetItemState(m_hWnd, nItem, nMask); }
  // Only the bits in nMask change: nState 0 with nMask LVIS_SELECTED deselects the item and leaves
  // its focus alone. nItem -1 applies the change to all items.
  BOOL SetItemState(int nItem, UINT nState, UINT nMask) {
    LVITEMA item = {};
    item.stateMask = nMask;
    item.state = nState;
    return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_SETITEMSTATE, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
  }
  // The search starts after nItem, which is itself excluded. To walk the selection, start with -1
  // and LVNI_SELECTED, then pass each result back in until -1 returns.
  int GetNextItem(int nItem, int nFlags) const { return ListView_GetNextItem(m_hWnd, nItem, nFlags); }
  int GetSelectedCount() const { return static_cast<int>(ListView_GetSelectedCount(m_hWnd)); }
  BOOL EnsureVisible(int nItem, BOOL bPartialOK) { return ListView_EnsureVisible(m_hWnd, nItem, bPartialOK); }
  int HitTest(LVHITTESTINFO* pInfo) const { return ListView_HitTest(m_hWnd, pInfo); }
  // The callback receives the lParam values of two items, not their indexes, plus dwData, so
  // SetItemData must have stored something comparable beforehand.
  BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData) {
    return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_SORTITEMS, dwData, reinterpret_cast<LPARAM>(pfnCompare)));
  }
  int InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1, int nSubItem = -1);
  BOOL DeleteColumn(int nCol) { return ListView_DeleteColumn(m_hWnd, nCol); }
  int GetColumnWidth(int nCol) const { return ListView_GetColumnWidth(m_hWnd, nCol); }
  BOOL SetColumnWidth(int nCol, int cx) { return ListView_SetColumnWidth(m_hWnd, nCol, cx); }
  CWnd* GetHeaderCtrl() const { return CWnd::FromHandle(ListView_GetHeader(m_hWnd)); }
  // Returns the list that was replaced, which the control no longer manages. The current one is
  // destroyed with the control unless it has the LVS_SHAREIMAGELISTS style.
  HIMAGELIST SetImageList(HIMAGELIST hImageList, int nImageListType) {
    return ListView_SetImageList(m_hWnd, hImageList, nImageListType);
  }
  DWORD GetExtendedStyle() const { return ListView_GetExtendedListViewStyle(m_hWnd); }
  // The zero WPARAM means no mask, so all extended styles are replaced. To add one, combine it
  // with GetExtendedStyle() first.
  DWORD SetExtendedStyle(DWORD dwNewStyle) {
    return static_cast<DWORD>(::SendMessageA(m_hWnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(dwNewStyle)));
  }
  // Only marks the items for repainting; they are drawn at the next paint message.
  BOOL RedrawItems(int nFirst, int nLast) { return ListView_RedrawItems(m_hWnd, nFirst, nLast); }
};

// Tree calls sent to m_hWnd. Items are named by handles, which survive sorting but are invalid
// once the item is deleted.
class CTreeCtrl : public CWnd {
 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_TREEVIEWA, nullptr, dwStyle, rect, pParentWnd, nID);
  }
  HTREEITEM InsertItem(const TVINSERTSTRUCTA* pInsert) {
    return reinterpret_cast<HTREEITEM>(::SendMessageA(m_hWnd, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(pInsert)));
  }
  HTREEITEM InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent = TVI_ROOT,
                       HTREEITEM hInsertAfter = TVI_LAST, LPARAM lParam = 0);
  // Deletes the item's whole subtree too, so handles kept for its descendants become invalid.
  BOOL DeleteItem(HTREEITEM hItem) { return TreeView_DeleteItem(m_hWnd, hItem); }
  BOOL DeleteAllItems() { return TreeView_DeleteAllItems(m_hWnd); }
  BOOL GetItem(TVITEMA* pItem) const { return static_cast<BOOL>(::SendMessageA(m_hWnd, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(pItem))); }
  BOOL SetItem(const TVITEMA* pItem) { return static_cast<BOOL>(::SendMessageA(m_hWnd, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(pItem))); }
  CString GetItemText(HTREEITEM hItem) const;
  BOOL SetItemText(HTREEITEM hItem, LPCTSTR lpszItem);
  DWORD_PTR GetItemData(HTREEITEM hItem) const;
  BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData);
  BOOL SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage);
  HTREEITEM GetRootItem() const { return TreeView_GetRoot(m_hWnd); }
  // Null when there are no children. Start here and follow GetNextSiblingItem until null to visit
  // one level.
  HTREEITEM GetChildItem(HTREEITEM hItem) const { return TreeView_GetChild(m_hWnd, hItem); }
  HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const { return TreeView_GetNextSibling(m_hWnd, hItem); }
  HTREEITEM GetParentItem(HTREEITEM hItem) const { return TreeView_GetParent(m_hWnd, hItem); }
  HTREEITEM GetSelectedItem() const { return TreeView_GetSelection(m_hWnd); }
  HTREEITEM GetDropHilightItem() const { return TreeView_GetDropHilight(m_hWnd); }
  BOOL SelectItem(HTREEITEM hItem) { return TreeView_SelectItem(m_hWnd, hItem); }
  // The drop highlight is separate from the selection; a null item removes it, which a finished
  // drag needs.
  BOOL SelectDropTarget(HTREEITEM hItem) { return TreeView_SelectDropTarget(m_hWnd, hItem); }
  // The expanding notifications are sent only the first time an item is expanded this way, so code
  // that fills children on demand can't count on them at later calls.
  BOOL Expand(HTREEITEM hItem, UINT nCode) { return TreeView_Expand(m_hWnd, hItem, nCode); }
  BOOL EnsureVisible(HTREEITEM hItem) { return TreeView_EnsureVisible(m_hWnd, hItem); }
  HTREEITEM HitTest(TVHITTESTINFO* pInfo) const { return TreeView_HitTest(m_hWnd, pInfo); }
  // Unlike a list control, a tree never destroys its image list; the caller must do it.
  HIMAGELIST SetImageList(HIMAGELIST hImageList, int nImageListType) {
    return TreeView_SetImageList(m_hWnd, hImageList, nImageListType);
  }
  // Needs an image list set on the tree. The caller owns the returned list and must destroy it.
  HIMAGELIST CreateDragImage(HTREEITEM hItem) { return TreeView_CreateDragImage(m_hWnd, hItem); }
  // Sorts the item's children with the callback (TVSORTCB: parent, compare function, data).
  BOOL SortChildrenCB(const TVSORTCB* pSort) {
    // The compare function gets the lParam values of two children, so these must be set first.
    // Deeper levels keep their order.
    return static_cast<BOOL>(::SendMessageA(m_hWnd, TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(pSort)));
  }
  UINT GetCount() const { return TreeView_GetCount(m_hWnd); }
};

// An extended combo box (class ComboBoxEx32): items with an image, a selected image and data.
class CComboBoxEx : public CWnd {
 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    // This class is registered only after InitCommonControlsEx was called with ICC_USEREX_CLASSES.
    return CWnd::Create(WC_COMBOBOXEXA, nullptr, dwStyle, rect, pParentWnd, nID);
  }
  HIMAGELIST SetImageList(HIMAGELIST hImageList) {
    return reinterpret_cast<HIMAGELIST>(::SendMessageA(m_hWnd, CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(hImageList)));
  }
  int InsertItem(const COMBOBOXEXITEMA* pItem) {
    return static_cast<int>(::SendMessageA(m_hWnd, CBEM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(pItem)));
  }
  // Appends (nIndex -1) or inserts an item; the new item's index, or -1.
  int InsertItem(int nIndex, LPCTSTR lpszText, int nImage, int nSelectedImage, LPARAM lParam);
  BOOL GetItem(COMBOBOXEXITEMA* pItem) const {
    return static_cast<BOOL>(::SendMessageA(m_hWnd, CBEM_GETITEMA, 0, reinterpret_cast<LPARAM>(pItem)));
  }
  // The number of items left, or -1 for a bad index; 0 therefore means the last item was deleted,
  // not failure.
  int DeleteItem(int nIndex) { return static_cast<int>(::SendMessageA(m_hWnd, CBEM_DELETEITEM, static_cast<WPARAM>(nIndex), 0)); }
  int GetCount() const { return static_cast<int>(::SendMessageA(m_hWnd, CB_GETCOUNT, 0, 0)); }
  int GetCurSel() const { return static_cast<int>(::SendMessageA(m_hWnd, CB_GETCURSEL, 0, 0)); }
  // -1 clears the selection and also returns -1, so there the result doesn't signal an error. No
  // CBN_SELCHANGE is sent to the parent.
  int SetCurSel(int nSelect) { return static_cast<int>(::SendMessageA(m_hWnd, CB_SETCURSEL, static_cast<WPARAM>(nSelect), 0)); }
  void ResetContent() { ::SendMessageA(m_hWnd, CB_RESETCONTENT, 0, 0); }
  // The item's data (its lParam); 0 for a bad index.
  DWORD_PTR GetItemData(int nIndex) const;
  int GetItemImage(int nIndex) const;
  void ShowDropDown(BOOL bShowIt = TRUE) { ::SendMessageA(m_hWnd, CB_SHOWDROPDOWN, bShowIt, 0); }
};

// Plays a silent AVI clip; Open must succeed before Play or Seek has anything to show.
class CAnimateCtrl : public CWnd {
 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(ANIMATE_CLASSA, nullptr, dwStyle, rect, pParentWnd, nID);
  }
  BOOL Open(LPCTSTR lpszFileName) {
    return static_cast<BOOL>(::SendMessageA(m_hWnd, ACM_OPENA, 0, reinterpret_cast<LPARAM>(lpszFileName)));
  }
  // Same message as for a file name: MAKEINTRESOURCEA packs the number into the pointer, and the
  // clip is read from a module's resources.
  BOOL Open(UINT nID) {
    return static_cast<BOOL>(::SendMessageA(m_hWnd, ACM_OPENA, 0, reinterpret_cast<LPARAM>(MAKEINTRESOURCEA(nID))));
  }
  // Both frame numbers are packed into 16 bits each, so they must stay below 65536. An nTo of -1
  // plays to the end, and an nRep of -1 repeats until stopped.
  BOOL Play(UINT nFrom, UINT nTo, UINT nRep) {
    return static_cast<BOOL>(::SendMessageA(m_hWnd, ACM_PLAY, nRep, MAKELPARAM(nFrom, nTo)));
  }
  BOOL Stop() { return static_cast<BOOL>(::SendMessageA(m_hWnd, ACM_STOP, 0, 0)); }
  // Playing the one-frame range nTo..nTo once leaves that frame on display.
  BOOL Seek(UINT nTo) { return Play(nTo, nTo, 1); }
  // ACM_OPEN with a null name closes the current clip.
  BOOL Close() { return Open(static_cast<LPCTSTR>(nullptr)); }
};

// A view that is a list control (class SysListView32); notifications reach it by reflection.
class CListView : public CView {
 public:
  // The handle is copied at each call, so call this again after the window is created instead of
  // relying on an earlier reference.
  CListCtrl& GetListCtrl() const {
    m_ctrl.m_hWnd = m_hWnd;
    return m_ctrl;
  }
  BOOL PreCreateWindow(CREATESTRUCTA& cs) override {
    // Must be set before the window is created, and before the base call so that it sees the final
    // class.
    cs.lpszClass = WC_LISTVIEWA;
    return CView::PreCreateWindow(cs);
  }

 private:
  mutable CListCtrl m_ctrl;  // the view's own window, seen as the control; owns nothing
};

// A view that is a tree control (class SysTreeView32).
class CTreeView : public CView {
 public:
  // As in CListView, each call refreshes the handle; the method is const, which is why m_ctrl is
  // mutable.
  CTreeCtrl& GetTreeCtrl() const {
    m_ctrl.m_hWnd = m_hWnd;
    return m_ctrl;
  }
  BOOL PreCreateWindow(CREATESTRUCTA& cs) override {
    cs.lpszClass = WC_TREEVIEWA;
    return CView::PreCreateWindow(cs);
  }

 private:
  mutable CTreeCtrl m_ctrl;  // the view's own window, seen as the control; owns nothing
};
