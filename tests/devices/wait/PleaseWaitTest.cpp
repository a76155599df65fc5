// The "Please Wait" window's wait on a real window under the display: awaited message, Cancel,
// time-out, when the window shows, nesting, silent instances, and a wait on another thread.
#include "PleaseWaitDlg.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

#include "MessagePump.h"
#include "MessageSpy.h"
#include "Messages.h"
#include "devices_res.h"

namespace {

class WaitTestApp : public CWinApp {
 public:
  WaitTestApp() : CWinApp("Kestrune") {}
};
WaitTestApp theTestApp;

// A message of the test's own that a window of the waiting thread counts and answers; the
// program's messages reach that window unhandled, and a spy sees them.
constexpr UINT kPingMessage = WM_APP + 100;
std::atomic<int> g_pings{0};

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kPingMessage) {
    ++g_pings;
    return 7;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

HWND CreateMainWindow() {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = MainWindowProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "KesWaitTestMain";
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  RegisterClassA(&wc);
  HWND window = CreateWindowA("KesWaitTestMain", "Wait test main window", WS_OVERLAPPEDWINDOW,
                              100, 100, 600, 400, nullptr, nullptr, wc.hInstance, nullptr);
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  return window;
}

// Samples the window's visibility from another thread until stopped.
class VisibilityWatch {
 public:
  explicit VisibilityWatch(HWND window)
      : window_(window), start_(GetTickCount()), thread_([this] { Run(); }) {}
  ~VisibilityWatch() { Stop(); }
  void Stop() {
    if (thread_.joinable()) {
      stop_ = true;
      thread_.join();
    }
  }
  bool EverVisible() const { return firstVisible_ >= 0; }
  long FirstVisibleMs() const { return firstVisible_; }

 private:
  void Run() {
    while (!stop_) {
      if (firstVisible_ < 0 && IsWindowVisible(window_))
        firstVisible_ = static_cast<long>(GetTickCount() - start_);
      Sleep(2);
    }
  }
  HWND window_;
  DWORD start_;
  std::atomic<bool> stop_{false};
  std::atomic<long> firstVisible_{-1};
  std::thread thread_;
};

class PleaseWait : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    mainHandle_ = CreateMainWindow();
    mainWindow_ = new CWnd;
    mainWindow_->Attach(mainHandle_);
    theTestApp.m_pMainWnd = mainWindow_;
  }
  static void TearDownTestSuite() {
    theTestApp.m_pMainWnd = nullptr;
    mainWindow_->Detach();
    delete mainWindow_;
    DestroyWindow(mainHandle_);
  }
  void SetUp() override {
    dialog_ = new CPleaseWaitDlg(mainWindow_, FALSE);
    ASSERT_NE(dialog_->GetSafeHwnd(), nullptr);
    g_pings = 0;
  }
  void TearDown() override { delete dialog_; }

  HWND Dialog() const { return dialog_->GetSafeHwnd(); }
  // Posts message to the dialog from another thread after delayMs.
  std::thread PostLater(DWORD delayMs, UINT message, WPARAM wParam = 0) {
    HWND target = Dialog();
    return std::thread([=] {
      Sleep(delayMs);
      PostMessageA(target, message, wParam, 0);
    });
  }

  static HWND mainHandle_;
  static CWnd* mainWindow_;
  CPleaseWaitDlg* dialog_ = nullptr;
};
HWND PleaseWait::mainHandle_ = nullptr;
CWnd* PleaseWait::mainWindow_ = nullptr;

TEST_F(PleaseWait, CreatedHiddenWithTheDefaultText) {
  EXPECT_FALSE(IsWindowVisible(Dialog()));
  char text[128] = "";
  GetDlgItemTextA(Dialog(), IDC_WAIT_TEXT, text, sizeof text);
  EXPECT_STREQ(text, "Please wait...");
  GetWindowTextA(Dialog(), text, sizeof text);
  EXPECT_STREQ(text, "Please Wait");
}

TEST_F(PleaseWait, ZeroTimeOutReturnsAtOnceWithoutPumping) {
  PostMessageA(mainHandle_, kPingMessage, 0, 0);
  EXPECT_EQ(dialog_->WaitForMessage(WM_SOCKETNOTIFY, 0), kWaitTimedOut);
  EXPECT_EQ(g_pings.load(), 0);
  MSG msg;
  EXPECT_TRUE(PeekMessageA(&msg, mainHandle_, kPingMessage, kPingMessage, PM_REMOVE));
}

