// Kestrune.exe closed while its search thread shows an error box: the program still ends at
// once, its window answers and paints while it stops, and the report is the usual one.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "DialogDriver.h"
#include "KestruneProcess.h"
#include "RegistryTestKey.h"
#include "WindowShot.h"
#include "shell_res.h"

using kes::Program;

namespace {

constexpr DWORD kBoxWaitMs = 20000;
// How long the program may take to end once it was told to.
constexpr DWORD kEndWaitMs = 5000;
// How long the window may take to answer a message or to paint while it stops.
constexpr DWORD kAnswerMs = 1000;

// Whether the window answered a message within kAnswerMs; a window that is gone counts as
// answered (the program is ending).
[[nodiscard]] bool Answers(HWND window) {
  DWORD_PTR result = 0;
  if (SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, kAnswerMs, &result)) return true;
  return !IsWindow(window);
}

// Whether the window painted what was invalidated within kAnswerMs (or is gone).
[[nodiscard]] bool Paints(HWND window) {
  if (!InvalidateRect(window, nullptr, FALSE)) return !IsWindow(window);
  return test_pump::PollUntil([&] { return !IsWindow(window) || !GetUpdateRect(window, nullptr, FALSE); }, kAnswerMs);
}

DWORD ErrorExist(const Program& p) {
  DWORD v = 0xDEADBEEF;
  ReadRegistryDword(p.Key("Error"), "ErrorExist", &v);
  return v;
}

}  // namespace

TEST(ExitGui, CloseOrExitEndsTheProgramWhileTheSearchThreadShowsItsReport) {
  struct Case {
    const char* name;
    UINT message;
    WPARAM wParam;
  } cases[] = {
      {"closing the window", WM_CLOSE, 0},
      {"File > Exit", WM_COMMAND, ID_CMD_EXIT},
  };
  Program p("ExitBox", KESTRUNE_EXE);
  p.SetBranding("PorgramName=Net Tool\r\n");
  p.AllowSearch(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeleteRegistryTree(HKEY_CURRENT_USER, p.Root());
    WriteRegistryDword(p.Key("General"), "RunIndex", 5);
    // One directed broadcast to a name that is no address: its send fails every time, and no
    // datagram leaves the machine.
    p.WriteOneEntryView("Hall", "System Name,IP Address", "hall-printer<DB>");
    ASSERT_TRUE(p.Start());
    HWND frame = p.Frame();
    ASSERT_NE(frame, nullptr);

    // The first list build's send fails: the search thread reports it and waits for the user.
    HWND box = kes::FindProcessDialog(p.Pid(), kBoxWaitMs, nullptr, true);
    ASSERT_NE(box, nullptr) << "the report of the failed send";
    EXPECT_EQ(driver::ItemText(box, window_finder::kBoxTextId), "Error sending the discovery request. (IP5005)");
    EXPECT_EQ(driver::Text(box), "Net Tool");
    EXPECT_NE(GetWindowThreadProcessId(box, nullptr), GetWindowThreadProcessId(frame, nullptr));
    EXPECT_EQ(ErrorExist(p), 1u);
    Shot(box, "exit_search_thread_report.png");

    PostMessageA(frame, c.message, c.wParam, 0);
    const DWORD told = GetTickCount();
    // While it stops, the window answers and paints, whatever the box does; a program that does
    // not stop is left to the exit check below.
    bool answered = true, painted = true;
    while (WaitForSingleObject(p.Process(), 0) == WAIT_TIMEOUT && IsWindow(frame) && answered && painted &&
           GetTickCount() - told < kEndWaitMs) {
      answered = Answers(frame);
      painted = Paints(frame);
    }
    EXPECT_TRUE(answered) << "the window stopped answering while the program stopped";
    EXPECT_TRUE(painted) << "the window stopped painting while the program stopped";
    EXPECT_EQ(p.WaitExit(kEndWaitMs), 0) << "the program did not end within " << kEndWaitMs << " ms";
    EXPECT_EQ(ErrorExist(p), 0u);
    p.Kill();
  }
}
