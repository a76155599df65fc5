// Thin wrappers of the standard controls: a handle and one-line calls.
#pragma once

#include <windows.h>

#include "CString.h"
#include "Wnd.h"

// Passes reflected owner-draw messages to a control's DrawItem and MeasureItem; TRUE when taken.
template <class Control>
BOOL AfxReflectOwnerDraw(Control* pControl, UINT message, WPARAM, LPARAM lParam, LRESULT* pResult) {
  // Only these two messages are taken, with lParam cast to the structure that belongs to each. Any
  // other message returns FALSE and leaves *pResult as it was, so the caller can go on handling
  // it.
  switch (message) {
    case WM_DRAWITEM:
      // DrawItem is virtual in the controls below, so the override of a derived class runs.
      pControl->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
      *pResult = TRUE;
      return TRUE;
    case WM_MEASUREITEM:
      pControl->MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
      *pResult = TRUE;
      return TRUE;
    default:
      return FALSE;
  }
}

// Reads an item's text from a list box or combo box with that control's own length and text
// messages; a bad index gives an empty text.
inline void AfxGetListItemText(HWND hWnd, UINT lengthMessage, UINT textMessage, int nIndex, CString& rString) {
  // LB_ERR and CB_ERR are both -1, so one test for a negative length covers both kinds of control.
  int len = static_cast<int>(::SendMessageA(hWnd, lengthMessage, static_cast<WPARAM>(nIndex), 0));
  if (len < 0) {
    rString.Empty();
    return;
  }
  // The reported length leaves out the terminating zero: "Open" gives 4 and needs a buffer of 5.
  char* buf = rString.GetBuffer(len + 1);
  int got = static_cast<int>(::SendMessageA(hWnd, textMessage, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(buf)));
  // The copied count becomes the string's length. An error, or a count larger than the buffer was
  // made for, leaves an empty text instead.
  rString.ReleaseBuffer(got >= 0 && got <= len ? got : 0);
}

// A button reached through messages to m_hWnd. It caches nothing, so each getter asks the control
// and needs a live window.
class CButton : public CWnd {
 public:
  // Owner-drawn items: the parent reflects WM_DRAWITEM and WM_MEASUREITEM here.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) { (void)lpDrawItemStruct; }
  virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) { (void)lpMeasureItemStruct; }
  // Hands the owner-draw messages, which Windows sends to the parent, back to this object's own
  // DrawItem and MeasureItem.
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    return AfxReflectOwnerDraw(this, message, wParam, lParam, pResult);
  }

  BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("BUTTON", lpszCaption, dwStyle, rect, pParentWnd, nID);
  }
  // 0 is unchecked, 1 checked and 2 the indeterminate state of a three-state button.
  int GetCheck() const { return static_cast<int>(::SendMessageA(m_hWnd, BM_GETCHECK, 0, 0)); }
  // Changes the mark without a BN_CLICKED notification, so the parent's click handler does not
  // run.
  void SetCheck(int nCheck) { ::SendMessageA(m_hWnd, BM_SETCHECK, static_cast<WPARAM>(nCheck), 0); }
  // A set of bits: the check state together with pushed and focus flags. Mask out the part you
  // need rather than comparing the whole value.
  UINT GetState() const { return static_cast<UINT>(::SendMessageA(m_hWnd, BM_GETSTATE, 0, 0)); }
  // Changes only the pressed look, not the check mark.
  void SetState(BOOL bHighlight) { ::SendMessageA(m_hWnd, BM_SETSTATE, bHighlight, 0); }
  // The button styles sit in the low byte of the window style: 0x50010003 gives 3, which is
  // BS_AUTOCHECKBOX. Flags such as BS_LEFTTEXT lie in the same byte and are returned too.
  UINT GetButtonStyle() const { return static_cast<UINT>(GetStyle() & 0xFF); }
  void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE) { ::SendMessageA(m_hWnd, BM_SETSTYLE, nStyle, bRedraw); }
  // Returns the image shown before, or null. The button does not take ownership, so the icon must
  // outlive its use here and be destroyed by its owner.
  HICON SetIcon(HICON hIcon) {
    return reinterpret_cast<HICON>(::SendMessageA(m_hWnd, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(hIcon)));
  }
  HBITMAP SetBitmap(HBITMAP hBitmap) {
    return reinterpret_cast<HBITMAP>(
        ::SendMessageA(m_hWnd, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hBitmap)));
  }
};

