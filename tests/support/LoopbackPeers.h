// Test helper under Wine: plain TCP sockets of the test on loopback, blocking with time-outs: a
// connected peer, a connect, a listener at a port of the system's choice.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace test_peers {

using Bytes = std::vector<uint8_t>;

// A connected TCP socket of the test, blocking, with a receive time-out.
class PeerSocket {
 public:
  PeerSocket() = default;
  explicit PeerSocket(SOCKET s) : m_s(s) {
    DWORD ms = 20000;
    setsockopt(m_s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&ms), sizeof ms);
  }
  PeerSocket(PeerSocket&& o) noexcept : m_s(o.m_s) { o.m_s = INVALID_SOCKET; }
  PeerSocket& operator=(PeerSocket&& o) noexcept {
    std::swap(m_s, o.m_s);
    return *this;
  }
  ~PeerSocket() { Close(); }
  void Close() {
    if (m_s != INVALID_SOCKET) closesocket(m_s);
    m_s = INVALID_SOCKET;
  }
  bool Valid() const { return m_s != INVALID_SOCKET; }
  void Send(const Bytes& data) {
    ASSERT_EQ(send(m_s, reinterpret_cast<const char*>(data.data()), int(data.size()), 0), int(data.size()));
  }
  // Receives exactly count bytes, or what came before an error or the time-out.
  Bytes Receive(size_t count) {
    Bytes got;
    char buf[4096];
    while (got.size() < count) {
      const int n = recv(m_s, buf, int(std::min(sizeof buf, count - got.size())), 0);
      if (n <= 0) break;
      got.insert(got.end(), buf, buf + n);
    }
    return got;
  }
  // Receives until the peer closes; true when it did.
  [[nodiscard]] bool ReceiveEnd() {
    char buf[256];
    for (;;) {
      const int n = recv(m_s, buf, sizeof buf, 0);
      if (n == 0) return true;
      if (n < 0) return false;
    }
  }
  SOCKET Handle() const { return m_s; }

 private:
  SOCKET m_s = INVALID_SOCKET;
};

inline PeerSocket ConnectTo(const char* ip, unsigned short port) {
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in to = {};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = inet_addr(ip);
  to.sin_port = htons(port);
  if (connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    closesocket(s);
    return PeerSocket();
  }
  return PeerSocket(s);
}

// A listening socket on a loopback address, at a port of the system's choice.
class Listener {
 public:
  explicit Listener(const char* ip) {
    m_s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in at = {};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = inet_addr(ip);
    at.sin_port = 0;
    bind(m_s, reinterpret_cast<sockaddr*>(&at), sizeof at);
    listen(m_s, 4);
    int len = sizeof at;
    getsockname(m_s, reinterpret_cast<sockaddr*>(&at), &len);
    m_port = ntohs(at.sin_port);
  }
  ~Listener() { closesocket(m_s); }
  std::string PortText() const { return std::to_string(m_port); }
  unsigned short Port() const { return m_port; }
  PeerSocket Accept() {
    fd_set r;
    FD_ZERO(&r);
    FD_SET(m_s, &r);
    timeval wait = {20, 0};
    if (select(0, &r, nullptr, nullptr, &wait) != 1) return PeerSocket();
    return PeerSocket(accept(m_s, nullptr, nullptr));
  }

 private:
  SOCKET m_s;
  unsigned short m_port = 0;
};

}  // namespace test_peers
