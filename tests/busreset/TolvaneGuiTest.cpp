// Tolvane.exe as the user sees it: its dialog's controls by id and text, "Tolvane" leaves it
// open (no driver here, nothing shown), "Exit" ends the program.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

const DWORD kWaitMs = 20000;

// The executable's path as Wine's Windows side sees it (drive Z: is the root).
std::string WindowsPath(const char* unixPath) {
  std::string p = unixPath;
  if (!p.empty() && p[0] == '/') p = "Z:" + p;
  for (char& c : p)
    if (c == '/') c = '\\';
  return p;
}

struct Found {
  DWORD pid;
  HWND hwnd;
};

BOOL CALLBACK FindDialog(HWND h, LPARAM lParam) {
  Found* f = reinterpret_cast<Found*>(lParam);
  DWORD pid = 0;
  GetWindowThreadProcessId(h, &pid);
  char cls[32] = {}, title[32] = {};
  GetClassNameA(h, cls, sizeof(cls));
  GetWindowTextA(h, title, sizeof(title));
  if (pid == f->pid && std::string(cls) == "#32770" && std::string(title) == "Tolvane" && IsWindowVisible(h)) {
    f->hwnd = h;
    return FALSE;
  }
  return TRUE;
}

std::string Text(HWND h) {
  char buf[64] = {};
  GetWindowTextA(h, buf, sizeof(buf));
  return buf;
}

std::string ClassOf(HWND h) {
  char buf[64] = {};
  GetClassNameA(h, buf, sizeof(buf));
  return buf;
}

}  // namespace

TEST(TolvaneGui, ButtonResetsAndStaysOpenExitEndsTheProgram) {
  std::string exe = WindowsPath(TOLVANE_EXE);
  STARTUPINFOA si = {};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi = {};
  std::string cmd = "\"" + exe + "\"";
  ASSERT_TRUE(CreateProcessA(exe.c_str(), &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
      << exe << " error " << GetLastError();
  WaitForInputIdle(pi.hProcess, kWaitMs);
  Found f = {pi.dwProcessId, nullptr};
  for (DWORD waited = 0; !f.hwnd && waited < kWaitMs; waited += 50) {
    EnumWindows(FindDialog, reinterpret_cast<LPARAM>(&f));
    if (!f.hwnd) Sleep(50);
  }
  ASSERT_NE(f.hwnd, nullptr) << "no Tolvane dialog";

  HWND reset = GetDlgItem(f.hwnd, 1);
  HWND exitButton = GetDlgItem(f.hwnd, 2);
  ASSERT_NE(reset, nullptr);
  ASSERT_NE(exitButton, nullptr);
  EXPECT_EQ(Text(reset), "Tolvane");
  EXPECT_EQ(Text(exitButton), "Exit");
  EXPECT_EQ(ClassOf(reset), "Button");
  EXPECT_EQ(GetWindowLongA(reset, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  EXPECT_EQ(GetWindowLongA(exitButton, GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
  EXPECT_TRUE(GetWindowLongA(f.hwnd, GWL_EXSTYLE) & WS_EX_APPWINDOW);

  // No driver on this machine: the reset shows nothing and the dialog stays.
  SendMessageA(reset, BM_CLICK, 0, 0);
  SendMessageA(reset, BM_CLICK, 0, 0);
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, 500), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_TRUE(IsWindow(f.hwnd));
  EXPECT_TRUE(IsWindowVisible(f.hwnd));
  Found other = {pi.dwProcessId, nullptr};
  EnumWindows(FindDialog, reinterpret_cast<LPARAM>(&other));
  EXPECT_EQ(other.hwnd, f.hwnd);  // no message box or second window

  SendMessageA(exitButton, BM_CLICK, 0, 0);
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, kWaitMs), static_cast<DWORD>(WAIT_OBJECT_0));
  DWORD code = 1;
  GetExitCodeProcess(pi.hProcess, &code);
  EXPECT_EQ(code, 0u);
  if (WaitForSingleObject(pi.hProcess, 0) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
}
