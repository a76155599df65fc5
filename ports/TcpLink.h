// The TCP link of a virtual port on Windows Sockets: the socket, the reader thread, WM_LINKDATA.
//
// Who calls what:
// - CVirtualPortLink is the link's transport (CLinkTransport) for its core: the socket, the reader
//   thread and its wake-up.
// - CVirtualPortDlg (the port's status window, on the port thread) derives from CVirtualPortLink,
//   is the core's CLinkWindow (the status box, the counters, the log, the message box) and
//   CLinkApplication (the calls of the virtual serial port control), and says where to connect
//   and which window gets WM_LINKDATA.
// - The window's event sink for control 1200 calls the On* event handlers with the event's arguments.
// - The window's WindowProc routes WM_LINKDATA (base/Messages.h) to OnLinkData.
// - CreateVirtualPort calls ResetLinkState; RemoveVirtualPort calls Disconnect while IsConnected.
// - The status timer and ShowStatus read RxCount and TxCount (safe from any thread).
// - The reader thread (ReaderThreadProc) only waits, receives and posts WM_LINKDATA; every send,
//   connect and close runs on the port thread, sends on the socket made non-blocking. The port
//   thread wakes the reader through an event as soon as it has taken a block.
// Windows Sockets must have been started by the caller's process (the network probe does it at
// start-up); the link starts none of its own.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>

#include "TcpLinkCore.h"

class CVirtualPortLink : private CLinkTransport, public CTcpLinkCore {
 public:
  CVirtualPortLink(CLinkWindow& window, CLinkApplication& application);
  // The owner calls Disconnect first; this only makes sure no reader or socket outlives the object.
  ~CVirtualPortLink() override;

  // WM_LINKDATA: wParam the byte count, or a negative code; lParam 0.
  void OnLinkData(WPARAM wParam, LPARAM lParam);

 protected:
  virtual HWND LinkWindow() = 0;            // receiver of WM_LINKDATA
  virtual const char* LinkIpAddress() = 0;  // dotted text
  virtual const char* LinkTcpPort() = 0;    // decimal text

 private:
  int TransportConnect() override;
  bool TransportStartReader() override;
  void TransportClose() override;
  int TransportSend(const uint8_t* data, int length) override;
  int TransportWaitWritable() override;
  unsigned long TransportError() override { return GetLastError(); }
  void TransportWakeReader() override;

  static DWORD WINAPI ReaderThreadProc(LPVOID param);

  HANDLE m_readerThread;
  // Set when the port thread has taken a block, or the reader is to stop.
  HANDLE m_readerWake;
  std::atomic<uintptr_t> m_socket;
  HWND m_linkWindow;
};
