// Pixel widths of texts in a window's font, through one device context held for a whole run
// of measurements (a fill of many rows asks for many widths).
#pragma once

#include <windows.h>

class CTextMeasure {
 public:
  explicit CTextMeasure(HWND window);
  ~CTextMeasure();
  CTextMeasure(const CTextMeasure&) = delete;
  CTextMeasure& operator=(const CTextMeasure&) = delete;

  // The text's width in pixels; 0 for NULL, the empty text or no device context.
  int Width(const char* text) const;

 private:
  HWND m_hWnd;
  HDC m_hDC;
  HGDIOBJ m_hOldFont;
};
