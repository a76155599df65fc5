// Test harness of the TCP link: a stand-in status window and control, and a plain socket peer.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "MessagePump.h"
#include "Messages.h"
#include "TcpLink.h"

namespace linktest {

using Bytes = std::vector<uint8_t>;

// Starts Windows Sockets for the whole test program, as the network probe does in the program.
class WinsockEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
  }
  void TearDown() override { WSACleanup(); }
};

using test_pump::IsQueued;
using test_pump::PumpUntil;
using test_pump::WaitForQueued;

// The status window and the control as far as the link sees them.
class TestLink : public CVirtualPortLink {
 public:
  TestLink(const std::string& ip, const std::string& port, bool rfc2217)
      : m_ip(ip), m_port(port), m_rfc2217(rfc2217) {
    static const char* const kClass = "KesLinkTestWindow";
    WNDCLASSA wc = {};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kClass;
    RegisterClassA(&wc);
    m_window = CreateWindowA(kClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    SetWindowLongPtrA(m_window, GWLP_USERDATA, LONG_PTR(this));
  }
  ~TestLink() override {
    Disconnect();
    DestroyWindow(m_window);
  }

  // Settings of the stand-in window.
  bool created = true;
  bool logging = true;
  bool priming = false;
  std::string name = "COM7";
  // What the application has written and not yet read.
  std::deque<uint8_t> fromApp;
  std::vector<long> readSizes;
  // What the control took for the application, one entry per call.
  std::vector<Bytes> toApp;
  // At most this much is taken per call; -1 takes all.
  long takeLimit = -1;
  // This many calls take nothing before the limit above applies again.
  int refuseNext = 0;
  std::vector<std::string> log, status, messages;
  int linkClosedCalls = 0;
  int countersShown = 0;
  int sleeps = 0;

  Bytes AppBytes() const {
    Bytes all;
    for (const Bytes& b : toApp) all.insert(all.end(), b.begin(), b.end());
    return all;
  }
  void AppWrites(const Bytes& data) {
    fromApp.insert(fromApp.end(), data.begin(), data.end());
    OnAppDataWritten(long(data.size()));
  }
  HWND Window() const { return m_window; }
  bool HasLog(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }

 protected:
  HWND LinkWindow() override { return m_window; }
  bool LinkPortCreated() override { return created; }
  bool LinkLogging() override { return logging; }
  bool LinkPriming() override { return priming; }
  bool LinkRfc2217() override { return m_rfc2217; }
  const char* LinkName() override { return name.c_str(); }
  const char* LinkIpAddress() override { return m_ip.c_str(); }
  const char* LinkTcpPort() override { return m_port.c_str(); }
  void LinkLog(const char* line) override { log.push_back(line); }
  void LinkStatus(const char* text) override { status.push_back(text); }
  void LinkCounters() override { ++countersShown; }
  void LinkMessage(const char* text) override { messages.push_back(text); }
  long AppWrite(const uint8_t* data, long count) override {
    if (refuseNext > 0) {
      --refuseNext;
      return 0;
    }
    const long take = takeLimit < 0 ? count : std::min(count, takeLimit);
    if (take > 0) toApp.emplace_back(data, data + take);
    return take;
  }
  long AppRead(uint8_t* buffer, long size) override {
    readSizes.push_back(size);
    long n = 0;
    while (n < size && !fromApp.empty()) {
      buffer[n++] = fromApp.front();
      fromApp.pop_front();
    }
    return n;
  }
  void AppLinkClosed() override { ++linkClosedCalls; }
  void LinkSleep(DWORD) override { ++sleeps; }

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<TestLink*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (self && msg == WM_LINKDATA) {
      self->OnLinkData(wParam, lParam);
      return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
  }

  HWND m_window;
  std::string m_ip, m_port;
  bool m_rfc2217;
};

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
  bool ReceiveEnd() {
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

}  // namespace linktest
