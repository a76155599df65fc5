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

#include "LinkRecorder.h"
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
class TestLink : public LinkRecorder<CVirtualPortLink> {
 public:
  // The window is message-only: it is not shown, and it receives what is sent or posted to its
  // handle once the creating thread pumps messages.
  TestLink(const std::string& ip, const std::string& port, bool rfc2217)
      : m_ip(ip), m_port(port), m_rfc2217(rfc2217) {
    static const char* const kClass = "KesLinkTestWindow";
    WNDCLASSA wc = {};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kClass;
    // The result is not looked at: a second link in the same process finds the class already
    // registered, and its window is created from that class.
    RegisterClassA(&wc);
    m_window = CreateWindowA(kClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    // Stored only after creation, so messages sent while CreateWindowA runs find a null pointer in
    // WindowProc and go to DefWindowProcA.
    SetWindowLongPtrA(m_window, GWLP_USERDATA, LONG_PTR(this));
  }
  ~TestLink() override {
    // Disconnecting here, while this object and its window still exist, lets calls made by
    // Disconnect reach these overrides; from a base destructor they would not.
    Disconnect();
    DestroyWindow(m_window);
  }

  HWND Window() const { return m_window; }

 protected:
  HWND LinkWindow() override { return m_window; }
  bool LinkRfc2217() override { return m_rfc2217; }
  const char* LinkIpAddress() override { return m_ip.c_str(); }
  const char* LinkTcpPort() override { return m_port.c_str(); }

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<TestLink*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    // A posted WM_LINKDATA reaches the link only when the test pumps, so a test decides when the
    // port thread's side runs.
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
