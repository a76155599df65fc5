// Test helper: whether Kestrune's notification icon exists, asked of the shell the way the
// program's own changes of the icon ask it.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include "shell_res.h"

namespace kes {

// The frame's notification icon: its id is its menu's resource id.
constexpr UINT kTrayIconId = IDR_TRAYMENU;
// The notification-icon record of shell version 5, the size the program gives the shell.
constexpr DWORD kTrayIconRecordSize = 488;

// Whether the frame's notification icon exists: a change of it succeeds only then.
inline bool TrayIconExists(HWND frame) {
  NOTIFYICONDATAA data = {};
  data.cbSize = kTrayIconRecordSize;
  data.hWnd = frame;
  data.uID = kTrayIconId;
  data.uFlags = NIF_TIP;
  lstrcpyA(data.szTip, "probe");
  return Shell_NotifyIconA(NIM_MODIFY, &data) != FALSE;
}

}  // namespace kes
