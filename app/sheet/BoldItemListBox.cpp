// Drawing the entries of the bold-item list box: system colours, grey when disabled, the bold
// entry in a bold copy of the list's font.
#include "BoldItemListBox.h"

namespace {
// Paints one list row per request: colours follow the enabled and selected state, the row whose
// text equals m_strBoldText gets a temporary bold font, and one ExtTextOutA call fills the
// background and writes the text. Colours and font are put back before the focus rectangle is
// drawn.
constexpr COLORREF kDisabledText = RGB(128, 128, 128);
constexpr LONG kBoldWeight = 700;
}  // namespace

void CBoldItemListBox::DrawItem(LPDRAWITEMSTRUCT dis) {
  if (dis == nullptr) return;
  HDC dc = dis->hDC;
  // An itemID of -1 means an empty list; then there is no text to fetch and just the focus
  // rectangle may be drawn.
  if (dis->itemID != static_cast<UINT>(-1) && (dis->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) {
    const BOOL enabled = IsWindowEnabled();
    COLORREF text = enabled ? ::GetSysColor(COLOR_WINDOWTEXT) : kDisabledText;
    COLORREF back = ::GetSysColor(COLOR_WINDOW);
    if (enabled && (dis->itemState & ODS_SELECTED)) {
      text = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
      back = ::GetSysColor(COLOR_HIGHLIGHT);
    }
    CString entry;
    GetText(static_cast<int>(dis->itemID), entry);
    HFONT bold = nullptr;
    HGDIOBJ oldFont = nullptr;
    if (!m_strBoldText.IsEmpty() && entry == m_strBoldText) {
      LOGFONTA lf = {};
      HFONT listFont = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
      if (listFont == nullptr) listFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
      ::GetObjectA(listFont, sizeof lf, &lf);
      lf.lfWeight = kBoldWeight;
      bold = ::CreateFontIndirectA(&lf);
      if (bold != nullptr) oldFont = ::SelectObject(dc, bold);
    }
    const COLORREF oldText = ::SetTextColor(dc, text);
    const COLORREF oldBack = ::SetBkColor(dc, back);
    ::ExtTextOutA(dc, dis->rcItem.left, dis->rcItem.top, ETO_OPAQUE, &dis->rcItem, entry, entry.GetLength(), nullptr);
    ::SetTextColor(dc, oldText);
    ::SetBkColor(dc, oldBack);
    // The font must leave the device context before it can be deleted.
    if (bold != nullptr) {
      ::SelectObject(dc, oldFont);
      ::DeleteObject(bold);
    }
  }
  // DrawFocusRect inverts, so a second call on the same row removes the rectangle.
  if (dis->itemAction & ODA_FOCUS) ::DrawFocusRect(dc, &dis->rcItem);
}
