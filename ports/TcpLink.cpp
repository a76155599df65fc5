// The TCP link of a virtual port: connect, the socket-reader thread, sending, closing, RFC 2217 settings.
#include <winsock2.h>

#include "TcpLink.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Messages.h"
#include "Rfc2217.h"

namespace {

constexpr uintptr_t kNoSocket = uintptr_t(INVALID_SOCKET);
constexpr unsigned long kMaxTcpPort = 65535;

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

}  // namespace

CVirtualPortLink::CVirtualPortLink()
    : m_readerThread(nullptr),
      m_stop(1),
      m_socket(kNoSocket),
      m_linkWindow(nullptr),
      m_appData(),
      m_serverData(),
      m_pending(0),
      m_readerFailed(0),
      m_rx(0),
      m_tx(0),
      m_connected(false),
      m_blockStalls(0),
      m_linkCount(0) {}

CVirtualPortLink::~CVirtualPortLink() { CloseQuietly(); }

void CVirtualPortLink::CloseQuietly() {
  if (m_readerThread) {
    m_stop.store(1, std::memory_order_release);
    WaitForSingleObject(m_readerThread, INFINITE);
    CloseHandle(m_readerThread);
    m_readerThread = nullptr;
  }
  const uintptr_t s = m_socket.exchange(kNoSocket);
  if (s != kNoSocket) closesocket(SOCKET(s));
  m_connected = false;
}

void CVirtualPortLink::ResetLinkState() {
  std::memset(m_appData, 0, sizeof m_appData);
  std::memset(m_serverData, 0, sizeof m_serverData);
  m_pending.store(0, std::memory_order_release);
  m_telnet.Reset();
}

void CVirtualPortLink::Log(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string line = FormatText(format, args);
  va_end(args);
  LinkLog(line.c_str());
}

// ---- Connect and close ----

int CVirtualPortLink::OpenSocket() {
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) return LINK_CONNECT_FAILED;
  sockaddr_in to = {};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = inet_addr(LinkIpAddress());
  // The texts are the stored definition's: an address that does not parse, or a number that is no
  // TCP port, is not connected to at all rather than to some other host or port.
  const char* portText = LinkTcpPort();
  char* end = nullptr;
  const unsigned long port = std::strtoul(portText, &end, 10);
  const bool portOk = end != portText && port >= 1 && port <= kMaxTcpPort;
  to.sin_port = htons(u_short(port));
  if (!portOk || to.sin_addr.s_addr == INADDR_NONE ||
      connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    const DWORD error = GetLastError();
    closesocket(s);
    SetLastError(error);
    return LINK_CONNECT_FAILED;
  }
  m_socket.store(uintptr_t(s));
  return 0;
}

int CVirtualPortLink::Connect() {
  if (!LinkPortCreated()) return LINK_NOT_CREATED;
  if (m_connected) return 0;
  LinkStatus("Connecting...");
  m_telnet.Reset();
  if (OpenSocket() != 0) {
    m_socket.store(kNoSocket);
    LinkStatus("Closed");
    return LINK_CONNECT_FAILED;
  }
  m_linkWindow = LinkWindow();
  m_pending.store(0, std::memory_order_release);
  m_readerFailed.store(0, std::memory_order_release);
  m_stop.store(0, std::memory_order_release);
  m_readerThread = CreateThread(nullptr, 0, ReaderThreadProc, this, CREATE_SUSPENDED, nullptr);
  if (!m_readerThread) {
    // Without a reader nothing from the server would arrive: the link counts as not made.
    const uintptr_t s = m_socket.exchange(kNoSocket);
    closesocket(SOCKET(s));
    m_stop.store(1, std::memory_order_release);
    LinkStatus("Closed");
    return LINK_CONNECT_FAILED;
  }
  SetThreadPriority(m_readerThread, THREAD_PRIORITY_NORMAL);
  ResumeThread(m_readerThread);
  m_connected = true;
  ++m_linkCount;
  m_rx.store(0, std::memory_order_relaxed);
  m_tx.store(0, std::memory_order_relaxed);
  LinkCounters();
  LinkStatus("Open");
  if (LinkLogging()) Log("*** Virtual port (%s) opened ***", LinkName());
  return 0;
}

