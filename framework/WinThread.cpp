// Threads: start, the message loop with pre-translation and idle time, thread messages, end.
#include <process.h>

#include "WinApp.h"
#include "Wnd.h"

namespace {
// Runs threads and their message loops. CreateThread starts ThreadEntry suspended; once resumed,
// it stores the object in the thread-local pointer, makes the message queue, signals the event,
// and runs either the worker function or InitInstance and Run. Run alternates idle rounds with
// PumpMessage, which offers a message to PreTranslateMessage before dispatching it. At the end the
// temporary wrappers are freed on their own thread and an auto-deleting object is deleted, so
// other threads must not use it once the thread may have ended.
thread_local CWinThread* t_pThread = nullptr;
const DWORD kQueueWaitMs = 10000;
}  // namespace

CWinThread* AfxGetThread() { return t_pThread ? t_pThread : AfxGetApp(); }

// Closing the handle does not stop the thread, so ThreadEntry can delete its own object and still
// return.
CWinThread::~CWinThread() {
  if (m_hThread && m_hThread != ::GetCurrentThread() && this != AfxGetApp()) ::CloseHandle(m_hThread);
  if (m_hStarted) ::CloseHandle(m_hStarted);
}

unsigned __stdcall CWinThread::ThreadEntry(void* pParam) {
  CWinThread* pThread = static_cast<CWinThread*>(pParam);
  t_pThread = pThread;
  MSG msg;
  ::PeekMessageA(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);  // the queue exists from here on
  ::SetEvent(pThread->m_hStarted);
  // Kept in a local, because the object may be deleted before the return.
  UINT result;
  if (pThread->m_pfnThreadProc) {
    result = pThread->m_pfnThreadProc(pThread->m_pThreadParams);
  } else if (!pThread->InitInstance()) {
    result = static_cast<UINT>(pThread->ExitInstance());
  } else {
    result = static_cast<UINT>(pThread->Run());
  }
  AfxDeleteTempWindows();
  t_pThread = nullptr;
  if (pThread->m_bAutoDelete) delete pThread;
  return result;
}

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
  if (m_hThread) return FALSE;
  m_hStarted = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
  unsigned id = 0;
  // Always suspended first, so the handle and id are stored before the thread can end.
  uintptr_t h = _beginthreadex(lpSecurityAttrs, nStackSize, ThreadEntry, this, CREATE_SUSPENDED, &id);
  if (!h) return FALSE;
  m_hThread = reinterpret_cast<HANDLE>(h);
  m_nThreadID = id;
  if (!(dwCreateFlags & CREATE_SUSPENDED)) ::ResumeThread(m_hThread);
  return TRUE;
}

// While the thread is still suspended the event stays unset, so a failed first post then blocks
// for 10 seconds before the call returns FALSE.
BOOL CWinThread::PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (::PostThreadMessageA(m_nThreadID, message, wParam, lParam)) return TRUE;
  // A thread that was just started may not have its queue yet.
  if (m_hStarted && ::WaitForSingleObject(m_hStarted, kQueueWaitMs) == WAIT_OBJECT_0)
    return ::PostThreadMessageA(m_nThreadID, message, wParam, lParam);
  return FALSE;
}

BOOL CWinThread::InitInstance() { return FALSE; }

// The code given to PostQuitMessage arrives as wParam of WM_QUIT; when InitInstance fails before
// any loop has run, the result is 0.
int CWinThread::ExitInstance() { return m_msgCur.message == WM_QUIT ? static_cast<int>(m_msgCur.wParam) : 0; }

BOOL CWinThread::OnThreadMessage(UINT, WPARAM, LPARAM) { return FALSE; }

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
  if (!pMsg->hwnd) return OnThreadMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
  HWND hStop = m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr;
  BOOL reachedMain = FALSE;
  // For an owned popup GetParent returns the owner, so the walk can pass from a dialog to the
  // window that owns it.
  for (HWND h = pMsg->hwnd; h; h = ::GetParent(h)) {
    CWnd* pWnd = CWnd::FromHandlePermanent(h);
    if (pWnd && pWnd->PreTranslateMessage(pMsg)) return TRUE;
    if (h == hStop) {
      reachedMain = TRUE;
      break;
    }
  }
  // A message of another top-level window still passes the main window (its accelerators).
  if (!reachedMain && hStop && ::IsWindowEnabled(hStop)) {
    CWnd* pMain = CWnd::FromHandlePermanent(hStop);
    if (pMain && pMain->PreTranslateMessage(pMsg)) return TRUE;
  }
  return FALSE;
}

