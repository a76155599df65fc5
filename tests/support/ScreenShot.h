// Test helper: when KES_SCREENSHOTS names a folder, saves the whole X screen there as a PNG with
// `import -window root` (run from inside Wine as a Unix program) and waits until the file is
// complete; does nothing otherwise. For popups and other windows that only show while open.
#pragma once

#include <windows.h>

#include <string>

#include "MessagePump.h"

// How long a picture of the screen may take to be written.
constexpr DWORD kScreenShotTimeoutMs = 15000;

inline bool ScreenShot(const char* name) {
  char dir[MAX_PATH];
  DWORD n = GetEnvironmentVariableA("KES_SCREENSHOTS", dir, sizeof dir);
  if (n == 0 || n >= sizeof dir) return false;
  GdiFlush();
  const std::string file = std::string(dir) + "/" + name;
  // Written under a temporary name and renamed, so that the file's appearance says it is done.
  std::string command = "/bin/sh -c \"import -window root png:'" + file + ".part' && mv '" + file + ".part' '" +
                        file + "'\"";
  const std::string seen = "Z:" + file;
  DeleteFileA(seen.c_str());
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
  if (pi.hProcess) CloseHandle(pi.hProcess);
  if (pi.hThread) CloseHandle(pi.hThread);
  // A Unix program gives no process handle to wait on: the renamed file is the ready signal.
  return test_pump::PollUntil([&] { return GetFileAttributesA(seen.c_str()) != INVALID_FILE_ATTRIBUTES; },
                              kScreenShotTimeoutMs);
}
