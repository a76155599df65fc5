// The main window's status bar: while locked (a list build runs) the framework's texts cannot
// overwrite the first pane; the build writes there with SetLockedText.
#pragma once

#include "AfxWin.h"

class CLockStatusBar : public CStatusBar {
 public:
  void SetLocked(BOOL bLocked) { m_bLocked = bLocked; }
  BOOL IsLocked() const { return m_bLocked; }
  // Writes the first pane while locked; does nothing while unlocked.
  void SetLockedText(LPCTSTR lpszText);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  BOOL m_bLocked = FALSE;
};
