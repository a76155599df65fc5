// A stand-in for the "Please Wait" window's wait in the request-layer tests: a hidden window
// that counts the library's notifications and a Cancel command, and a wait with the same
// contract (awaited message, Cancel 2, time-out 3) that also records what it was asked.
#pragma once

#include <windows.h>

#include <atomic>
#include <vector>

#include "MessagePump.h"
#include "Messages.h"
#include "SnmpRequest.h"

class SnmpTestWaiter : public CSnmpWaiter {
 public:
  SnmpTestWaiter() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "KesSnmpRequestTestWindow";
    RegisterClassA(&wc);  // a second registration fails harmlessly
    m_window = CreateWindowA(wc.lpszClassName, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                             wc.hInstance, nullptr);
    SetWindowLongPtrA(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~SnmpTestWaiter() override { DestroyWindow(m_window); }

  HWND window() const { return m_window; }

  SnmpWindowHandle GetNotifyWindow() override { return m_window; }
  void LoadStatusText(unsigned int stringId, int onlyIfDefault) override {
    statusIds.push_back(stringId);
    statusOnlyIfDefault = onlyIfDefault;
  }
  int WaitForMessage(int messageId, int timeoutMs) override {
    waitTimeouts.push_back(timeoutMs);
    m_cancelled = false;
    const bool awaited = messageId == static_cast<int>(WM_SNMPNOTIFY);
    // What ended the wait (Cancel, the message, or the time) is read below.
    static_cast<void>(test_pump::PumpUntil([&] { return m_cancelled || (awaited && m_arrivals != m_taken); },
                                           static_cast<DWORD>(timeoutMs)));
    if (m_cancelled) return kSnmpWaitCancelled;
    if (awaited && m_arrivals != m_taken) {
      m_taken = m_arrivals.load();
      return messageId;
    }
    return kSnmpWaitTimedOut;
  }

  std::vector<unsigned int> statusIds;
  int statusOnlyIfDefault = -1;
  std::vector<int> waitTimeouts;

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<SnmpTestWaiter*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (self && message == WM_SNMPNOTIFY) {
      ++self->m_arrivals;
      return 0;
    }
    if (self && message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
      self->m_cancelled = true;
      return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
  }

  HWND m_window;
  std::atomic<unsigned int> m_arrivals{0};
  unsigned int m_taken = 0;
  std::atomic<bool> m_cancelled{false};
};