// A Please Wait window whose waits read a clock of the test's own, so that when the window
// shows depends on that clock and not on the machine's load: the clock reads its start at a
// wait's first look and `jumpMs` later from then on. It counts the times the window is shown.
class ClockedWaitDlg : public CPleaseWaitDlg {
 public:
  ClockedWaitDlg(CWnd* parent, DWORD jumpMs) : CPleaseWaitDlg(parent, FALSE), jump_(jumpMs) {}
  int Shows() const { return shows_; }

 protected:
  DWORD TickCount() const override {
    const DWORD start = 5000;
    if (reads_++ == 0) return start;
    // Should the awaited message never come, the wait ends at its time-out instead of hanging.
    if (GetTickCount() - realStart_ > 30000) return start + 1000000;
    return start + jump_;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_SHOWWINDOW && wParam) ++shows_;
    return CPleaseWaitDlg::WindowProc(message, wParam, lParam);
  }

 private:
  const DWORD jump_;
  const DWORD realStart_ = GetTickCount();
  mutable std::atomic<int> reads_{0};
  std::atomic<int> shows_{0};
};

TEST_F(PleaseWait, AwaitedMessageEndsTheWaitBeforeTheWindowShows) {
  // The message comes from another thread while the wait's clock says jumpMs have passed:
  // up to 300 ms the window never shows; past them it shows, and hides when the wait ends.
  struct Case {
    DWORD jumpMs;
    bool shows;
  } cases[] = {{0, false}, {100, false}, {kWaitShowAfterMs, false}, {kWaitShowAfterMs + 1, true}};
  for (const Case& c : cases) {
    ClockedWaitDlg dialog(mainWindow_, c.jumpMs);
    HWND target = dialog.GetSafeHwnd();
    std::thread poster([=] {
      Sleep(100);
      PostMessageA(target, WM_SOCKETNOTIFY, 0, 0);
    });
    EXPECT_EQ(dialog.WaitForMessage(WM_SOCKETNOTIFY, 10000), static_cast<int>(WM_SOCKETNOTIFY)) << c.jumpMs;
    poster.join();
    EXPECT_EQ(dialog.Shows(), c.shows ? 1 : 0) << c.jumpMs;
    EXPECT_FALSE(IsWindowVisible(target));
    EXPECT_TRUE(IsWindowEnabled(mainHandle_));
  }
}

TEST_F(PleaseWait, LongWaitShowsTheWindowAfter300MsAndHidesItAtTheEnd) {
  VisibilityWatch watch(Dialog());
  EXPECT_EQ(dialog_->WaitForMessage(WM_SNMPNOTIFY, 600), kWaitTimedOut);
  watch.Stop();
  ASSERT_TRUE(watch.EverVisible());
  EXPECT_GE(watch.FirstVisibleMs(), 300);
  EXPECT_FALSE(IsWindowVisible(Dialog()));
  EXPECT_TRUE(IsWindowEnabled(mainHandle_));
  EXPECT_EQ(dialog_->GetShownLevel(), 0);
}

