// The TCP link of a virtual port: connect, the socket-reader thread, sending, closing, RFC 2217 settings.
//
// Who calls what:
// - CVirtualPortDlg (the port's status window, on the port thread) derives from CVirtualPortLink and
//   implements its Link* and App* hooks below (the status box, the counters, the log, the message
//   box, and the three calls of the virtual serial port control).
// - The window's event sink for control 1200 calls the On* event handlers with the event's arguments.
// - The window's WindowProc routes WM_LINKDATA (app/Messages.h) to OnLinkData.
// - CreateVirtualPort calls ResetLinkState; RemoveVirtualPort calls Disconnect while IsConnected.
// - The status timer and ShowStatus read RxCount and TxCount (safe from any thread).
// - The reader thread (ReaderThreadProc) only waits, receives and posts WM_LINKDATA; every send,
//   connect and close runs on the port thread.
// Windows Sockets must have been started by the caller's process (the network probe does it at
// start-up); the link starts none of its own.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>

#include "TelnetFraming.h"

// Result codes of the link; 0 is success.
constexpr int LINK_NOT_CREATED = -80;
constexpr int LINK_RECEIVE_FAILED = -90;
constexpr int LINK_APP_STALLED = -100;
constexpr int LINK_CONNECT_FAILED = -200;

constexpr int kLinkBufferSize = 1024;
// At most this much is received at once, and read from the application at once.
constexpr int kLinkReceiveMax = 128;
constexpr int kLinkAppChunk = 1022;
// The control taking no server data this often for one block gives up the block.
constexpr int kLinkMaxStalls = 100;
constexpr DWORD kLinkStallSleepMs = 100;
constexpr DWORD kLinkPendingSleepMs = 30;
constexpr long kLinkReaderWaitMs = 1000;

class CVirtualPortLink : private CTelnetSink {
 public:
  CVirtualPortLink();
  // The owner calls Disconnect first; this only makes sure no reader or socket outlives the object.
  virtual ~CVirtualPortLink();
  CVirtualPortLink(const CVirtualPortLink&) = delete;
  CVirtualPortLink& operator=(const CVirtualPortLink&) = delete;

  // Events of control 1200.
  void OnAppDataWritten(long count);
  void OnDtrChanged(long state);
  void OnRtsChanged(long state);
  void OnRing();
  void OnPortOpenClose(long state);
  void OnTimeoutsChanged(long readInterval, long readMultiplier, long readConstant, long writeMultiplier,
                         long writeConstant);
  void OnLineControlChanged(long stopBits, long parity, long wordLength);
  void OnHandFlowChanged(long handshake, long replace, long xonLimit, long xoffLimit);
  void OnSpecialCharsChanged(long eofChar, long errorChar, long breakChar, long eventChar, long xonChar,
                             long xoffChar);
  void OnBaudRateChanged(long rate);
  void OnWaitMaskChanged(long mask);
  void OnBreakChanged(long state);

  // WM_LINKDATA: wParam the byte count, or a negative code; lParam 0.
  void OnLinkData(WPARAM wParam, LPARAM lParam);

  // 0, LINK_NOT_CREATED or LINK_CONNECT_FAILED.
  int Connect();
  // Always 0; nothing to do when not connected.
  int Disconnect();
  // Closes the link after a failed send or receive and tells the user (only while connected).
  void OnLinkError();

  // Empty buffers, nothing pending, the Telnet receive machine at its start.
  void ResetLinkState();

  bool IsConnected() const { return m_connected; }
  int32_t RxCount() const { return m_rx.load(std::memory_order_relaxed); }
  int32_t TxCount() const { return m_tx.load(std::memory_order_relaxed); }
  int32_t TelnetState() const { return m_telnet.State(); }
  int32_t TelnetCommandLength() const { return m_telnet.CommandLength(); }

 protected:
  // Hooks implemented by the status window; all are called on the port thread.
  virtual HWND LinkWindow() = 0;            // receiver of WM_LINKDATA
  virtual bool LinkPortCreated() = 0;       // the control created the port
  virtual bool LinkLogging() = 0;           // "Enable Logging" is on
  virtual bool LinkPriming() = 0;           // the port's line settings are being primed
  virtual bool LinkRfc2217() = 0;           // PORTFLAG_RFC2217
  virtual const char* LinkName() = 0;       // "COM%d"
  virtual const char* LinkIpAddress() = 0;  // dotted text
  virtual const char* LinkTcpPort() = 0;    // decimal text
  virtual void LinkLog(const char* line) = 0;     // AddLogLine
  virtual void LinkStatus(const char* text) = 0;  // the status box
  virtual void LinkCounters() = 0;                // the Rx and Tx boxes show "%d" of the counters
  virtual void LinkMessage(const char* text) = 0; // a message box with an OK button
  virtual long AppWrite(const uint8_t* data, long count) = 0;  // CVSPortAx::WriteToApp
  virtual long AppRead(uint8_t* buffer, long size) = 0;        // CVSPortAx::ReadFromApp
  virtual void AppLinkClosed() = 0;                            // CVSPortAx::LinkClosed
  // The pause between two tries of handing server data to the application.
  virtual void LinkSleep(DWORD ms) { Sleep(ms); }

 private:
  int OpenSocket();
  static DWORD WINAPI ReaderThreadProc(LPVOID param);
  void ReaderLoop();
  int WriteServerData();
  void ProcessTelnetData();
  void LogTelnetCommand(const uint8_t* command, int length);
  // Hands bytes to the application until all are taken or the block's stalls run out.
  int DeliverToApp(const uint8_t* data, int length, int& stalls);
  // One send; the accepted count, or SOCKET_ERROR.
  int SendBytes(const uint8_t* data, int length);
  void SendCommand(const uint8_t* data, int length);
  void SendWillCommands();
  void Log(const char* format, ...);
  // Closes socket and reader without calling any hook.
  void CloseQuietly();

  void TelnetData(const uint8_t* data, int length) override;
  void TelnetCommand(const uint8_t* command, int length) override;

  HANDLE m_readerThread;
  std::atomic<uint8_t> m_stop;
  std::atomic<uintptr_t> m_socket;
  HWND m_linkWindow;
  uint8_t m_appData[kLinkBufferSize];
  uint8_t m_serverData[kLinkBufferSize];
  std::atomic<int32_t> m_pending;
  // Set by this link's reader before it posts its failure, so that a failure still queued from an
  // earlier link cannot close this one.
  std::atomic<uint8_t> m_readerFailed;
  std::atomic<int32_t> m_rx;
  std::atomic<int32_t> m_tx;
  bool m_connected;
  CTelnetReceiver m_telnet;
  // Stalls of the received block being handed over in RFC 2217 mode.
  int m_blockStalls;
  // Links opened so far; tells a block's handler whether its link is still the current one.
  uint32_t m_linkCount;
};