// Text, icon or bitmap display. The window style decides which: SS_ICON is needed for icons and
// SS_BITMAP for bitmaps.
class CStatic : public CWnd {
 public:
  // The default id is the usual one for labels that are never looked up. Pass a distinct id if the
  // control must be found with GetDlgItem.
  BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xFFFF) {
    return CWnd::Create("STATIC", lpszText, dwStyle, rect, pParentWnd, nID);
  }
  // STM_SETICON takes the handle in wParam, unlike the image messages, which take it in lParam.
  // The previous icon is returned.
  HICON SetIcon(HICON hIcon) {
    return reinterpret_cast<HICON>(::SendMessageA(m_hWnd, STM_SETICON, reinterpret_cast<WPARAM>(hIcon), 0));
  }
  HICON GetIcon() const { return reinterpret_cast<HICON>(::SendMessageA(m_hWnd, STM_GETICON, 0, 0)); }
  // Returns the previous bitmap, which the caller must keep track of if it has to be deleted.
  HBITMAP SetBitmap(HBITMAP hBitmap) {
    return reinterpret_cast<HBITMAP>(
        ::SendMessageA(m_hWnd, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hBitmap)));
  }
  HBITMAP GetBitmap() const { return reinterpret_cast<HBITMAP>(::SendMessageA(m_hWnd, STM_GETIMAGE, IMAGE_BITMAP, 0)); }
};

// An edit field. Its content is the window text; the calls here deal with selection, limits,
// scrolling and the modified flag.
class CEdit : public CWnd {
 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("EDIT", nullptr, dwStyle, rect, pParentWnd, nID);
  }
  // 0 and -1 select the whole text, while a start of -1 removes the selection. The scroll message
  // comes second because it brings the new caret position into view.
  void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE) {
    ::SendMessageA(m_hWnd, EM_SETSEL, static_cast<WPARAM>(nStartChar), nEndChar);
    if (!bNoScroll) ::SendMessageA(m_hWnd, EM_SCROLLCARET, 0, 0);
  }
  void GetSel(int& nStartChar, int& nEndChar) const {
    // The pointer form is used because the message's return value packs both positions into 16
    // bits each, too small for long texts. The end is the position after the last selected
    // character; equal values mean a bare caret.
    DWORD s = 0, e = 0;
    ::SendMessageA(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    nStartChar = static_cast<int>(s);
    nEndChar = static_cast<int>(e);
  }
  // With nothing selected, the text is inserted at the caret. Undo is off unless the caller asks
  // for it.
  void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE) {
    ::SendMessageA(m_hWnd, EM_REPLACESEL, bCanUndo, reinterpret_cast<LPARAM>(lpszNewText));
  }
  // Limits what the user can type or paste. Text set by the program, or already present, is not
  // cut.
  void SetLimitText(UINT nMax) { ::SendMessageA(m_hWnd, EM_LIMITTEXT, nMax, 0); }
  // The same message as SetLimitText; the default of 0 asks for the control's largest limit.
  void LimitText(int nChars = 0) { ::SendMessageA(m_hWnd, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0); }
  // An empty multiline field still counts as one line.
  int GetLineCount() const { return static_cast<int>(::SendMessageA(m_hWnd, EM_GETLINECOUNT, 0, 0)); }
  // The message takes characters in wParam and lines in lParam, the reverse of the argument order
  // here. It works on multiline fields only.
  void LineScroll(int nLines, int nChars = 0) { ::SendMessageA(m_hWnd, EM_LINESCROLL, static_cast<WPARAM>(nChars), nLines); }
  BOOL SetReadOnly(BOOL bReadOnly = TRUE) { return static_cast<BOOL>(::SendMessageA(m_hWnd, EM_SETREADONLY, bReadOnly, 0)); }
  BOOL GetModify() const { return static_cast<BOOL>(::SendMessageA(m_hWnd, EM_GETMODIFY, 0, 0)); }
  // The control sets this flag when the user edits; clear it after saving so that GetModify
  // reports only later changes.
  void SetModify(BOOL bModified = TRUE) { ::SendMessageA(m_hWnd, EM_SETMODIFY, bModified, 0); }
  // Deletes the selected text only, without copying it to the clipboard.
  void Clear() { ::SendMessageA(m_hWnd, WM_CLEAR, 0, 0); }
};

