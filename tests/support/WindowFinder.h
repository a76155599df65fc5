// Test helper under Wine: a visible top-level dialog or message box, found by its process, its
// thread or its caption (other test programs show their windows on the same display), at once
// or waited for.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>

#include "MessagePump.h"

// What the window must match; a field left at its default matches any window.
struct DialogQuery {
  DWORD processId = 0;
  DWORD threadId = 0;
  const char* caption = nullptr;
  bool messageBox = false;  // only a message box: statics and buttons, its text the static of id 0xFFFF
};

namespace window_finder {

// The static that holds a message box's text. A dialog may have a static of that id too (an
// unnamed label), but it has other controls besides.
constexpr int kBoxTextId = 0xFFFF;

inline BOOL CALLBACK RefuseNonBoxChild(HWND child, LPARAM ok) {
  char cls[64] = "";
  GetClassNameA(child, cls, sizeof cls);
  if (lstrcmpiA(cls, "Static") == 0 || lstrcmpiA(cls, "Button") == 0) return TRUE;
  *reinterpret_cast<bool*>(ok) = false;
  return FALSE;
}

inline bool IsMessageBox(HWND window) {
  if (GetDlgItem(window, kBoxTextId) == nullptr) return false;
  bool ok = true;
  EnumChildWindows(window, RefuseNonBoxChild, reinterpret_cast<LPARAM>(&ok));
  return ok;
}

struct Search {
  const DialogQuery* query;
  HWND found;
};

inline bool Matches(HWND window, const DialogQuery& q) {
  DWORD process = 0;
  const DWORD thread = GetWindowThreadProcessId(window, &process);
  if ((q.processId != 0 && process != q.processId) || (q.threadId != 0 && thread != q.threadId)) return false;
  char cls[64] = "";
  if (!GetClassNameA(window, cls, sizeof cls) || std::string(cls) != "#32770" || !IsWindowVisible(window))
    return false;
  if (q.caption != nullptr) {
    char caption[256] = "";
    GetWindowTextA(window, caption, sizeof caption);
    if (std::string(caption) != q.caption) return false;
  }
  return !q.messageBox || IsMessageBox(window);
}

inline BOOL CALLBACK Visit(HWND window, LPARAM context) {
  Search* search = reinterpret_cast<Search*>(context);
  if (!Matches(window, *search->query)) return TRUE;
  search->found = window;
  return FALSE;
}

}  // namespace window_finder

// The first visible top-level window of the dialog class that matches, or null.
inline HWND FindDialogWindow(const DialogQuery& query) {
  window_finder::Search search = {&query, nullptr};
  EnumWindows(window_finder::Visit, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The first matching window, waited for up to ms without running this thread's messages; null
// when none came, or when *unless held first (a command that ended without opening one).
[[nodiscard]] inline HWND WaitForDialog(const DialogQuery& query, DWORD ms,
                                        const std::atomic<bool>* unless = nullptr) {
  HWND found = nullptr;
  const bool seen = test_pump::PollUntil(
      [&] { return (unless != nullptr && *unless) || (found = FindDialogWindow(query)) != nullptr; }, ms);
  return seen ? found : nullptr;
}
