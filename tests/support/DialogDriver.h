// Test helper: playing the user of a modal dialog from a second thread. The dialog runs on the
// test's thread; the driver finds it by caption among this process's windows, reads and sets its
// controls and presses its buttons.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "WindowFinder.h"

namespace driver {

// Polls cond every few milliseconds for up to ms (no messages of this thread are needed).
inline bool Until(const std::function<bool()>& cond, DWORD ms = 20000) {
  const DWORD start = GetTickCount();
  while (!cond()) {
    if (GetTickCount() - start > ms) return false;
    Sleep(5);
  }
  return true;
}

// The visible top-level dialog of this process with this caption, waiting for it; NULL if none.
inline HWND FindDialog(const std::string& caption, DWORD ms = 20000, bool messageBox = false) {
  // Only this process's windows: other tests show theirs on the same display.
  DialogQuery query;
  query.processId = GetCurrentProcessId();
  query.caption = caption.c_str();
  query.messageBox = messageBox;
  HWND found = nullptr;
  Until([&] { return (found = FindDialogWindow(query)) != nullptr; }, ms);
  return found;
}

inline std::string Text(HWND window) {
  char text[1024] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}
inline std::string ItemText(HWND dialog, int id) { return Text(GetDlgItem(dialog, id)); }
inline void SetItemText(HWND dialog, int id, const std::string& text) {
  SendMessageA(GetDlgItem(dialog, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}
inline bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
inline bool Shown(HWND dialog, int id) { return IsWindowVisible(GetDlgItem(dialog, id)) != FALSE; }

// The text of the visible message box of this process with this caption, which it then closes
// with OK; empty when none comes.
inline std::string TakeMessageBox(const std::string& caption, DWORD ms = 20000) {
  HWND box = FindDialog(caption, ms, true);
  if (box == nullptr) return "";
  const std::string text = ItemText(box, 0xFFFF);
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  Until([&] { return !IsWindow(box) || !IsWindowVisible(box); });
  return text;
}

// The message box of this process with this caption that may follow a press, waited for until
// it comes or done says the command returned without one; before(box) runs while it is open,
// then it is answered with answer. Its text, or empty when none came.
inline std::string AnswerBoxUnless(const std::atomic<bool>& done, const std::string& caption, int answer,
                                   const std::function<void(HWND)>& before = nullptr) {
  DialogQuery query;
  query.processId = GetCurrentProcessId();
  query.caption = caption.c_str();
  query.messageBox = true;
  HWND box = nullptr;
  Until([&] { return done || (box = FindDialogWindow(query)) != nullptr; });
  if (box == nullptr) return "";
  const std::string text = ItemText(box, 0xFFFF);
  if (before) before(box);
  PostMessageA(box, WM_COMMAND, answer, 0);
  return text;
}

// A button press that may open another modal window: posted, so the driver goes on.
inline void Press(HWND dialog, int id) {
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}
// A click on a check box or radio button, as the user's: the control changes, then notifies.
inline void Click(HWND dialog, int id) { SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

// Runs the modal dialog on this thread (run() returns its result) while user() plays the user.
template <class Run>
auto RunWith(Run run, const std::function<void()>& user) {
  std::thread player(user);
  auto result = run();
  player.join();
  return result;
}

}  // namespace driver