BOOL CWinThread::PumpMessage() {
  BOOL got = ::GetMessageA(&m_msgCur, nullptr, 0, 0);
  // GetMessage returns -1 on an error; that ends the loop as WM_QUIT does, instead of repeating
  // the failed call for ever.
  if (got == 0 || got == -1) {
    if (got == -1) m_msgCur.message = WM_QUIT;
    return FALSE;
  }
  if (!PreTranslateMessage(&m_msgCur)) {
    ::TranslateMessage(&m_msgCur);
    ::DispatchMessageA(&m_msgCur);
  }
  return TRUE;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg) {
  // A mouse move without movement, paints and the caret's blink timer start no idle round.
  if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
    // A second WM_MOUSEMOVE at (10,10) is no idle message; one at (10,11) is, and it replaces the
    // stored point.
    if (m_nMsgLast == pMsg->message && m_ptCursorLast.x == pMsg->pt.x && m_ptCursorLast.y == pMsg->pt.y)
      return FALSE;
    m_ptCursorLast = pMsg->pt;
    m_nMsgLast = pMsg->message;
    return TRUE;
  }
  return pMsg->message != WM_PAINT && pMsg->message != 0x0118;
}

BOOL CWinThread::OnIdle(LONG lCount) {
  // Round 0 updates the command state and asks for another round; round 1 frees the temporary
  // wrappers and ends the idle time, so pointers from FromHandle do not last beyond it.
  if (lCount <= 0) {
    CWnd* pMain = m_pMainWnd;
    if (pMain && pMain->m_hWnd && ::IsWindowVisible(pMain->m_hWnd) && !::IsIconic(pMain->m_hWnd)) {
      // wParam FALSE: a command without an update rule stays enabled.
      pMain->SendMessage(WM_IDLEUPDATECMDUI, FALSE, 0);
      pMain->SendMessageToDescendants(WM_IDLEUPDATECMDUI, FALSE, 0, TRUE);
    }
    return TRUE;
  }
  AfxDeleteTempWindows();
  return FALSE;
}

int CWinThread::Run() {
  BOOL bIdle = TRUE;
  LONG lIdleCount = 0;
  MSG peek;
  for (;;) {
    // Idle rounds run only while the queue is empty. Once OnIdle returns FALSE, PumpMessage blocks
    // until a message comes; an idle message starts the count at 0 again.
    while (bIdle && !::PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!OnIdle(lIdleCount++)) bIdle = FALSE;
    }
    do {
      if (!PumpMessage()) return ExitInstance();
      if (IsIdleMessage(&m_msgCur)) {
        bIdle = TRUE;
        lIdleCount = 0;
      }
    } while (::PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE));
  }
}

CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority, UINT nStackSize,
                           DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
  CWinThread* pThread = new CWinThread(pfnThreadProc, pParam);
  if (!pThread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs)) {
    delete pThread;
    return nullptr;
  }
  // Set while the thread is suspended, so that none of its code runs at another priority.
  pThread->SetThreadPriority(nPriority);
  if (!(dwCreateFlags & CREATE_SUSPENDED)) pThread->ResumeThread();
  return pThread;
}

CWinThread* AfxBeginThread(CWinThread* pThread, int nPriority, UINT nStackSize, DWORD dwCreateFlags,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
  if (!pThread) return nullptr;
  if (!pThread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs)) {
    if (pThread->m_bAutoDelete) delete pThread;
    return nullptr;
  }
  pThread->SetThreadPriority(nPriority);
  if (!(dwCreateFlags & CREATE_SUSPENDED)) pThread->ResumeThread();
  return pThread;
}

void AfxEndThread(UINT nExitCode, BOOL bDelete) {
  CWinThread* pThread = t_pThread;
  AfxDeleteTempWindows();
  t_pThread = nullptr;
  if (pThread && bDelete && pThread->m_bAutoDelete) delete pThread;
  // This call does not go back to ThreadEntry, so the clean-up at the end of that function is
  // repeated above.
  _endthreadex(nExitCode);
}
