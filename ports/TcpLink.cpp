// The TCP link of a virtual port on Windows Sockets: the socket, the reader thread, WM_LINKDATA.
#include <winsock2.h>

#include "TcpLink.h"

#include <cstdlib>

#include "Messages.h"

namespace {

constexpr uintptr_t kNoSocket = uintptr_t(INVALID_SOCKET);
constexpr unsigned long kMaxTcpPort = 65535;

// The reader thread's side of the link: select and recv on the socket, the wake event, and
// PostMessage to the status window.
class CReaderIo : public CLinkReaderIo {
 public:
  CReaderIo(SOCKET s, HANDLE wake, HWND window) : m_s(s), m_wake(wake), m_window(window) {}
  int WaitReadable() override {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(m_s, &readable);
    timeval wait = {kLinkReaderWaitMs / 1000, (kLinkReaderWaitMs % 1000) * 1000};
    const int ready = select(0, &readable, nullptr, nullptr, &wait);
    return ready > 0 ? 1 : ready == 0 ? 0 : -1;
  }
  int Receive(uint8_t* buffer, int size) override {
    const int n = recv(m_s, reinterpret_cast<char*>(buffer), size, 0);
    return n == SOCKET_ERROR ? -1 : n;
  }
  void WaitForWake() override { WaitForSingleObject(m_wake, DWORD(kLinkReaderWaitMs)); }
  void Post(int32_t count) override { PostMessage(m_window, WM_LINKDATA, WPARAM(count), 0); }

 private:
  SOCKET m_s;
  HANDLE m_wake;
  HWND m_window;
};

}  // namespace

CVirtualPortLink::CVirtualPortLink(CLinkWindow& window, CLinkApplication& application)
    : CTcpLinkCore(window, application, *this),
      m_readerThread(nullptr),
      m_readerWake(CreateEventA(nullptr, FALSE, FALSE, nullptr)),
      m_socket(kNoSocket),
      m_linkWindow(nullptr) {}

CVirtualPortLink::~CVirtualPortLink() {
  StopReader();
  TransportClose();
  if (m_readerWake) CloseHandle(m_readerWake);
}

int CVirtualPortLink::TransportConnect() {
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
  // Sends must not block the port thread while the server waits for it to take what it sent.
  u_long nonBlocking = 1;
  if (ioctlsocket(s, FIONBIO, &nonBlocking) != 0) {
    const DWORD error = GetLastError();
    closesocket(s);
    SetLastError(error);
    return LINK_CONNECT_FAILED;
  }
  m_socket.store(uintptr_t(s));
  return 0;
}

bool CVirtualPortLink::TransportStartReader() {
  if (!m_readerWake) return false;
  ResetEvent(m_readerWake);
  m_linkWindow = LinkWindow();
  m_readerThread = CreateThread(nullptr, 0, ReaderThreadProc, this, CREATE_SUSPENDED, nullptr);
  if (!m_readerThread) return false;
  SetThreadPriority(m_readerThread, THREAD_PRIORITY_NORMAL);
  ResumeThread(m_readerThread);
  return true;
}

void CVirtualPortLink::TransportClose() {
  if (m_readerThread) {
    WaitForSingleObject(m_readerThread, INFINITE);
    CloseHandle(m_readerThread);
    m_readerThread = nullptr;
  }
  const uintptr_t s = m_socket.exchange(kNoSocket);
  if (s != kNoSocket) closesocket(SOCKET(s));
}

void CVirtualPortLink::TransportWakeReader() {
  if (m_readerWake) SetEvent(m_readerWake);
}

int CVirtualPortLink::TransportSend(const uint8_t* data, int length) {
  const SOCKET s = SOCKET(m_socket.load());
  if (s == INVALID_SOCKET) {
    SetLastError(WSAENOTSOCK);
    return SOCKET_ERROR;
  }
  const int sent = send(s, reinterpret_cast<const char*>(data), length, 0);
  if (sent == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK) return 0;
  return sent;
}

int CVirtualPortLink::TransportWaitWritable() {
  const SOCKET s = SOCKET(m_socket.load());
  if (s == INVALID_SOCKET) {
    SetLastError(WSAENOTSOCK);
    return -1;
  }
  fd_set writable;
  FD_ZERO(&writable);
  FD_SET(s, &writable);
  timeval wait = {kLinkSendWaitMs / 1000, (kLinkSendWaitMs % 1000) * 1000};
  const int ready = select(0, nullptr, &writable, nullptr, &wait);
  return ready > 0 ? 1 : ready == 0 ? 0 : -1;
}

DWORD WINAPI CVirtualPortLink::ReaderThreadProc(LPVOID param) {
  auto* self = static_cast<CVirtualPortLink*>(param);
  CReaderIo io(SOCKET(self->m_socket.load()), self->m_readerWake, self->m_linkWindow);
  self->RunReader(io);
  return 0;
}

void CVirtualPortLink::OnLinkData(WPARAM wParam, LPARAM) { OnBlockPosted(int32_t(wParam)); }
