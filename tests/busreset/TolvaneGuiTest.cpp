// Tolvane.exe as the user sees it: its dialog's controls by id and text, "Tolvane" leaves it
// open (no driver here, nothing shown), "Exit" ends the program.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "MessagePump.h"
#include "WinePath.h"
#include "WindowFinder.h"

namespace {

const DWORD kWaitMs = 20000;

// The visible "Tolvane" dialog of the process, or null.
HWND FindTolvane(DWORD processId) {
  DialogQuery query;
  query.processId = processId;
  query.caption = "Tolvane";
  return FindDialogWindow(query);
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
  std::string exe = DosPath(TOLVANE_EXE);
  STARTUPINFOA si = {};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi = {};
  std::string cmd = "\"" + exe + "\"";
  ASSERT_TRUE(CreateProcessA(exe.c_str(), &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
      << exe << " error " << GetLastError();
  WaitForInputIdle(pi.hProcess, kWaitMs);
  HWND dialog = nullptr;
  ASSERT_TRUE(test_pump::PollUntil([&] { return (dialog = FindTolvane(pi.dwProcessId)) != nullptr; }, kWaitMs))
      << "the Tolvane dialog";

  HWND reset = GetDlgItem(dialog, IDOK);
  HWND exitButton = GetDlgItem(dialog, IDCANCEL);
  ASSERT_NE(reset, nullptr);
  ASSERT_NE(exitButton, nullptr);
  EXPECT_EQ(Text(reset), "Tolvane");
  EXPECT_EQ(Text(exitButton), "Exit");
  EXPECT_EQ(ClassOf(reset), "Button");
  EXPECT_EQ(GetWindowLongA(reset, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  EXPECT_EQ(GetWindowLongA(exitButton, GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
  EXPECT_TRUE(GetWindowLongA(dialog, GWL_EXSTYLE) & WS_EX_APPWINDOW);

  // No driver on this machine: the reset shows nothing and the dialog stays.
  SendMessageA(reset, BM_CLICK, 0, 0);
  SendMessageA(reset, BM_CLICK, 0, 0);
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, 500), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_TRUE(IsWindow(dialog));
  EXPECT_TRUE(IsWindowVisible(dialog));
  EXPECT_EQ(FindTolvane(pi.dwProcessId), dialog);  // no message box or second window

  SendMessageA(exitButton, BM_CLICK, 0, 0);
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, kWaitMs), static_cast<DWORD>(WAIT_OBJECT_0));
  DWORD code = 1;
  GetExitCodeProcess(pi.hProcess, &code);
  EXPECT_EQ(code, 0u);
  if (WaitForSingleObject(pi.hProcess, 0) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
}
