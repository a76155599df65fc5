// CVirtualPortDlg: a virtual port's status window (dialog 104). It hosts the virtual serial port
// control as control 1200, creates and removes the port through it, runs the port's TCP link on
// the control's events, and keeps the byte counters and the port log.
//
// The window lives on its port thread; only ShowStatus is called from another thread.
#pragma once

#include "AfxWin.h"

#include <atomic>
#include <string>

#include "PortLog.h"
#include "TcpLink.h"
#include "VSPortAx.h"

class CVirtualPortThread;

// Result of CreateVirtualPort when the port was not created, and of RemoveVirtualPort when the
// control refused (an application holds the port open).
constexpr int PORT_NOT_CREATED = -60;
constexpr int PORT_REMOVE_REFUSED = -70;

// Where the port threads' messages go instead of a message box: the hook gets the text and the
// box type and returns the button's id. Null (the default) shows the message boxes; tests set one.
typedef int (*PortMessageHook)(const char* text, UINT type);
void SetPortMessageHook(PortMessageHook hook);

// Hands a control event to the link handler that it belongs to.
void RouteVSPortEvent(CVirtualPortLink& link, long id, const long* args, int count);

// The window and application interfaces come before the link, which is handed them when it is made.
class CVirtualPortDlg : public CDialog,
                        private CLinkWindow,
                        private CLinkApplication,
                        public CVirtualPortLink,
                        private CVSPortAxEvents {
 public:
  CVirtualPortDlg();
  ~CVirtualPortDlg() override;

  // The window for the control's start-up call: created on the calling thread and hidden.
  BOOL CreateHidden();
  // The modeless status window, shown; its control is created with it.
  BOOL CreateShown();
  void ControlStartupCall() { m_control.StartupCall(); }
  // The thread whose message boxes carry out a removal asked meanwhile; may stay null.
  void SetOwnerThread(CVirtualPortThread* thread) { m_ownerThread = thread; }

  // 0, or PORT_NOT_CREATED.
  int CreateVirtualPort(CString ipAddress, CString tcpPort, CString name, int flags);
  // 0, or PORT_REMOVE_REFUSED.
  int RemoveVirtualPort();
  // Shows the window as the port's status window; safe from any thread (it is carried out by
  // the port thread).
  void ShowStatus();
  // Appends a line to the pending log text; the status timer moves it into the log box.
  void AddLogLine(CString line);

  // "Save...": asks for the file, then SaveLogAs.
  void OnSaveLog();
  // Saves the log box's text to path; asks before overwriting and tells a failure.
  PortLogSave SaveLogAs(const char* path);

  // State, for the table and the tests.
  bool PortCreated() const { return m_portCreated; }
  bool StatusVisible() const { return m_visible.load(std::memory_order_acquire); }
  CString LogText();
  CVSPortAx& Control() { return m_control; }

  // A message box of the port thread (OK button unless type says otherwise).
  virtual int PortMessageBox(const char* text, UINT type = MB_OK);

 protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  void OnCancel() override;

  // The link's window and application, and where it connects.
  HWND LinkWindow() override { return m_hWnd; }
  bool LinkPortCreated() override { return m_portCreated; }
  bool LinkLogging() override { return m_logging; }
  bool LinkPriming() override { return m_priming; }
  bool LinkRfc2217() override { return m_rfc2217; }
  const char* LinkName() override { return m_name; }
  const char* LinkIpAddress() override { return m_ipAddress; }
  const char* LinkTcpPort() override { return m_tcpPort; }
  void LinkLog(const char* line) override { AddLogLine(line); }
  void LinkStatus(const char* text) override;
  void LinkCounters() override;
  void LinkMessage(const char* text) override { PortMessageBox(text); }
  long AppWrite(const uint8_t* data, long count) override { return m_control.WriteToApp(data, count); }
  long AppRead(uint8_t* buffer, long size) override;
  void AppLinkClosed() override { m_control.LinkClosed(); }
  void AppPause(unsigned long ms) override { Sleep(ms); }

 private:
  void OnVSPortEvent(long id, const long* args, int count) override;
  void DoShowStatus();
  void HideStatus();
  void OnStatusTimer();
  void OnLoggingClicked();
  void SetCounters(int rx, int tx);
  void PrimePort();
  // Processes this thread's messages until ms have passed.
  void PumpMessagesFor(DWORD ms);

  CVSPortAx m_control;
  CString m_ipAddress;
  CString m_tcpPort;
  CString m_name;
  bool m_priming;
  bool m_logging;
  std::atomic<bool> m_visible;
  bool m_rfc2217;
  bool m_strict;
  int m_flags;
  UINT_PTR m_timer;
  bool m_portCreated;
  std::string m_pendingLog;
  CVirtualPortThread* m_ownerThread;
};
