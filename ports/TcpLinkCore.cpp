// The logic of a virtual port's TCP link, platform-free: the block hand-over, sending, settings, logging.
#include "TcpLinkCore.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "Rfc2217.h"

namespace {

std::string FormatText(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  const int size = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (size <= 0) return std::string();
  std::string text(size_t(size) + 1, '\0');
  std::vsnprintf(&text[0], text.size(), format, args);
  text.resize(size_t(size));
  return text;
}

std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = FormatText(format, args);
  va_end(args);
  return text;
}

const char* OnOff(long state) { return state ? "On" : "Off"; }

// The count a block handler may trust: what the reader can have put in the buffer.
int32_t BoundedPending(int32_t pending) { return pending < 0 || pending > kLinkReceiveMax ? 0 : pending; }

}  // namespace

CTcpLinkCore::CTcpLinkCore(CLinkWindow& window, CLinkApplication& application, CLinkTransport& transport)
    : m_serverData(),
      m_pending(0),
      m_stop(1),
      m_readerFailed(0),
      m_countQueued(0),
      m_appData(),
      m_wireData(),
      m_rx(0),
      m_tx(0),
      m_connected(false),
      m_blockStalls(0),
      m_sending(false),
      m_takingBlock(false),
      m_retake(false),
      m_appBacklog(0),
      m_linkCount(0),
      m_window(window),
      m_application(application),
      m_transport(transport) {}

void CTcpLinkCore::ResetLinkState() {
  std::memset(m_appData, 0, sizeof m_appData);
  std::memset(m_serverData, 0, sizeof m_serverData);
  m_pending.store(0, std::memory_order_release);
  m_telnet.Reset();
}

void CTcpLinkCore::Log(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string line = FormatText(format, args);
  va_end(args);
  m_window.LinkLog(line.c_str());
}

void CTcpLinkCore::StopReader() {
  m_stop.store(1, std::memory_order_release);
  m_transport.TransportWakeReader();
}

// ---- Connect and close ----

int CTcpLinkCore::Connect() {
  if (!m_window.LinkPortCreated()) return LINK_NOT_CREATED;
  if (m_connected) return 0;
  m_window.LinkStatus("Connecting...");
  m_telnet.Reset();
  if (m_transport.TransportConnect() != 0) {
    m_window.LinkStatus("Closed");
    return LINK_CONNECT_FAILED;
  }
  m_pending.store(0, std::memory_order_release);
  m_readerFailed.store(0, std::memory_order_release);
  m_countQueued.store(0, std::memory_order_release);
  m_stop.store(0, std::memory_order_release);
  if (!m_transport.TransportStartReader()) {
    // Without a reader nothing from the server would arrive: the link counts as not made.
    StopReader();
    m_transport.TransportClose();
    m_window.LinkStatus("Closed");
    return LINK_CONNECT_FAILED;
  }
  m_connected = true;
  ++m_linkCount;
  m_rx.store(0, std::memory_order_relaxed);
  m_tx.store(0, std::memory_order_relaxed);
  m_window.LinkCounters();
  m_window.LinkStatus("Open");
  if (m_window.LinkLogging()) Log("*** Virtual port (%s) opened ***", m_window.LinkName());
  return 0;
}

int CTcpLinkCore::Disconnect() {
  if (!m_connected) return 0;
  if (m_window.LinkLogging()) Log("*** Virtual port (%s) closed ***\r\n", m_window.LinkName());
  m_connected = false;
  StopReader();
  m_transport.TransportClose();
  ResetLinkState();
  m_window.LinkStatus("Closed");
  return 0;
}

void CTcpLinkCore::OnLinkError() {
  if (!m_connected) return;
  const unsigned long error = m_transport.TransportError();
  Disconnect();
  m_window.LinkMessage(Format("Error (%x) communicating with remote server.\nVirtual port \"%s\" closed. \n"
                              "Before attempting to use this port again, \n"
                              "be sure to have your application 'Close' then re-open it.",
                              unsigned(error), m_window.LinkName())
                           .c_str());
}

// ---- The reader thread ----

