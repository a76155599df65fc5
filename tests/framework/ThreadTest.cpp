// Threads: workers, user-interface threads with thread messages and their own windows.
#include <gtest/gtest.h>

#include <atomic>

#include "AfxWin.h"

namespace {

// Counting from WM_APP keeps both ids out of the ranges that the system and the common controls
// use. They are posted to the thread, not to a window, so OnThreadMessage receives them.
const UINT WM_TEST_VALUE = WM_APP + 30;
const UINT WM_TEST_QUIT = WM_APP + 31;

// The parameter is an event handle owned by the test. Signalling it is the only sign the test gets
// that the function ran; the return value 3 is not checked.
UINT __cdecl Worker(LPVOID p) {
  SetEvent(static_cast<HANDLE>(p));
  return 3;
}

// The fields are written on the new thread and read by the test only after a wait on ready or on
// the thread handle. Keep that order when adding a field, or the test reads it too early.
class UiThread : public CWinThread {
 public:
  BOOL InitInstance() override {
    threadSeen = AfxGetThread();
    window.CreateEx(0, nullptr, "ui", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
    windowHandle = window.m_hWnd;
    foundHere = CWnd::FromHandlePermanent(window.m_hWnd) == &window;
    // This comes last, since the test reads threadSeen, windowHandle and foundHere as soon as the
    // wait returns.
    SetEvent(ready);
    return TRUE;
  }
  BOOL OnThreadMessage(UINT message, WPARAM wParam, LPARAM) override {
    switch (message) {
      case WM_TEST_VALUE:
        sum += static_cast<int>(wParam);
        return TRUE;
      case WM_TEST_QUIT:
        if (destroyMain) {
          // The window becomes the main window only here, so the other test can destroy or keep it
          // without ending the loop by accident.
          m_pMainWnd = &window;
          window.DestroyWindow();  // the main window takes the loop with it
        } else {
          PostQuitMessage(static_cast<int>(wParam));
        }
        return TRUE;
      default:
        return FALSE;
    }
  }
  int ExitInstance() override {
    exited = true;
    return CWinThread::ExitInstance();
  }
  HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  CWinThread* threadSeen = nullptr;
  CWnd window;
  HWND windowHandle = nullptr;
  bool foundHere = false;
  std::atomic<int> sum{0};
  bool destroyMain = false;
  bool exited = false;
};

}  // namespace

TEST(Thread, WorkerRunsItsFunction) {
  HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  CWinThread* t = AfxBeginThread(Worker, done);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(WaitForSingleObject(done, 10000), WAIT_OBJECT_0);
  CloseHandle(done);
}

TEST(Thread, UiThreadHandlesThreadMessagesAndEndsOnQuit) {
  UiThread* t = new UiThread;
  // The object must outlive its thread: the test still reads m_hThread, sum and exited afterwards
  // and then deletes it itself.
  t->m_bAutoDelete = FALSE;
  ASSERT_EQ(AfxBeginThread(t, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED), t);
  t->ResumeThread();
  // Posted right after the start: the queue may not exist yet, the post must still arrive.
  EXPECT_TRUE(t->PostThreadMessage(WM_TEST_VALUE, 5, 0));
  ASSERT_EQ(WaitForSingleObject(t->ready, 10000), WAIT_OBJECT_0);
  EXPECT_EQ(t->threadSeen, t);
  // The thread's window is found from its handle on that thread, not on this one.
  EXPECT_TRUE(t->foundHere);
  EXPECT_EQ(CWnd::FromHandlePermanent(t->windowHandle), nullptr);
  t->PostThreadMessage(WM_TEST_VALUE, 7, 0);
  // Posted messages keep their order, so 5 and 7 are both added (12) before this one ends the
  // loop. Its wParam 9 travels through PostQuitMessage and ExitInstance to the thread's exit code.
  t->PostThreadMessage(WM_TEST_QUIT, 9, 0);
  ASSERT_EQ(WaitForSingleObject(t->m_hThread, 10000), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeThread(t->m_hThread, &code);
  EXPECT_EQ(code, 9u);
  EXPECT_EQ(t->sum, 12);
  EXPECT_TRUE(t->exited);
  CloseHandle(t->ready);
  delete t;
}

TEST(Thread, DestroyingTheMainWindowEndsTheThread) {
  UiThread* t = new UiThread;
  t->m_bAutoDelete = FALSE;
  // Set before the thread starts, so OnThreadMessage takes the DestroyWindow branch. No
  // PostQuitMessage of the test's own runs then, and the thread must end through the window alone.
  t->destroyMain = true;
  ASSERT_TRUE(AfxBeginThread(t));
  ASSERT_EQ(WaitForSingleObject(t->ready, 10000), WAIT_OBJECT_0);
  t->PostThreadMessage(WM_TEST_QUIT, 0, 0);
  ASSERT_EQ(WaitForSingleObject(t->m_hThread, 10000), WAIT_OBJECT_0);
  EXPECT_EQ(t->m_pMainWnd, nullptr);
  EXPECT_EQ(t->window.m_hWnd, nullptr);
  CloseHandle(t->ready);
  delete t;
}
