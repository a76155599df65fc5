// The port thread: creates its port at start, removes it on WM_REMOVEPORT, then ends.
#include "VirtualPortThread.h"

#include <ole2.h>

#include "Messages.h"

namespace {

constexpr char kCreateFailedFormat[] = "Error creating virtual port \"%s\".";

}  // namespace

CVirtualPortThread::CVirtualPortThread()
    : m_busy(0), m_created(FALSE), m_flags(0), m_removalAsked(false), m_oleStarted(false) {
  m_bAutoDelete = FALSE;
  m_statusWindow.SetOwnerThread(this);
}

CVirtualPortThread::~CVirtualPortThread() = default;

void CVirtualPortThread::SetParameters(CString ipAddress, CString tcpPort, CString name, int flags) {
  m_ipAddress = ipAddress;
  m_tcpPort = tcpPort;
  m_name = name;
  m_flags = flags;
}

void CVirtualPortThread::ShowStatus() { m_statusWindow.ShowStatus(); }

BOOL CVirtualPortThread::Start() {
  if (!CreateThread(CREATE_SUSPENDED)) return FALSE;
  SetThreadPriority(THREAD_PRIORITY_NORMAL);
  m_busy.store(1, std::memory_order_release);
  if (ResumeThread() == DWORD(-1)) {
    // A thread that never ran is ended here; the caller frees the object.
    TerminateThread(m_hThread, 1);
    m_busy.store(0, std::memory_order_release);
    return FALSE;
  }
  return TRUE;
}

void CVirtualPortThread::RequestRemoval() {
  m_busy.store(1, std::memory_order_release);
  m_removalAsked.store(true, std::memory_order_release);
  PostThreadMessage(WM_REMOVEPORT, 0, 0);
}

bool CVirtualPortThread::HasEnded() const {
  return !m_hThread || WaitForSingleObject(m_hThread, 0) == WAIT_OBJECT_0;
}

void CVirtualPortThread::WaitForEnd() {
  if (m_hThread) WaitForSingleObject(m_hThread, INFINITE);
}

void CVirtualPortThread::RepostLostRemoval() {
  if (GetCurrentThreadId() != m_nThreadID) return;
  if (m_removalAsked.load(std::memory_order_acquire)) ::PostThreadMessageA(m_nThreadID, WM_REMOVEPORT, 0, 0);
}

BOOL CVirtualPortThread::InitInstance() {
  m_busy.store(1, std::memory_order_release);
  // The control lives in this thread's apartment.
  m_oleStarted = SUCCEEDED(OleInitialize(nullptr));
  m_statusWindow.CreateShown();
  const int result = m_statusWindow.CreateVirtualPort(m_ipAddress, m_tcpPort, m_name, m_flags);
  if (result != 0) {
    CString text;
    text.Format(kCreateFailedFormat, static_cast<LPCTSTR>(m_name));
    m_statusWindow.PortMessageBox(text);
    m_created.store(FALSE, std::memory_order_release);
  } else {
    m_created.store(TRUE, std::memory_order_release);
  }
  if (m_statusWindow.m_hWnd) m_statusWindow.ShowWindow(SW_HIDE);
  m_busy.store(0, std::memory_order_release);
  return TRUE;
}

int CVirtualPortThread::ExitInstance() {
  // Normally the removal has run; a loop ended otherwise still gives its port up, so that the
  // table does not wait on a thread that is gone.
  if (m_created.load(std::memory_order_acquire)) {
    m_statusWindow.RemoveVirtualPort();
    m_created.store(FALSE, std::memory_order_release);
  }
  m_busy.store(0, std::memory_order_release);
  if (m_statusWindow.m_hWnd) m_statusWindow.DestroyWindow();
  if (m_oleStarted) OleUninitialize();
  m_oleStarted = false;
  return CWinThread::ExitInstance();
}

BOOL CVirtualPortThread::OnThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_REMOVEPORT:
      OnRemovePort();
      return TRUE;
    default:
      return CWinThread::OnThreadMessage(message, wParam, lParam);
  }
}

void CVirtualPortThread::OnRemovePort() {
  // A repeated request (one posted again after a message box) finds nothing asked.
  if (!m_removalAsked.exchange(false, std::memory_order_acq_rel)) return;
  m_busy.store(1, std::memory_order_release);
  const int result = m_statusWindow.RemoveVirtualPort();
  if (result == PORT_REMOVE_REFUSED) {
    m_created.store(TRUE, std::memory_order_release);
  } else {
    m_created.store(FALSE, std::memory_order_release);
    if (m_statusWindow.m_hWnd) {
      m_statusWindow.ShowWindow(SW_HIDE);
      m_statusWindow.DestroyWindow();
    }
    PostQuitMessage(0);
  }
  m_busy.store(0, std::memory_order_release);
}