int CVirtualPortLink::Disconnect() {
  if (!m_connected) return 0;
  if (LinkLogging()) Log("*** Virtual port (%s) closed ***\r\n", LinkName());
  m_connected = false;
  CloseQuietly();
  ResetLinkState();
  LinkStatus("Closed");
  return 0;
}

void CVirtualPortLink::OnLinkError() {
  if (!m_connected) return;
  const DWORD error = GetLastError();
  Disconnect();
  LinkMessage(Format("Error (%x) communicating with remote server.\nVirtual port \"%s\" closed. \n"
                     "Before attempting to use this port again, \n"
                     "be sure to have your application 'Close' then re-open it.",
                     unsigned(error), LinkName())
                  .c_str());
}

// ---- The reader thread ----

DWORD WINAPI CVirtualPortLink::ReaderThreadProc(LPVOID param) {
  static_cast<CVirtualPortLink*>(param)->ReaderLoop();
  return 0;
}

void CVirtualPortLink::ReaderLoop() {
  const SOCKET s = SOCKET(m_socket.load());
  for (;;) {
    if (m_stop.load(std::memory_order_acquire)) return;
    if (m_pending.load(std::memory_order_acquire) != 0) {
      Sleep(kLinkPendingSleepMs);
      continue;
    }
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(s, &readable);
    timeval wait = {kLinkReaderWaitMs / 1000, (kLinkReaderWaitMs % 1000) * 1000};
    const int ready = select(0, &readable, nullptr, nullptr, &wait);
    if (ready == 0) continue;
    int n = SOCKET_ERROR;
    if (ready > 0) n = recv(s, reinterpret_cast<char*>(m_serverData), kLinkReceiveMax, 0);
    if (n <= 0) {
      m_readerFailed.store(1, std::memory_order_release);
      PostMessage(m_linkWindow, WM_LINKDATA, WPARAM(LINK_RECEIVE_FAILED), 0);
      return;
    }
    if (m_stop.load(std::memory_order_acquire)) return;
    m_pending.store(n, std::memory_order_release);
    PostMessage(m_linkWindow, WM_LINKDATA, WPARAM(n), 0);
  }
}

// ---- Data from the server ----

void CVirtualPortLink::OnLinkData(WPARAM wParam, LPARAM) {
  if (!m_connected) return;
  if (int32_t(wParam) < 0) {
    if (m_readerFailed.load(std::memory_order_acquire)) OnLinkError();
    return;
  }
  const int32_t pending = m_pending.load(std::memory_order_acquire);
  // A count that an earlier link left in the queue can find nothing pending: there is no block
  // then, and clearing would drop the one that this link's reader may be handing over meanwhile.
  if (pending == 0) return;
  const uint32_t link = m_linkCount;
  m_rx.fetch_add(pending, std::memory_order_relaxed);
  if (LinkLogging()) Log("Got %d byte(s) from remote device", int(pending));
  if (LinkRfc2217()) {
    ProcessTelnetData();
  } else {
    const int result = WriteServerData();
    if (result != 0) LinkMessage(Format("Error (%x) processing data received from remote device", unsigned(result)).c_str());
  }
  // The message box above still delivers the control's events: a link closed and opened again
  // meanwhile has a block of its own pending, which stays for its own count.
  if (m_connected && m_linkCount == link) m_pending.store(0, std::memory_order_release);
}

int CVirtualPortLink::DeliverToApp(const uint8_t* data, int length, int& stalls) {
  int done = 0;
  while (done < length) {
    if (stalls >= kLinkMaxStalls) return LINK_APP_STALLED;
    const int rest = length - done;
    long taken = AppWrite(data + done, rest);
    if (taken < 0 || taken > rest) taken = 0;
    if (taken == 0 && ++stalls >= kLinkMaxStalls) return LINK_APP_STALLED;
    done += int(taken);
    if (taken != rest) LinkSleep(kLinkStallSleepMs);
  }
  return 0;
}