void CTcpLinkCore::RunReader(CLinkReaderIo& io) {
  for (;;) {
    if (m_stop.load(std::memory_order_acquire)) return;
    if (m_pending.load(std::memory_order_acquire) != 0) {
      // The port thread wakes us as soon as it has taken the block.
      io.WaitForWake();
      continue;
    }
    const int ready = io.WaitReadable();
    if (ready == 0) continue;
    int n = ready > 0 ? io.Receive(m_serverData, kLinkReceiveMax) : -1;
    if (n <= 0 || n > kLinkReceiveMax) {
      m_readerFailed.store(1, std::memory_order_release);
      io.Post(LINK_RECEIVE_FAILED);
      return;
    }
    if (m_stop.load(std::memory_order_acquire)) return;
    m_pending.store(n, std::memory_order_release);
    // A count still queued takes this block too, unless a send takes it first.
    if (!m_countQueued.exchange(1, std::memory_order_acq_rel)) io.Post(n);
  }
}

// ---- Data from the server ----

void CTcpLinkCore::OnBlockPosted(int32_t count) {
  // Cleared before the slot is looked at: a block handed over from now on comes with a count of its own.
  if (count >= 0) m_countQueued.exchange(0, std::memory_order_acq_rel);
  if (!m_connected) return;
  if (count < 0) {
    if (m_readerFailed.load(std::memory_order_acquire)) OnLinkError();
    return;
  }
  TakePendingBlock(false);
}

void CTcpLinkCore::TakePendingBlock(bool deferMessage) {
  if (m_takingBlock) {
    // Called again from within the message box below: the outer call looks once more.
    m_retake = true;
    return;
  }
  m_takingBlock = true;
  do {
    m_retake = false;
    if (!m_connected) break;
    const int32_t pending = BoundedPending(m_pending.load(std::memory_order_acquire));
    // A count whose block a send already handed over, or that an earlier link left in the queue,
    // finds nothing pending: there is no block then, and clearing would drop the one that this
    // link's reader may be handing over meanwhile.
    if (pending == 0) continue;
    const uint32_t link = m_linkCount;
    m_rx.fetch_add(pending, std::memory_order_relaxed);
    if (m_window.LinkLogging()) Log("Got %d byte(s) from remote device", int(pending));
    const int result = m_window.LinkRfc2217() ? ProcessTelnetData(pending) : WriteServerData(pending);
    if (result != 0) {
      std::string text = Format("Error (%x) processing data received from remote device", unsigned(result));
      if (!deferMessage) {
        m_window.LinkMessage(text.c_str());
      } else if (m_deferredMessage.empty()) {
        m_deferredMessage = std::move(text);
      }
    }
    // The message box above still delivers the control's events: a link closed and opened again
    // meanwhile has a block of its own pending, which stays for its own count.
    if (m_connected && m_linkCount == link) {
      m_pending.store(0, std::memory_order_release);
      m_transport.TransportWakeReader();
    }
  } while (m_retake);
  m_takingBlock = false;
}

void CTcpLinkCore::ShowDeferredMessage() {
  if (m_deferredMessage.empty()) return;
  std::string text;
  text.swap(m_deferredMessage);
  m_window.LinkMessage(text.c_str());
}

int CTcpLinkCore::DeliverToApp(const uint8_t* data, int length, int& stalls) {
  int done = 0;
  while (done < length) {
    if (stalls >= kLinkMaxStalls) return LINK_APP_STALLED;
    const int rest = length - done;
    long taken = m_application.AppWrite(data + done, rest);
    if (taken < 0 || taken > rest) taken = 0;
    if (taken == 0 && ++stalls >= kLinkMaxStalls) return LINK_APP_STALLED;
    done += int(taken);
    if (taken != rest) m_application.AppPause(kLinkStallSleepMs);
  }
  return 0;
}

int CTcpLinkCore::WriteServerData(int32_t pending) {
  int stalls = 0;
  return DeliverToApp(m_serverData, pending, stalls);
}

int CTcpLinkCore::ProcessTelnetData(int32_t pending) {
  m_blockStalls = 0;
  m_telnet.Process(m_serverData, size_t(pending), *this);
  return m_blockStalls >= kLinkMaxStalls ? LINK_APP_STALLED : 0;
}

