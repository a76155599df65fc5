// Test helper under Wine: sees, without handling them, the messages that reach windows of the
// calling thread, posted (as the thread's loop takes them out) or sent. The program's own
// windows handle every one of them as usual; a spy only counts and keeps what it saw, and may
// look at a message's parameters before its window does (a record handed over in wParam is
// still alive then).
#pragma once

#include <windows.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <vector>

namespace test_spy {

class MessageSpy {
 public:
  // Watches the messages listed that reach window (NULL: any window of this thread). seen, when
  // given, is called with each one before its window procedure runs.
  MessageSpy(HWND window, std::initializer_list<UINT> messages, std::function<void(const MSG&)> seen = nullptr)
      : window_(window), messages_(messages), seen_(std::move(seen)) {
    Spies().push_back(this);
    if (Spies().size() == 1) {
      const DWORD thread = ::GetCurrentThreadId();
      GetHook() = ::SetWindowsHookExA(WH_GETMESSAGE, &GetMessageProc, nullptr, thread);
      CallHook() = ::SetWindowsHookExA(WH_CALLWNDPROC, &CallWndProc, nullptr, thread);
    }
  }
  ~MessageSpy() {
    auto& spies = Spies();
    spies.erase(std::remove(spies.begin(), spies.end(), this), spies.end());
    if (spies.empty()) {
      if (GetHook() != nullptr) ::UnhookWindowsHookEx(GetHook());
      if (CallHook() != nullptr) ::UnhookWindowsHookEx(CallHook());
      GetHook() = CallHook() = nullptr;
    }
  }
  MessageSpy(const MessageSpy&) = delete;
  MessageSpy& operator=(const MessageSpy&) = delete;

  // Whether the hooks could be set: a spy that cannot see must not pass a test.
  bool Watching() const { return GetHook() != nullptr && CallHook() != nullptr; }
  int Count(UINT message) const {
    return static_cast<int>(std::count_if(seen.begin(), seen.end(), [&](const MSG& m) { return m.message == message; }));
  }
  // wParam of every message of that kind, in order.
  std::vector<WPARAM> Params(UINT message) const {
    std::vector<WPARAM> params;
    for (const MSG& m : seen)
      if (m.message == message) params.push_back(m.wParam);
    return params;
  }
  void Clear() { seen.clear(); }

  // Every watched message in the order they came.
  std::vector<MSG> seen;

 private:
  void Offer(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window_ != nullptr && window != window_) return;
    if (std::find(messages_.begin(), messages_.end(), message) == messages_.end()) return;
    MSG msg = {};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    seen.push_back(msg);
    if (seen_) seen_(msg);
  }
  static void OfferAll(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const std::vector<MessageSpy*> spies = Spies();  // a callback may end a spy
    for (MessageSpy* spy : spies) spy->Offer(window, message, wParam, lParam);
  }
  static LRESULT CALLBACK GetMessageProc(int code, WPARAM removed, LPARAM lParam) {
    // Only a message that leaves the queue reaches its window; a look with PM_NOREMOVE does not.
    if (code == HC_ACTION && removed == PM_REMOVE) {
      const MSG* msg = reinterpret_cast<const MSG*>(lParam);
      OfferAll(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    }
    return ::CallNextHookEx(GetHook(), code, removed, lParam);
  }
  static LRESULT CALLBACK CallWndProc(int code, WPARAM sentByThread, LPARAM lParam) {
    if (code == HC_ACTION) {
      const CWPSTRUCT* cwp = reinterpret_cast<const CWPSTRUCT*>(lParam);
      OfferAll(cwp->hwnd, cwp->message, cwp->wParam, cwp->lParam);
    }
    return ::CallNextHookEx(CallHook(), code, sentByThread, lParam);
  }
  static std::vector<MessageSpy*>& Spies() {
    thread_local std::vector<MessageSpy*> spies;
    return spies;
  }
  static HHOOK& GetHook() {
    thread_local HHOOK hook = nullptr;
    return hook;
  }
  static HHOOK& CallHook() {
    thread_local HHOOK hook = nullptr;
    return hook;
  }

  HWND window_;
  std::vector<UINT> messages_;
  std::function<void(const MSG&)> seen_;
};

}  // namespace test_spy
