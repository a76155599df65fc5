// CVirtualPortThread: the user-interface thread of one virtual port; it owns the port's status
// window, creates the port at its start and removes it on WM_REMOVEPORT.
#pragma once

#include "AfxWin.h"

#include <atomic>
#include <cstdint>

#include "VirtualPortDlg.h"

class CVirtualPortThread : public CWinThread {
 public:
  CVirtualPortThread();
  ~CVirtualPortThread() override;

  // Stored before the thread runs.
  void SetParameters(CString ipAddress, CString tcpPort, CString name, int flags);
  // Shows the port's status window (carried out on the port thread).
  void ShowStatus();

  // The table's side: starts the thread suspended, normal priority, busy set, then resumes it.
  // The object is not deleted when the thread ends. FALSE when the thread cannot be started.
  BOOL Start();
  // Busy while a creation or removal step runs. The created flag has its final value for the
  // step before busy is cleared.
  bool IsBusy() const { return m_busy.load(std::memory_order_acquire) != 0; }
  bool IsCreated() const { return m_created.load(std::memory_order_acquire) != FALSE; }
  // Sets busy and posts WM_REMOVEPORT; the caller then waits while busy.
  void RequestRemoval();
  // Waits until the thread has ended.
  void WaitForEnd();
  bool HasEnded() const;

  // Called after each modal loop of the system on the port thread (message boxes, the file
  // dialog): a WM_REMOVEPORT that such a loop dropped is posted again.
  void RepostLostRemoval();

  CVirtualPortDlg& StatusWindow() { return m_statusWindow; }

  BOOL InitInstance() override;
  int ExitInstance() override;
  BOOL OnThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnRemovePort();

  std::atomic<uint8_t> m_busy;
  std::atomic<BOOL> m_created;
  CVirtualPortDlg m_statusWindow;
  CString m_ipAddress;
  CString m_tcpPort;
  CString m_name;
  int m_flags;
  // Set with each posted WM_REMOVEPORT, cleared when the removal runs.
  std::atomic<bool> m_removalAsked;
  bool m_oleStarted;
};
