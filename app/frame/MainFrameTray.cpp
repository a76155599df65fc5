// The main frame's notification-area icon: adding and removing it, its menu, and showing the
// window again.
#include "MainFrame.h"

#include <cstring>

#include "Messages.h"
#include "shell_res.h"

void CMainFrame::AddTrayIcon() {
  ::ZeroMemory(&m_tray, sizeof m_tray);
  m_tray.cbSize = kTrayIconRecordSize;
  m_tray.hWnd = m_hWnd;
  m_tray.uID = kTrayIconId;
  m_tray.uCallbackMessage = WM_TRAYNOTIFY;
  const CString tip = BuildTrayTip(theBrandingInfo.companyName, theBrandingInfo.programName);
  lstrcpynA(m_tray.szTip, tip, sizeof m_tray.szTip);
  m_tray.hIcon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kProgramIconId));
  m_tray.uFlags = NIF_MESSAGE | NIF_TIP | NIF_ICON;
  // Without the icon the program runs on, minimising and starting as usual.
  m_bTrayIcon = ::Shell_NotifyIconA(NIM_ADD, &m_tray) != FALSE;
}

void CMainFrame::RemoveTrayIcon() {
  if (!m_bTrayIcon) return;
  ::Shell_NotifyIconA(NIM_DELETE, &m_tray);
  m_bTrayIcon = FALSE;
}

LRESULT CMainFrame::OnTrayNotify(WPARAM wParam, LPARAM lParam) {
  if (wParam != kTrayIconId) return 0;
  const UINT mouse = static_cast<UINT>(lParam);
  if (mouse != WM_RBUTTONUP && mouse != WM_LBUTTONDBLCLK) return 0;
  HMENU menu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_TRAYMENU));
  if (!menu) return 0;
  HMENU popup = ::GetSubMenu(menu, 0);
  if (!popup) {
    ::DestroyMenu(menu);
    return 0;
  }
  if (mouse == WM_RBUTTONUP) {
    ::SetMenuDefaultItem(popup, 0, TRUE);
    POINT at;
    ::GetCursorPos(&at);
    ::SetForegroundWindow(m_hWnd);
    ::TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_LEFTBUTTON, at.x, at.y, 0, m_hWnd, nullptr);
    // Lets the menu close properly when the user clicks elsewhere.
    PostMessage(WM_NULL);
  } else {
    const UINT first = ::GetMenuItemID(popup, 0);
    SendMessage(WM_COMMAND, first, 0);
  }
  ::DestroyMenu(menu);
  return 1;
}

void CMainFrame::OnTrayOpen() {
  ShowWindow(SW_SHOWNORMAL);
  SetForegroundWindow();
}