int CVirtualPortLink::WriteServerData() {
  int32_t pending = m_pending.load(std::memory_order_acquire);
  if (pending < 0 || pending > kLinkReceiveMax) pending = 0;
  int stalls = 0;
  return DeliverToApp(m_serverData, pending, stalls);
}

void CVirtualPortLink::ProcessTelnetData() {
  int32_t pending = m_pending.load(std::memory_order_acquire);
  if (pending < 0 || pending > kLinkReceiveMax) pending = 0;
  m_blockStalls = 0;
  m_telnet.Process(m_serverData, size_t(pending), *this);
  if (m_blockStalls >= kLinkMaxStalls) {
    LinkMessage(Format("Error (%x) processing data received from remote device", unsigned(LINK_APP_STALLED)).c_str());
  }
}

void CVirtualPortLink::TelnetData(const uint8_t* data, int length) {
  // Once the application has stalled this block, the rest of its data is dropped like in raw mode.
  if (m_blockStalls >= kLinkMaxStalls) return;
  DeliverToApp(data, length, m_blockStalls);
}

void CVirtualPortLink::TelnetCommand(const uint8_t* command, int length) { LogTelnetCommand(command, length); }

void CVirtualPortLink::LogTelnetCommand(const uint8_t* command, int length) {
  if (LinkLogging()) LinkLog(FormatTelnetCommandLog(command, length).c_str());
}

// ---- Data and settings from the application ----

int CVirtualPortLink::SendBytes(const uint8_t* data, int length) {
  const SOCKET s = SOCKET(m_socket.load());
  if (s == INVALID_SOCKET) {
    SetLastError(WSAENOTSOCK);
    return SOCKET_ERROR;
  }
  return send(s, reinterpret_cast<const char*>(data), length, 0);
}

void CVirtualPortLink::SendCommand(const uint8_t* data, int length) { SendBytes(data, length); }

void CVirtualPortLink::SendWillCommands() {
  const TelnetCommandBytes binary = BuildTelnetWill(Telnet::OPTION_TRANSMIT_BINARY);
  SendCommand(binary.bytes, binary.length);
  const TelnetCommandBytes comPort = BuildTelnetWill(Telnet::OPTION_COM_PORT);
  SendCommand(comPort.bytes, comPort.length);
}

void CVirtualPortLink::OnAppDataWritten(long count) {
  if (!m_connected) return;
  while (count > 0) {
    if (LinkLogging()) Log("Port received %d byte(s).", int(count));
    const long chunk = count < kLinkAppChunk ? count : kLinkAppChunk;
    count -= chunk;
    long got = AppRead(m_appData, chunk);
    if (got < 0) got = 0;
    if (got > chunk) got = chunk;
    if (LinkRfc2217()) {
      for (long i = 0; i < got; ++i) {
        const int copies = m_appData[i] == Telnet::IAC ? 2 : 1;
        for (int k = 0; k < copies; ++k) {
          const int sent = SendBytes(&m_appData[i], 1);
          if (sent == SOCKET_ERROR) {
            OnLinkError();
            return;
          }
          m_tx.fetch_add(sent, std::memory_order_relaxed);
        }
      }
    } else {
      // One send normally takes it all; what a short send leaves is sent after it, not lost.
      long done = 0;
      while (done < got) {
        const int sent = SendBytes(m_appData + done, int(got - done));
        if (sent == SOCKET_ERROR || sent <= 0) {
          OnLinkError();
          return;
        }
        m_tx.fetch_add(sent, std::memory_order_relaxed);
        done += sent;
      }
    }
  }
}

void CVirtualPortLink::OnPortOpenClose(long state) {
  if (LinkPriming()) return;
  if (!state) {
    Disconnect();
    AppLinkClosed();
    return;
  }
  if (Connect() != 0) {
    LinkMessage(Format("Unable to open virtual port \"%s\".\nEnsure that the server is powered on and is on line.",
                       LinkName())
                    .c_str());
  }
  if (m_connected && LinkRfc2217()) SendWillCommands();
}

