// Test host of the commands' tests: the views' host (the program's main frame bound to the
// application's view manager, stand-in searches) with what the commands' cases share: the texts
// of the program's boxes they expect, the help path and branding for a while, a command's state
// as the frame's update rules give it, a list row chosen as a user does, and a user who closes
// whatever modal window an action opens.
#pragma once

#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "AfxWin.h"
#include "MessageBoxWatcher.h"
#include "MessagePump.h"
#include "SettingsRecords.h"
#include "ViewsTestHost.h"

namespace commands_test {

// The boxes of a program that knows no usable protocol: a TCP/IP view's Refresh List and Open,
// and HTTP Session's notice before it starts the browser all the same.
const char kTcpUnusable[] = "The TCP/IP protocol could not be initialized.";
const char kNoTcpText[] = "TCP/IP protocol not available. Cannot make HTTP connection.";

// The windows that act opened on this thread, in order, each closed with button as it came: a
// message box of the program (its caption is the application's name) by its text, any other
// window by its caption.
inline std::vector<std::string> WindowsWhile(const std::function<void()>& act, int button) {
  const std::string boxCaption = views_test::AppCaption();
  std::vector<SeenBox> seen;
  {
    MessageBoxWatcher watcher(GetCurrentThreadId(), nullptr, button);
    act();
    seen = watcher.Boxes();
  }
  std::vector<std::string> windows;
  for (const SeenBox& window : seen) windows.push_back(window.caption == boxCaption ? window.text : window.caption);
  return windows;
}

// The help file's path for a while: the program that Open in New Window starts lies beside it.
class HelpPathAs {
 public:
  explicit HelpPathAs(const std::string& path) : path_(path), own_(AfxGetApp()->m_pszHelpFilePath) {
    AfxGetApp()->m_pszHelpFilePath = path_.c_str();
  }
  ~HelpPathAs() { AfxGetApp()->m_pszHelpFilePath = own_; }
  HelpPathAs(const HelpPathAs&) = delete;
  HelpPathAs& operator=(const HelpPathAs&) = delete;

 private:
  std::string path_;
  LPCTSTR own_;
};

// The branding for a while, as the settings would give it; the rest of theBrandingInfo that a
// test changes meanwhile is given back too.
class BrandingAs {
 public:
  BrandingAs(const char* program, const char* email) : own_(theBrandingInfo) {
    theBrandingInfo.programName = program;
    theBrandingInfo.supportEmail = email;
  }
  ~BrandingAs() { theBrandingInfo = own_; }
  BrandingAs(const BrandingAs&) = delete;
  BrandingAs& operator=(const BrandingAs&) = delete;

 private:
  BrandingInfo own_;
};

class CommandsTest : public views_test::PanesTest {
 protected:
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
