// A hidden message-only window for the SNMP tests and a bounded wait for one of its messages.
#pragma once

#include <windows.h>

#include "MessagePump.h"

class WindowMessageWaiter {
 public:
  explicit WindowMessageWaiter(UINT message) : m_message(message) {
    WNDCLASSA wc;
    ZeroMemory(&wc, sizeof wc);
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "KesSnmpTestWindow";
    RegisterClassA(&wc);  // a second registration fails harmlessly
    m_window = CreateWindowA("KesSnmpTestWindow", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             wc.hInstance, nullptr);
  }
  ~WindowMessageWaiter() { DestroyWindow(m_window); }

  HWND window() const { return m_window; }

  // Pumps until the message reaches the window or timeoutMs pass; its parameters on success.
  [[nodiscard]] bool Wait(DWORD timeoutMs, WPARAM* wParam = nullptr, LPARAM* lParam = nullptr) {
    MSG msg;
    if (!test_pump::WaitForMessage(m_window, m_message, timeoutMs, &msg)) return false;
    if (wParam) *wParam = msg.wParam;
    if (lParam) *lParam = msg.lParam;
    return true;
  }

  // Removes every queued notification (a socket that stays readable posts again).
  void Drain() { test_pump::DiscardPending(m_window, m_message, m_message); }

 private:
  UINT m_message;
  HWND m_window;
};
