// Test helper under Wine: a visible top-level dialog or message box, found by its process, its
// thread or its caption (other test programs show their windows on the same display).
#pragma once

#include <windows.h>

#include <string>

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