// A list box. Indices start at 0, and failures come back as LB_ERR, which is -1.
class CListBox : public CWnd {
 public:
  // Owner-drawn items: the parent reflects WM_DRAWITEM and WM_MEASUREITEM here.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) { (void)lpDrawItemStruct; }
  // A fixed-height owner-drawn list in a dialog template asks for its item height before
  // WM_INITDIALOG, so an object bound by DDX_Control during OnInitDialog does not receive that
  // request.
  virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) { (void)lpMeasureItemStruct; }
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    return AfxReflectOwnerDraw(this, message, wParam, lParam, pResult);
  }

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("LISTBOX", nullptr, dwStyle, rect, pParentWnd, nID);
  }
  int GetCount() const { return static_cast<int>(::SendMessageA(m_hWnd, LB_GETCOUNT, 0, 0)); }
  // Gives -1 when a single-selection list has nothing selected. With multiple selection it reports
  // the item with the focus, so use GetSel there.
  int GetCurSel() const { return static_cast<int>(::SendMessageA(m_hWnd, LB_GETCURSEL, 0, 0)); }
  // -1 clears the selection, and the call then returns LB_ERR although nothing failed. The parent
  // gets no selection notification.
  int SetCurSel(int nSelect) { return static_cast<int>(::SendMessageA(m_hWnd, LB_SETCURSEL, static_cast<WPARAM>(nSelect), 0)); }
  int GetSel(int nIndex) const { return static_cast<int>(::SendMessageA(m_hWnd, LB_GETSEL, static_cast<WPARAM>(nIndex), 0)); }
  // For multiple-selection lists only. The flag goes in wParam and the index in lParam; an index
  // of -1 applies the change to all items.
  int SetSel(int nIndex, BOOL bSelect = TRUE) {
    return static_cast<int>(::SendMessageA(m_hWnd, LB_SETSEL, bSelect, nIndex));
  }
  // Returns LB_ERR for a single-selection list.
  int GetSelCount() const { return static_cast<int>(::SendMessageA(m_hWnd, LB_GETSELCOUNT, 0, 0)); }
  int GetTopIndex() const { return static_cast<int>(::SendMessageA(m_hWnd, LB_GETTOPINDEX, 0, 0)); }
  int SetTopIndex(int nIndex) { return static_cast<int>(::SendMessageA(m_hWnd, LB_SETTOPINDEX, static_cast<WPARAM>(nIndex), 0)); }
  // Returns the index at which the item landed, which in a sorted list need not be the end. Use
  // that index for SetItemData; a negative result means that the item was not added.
  int AddString(LPCTSTR lpszItem) {
    return static_cast<int>(::SendMessageA(m_hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszItem)));
  }
  // Puts the item exactly at nIndex, even in a list with the sort style; -1 appends.
  int InsertString(int nIndex, LPCTSTR lpszItem) {
    return static_cast<int>(
        ::SendMessageA(m_hWnd, LB_INSERTSTRING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszItem)));
  }
  // Returns the number of items left. Later items move down by one, so a loop that deletes several
  // should run from the last index to the first.
  int DeleteString(UINT nIndex) { return static_cast<int>(::SendMessageA(m_hWnd, LB_DELETESTRING, nIndex, 0)); }
  void ResetContent() { ::SendMessageA(m_hWnd, LB_RESETCONTENT, 0, 0); }
  int GetTextLen(int nIndex) const { return static_cast<int>(::SendMessageA(m_hWnd, LB_GETTEXTLEN, static_cast<WPARAM>(nIndex), 0)); }
  void GetText(int nIndex, CString& rString) const {
    AfxGetListItemText(m_hWnd, LB_GETTEXTLEN, LB_GETTEXT, nIndex, rString);
  }
  // An error also comes back as -1, so that value cannot be told apart from stored data of -1.
  DWORD_PTR GetItemData(int nIndex) const {
    return static_cast<DWORD_PTR>(::SendMessageA(m_hWnd, LB_GETITEMDATA, static_cast<WPARAM>(nIndex), 0));
  }
  // The value is only stored. If it is a pointer, the caller frees the object when the item goes.
  int SetItemData(int nIndex, DWORD_PTR dwItemData) {
    return static_cast<int>(::SendMessageA(m_hWnd, LB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData)));
  }
  // Finds an item that begins with the text, ignoring case. The search starts after nStartAfter
  // and wraps round; -1 searches from the top.
  int FindString(int nStartAfter, LPCTSTR lpszItem) const {
    return static_cast<int>(::SendMessageA(m_hWnd, LB_FINDSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszItem)));
  }
  // Compares the whole item rather than its beginning, still ignoring case.
  int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const {
    return static_cast<int>(::SendMessageA(m_hWnd, LB_FINDSTRINGEXACT, static_cast<WPARAM>(nIndexStart), reinterpret_cast<LPARAM>(lpszFind)));
  }
  // Searches as FindString does and also selects the match; without one the selection stays as it
  // was.
  int SelectString(int nStartAfter, LPCTSTR lpszItem) {
    return static_cast<int>(::SendMessageA(m_hWnd, LB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszItem)));
  }
};

