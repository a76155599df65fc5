// UDP sockets of the device search on Windows Sockets 1.1: create, send, receive, close.
#include "Datagram.h"

#include <atomic>
#include <cstring>

#include "ErrorReport.h"
#include "Messages.h"
#include "devices_res.h"

namespace {

std::atomic<unsigned short> g_discoveryPort{DiscoveryWire::kDefaultPort};

// Size of the reads that discard what is still waiting on a socket being closed.
constexpr int kDiscardReadSize = 1024;

int ReportSocketStep(unsigned int stepCode) {
  ReportError(static_cast<UINT>(WSAGetLastError()), kErrorClassWinsock, stepCode,
              kErrorClassApplication, TRUE);
  return 1;
}

}  // namespace

void SetDiscoveryPort(unsigned short port) { g_discoveryPort.store(port); }

unsigned short GetDiscoveryPortSetting() { return g_discoveryPort.load(); }

int CreateDatagramSocket(SOCKET* out, HWND notifyWindow) {
  SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
  *out = s;
  if (s == INVALID_SOCKET) return ReportSocketStep(IDS_ERR_CREATE_SOCKET);

  sockaddr_in local;
  std::memset(&local, 0, sizeof local);
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_ANY);
  local.sin_port = 0;
  if (bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local) == SOCKET_ERROR)
    return ReportSocketStep(IDS_ERR_BIND_SOCKET);

  BOOL on = TRUE;
  if (setsockopt(s, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on) ==
      SOCKET_ERROR)
    return ReportSocketStep(IDS_ERR_BROADCAST_SOCKET);

  if (WSAAsyncSelect(s, notifyWindow, WM_SOCKETNOTIFY, FD_READ | FD_WRITE) == SOCKET_ERROR)
    return ReportSocketStep(IDS_ERR_ASYNC_SOCKET);
  return 0;
}

int SendDatagram(SOCKET s, const char* address, unsigned short port, const char* data,
                 int length) {
  if (length < 0) return 0;
  sockaddr_in to;
  std::memset(&to, 0, sizeof to);
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = inet_addr(address);
  to.sin_port = htons(port);
  int sent = sendto(s, data, length, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  return sent == SOCKET_ERROR ? 1 : 0;
}

int SendToDiscoveryPort(SOCKET s, const char* address, const char* data, int length) {
  return SendDatagram(s, address, GetDiscoveryPortSetting(), data, length);
}

int ReceiveDatagram(SOCKET s, char fromAddress[kDatagramAddressSize], char* buffer, int size) {
  sockaddr_in from;
  std::memset(&from, 0, sizeof from);
  int fromLength = sizeof from;
  // An over-long datagram fails with WSAEMSGSIZE and is dropped by the stack.
  int got = recvfrom(s, buffer, size, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
  if (got == SOCKET_ERROR) return -1;
  const char* text = inet_ntoa(from.sin_addr);
  if (text == nullptr) text = "";
  std::strncpy(fromAddress, text, kDatagramAddressSize - 1);
  fromAddress[kDatagramAddressSize - 1] = '\0';
  return got;
}

void CloseSocket(SOCKET s) {
  if (s == INVALID_SOCKET) return;
  shutdown(s, SD_SEND);
  // A socket whose creation stopped before the asynchronous select still blocks; the
  // discarding below must never wait.
  u_long nonBlocking = 1;
  ioctlsocket(s, FIONBIO, &nonBlocking);
  char discard[kDiscardReadSize];
  // A failed read (nothing left, would block) ends the discarding. Bounded in any case: a
  // socket that keeps receiving must not hold the caller forever.
  for (int i = 0; i < 10000; ++i) {
    int got = recv(s, discard, sizeof discard, 0);
    if (got == 0 || got == SOCKET_ERROR) break;
  }
  linger soft;
  soft.l_onoff = 0;
  soft.l_linger = 1;
  setsockopt(s, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&soft), sizeof soft);
  if (closesocket(s) == SOCKET_ERROR) {
    linger hard;
    hard.l_onoff = 1;
    hard.l_linger = 0;
    setsockopt(s, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&hard), sizeof hard);
    closesocket(s);
  }
}
