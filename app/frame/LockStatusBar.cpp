// The lockable status bar: WM_SETTEXT is refused while locked.
#include "LockStatusBar.h"

// Filters WM_SETTEXT by the lock flag: ordinary text passes only while unlocked, and SetLockedText
// writes only while locked, by calling the base window procedure past the override.
void CLockStatusBar::SetLockedText(LPCTSTR lpszText) {
  if (!m_bLocked) return;
  CStatusBar::WindowProc(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpszText));
}

LRESULT CLockStatusBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT:
      if (m_bLocked) return 0;
      return CStatusBar::WindowProc(message, wParam, lParam);
    default:
      return CStatusBar::WindowProc(message, wParam, lParam);
  }
}
