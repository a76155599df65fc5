// Test helper: playing the user of a modal dialog from a second thread. The dialog runs on the
// test's thread; the driver finds it by caption among this process's windows, reads and sets its
// controls and presses its buttons.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "MessagePump.h"
#include "WindowFinder.h"

namespace driver {

// The visible top-level dialog of this process with this caption, waiting for it; NULL if none.
[[nodiscard]] inline HWND FindDialog(const std::string& caption, DWORD ms = test_pump::kDefaultTimeoutMs,
                                     bool messageBox = false) {
  // Only this process's windows: other tests show theirs on the same display.
  DialogQuery query;
  query.processId = GetCurrentProcessId();
  query.caption = caption.c_str();
  query.messageBox = messageBox;
  return WaitForDialog(query, ms);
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

// What AnswerBox gives when no box came.
constexpr char kNoBox[] = "(no box)";

// The text of the visible message box of this process with this caption, which it then answers
// with button (IDOK, IDYES...); kNoBox when none comes. A box that stays open after the answer
// fails the test.
[[nodiscard]] inline std::string AnswerBox(const std::string& caption, int button,
                                           DWORD ms = test_pump::kDefaultTimeoutMs) {
  HWND box = FindDialog(caption, ms, true);
  if (box == nullptr) return kNoBox;
  const std::string text = ItemText(box, window_finder::kBoxTextId);
  PostMessageA(box, WM_COMMAND, static_cast<WPARAM>(button), 0);
  EXPECT_TRUE(test_pump::PollUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); }))
      << "the message box \"" << caption << "\" closing on its answer";
  return text;
}
// The same, answered with OK.
[[nodiscard]] inline std::string TakeMessageBox(const std::string& caption, DWORD ms = test_pump::kDefaultTimeoutMs) {
  return AnswerBox(caption, IDOK, ms);
}

// The message box of this process with this caption that may follow a press, waited for until
// it comes or done says the command returned without one; before(box) runs while it is open,
// then it is answered with answer. Its text, or empty when none came.
[[nodiscard]] inline std::string AnswerBoxUnless(const std::atomic<bool>& done, const std::string& caption, int answer,
                                                 const std::function<void(HWND)>& before = nullptr) {
  DialogQuery query;
  query.processId = GetCurrentProcessId();
  query.caption = caption.c_str();
  query.messageBox = true;
  HWND box = WaitForDialog(query, test_pump::kDefaultTimeoutMs, &done);
  EXPECT_TRUE(box != nullptr || done) << "the message box \"" << caption << "\" or the end of the command";
  if (box == nullptr) return "";
  const std::string text = ItemText(box, window_finder::kBoxTextId);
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

// Reading a dialog's lists and controls, for the driver of any dialog.
#include <vector>

namespace driver {

// The items of a list box, in order.
inline std::vector<std::string> ListTexts(HWND dialog, int id) {
  std::vector<std::string> out;
  const int n = static_cast<int>(SendDlgItemMessageA(dialog, id, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    char text[256] = {};
    SendDlgItemMessageA(dialog, id, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    out.push_back(text);
  }
  return out;
}
// The items of a combo box's list, in order.
inline std::vector<std::string> ComboTexts(HWND dialog, int id) {
  std::vector<std::string> out;
  const int n = static_cast<int>(SendDlgItemMessageA(dialog, id, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    char text[256] = {};
    SendDlgItemMessageA(dialog, id, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    out.push_back(text);
  }
  return out;
}
inline bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

}  // namespace driver
