// The list and tree control calls that need a record filled or a text buffer.
#include "CommonControls.h"

// Fills the records behind the list, tree and header messages and sends them to the control,
// directly or through the record overloads of InsertItem, GetItem and SetItem. Each record starts
// zeroed, and where a mask is set, it names the fields that count. Text going in loses its const
// because the records use one pointer for both directions. Text coming out is written into a
// CString's own buffer, and ReleaseBuffer must fix its length before the string is used.
int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage) {
  LVITEMA item = {};
  item.mask = LVIF_TEXT | LVIF_IMAGE;
  item.iItem = nItem;
  item.pszText = const_cast<LPSTR>(lpszItem);
  item.iImage = nImage;
  return InsertItem(&item);
}

// A text that fills the buffer may have been cut, so it is read again: 300 characters come back as
// 255 from the first pass, fail n < 255, and fit in the next buffer of 1024. A text that fills
// even the 65536 buffer gives the empty string.
CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
  // Grow the buffer until the text fits; the control cuts texts to the buffer.
  for (int size = 256; size <= 65536; size *= 4) {
    CString text;
    LVITEMA item = {};
    item.iSubItem = nSubItem;
    item.pszText = text.GetBuffer(size);
    item.cchTextMax = size;
    int n = static_cast<int>(::SendMessageA(m_hWnd, LVM_GETITEMTEXTA, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
    // A count outside the buffer is not used as a length; -1 measures up to the first NUL instead.
    text.ReleaseBuffer(n >= 0 && n < size ? n : -1);
    if (n < size - 1) return text;
  }
  return CString();
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText) {
  LVITEMA item = {};
  item.iSubItem = nSubItem;
  item.pszText = const_cast<LPSTR>(lpszText);
  return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_SETITEMTEXTA, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
}

// 0 means either a failed read or a stored value of 0.
DWORD_PTR CListCtrl::GetItemData(int nItem) const {
  LVITEMA item = {};
  item.mask = LVIF_PARAM;
  item.iItem = nItem;
  return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData) {
  LVITEMA item = {};
  item.mask = LVIF_PARAM;
  item.iItem = nItem;
  item.lParam = static_cast<LPARAM>(dwData);
  return SetItem(&item);
}

int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem) {
  LVCOLUMNA col = {};
  col.mask = LVCF_TEXT | LVCF_FMT;
  col.fmt = nFormat;
  col.pszText = const_cast<LPSTR>(lpszColumnHeading);
  // -1 means not given: the mask bit stays off and the control uses its own default.
  if (nWidth != -1) {
    col.mask |= LVCF_WIDTH;
    col.cx = nWidth;
  }
  if (nSubItem != -1) {
    col.mask |= LVCF_SUBITEM;
    col.iSubItem = nSubItem;
  }
  return static_cast<int>(::SendMessageA(m_hWnd, LVM_INSERTCOLUMNA, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(&col)));
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent,
                                HTREEITEM hInsertAfter, LPARAM lParam) {
  TVINSERTSTRUCTA ins = {};
  ins.hParent = hParent;
  ins.hInsertAfter = hInsertAfter;
  ins.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
  ins.item.pszText = const_cast<LPSTR>(lpszItem);
  ins.item.iImage = nImage;
  ins.item.iSelectedImage = nSelectedImage;
  ins.item.lParam = lParam;
  return InsertItem(&ins);
}

// Same growing buffer as the list's version, but TVM_GETITEM reports only success, so the length
// is measured from the NUL.
CString CTreeCtrl::GetItemText(HTREEITEM hItem) const {
  for (int size = 256; size <= 65536; size *= 4) {
    CString text;
    TVITEMA item = {};
    item.mask = TVIF_TEXT;
    item.hItem = hItem;
    item.pszText = text.GetBuffer(size);
    item.cchTextMax = size;
    if (!GetItem(&item)) return CString();
    text.ReleaseBuffer();
    if (text.GetLength() < size - 1) return text;
  }
  return CString();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCTSTR lpszItem) {
  TVITEMA item = {};
  item.mask = TVIF_TEXT;
  item.hItem = hItem;
  item.pszText = const_cast<LPSTR>(lpszItem);
  return SetItem(&item);
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const {
  TVITEMA item = {};
  item.mask = TVIF_PARAM;
  item.hItem = hItem;
  return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData) {
  TVITEMA item = {};
  item.mask = TVIF_PARAM;
  item.hItem = hItem;
  item.lParam = static_cast<LPARAM>(dwData);
  return SetItem(&item);
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage) {
  TVITEMA item = {};
  // Text and lParam are left out of the mask and so keep their values.
  item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  item.hItem = hItem;
  item.iImage = nImage;
  item.iSelectedImage = nSelectedImage;
  return SetItem(&item);
}

CString CHeaderCtrl::GetItemText(int nItem, int nMax) const {
  // nMax counts the terminator, so 1 yields an empty text and anything lower leaves no room at
  // all.
  if (nMax < 1) return CString();
  CString text;
  HDITEMA item = {};
  item.mask = HDI_TEXT;
  item.pszText = text.GetBuffer(nMax);
  item.cchTextMax = nMax;
  // Gives ReleaseBuffer(-1) a NUL to find even when the control writes nothing.
  item.pszText[0] = '\0';
  const BOOL ok = static_cast<BOOL>(::SendMessageA(m_hWnd, HDM_GETITEMA, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
  text.ReleaseBuffer(-1);
  if (!ok) return CString();
  return text;
}

int CHeaderCtrl::GetItemWidth(int nItem) const {
  HDITEMA item = {};
  item.mask = HDI_WIDTH;
  if (!::SendMessageA(m_hWnd, HDM_GETITEMA, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item))) return 0;
  return item.cxy;
}
