// Text widths in a window's font through one held device context.
#include "TextMeasure.h"

#include <cstring>

// Selects the window's font into a device context that the object holds for its lifetime, so Width
// can measure repeatedly without fetching either again.
CTextMeasure::CTextMeasure(HWND window) : m_hWnd(window), m_hDC(nullptr), m_hOldFont(nullptr) {
  m_hDC = ::GetDC(window);
  if (m_hDC == nullptr) return;
  HFONT font = reinterpret_cast<HFONT>(::SendMessageA(window, WM_GETFONT, 0, 0));
  if (font != nullptr) m_hOldFont = ::SelectObject(m_hDC, font);
}

CTextMeasure::~CTextMeasure() {
  if (m_hDC == nullptr) return;
  // The earlier font goes back before the release, so the context isn't returned with the window's
  // font still selected.
  if (m_hOldFont != nullptr) ::SelectObject(m_hDC, m_hOldFont);
  ::ReleaseDC(m_hWnd, m_hDC);
}

int CTextMeasure::Width(const char* text) const {
  if (m_hDC == nullptr || text == nullptr || *text == '\0') return 0;
  SIZE size = {};
  if (!::GetTextExtentPoint32A(m_hDC, text, static_cast<int>(std::strlen(text)), &size)) return 0;
  return size.cx;
}