TEST_F(PleaseWait, CancelAndCloseEndTheWait) {
  {
    // Cancel as another window sends it.
    HWND target = Dialog();
    std::thread canceller([=] {
      Sleep(100);
      SendMessageA(target, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(dialog_->WaitForMessage(WM_SOCKETNOTIFY, 20000), kWaitCancelled);
    canceller.join();
  }
  {
    std::thread closer = PostLater(100, WM_CLOSE);
    EXPECT_EQ(dialog_->WaitForMessage(WM_SOCKETNOTIFY, 20000), kWaitCancelled);
    closer.join();
  }
  // The window stays: a cancel changes nothing but the wait.
  EXPECT_TRUE(IsWindow(Dialog()));
}

TEST_F(PleaseWait, CancelOutsideAWaitIsForgotten) {
  SendMessageA(Dialog(), WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(dialog_->WaitForMessage(WM_SOCKETNOTIFY, 50), kWaitTimedOut);
}

TEST_F(PleaseWait, ReceivedAndCancelledInOnePassIsCancel) {
  PostMessageA(Dialog(), WM_SOCKETNOTIFY, 0, 0);
  PostMessageA(Dialog(), WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(dialog_->WaitForMessage(WM_SOCKETNOTIFY, 20000), kWaitCancelled);
}

TEST_F(PleaseWait, ThreadStaysResponsiveDuringAWait) {
  // Another thread sends to and posts to a window of the waiting thread meanwhile.
  std::atomic<int> answered{0};
  HWND main = mainHandle_, dialog = Dialog();
  std::thread client([&] {
    for (int i = 0; i < 10; ++i) {
      DWORD_PTR result = 0;
      if (SendMessageTimeoutA(main, kPingMessage, 0, 0, SMTO_NORMAL, 5000, &result) && result == 7)
        ++answered;
      PostMessageA(main, kPingMessage, 0, 0);
      Sleep(20);
    }
    PostMessageA(dialog, WM_SNMPNOTIFY, 0, 0);
  });
  EXPECT_EQ(dialog_->WaitForMessage(WM_SNMPNOTIFY, 60000), static_cast<int>(WM_SNMPNOTIFY));
  client.join();
  EXPECT_EQ(answered.load(), 10);
  EXPECT_GE(g_pings.load(), 19);  // sent ones and all but possibly the last posted one
}

TEST_F(PleaseWait, WaitCursorEverywhereButOverCancel) {
  const LPARAM hit = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  EXPECT_EQ(SendMessageA(Dialog(), WM_SETCURSOR, reinterpret_cast<WPARAM>(Dialog()), hit), TRUE);
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_WAIT));
  HWND text = GetDlgItem(Dialog(), IDC_WAIT_TEXT);
  EXPECT_EQ(SendMessageA(Dialog(), WM_SETCURSOR, reinterpret_cast<WPARAM>(text), hit), TRUE);
  // Over the button the dialog leaves the cursor to the button.
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  HWND cancel = GetDlgItem(Dialog(), IDCANCEL);
  EXPECT_EQ(SendMessageA(Dialog(), WM_SETCURSOR, reinterpret_cast<WPARAM>(cancel), hit), FALSE);
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));
}

TEST_F(PleaseWait, QuitMessageSurvivesAWait) {
  PostQuitMessage(5);
  EXPECT_EQ(dialog_->WaitForMessage(WM_SOCKETNOTIFY, 50), kWaitTimedOut);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 5u);
}

TEST_F(PleaseWait, NestedShowsKeepTheWindowUpUntilTheOutermostHide) {
  dialog_->Show(nullptr, nullptr);
  EXPECT_TRUE(IsWindowVisible(Dialog()));
  EXPECT_FALSE(IsWindowEnabled(mainHandle_));
  dialog_->ShowDialog(nullptr, nullptr);
  dialog_->SetStatusText("Inner text", FALSE);
  dialog_->Hide();
  EXPECT_TRUE(IsWindowVisible(Dialog()));
  EXPECT_EQ(dialog_->GetShownLevel(), 1);
  // A wait inside a shown level neither hides the window nor ends the level.
  EXPECT_EQ(dialog_->WaitForMessage(WM_SOCKETNOTIFY, 400), kWaitTimedOut);
  EXPECT_TRUE(IsWindowVisible(Dialog()));
  dialog_->Hide();
  EXPECT_FALSE(IsWindowVisible(Dialog()));
  EXPECT_TRUE(IsWindowEnabled(mainHandle_));
  char text[128] = "";
  GetDlgItemTextA(Dialog(), IDC_WAIT_TEXT, text, sizeof text);
  EXPECT_STREQ(text, "Please wait...");
}

TEST_F(PleaseWait, StatusTextOnlyIfDefault) {
  char text[128] = "";
  dialog_->SetStatusText("First", TRUE);
  dialog_->SetStatusText("Second", TRUE);  // not the default any more: kept
  GetDlgItemTextA(Dialog(), IDC_WAIT_TEXT, text, sizeof text);
  EXPECT_STREQ(text, "First");
  dialog_->SetStatusText("Third", FALSE);
  GetDlgItemTextA(Dialog(), IDC_WAIT_TEXT, text, sizeof text);
  EXPECT_STREQ(text, "Third");
  EXPECT_STREQ(dialog_->GetStatusText(), "Third");
  dialog_->Show(nullptr, nullptr);
  dialog_->Hide();
  dialog_->LoadStatusText(IDS_ERR_CREATE_SOCKET, TRUE);
  GetDlgItemTextA(Dialog(), IDC_WAIT_TEXT, text, sizeof text);
  EXPECT_STREQ(text, "Cannot create a socket.");
}

