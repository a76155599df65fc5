// Test program in place of a browser, a mail program or a second copy of the program: appends
// its command line as one line to the file that KES_SHELL_RECORD names, and ends.
#include <windows.h>

#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  char path[MAX_PATH];
  const DWORD n = GetEnvironmentVariableA("KES_SHELL_RECORD", path, sizeof path);
  if (n == 0 || n >= sizeof path) return 1;
  const std::string line = std::string(GetCommandLineA()) + "\n";
  HANDLE file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 2;
  DWORD written = 0;
  // One write: a reader sees a whole line or none of it.
  const BOOL ok = WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  CloseHandle(file);
  return ok ? 0 : 3;
}