// A combo box: the list calls mirror those of CListBox but use the CB_ messages, and errors are
// CB_ERR, also -1.
class CComboBox : public CWnd {
 public:
  // Owner-drawn items: the parent reflects WM_DRAWITEM and WM_MEASUREITEM here.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) { (void)lpDrawItemStruct; }
  virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) { (void)lpMeasureItemStruct; }
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    return AfxReflectOwnerDraw(this, message, wParam, lParam, pResult);
  }

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("COMBOBOX", nullptr, dwStyle, rect, pParentWnd, nID);
  }
  int GetCount() const { return static_cast<int>(::SendMessageA(m_hWnd, CB_GETCOUNT, 0, 0)); }
  // -1 means that no list item is selected, which is also the case when the user typed a text of
  // their own.
  int GetCurSel() const { return static_cast<int>(::SendMessageA(m_hWnd, CB_GETCURSEL, 0, 0)); }
  // -1 clears both the selection and the text in the edit field. No selection notification is sent
  // to the parent.
  int SetCurSel(int nSelect) { return static_cast<int>(::SendMessageA(m_hWnd, CB_SETCURSEL, static_cast<WPARAM>(nSelect), 0)); }
  int AddString(LPCTSTR lpszString) {
    return static_cast<int>(::SendMessageA(m_hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszString)));
  }
  int InsertString(int nIndex, LPCTSTR lpszString) {
    return static_cast<int>(
        ::SendMessageA(m_hWnd, CB_INSERTSTRING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszString)));
  }
  int DeleteString(UINT nIndex) { return static_cast<int>(::SendMessageA(m_hWnd, CB_DELETESTRING, nIndex, 0)); }
  void ResetContent() { ::SendMessageA(m_hWnd, CB_RESETCONTENT, 0, 0); }
  int GetLBTextLen(int nIndex) const { return static_cast<int>(::SendMessageA(m_hWnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(nIndex), 0)); }
  // Reads a list item, which may differ from the text now in the edit field; that one is the
  // window text.
  void GetLBText(int nIndex, CString& rString) const {
    AfxGetListItemText(m_hWnd, CB_GETLBTEXTLEN, CB_GETLBTEXT, nIndex, rString);
  }
  DWORD_PTR GetItemData(int nIndex) const {
    return static_cast<DWORD_PTR>(::SendMessageA(m_hWnd, CB_GETITEMDATA, static_cast<WPARAM>(nIndex), 0));
  }
  int SetItemData(int nIndex, DWORD_PTR dwItemData) {
    return static_cast<int>(::SendMessageA(m_hWnd, CB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData)));
  }
  // A bad index gives a pointer with the value -1, not null, so a null test does not detect it.
  void* GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }
  int SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData)); }
  int FindString(int nStartAfter, LPCTSTR lpszString) const {
    return static_cast<int>(::SendMessageA(m_hWnd, CB_FINDSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszString)));
  }
  int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const {
    return static_cast<int>(::SendMessageA(m_hWnd, CB_FINDSTRINGEXACT, static_cast<WPARAM>(nIndexStart), reinterpret_cast<LPARAM>(lpszFind)));
  }
  // On a match the item is selected and its text is copied to the edit field; otherwise CB_ERR is
  // returned and nothing changes.
  int SelectString(int nStartAfter, LPCTSTR lpszString) {
    return static_cast<int>(::SendMessageA(m_hWnd, CB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszString)));
  }
  // Limits typing in the edit field only; list items may be longer.
  BOOL LimitText(int nMaxChars) { return static_cast<BOOL>(::SendMessageA(m_hWnd, CB_LIMITTEXT, static_cast<WPARAM>(nMaxChars), 0)); }
  void ShowDropDown(BOOL bShowIt = TRUE) { ::SendMessageA(m_hWnd, CB_SHOWDROPDOWN, bShowIt, 0); }
  BOOL GetDroppedState() const { return static_cast<BOOL>(::SendMessageA(m_hWnd, CB_GETDROPPEDSTATE, 0, 0)); }
};