// The search thread's waits below: for a notification, one that times out, and one that only
// Cancel ends.
constexpr DWORD kNotifyWaitMs = 20000, kShortWaitMs = 200, kCancelledWaitMs = 60000;
// How long one thread waits for a step of the other: above the longest run of the search
// thread's waits between two steps.
constexpr DWORD kStepMs = kNotifyWaitMs + kShortWaitMs + kCancelledWaitMs + 10000;

// Runs the user-interface thread's message loop until done is set.
void PumpUntil(const std::atomic<bool>& done) {
  EXPECT_TRUE(test_pump::PumpUntil([&] { return done.load(); }, kStepMs)) << "the other thread's end";
}

TEST_F(PleaseWait, SilentInstancePostsStringIdsAndNeverShows) {
  test_spy::MessageSpy statusTexts(mainHandle_, {WM_APP_STATUSTEXT});
  ASSERT_TRUE(statusTexts.Watching());
  CPleaseWaitDlg silent(mainWindow_, TRUE);
  VisibilityWatch watch(silent.GetSafeHwnd());
  silent.ShowDialog(nullptr, nullptr);
  silent.LoadStatusText(6101, TRUE);
  EXPECT_EQ(silent.WaitForMessage(WM_SOCKETNOTIFY, 500), kWaitTimedOut);
  silent.Hide();
  watch.Stop();
  EXPECT_FALSE(watch.EverVisible());
  EXPECT_TRUE(IsWindowEnabled(mainHandle_));
  EXPECT_EQ(statusTexts.Params(WM_APP_STATUSTEXT), std::vector<WPARAM>{6101u});
}

TEST_F(PleaseWait, WaitOnASearchThreadSeesWhatTheWindowsThreadHandled) {
  CPleaseWaitDlg silent(mainWindow_, TRUE);
  HWND window = silent.GetSafeHwnd();
  std::atomic<bool> armed{false}, firstDone{false}, secondMayStart{false}, lastStarting{false},
      done{false};
  int results[4] = {0, 0, 0, 0};
  std::thread searcher([&] {
    // A wait that ends at once names the awaited message; what arrives from then on counts.
    EXPECT_EQ(silent.WaitForMessage(WM_SOCKETNOTIFY, 0), kWaitTimedOut);
    armed = true;
    results[0] = silent.WaitForMessage(WM_SOCKETNOTIFY, kNotifyWaitMs);
    firstDone = true;
    EXPECT_TRUE(test_pump::PollUntil([&] { return secondMayStart.load(); }, kStepMs))
        << "the windows' thread handling the second notification";
    // A notification handled between two waits counts for the next one.
    results[1] = silent.WaitForMessage(WM_SOCKETNOTIFY, kNotifyWaitMs);
    results[2] = silent.WaitForMessage(WM_SOCKETNOTIFY, kShortWaitMs);
    lastStarting = true;
    results[3] = silent.WaitForMessage(WM_SOCKETNOTIFY, kCancelledWaitMs);
    done = true;
  });
  PumpUntil(armed);
  PostMessageA(window, WM_SOCKETNOTIFY, 0, 0);
  PumpUntil(firstDone);
  SendMessageA(window, WM_SOCKETNOTIFY, 0, 0);
  secondMayStart = true;
  // Cancel is repeated until the searcher's last wait has seen it.
  std::thread canceller([&] {
    EXPECT_TRUE(test_pump::PollUntil([&] { return lastStarting.load(); }, kStepMs))
        << "the search thread starting its last wait";
    while (!done) {
      PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
      Sleep(50);
    }
  });
  PumpUntil(done);
  searcher.join();
  canceller.join();
  EXPECT_EQ(results[0], static_cast<int>(WM_SOCKETNOTIFY));
  EXPECT_EQ(results[1], static_cast<int>(WM_SOCKETNOTIFY));
  EXPECT_EQ(results[2], kWaitTimedOut);
  EXPECT_EQ(results[3], kWaitCancelled);
}

// Holds the window up with a status text so that a screenshot can be taken by hand:
// --gtest_also_run_disabled_tests --gtest_filter=*Screenshot*
TEST_F(PleaseWait, DISABLED_ScreenshotHold) {
  dialog_->SetStatusText("Searching the local network...", FALSE);
  const char* hold = std::getenv("KES_WAIT_HOLD_MS");
  EXPECT_EQ(dialog_->WaitForMessage(WM_SOCKETNOTIFY, hold ? std::atoi(hold) : 5000), kWaitTimedOut);
}

}  // namespace
