// Test waits under Wine, all in one place: the calling thread's message loop run until a condition
// holds, for a while, or until a given message comes; a condition polled without running any
// messages (windows of another thread or process, files, the registry); and the queue looked at
// or emptied without dispatching. Each wait returns whether it saw what it waited for.
#pragma once

#include <windows.h>

#include <algorithm>
#include <functional>

namespace test_pump {

// How long a pump sleeps at most between two looks at its condition, when no message comes.
constexpr DWORD kPumpSliceMs = 5;
constexpr DWORD kDefaultTimeoutMs = 20000;

// Dispatches every message queued for this thread, as a message loop does. preTranslate, when
// given, sees each message first and keeps it from dispatch by answering true.
inline void DispatchPending(const std::function<bool(MSG*)>& preTranslate = nullptr) {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (preTranslate && preTranslate(&msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// Removes without dispatch what is queued for window (null: the thread) in first..last (0, 0:
// every message): what a destroyed window or a socket that stays readable left behind.
inline void DiscardPending(HWND window = nullptr, UINT first = 0, UINT last = 0) {
  MSG msg;
  while (PeekMessageA(&msg, window, first, last, PM_REMOVE)) {
  }
}

// Whether a message in first..last waits in this thread's queue (left there).
inline bool IsQueued(UINT first, UINT last) {
  MSG msg;
  return PeekMessageA(&msg, nullptr, first, last, PM_NOREMOVE) != FALSE;
}

// Sleeps up to ms, waking early when a message comes.
inline void WaitForInput(DWORD ms) { MsgWaitForMultipleObjects(0, nullptr, FALSE, ms, QS_ALLINPUT); }

// Runs the thread's messages until done() holds or timeoutMs passed (INFINITE: no limit); true
// when it holds. idle, when given, runs after each round of messages, as the program's loop runs
// its idle work (the frame's command states).
[[nodiscard]] inline bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = kDefaultTimeoutMs,
                                    const std::function<void()>& idle = nullptr) {
  const DWORD start = GetTickCount();
  for (;;) {
    DispatchPending();
    if (idle) idle();
    if (done()) return true;
    const DWORD elapsed = GetTickCount() - start;
    if (timeoutMs != INFINITE && elapsed >= timeoutMs) return false;
    WaitForInput(timeoutMs == INFINITE ? kPumpSliceMs : std::min(kPumpSliceMs, timeoutMs - elapsed));
  }
}

// Runs the thread's messages for ms: a settle that awaits nothing in particular (anything posted
// late is handled), so it has no result.
inline void PumpFor(DWORD ms, const std::function<void()>& idle = nullptr) {
  static_cast<void>(PumpUntil([] { return false; }, ms, idle));
}

// How long a poll sleeps between two looks at its condition.
constexpr DWORD kPollSliceMs = 10;

// Looks at done() every few milliseconds until it holds or timeoutMs passed, running none of this
// thread's messages: for what another thread or process does (its windows, files it writes), and
// for a thread that must not dispatch (a driver playing the user of a modal dialog). True when it
// holds.
[[nodiscard]] inline bool PollUntil(const std::function<bool()>& done, DWORD timeoutMs = kDefaultTimeoutMs) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start >= timeoutMs) return false;
    Sleep(kPollSliceMs);
  }
  return true;
}

// Waits without dispatching until a message in first..last is queued for this thread (left
// there); false after timeoutMs.
[[nodiscard]] inline bool WaitForQueued(UINT first, UINT last, DWORD timeoutMs = kDefaultTimeoutMs) {
  const DWORD start = GetTickCount();
  while (!IsQueued(first, last)) {
    if (GetTickCount() - start >= timeoutMs) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, kPumpSliceMs, QS_POSTMESSAGE);
  }
  return true;
}

// Runs window's messages until one message of the kind wanted (all of that kind: wanted null)
// comes, and takes it out into *taken instead of dispatching it; false after timeoutMs.
[[nodiscard]] inline bool WaitForMessage(HWND window, UINT message, DWORD timeoutMs, MSG* taken = nullptr,
                                         const std::function<bool(const MSG&)>& wanted = nullptr) {
  const DWORD start = GetTickCount();
  for (;;) {
    MSG msg;
    while (PeekMessageA(&msg, window, 0, 0, PM_REMOVE)) {
      if (msg.message == message && (!wanted || wanted(msg))) {
        if (taken) *taken = msg;
        return true;
      }
      DispatchMessageA(&msg);
    }
    const DWORD elapsed = GetTickCount() - start;
    if (elapsed >= timeoutMs) return false;
    WaitForInput(std::min(kPumpSliceMs, timeoutMs - elapsed));
  }
}

}  // namespace test_pump