void CVirtualPortLink::OnLineControlChanged(long stopBits, long parity, long wordLength) {
  if (!m_connected) return;
  if (LinkLogging()) {
    Log("Line control changed:\r\n   StopBits: %d Parity: %d WrdLen: %d", int(stopBits), int(parity), int(wordLength));
  }
  if (!LinkRfc2217()) return;
  TelnetCommandBytes command;
  // A stop-bits value without a stop size leaves the server's stop bits as they are.
  if (BuildSetStopSize(int(stopBits), command)) SendCommand(command.bytes, command.length);
  command = BuildSetParity(int(parity));
  SendCommand(command.bytes, command.length);
  command = BuildSetDataSize(int(wordLength));
  SendCommand(command.bytes, command.length);
}

void CVirtualPortLink::OnHandFlowChanged(long handshake, long replace, long xonLimit, long xoffLimit) {
  if (!m_connected) return;
  if (LinkLogging()) {
    Log("Flow control params changed:\r\n   Hand: 0x%08lX Repl: 0x%08lX XON lim:0x%08lX XOFF lim: 0x%08lX",
        (unsigned long)handshake, (unsigned long)replace, (unsigned long)xonLimit, (unsigned long)xoffLimit);
  }
  if (!LinkRfc2217()) return;
  TelnetCommandBytes command;
  if (BuildSetControl(uint32_t(handshake), uint32_t(replace), command)) SendCommand(command.bytes, command.length);
}

void CVirtualPortLink::OnBaudRateChanged(long rate) {
  if (!m_connected) return;
  if (LinkLogging()) Log("Baudrate  modified (%d)", int(rate));
  if (!LinkRfc2217()) return;
  const TelnetCommandBytes command = BuildSetBaudRate(uint32_t(rate));
  SendCommand(command.bytes, command.length);
}

// ---- Events that are only logged ----

void CVirtualPortLink::OnDtrChanged(long state) {
  if (m_connected && LinkLogging()) Log("DTR line set (%s)", OnOff(state));
}

void CVirtualPortLink::OnRtsChanged(long state) {
  if (m_connected && LinkLogging()) Log("RTS line set (%s)", OnOff(state));
}

void CVirtualPortLink::OnRing() {
  if (m_connected && LinkLogging()) LinkLog("Ring event occurred");
}

void CVirtualPortLink::OnTimeoutsChanged(long readInterval, long readMultiplier, long readConstant,
                                         long writeMultiplier, long writeConstant) {
  if (!m_connected || !LinkLogging()) return;
  Log("Serial timeouts modified:\r\n   RdInt: 0x%08lX RdMul: 0x%08lX RdCon: 0x%08lX WrMul: 0x%08lX WrCon: 0x%08lX",
      (unsigned long)readInterval, (unsigned long)readMultiplier, (unsigned long)readConstant,
      (unsigned long)writeMultiplier, (unsigned long)writeConstant);
}

void CVirtualPortLink::OnSpecialCharsChanged(long eofChar, long errorChar, long breakChar, long eventChar,
                                             long xonChar, long xoffChar) {
  if (!m_connected || !LinkLogging()) return;
  Log("Special characters set:\r\n   EOF: 0x%08lX ERR: 0x%08lX BRK: 0x%08lX EVN: 0x%08lX XON: 0x%08lX XOFF 0x%08lX",
      (unsigned long)eofChar, (unsigned long)errorChar, (unsigned long)breakChar, (unsigned long)eventChar,
      (unsigned long)xonChar, (unsigned long)xoffChar);
}

void CVirtualPortLink::OnWaitMaskChanged(long mask) {
  if (m_connected && LinkLogging()) Log("Event mask: 0x%X", unsigned(mask));
}

void CVirtualPortLink::OnBreakChanged(long state) {
  if (m_connected && LinkLogging()) Log("Break is\"%s\"", state ? "ON" : "OFF");
}
