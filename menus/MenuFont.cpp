// The system's menu font and the window to measure in, for aligning, measuring and drawing.
#include "MenuFont.h"

#include "WinApp.h"
#include "Wnd.h"

namespace {
const UINT kNonClientMetricsSize = 340;
static_assert(sizeof(NONCLIENTMETRICSA) == kNonClientMetricsSize, "the non-client metrics record without padding");
}  // namespace

HFONT CreateMenuFont() {
  NONCLIENTMETRICSA ncm = {};
  ncm.cbSize = kNonClientMetricsSize;
  if (!::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, kNonClientMetricsSize, &ncm, 0)) return nullptr;
  return ::CreateFontIndirectA(&ncm.lfMenuFont);
}

HWND MenuMeasureWindow() {
  CWnd* pMain = AfxGetMainWnd();
  return pMain ? pMain->GetSafeHwnd() : nullptr;
}
