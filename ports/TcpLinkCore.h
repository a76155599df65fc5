// The logic of a virtual port's TCP link, platform-free: the block hand-over, sending, settings, logging.
//
// Who calls what:
// - The core sees three small interfaces, handed to it at construction: the status window
//   (CLinkWindow), the application's side of the port (CLinkApplication) and the connection to
//   the server (CLinkTransport). The status window and the platform side (CVirtualPortLink,
//   TcpLink.cpp) implement them; tests put stand-ins in their place.
// - The status window (or a test) feeds the control's events to the On* handlers, all on the
//   port thread.
// - The reader thread runs RunReader with its socket behind CLinkReaderIo; it only waits,
//   receives, hands the block over and posts a count, unless one still waits for the port thread.
//   The port thread takes the block with OnBlockPosted, which clears the slot and wakes the
//   reader again.
// - Sends never block: while the socket takes nothing (the server may be waiting for us to read),
//   the port thread hands the pending block over between short waits, and it takes a pending block
//   before it sends more application data, so that neither direction starves the other.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "TelnetFraming.h"

// Result codes of the link; 0 is success.
constexpr int LINK_NOT_CREATED = -80;
constexpr int LINK_RECEIVE_FAILED = -90;
constexpr int LINK_APP_STALLED = -100;
constexpr int LINK_CONNECT_FAILED = -200;

constexpr int kLinkBufferSize = 1024;
// A receive fills at most the server data buffer; a read from the application takes at most a chunk.
constexpr int kLinkReceiveMax = kLinkBufferSize;
constexpr int kLinkAppChunk = 1022;
// A chunk of application data as it goes out in RFC 2217 mode: every byte may be doubled.
constexpr int kLinkWireChunk = 2 * kLinkAppChunk;
// The control taking no server data this often for one block gives up the block.
constexpr int kLinkMaxStalls = 100;
constexpr unsigned long kLinkStallSleepMs = 100;
// The longest the reader waits at once, for data or for its block to be taken; it then looks at stop.
constexpr long kLinkReaderWaitMs = 1000;
// The longest the port thread waits at once for the socket to take more; between two waits it
// hands over the block the reader may have received meanwhile.
constexpr long kLinkSendWaitMs = 1;

// The reader thread's socket and its way to the port thread, for RunReader.
class CLinkReaderIo {
 public:
  virtual ~CLinkReaderIo() = default;
  // Waits up to kLinkReaderWaitMs for the socket to be readable: 1 readable, 0 not yet, -1 failed.
  virtual int WaitReadable() = 0;
  // One receive of at most size bytes: the count, 0 when the server closed, negative on failure.
  virtual int Receive(uint8_t* buffer, int size) = 0;
  // Waits up to kLinkReaderWaitMs until the port thread wakes the reader (block taken, or stop).
  virtual void WaitForWake() = 0;
  // Tells the port thread: a positive block count, or LINK_RECEIVE_FAILED.
  virtual void Post(int32_t count) = 0;
};

// The port's status window as the link sees it: the core calls these on the port thread.
class CLinkWindow {
 public:
  virtual bool LinkPortCreated() = 0;              // the control created the port
  virtual bool LinkLogging() = 0;                  // "Enable Logging" is on
  virtual bool LinkPriming() = 0;                  // the port's line settings are being primed
  virtual bool LinkRfc2217() = 0;                  // PORTFLAG_RFC2217
  virtual const char* LinkName() = 0;              // "COM%d"
  virtual void LinkLog(const char* line) = 0;      // AddLogLine
  virtual void LinkStatus(const char* text) = 0;   // the status box
  virtual void LinkCounters() = 0;                 // the Rx and Tx boxes show "%d" of the counters
  virtual void LinkMessage(const char* text) = 0;  // a message box with an OK button

 protected:
  ~CLinkWindow() = default;
};

// The application behind the virtual serial port control: the core calls these on the port thread.
class CLinkApplication {
 public:
  virtual long AppWrite(const uint8_t* data, long count) = 0;  // CVSPortAx::WriteToApp
  virtual long AppRead(uint8_t* buffer, long size) = 0;        // CVSPortAx::ReadFromApp
  virtual void AppLinkClosed() = 0;                            // CVSPortAx::LinkClosed
  // The pause between two tries of handing server data to the application.
  virtual void AppPause(unsigned long ms) = 0;

 protected:
  ~CLinkApplication() = default;
};

// The connection to the server: the core calls these on the port thread, TransportWakeReader on any.
class CLinkTransport {
 public:
  // Makes the socket and connects it: 0, or LINK_CONNECT_FAILED with nothing left open.
  virtual int TransportConnect() = 0;
  // Starts the reader thread, which runs RunReader; false when it could not be started.
  virtual bool TransportStartReader() = 0;
  // Waits for the reader (told to stop, and woken) to end, then closes the socket; either may be absent.
  virtual void TransportClose() = 0;
  // One send that does not wait: the count accepted, 0 when the socket takes nothing now, or
  // negative on failure.
  virtual int TransportSend(const uint8_t* data, int length) = 0;
  // Waits up to kLinkSendWaitMs for the socket to take more: 1 it may, 0 not yet, -1 failed.
  virtual int TransportWaitWritable() = 0;
  // The system's last error code, for the link error message.
  virtual unsigned long TransportError() = 0;
  // Wakes the reader from WaitForWake (its block was taken, or it is to stop); from any thread.
  virtual void TransportWakeReader() = 0;

