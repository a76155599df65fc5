// Test helper: a thread that finds the message boxes and dialogs of one thread, notes them and
// closes them (with OK, or the button it is given).
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "MessagePump.h"
#include "WindowFinder.h"

struct SeenBox {
  std::string caption;
  std::string text;
  std::string note;  // what the watcher's probe said while the box was open
};

class MessageBoxWatcher {
 public:
  // probe runs while a box is open, before it is closed with button.
  explicit MessageBoxWatcher(DWORD threadId, std::function<std::string()> probe = nullptr, int button = IDOK)
      : threadId_(threadId), probe_(std::move(probe)), button_(button), thread_([this] { Run(); }) {}
  ~MessageBoxWatcher() {
    stop_ = true;
    thread_.join();
  }
  std::vector<SeenBox> Boxes() {
    std::lock_guard<std::mutex> lock(mutex_);
    return boxes_;
  }

 private:
  static BOOL CALLBACK FindText(HWND child, LPARAM context) {
    std::string* text = reinterpret_cast<std::string*>(context);
    char cls[64], buffer[1024];
    if (GetClassNameA(child, cls, sizeof cls) && lstrcmpiA(cls, "Static") == 0 &&
        GetWindowTextA(child, buffer, sizeof buffer) > 0) {
      *text = buffer;
      return FALSE;
    }
    return TRUE;
  }
  void Run() {
    while (!stop_) {
      DialogQuery query;
      query.threadId = threadId_;
      const HWND found = FindDialogWindow(query);
      if (found) {
        SeenBox box;
        char caption[256] = "";
        GetWindowTextA(found, caption, sizeof caption);
        box.caption = caption;
        EnumChildWindows(found, FindText, reinterpret_cast<LPARAM>(&box.text));
        if (probe_) box.note = probe_();
        {
          std::lock_guard<std::mutex> lock(mutex_);
          boxes_.push_back(box);
        }
        PostMessageA(found, WM_COMMAND, static_cast<WPARAM>(button_), 0);
        // Wait until this box is gone before looking for the next one; a box that stays is seen
        // again, so the test counts it twice.
        static_cast<void>(test_pump::PollUntil([&] { return !IsWindow(found) || !IsWindowVisible(found); }, 5000));
      }
      Sleep(5);
    }
  }

  DWORD threadId_;
  std::function<std::string()> probe_;
  int button_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<SeenBox> boxes_;
  std::thread thread_;
};
