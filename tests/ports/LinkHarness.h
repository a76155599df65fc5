// Test harness of the TCP link: a stand-in status window and control (the socket peers are shared).
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "LoopbackPeers.h"
#include "MessagePump.h"
#include "Messages.h"
#include "TcpLink.h"
#include "WinsockFixture.h"

namespace linktest {

using test_peers::Bytes;
using test_peers::ConnectTo;
using test_peers::Listener;
using test_peers::PeerSocket;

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

}  // namespace linktest