 protected:
  ~CLinkTransport() = default;
};

class CTcpLinkCore : private CTelnetSink {
 public:
  // The three stay with the caller and must outlive the core.
  CTcpLinkCore(CLinkWindow& window, CLinkApplication& application, CLinkTransport& transport);
  ~CTcpLinkCore() override = default;
  CTcpLinkCore(const CTcpLinkCore&) = delete;
  CTcpLinkCore& operator=(const CTcpLinkCore&) = delete;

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

  // A count posted by a reader: the pending block is handed to the application, or a negative
  // code closes the link. Counts of an earlier link find nothing of theirs and do nothing.
  void OnBlockPosted(int32_t count);

  // 0, LINK_NOT_CREATED or LINK_CONNECT_FAILED.
  int Connect();
  // Always 0; nothing to do when not connected.
  int Disconnect();
  // Closes the link after a failed send or receive and tells the user (only while connected).
  void OnLinkError();

  // Empty buffers, nothing pending, the Telnet receive machine at its start.
  void ResetLinkState();

  // The reader thread's loop; returns when stop is set, or after posting its failure.
  void RunReader(CLinkReaderIo& io);

  bool IsConnected() const { return m_connected; }
  int32_t RxCount() const { return m_rx.load(std::memory_order_relaxed); }
  int32_t TxCount() const { return m_tx.load(std::memory_order_relaxed); }
  int32_t TelnetState() const { return m_telnet.State(); }
  int32_t TelnetCommandLength() const { return m_telnet.CommandLength(); }
  // The bytes pending for the port thread; 0 when the reader may receive.
  int32_t PendingCount() const { return m_pending.load(std::memory_order_acquire); }

 protected:
  // Tells the reader to stop and wakes it, for the platform side's own closing.
  void StopReader();

 private:
  // Hands the pending block, if any, to the application and frees the slot. Its error message
  // is shown at once, or kept for after the send in progress when deferred.
  void TakePendingBlock(bool deferMessage);
  int WriteServerData(int32_t pending);
  int ProcessTelnetData(int32_t pending);
  void LogTelnetCommand(const uint8_t* command, int length);
  // Hands bytes to the application until all are taken or the block's stalls run out.
  int DeliverToApp(const uint8_t* data, int length, int& stalls);
  // Sends all bytes, a short send followed by the rest, taking pending blocks meanwhile; false
  // when a send failed. Data bytes count towards Tx, commands do not.
  bool SendAll(const uint8_t* data, int length, bool countTx);
  // Shows the error message that a block taken during a send kept back.
  void ShowDeferredMessage();
  void SendCommand(const uint8_t* data, int length);
  void SendWillCommands();
  void Log(const char* format, ...);

  void TelnetData(const uint8_t* data, int length) override;
  void TelnetCommand(const uint8_t* command, int length) override;

  // The one-slot hand-over: the reader fills the buffer and then sets pending (release); the
  // port thread reads pending (acquire), takes the buffer and then clears pending.
  uint8_t m_serverData[kLinkBufferSize];
  std::atomic<int32_t> m_pending;
  std::atomic<uint8_t> m_stop;
  // Set by this link's reader before it posts its failure, so that a failure still queued from an
  // earlier link cannot close this one.
  std::atomic<uint8_t> m_readerFailed;
  // Set by the reader when it posts a count, cleared by the port thread as it takes one: a block
  // that a waiting send takes leaves no count behind it, so the port thread's queue holds at most
  // one of ours and what is queued after it (the port's removal) does not wait behind thousands.
  std::atomic<uint8_t> m_countQueued;
  uint8_t m_appData[kLinkBufferSize];
  uint8_t m_wireData[kLinkWireChunk];
  std::atomic<int32_t> m_rx;
  std::atomic<int32_t> m_tx;
  bool m_connected;
  CTelnetReceiver m_telnet;
  // Stalls of the received block being handed over in RFC 2217 mode.
  int m_blockStalls;
  // A send is in progress: a block taken meanwhile keeps its message for after it (a message box
  // would deliver the control's events in the middle of the send), and application data announced
  // meanwhile waits in m_appBacklog for the send's own loop.
  bool m_sending;
  bool m_takingBlock;
  bool m_retake;
  long m_appBacklog;
  std::string m_deferredMessage;
  // Links opened so far; tells a block's handler whether its link is still the current one.
  uint32_t m_linkCount;
  CLinkWindow& m_window;
  CLinkApplication& m_application;
  CLinkTransport& m_transport;
};