void CTcpLinkCore::TelnetData(const uint8_t* data, int length) {
  // Once the application has stalled this block, the rest of its data is dropped like in raw mode.
  if (m_blockStalls >= kLinkMaxStalls) return;
  DeliverToApp(data, length, m_blockStalls);
}

void CTcpLinkCore::TelnetCommand(const uint8_t* command, int length) { LogTelnetCommand(command, length); }

void CTcpLinkCore::LogTelnetCommand(const uint8_t* command, int length) {
  if (m_window.LinkLogging()) m_window.LinkLog(FormatTelnetCommandLog(command, length).c_str());
}

// ---- Data and settings from the application ----

bool CTcpLinkCore::SendAll(const uint8_t* data, int length, bool countTx) {
  // One send normally takes it all; what a short send leaves is sent after it, not lost. While
  // the socket takes nothing the server may be waiting for us to read what it sent: the pending
  // block goes to the application between the waits, so the reader can receive again.
  int done = 0;
  while (done < length) {
    // A block the reader handed over goes to the application before more of ours goes out.
    TakePendingBlock(true);
    const int rest = length - done;
    const int sent = m_transport.TransportSend(data + done, rest);
    if (sent < 0 || sent > rest) return false;
    if (sent == 0) {
      if (m_transport.TransportWaitWritable() < 0) return false;
      continue;
    }
    if (countTx) m_tx.fetch_add(sent, std::memory_order_relaxed);
    done += sent;
  }
  return true;
}

void CTcpLinkCore::SendCommand(const uint8_t* data, int length) {
  // A failed command send is not reported here: the reader sees the link fail.
  const bool outer = !m_sending;
  m_sending = true;
  SendAll(data, length, false);
  if (!outer) return;
  m_sending = false;
  ShowDeferredMessage();
}

void CTcpLinkCore::SendWillCommands() {
  const TelnetCommandBytes binary = BuildTelnetWill(Telnet::OPTION_TRANSMIT_BINARY);
  SendCommand(binary.bytes, binary.length);
  const TelnetCommandBytes comPort = BuildTelnetWill(Telnet::OPTION_COM_PORT);
  SendCommand(comPort.bytes, comPort.length);
}

void CTcpLinkCore::OnAppDataWritten(long count) {
  if (!m_connected) return;
  if (m_sending) {
    // Announced while a send is in progress: the send's loop below reads it after its own.
    if (count > 0) m_appBacklog += count;
    return;
  }
  m_sending = true;
  bool failed = false;
  for (;;) {
    if (count <= 0) {
      count = m_appBacklog;
      m_appBacklog = 0;
      if (count <= 0) break;
    }
    if (m_window.LinkLogging()) Log("Port received %d byte(s).", int(count));
    const long chunk = count < kLinkAppChunk ? count : kLinkAppChunk;
    count -= chunk;
    long got = m_application.AppRead(m_appData, chunk);
    if (got < 0) got = 0;
    if (got > chunk) got = chunk;
    const uint8_t* out = m_appData;
    int length = int(got);
    if (m_window.LinkRfc2217()) {
      // The chunk goes out in one send, each data byte FF doubled.
      length = 0;
      for (long i = 0; i < got; ++i) {
        m_wireData[length++] = m_appData[i];
        if (m_appData[i] == Telnet::IAC) m_wireData[length++] = Telnet::IAC;
      }
      out = m_wireData;
    }
    if (!SendAll(out, length, true)) {
      failed = true;
      break;
    }
  }
  m_sending = false;
  m_appBacklog = 0;
  if (failed) OnLinkError();
  ShowDeferredMessage();
}

void CTcpLinkCore::OnPortOpenClose(long state) {
  if (m_window.LinkPriming()) return;
  if (!state) {
    Disconnect();
    m_application.AppLinkClosed();
    return;
  }
  if (Connect() != 0) {
    m_window.LinkMessage(
        Format("Unable to open virtual port \"%s\".\nEnsure that the server is powered on and is on line.",
               m_window.LinkName())
            .c_str());
  }
  if (m_connected && m_window.LinkRfc2217()) SendWillCommands();
}

