// Test host of the commands' tests: the views' host (the program's main frame bound to the
// application's view manager, stand-in searches) with what the commands' cases share: the end of
// a running build, a command's state as the frame's update rules give it, a list row chosen as a
// user does, and a user who cancels whatever modal window an action opens.
#pragma once

#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "AfxWin.h"
#include "MessageBoxWatcher.h"
#include "MessagePump.h"
#include "ViewsTestHost.h"

namespace commands_test {

// A file of that name in the temporary folder.
inline std::string TempPath(const char* name) {
  char dir[MAX_PATH];
  GetTempPathA(sizeof dir, dir);
  return std::string(dir) + name;
}

// The windows that act opened on this thread, in order, each cancelled as it came: a message box
// of the program (its caption is the application's name) by its text, any other window by its
// caption.
inline std::vector<std::string> CancelledWindowsWhile(const std::function<void()>& act) {
  const char* name = AfxGetApp()->m_pszAppName;
  const std::string boxCaption = name != nullptr ? name : "";
  std::vector<SeenBox> seen;
  {
    MessageBoxWatcher watcher(GetCurrentThreadId(), nullptr, IDCANCEL);
    act();
    seen = watcher.Boxes();
  }
  std::vector<std::string> windows;
  for (const SeenBox& window : seen) windows.push_back(window.caption == boxCaption ? window.text : window.caption);
  return windows;
}

class CommandsTest : public views_test::PanesTest {
 protected:
  // The end of the running build and what its end brings; false when it did not come.
  [[nodiscard]] bool BuildEnds() {
    const bool ended = test_pump::PumpUntil([&] { return !Busy(); }, 5000);
    test_pump::DispatchPending();
    return ended;
  }
  // Whether the frame would carry the command out: its update rule is met.
  bool Enabled(UINT id) { return AfxIsCommandEnabled(frame, id) != FALSE; }
  // A list row selected and the list focused, as a user's click leaves them.
  void SelectRow(int row) {
    frame->GetListView()->SelectItem(row);
    frame->GetListView()->SetFocus();
  }
  // How often the command reached the frame since the last ClearSeen.
  int CommandCount(UINT id) const {
    const std::vector<UINT> ids = Commands();
    return static_cast<int>(std::count(ids.begin(), ids.end(), id));
  }
};

}  // namespace commands_test
