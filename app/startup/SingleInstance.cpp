// The single-instance mutex and the hand-over of a second start to the running window.
#include "SingleInstance.h"

#include <windows.h>

#include "Messages.h"

namespace {

HANDLE g_instanceMutex = nullptr;

struct InstanceSearch {
  const char* title;
  HWND found;
};

BOOL CALLBACK FindInstanceWindow(HWND window, LPARAM context) {
  InstanceSearch* search = reinterpret_cast<InstanceSearch*>(context);
  // Only our frames are asked: to another program's window our message means nothing, or
  // something else, and a window that does not answer would hold the start up.
  char className[sizeof kMainFrameClassName + 1];
  if (::GetClassNameA(window, className, sizeof className) <= 0 || lstrcmpA(className, kMainFrameClassName) != 0)
    return TRUE;
  char title[512];
  const int n = ::GetWindowTextA(window, title, sizeof title);
  if (n < 0 || lstrcmpA(title, search->title) != 0) return TRUE;
  DWORD_PTR answer = 0;
  if (::SendMessageTimeoutA(window, WM_APP_IDENTIFY, 0, 0, SMTO_ABORTIFHUNG, kIdentifyTimeoutMs, &answer) &&
      answer == kInstanceIdentity) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

bool ClaimSingleInstance() {
  g_instanceMutex = ::CreateMutexA(nullptr, TRUE, kSingleInstanceMutex);
  return !(g_instanceMutex && ::GetLastError() == ERROR_ALREADY_EXISTS);
}

bool ActivateRunningInstance(const CString& frameTitle) {
  InstanceSearch search = {frameTitle, nullptr};
  ::EnumWindows(FindInstanceWindow, reinterpret_cast<LPARAM>(&search));
  if (!search.found) return false;
  DWORD process = 0;
  ::GetWindowThreadProcessId(search.found, &process);
  ::AllowSetForegroundWindow(process);
  if (::IsIconic(search.found))
    ::ShowWindow(search.found, SW_RESTORE);
  else if (!::IsWindowVisible(search.found))
    ::ShowWindow(search.found, SW_SHOW);
  // The last active popup (an open dialog) comes first; a hidden one, such as the idle
  // "Please Wait" window, must not take the foreground from the frame.
  HWND popup = ::GetLastActivePopup(search.found);
  if (!popup || !::IsWindowVisible(popup)) popup = search.found;
  ::SetForegroundWindow(popup);
  return true;
}