void CTcpLinkCore::OnLineControlChanged(long stopBits, long parity, long wordLength) {
  if (!m_connected) return;
  if (m_window.LinkLogging()) {
    Log("Line control changed:\r\n   StopBits: %d Parity: %d WrdLen: %d", int(stopBits), int(parity), int(wordLength));
  }
  if (!m_window.LinkRfc2217()) return;
  TelnetCommandBytes command;
  // A stop-bits value without a stop size leaves the server's stop bits as they are.
  if (BuildSetStopSize(int(stopBits), command)) SendCommand(command.bytes, command.length);
  command = BuildSetParity(int(parity));
  SendCommand(command.bytes, command.length);
  command = BuildSetDataSize(int(wordLength));
  SendCommand(command.bytes, command.length);
}

void CTcpLinkCore::OnHandFlowChanged(long handshake, long replace, long xonLimit, long xoffLimit) {
  if (!m_connected) return;
  if (m_window.LinkLogging()) {
    Log("Flow control params changed:\r\n   Hand: 0x%08lX Repl: 0x%08lX XON lim:0x%08lX XOFF lim: 0x%08lX",
        (unsigned long)handshake, (unsigned long)replace, (unsigned long)xonLimit, (unsigned long)xoffLimit);
  }
  if (!m_window.LinkRfc2217()) return;
  TelnetCommandBytes command;
  if (BuildSetControl(uint32_t(handshake), uint32_t(replace), command)) SendCommand(command.bytes, command.length);
}

void CTcpLinkCore::OnBaudRateChanged(long rate) {
  if (!m_connected) return;
  if (m_window.LinkLogging()) Log("Baudrate  modified (%d)", int(rate));
  if (!m_window.LinkRfc2217()) return;
  const TelnetCommandBytes command = BuildSetBaudRate(uint32_t(rate));
  SendCommand(command.bytes, command.length);
}

// ---- Events that are only logged ----

void CTcpLinkCore::OnDtrChanged(long state) {
  if (m_connected && m_window.LinkLogging()) Log("DTR line set (%s)", OnOff(state));
}

void CTcpLinkCore::OnRtsChanged(long state) {
  if (m_connected && m_window.LinkLogging()) Log("RTS line set (%s)", OnOff(state));
}

void CTcpLinkCore::OnRing() {
  if (m_connected && m_window.LinkLogging()) m_window.LinkLog("Ring event occurred");
}

void CTcpLinkCore::OnTimeoutsChanged(long readInterval, long readMultiplier, long readConstant, long writeMultiplier,
                                     long writeConstant) {
  if (!m_connected || !m_window.LinkLogging()) return;
  Log("Serial timeouts modified:\r\n   RdInt: 0x%08lX RdMul: 0x%08lX RdCon: 0x%08lX WrMul: 0x%08lX WrCon: 0x%08lX",
      (unsigned long)readInterval, (unsigned long)readMultiplier, (unsigned long)readConstant,
      (unsigned long)writeMultiplier, (unsigned long)writeConstant);
}

void CTcpLinkCore::OnSpecialCharsChanged(long eofChar, long errorChar, long breakChar, long eventChar, long xonChar,
                                         long xoffChar) {
  if (!m_connected || !m_window.LinkLogging()) return;
  Log("Special characters set:\r\n   EOF: 0x%08lX ERR: 0x%08lX BRK: 0x%08lX EVN: 0x%08lX XON: 0x%08lX XOFF 0x%08lX",
      (unsigned long)eofChar, (unsigned long)errorChar, (unsigned long)breakChar, (unsigned long)eventChar,
      (unsigned long)xonChar, (unsigned long)xoffChar);
}

void CTcpLinkCore::OnWaitMaskChanged(long mask) {
  if (m_connected && m_window.LinkLogging()) Log("Event mask: 0x%X", unsigned(mask));
}

void CTcpLinkCore::OnBreakChanged(long state) {
  if (m_connected && m_window.LinkLogging()) Log("Break is\"%s\"", state ? "ON" : "OFF");
}
