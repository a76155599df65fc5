// The command table drives the application's dispatcher. As a table: each row of the
// application's names its handler and no other row does. As behaviour: every one of the
// application's commands, carried out through the main frame while a search runs, stops that
// search exactly when its row says so and leaves the build's state whole; the user cancels
// whatever window it opens, and what it does besides (windows, shell starts, help) is seen.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "CommandTable.h"
#include "CommandsTestHost.h"
#include "DeviceList.h"
#include "MessageSpy.h"
#include "Messages.h"
#include "NetworkEnv.h"
#include "Orvex32View.h"
#include "ProgramTestApp.h"
#include "ShellHandlers.h"
#include "StandInSearch.h"
#include "WinePath.h"
#include "commands_res.h"
#include "shell_res.h"

using namespace views_test;

namespace {

// A command id that no row of the table has.
constexpr UINT kNoSuchCommand = 4242;

}  // namespace

TEST(CommandTable, TheApplicationsRowsNameTheirHandlersAndNoOtherRowDoes) {
  int count = 0;
  const CommandRow* rows = GetCommandTable(&count);
  ASSERT_GT(count, 0);
  std::set<unsigned int> ids;
  for (int i = 0; i < count; ++i) {
    const CommandRow& row = rows[i];
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(ids.insert(row.id).second) << "a second row of " << row.id;
    EXPECT_EQ(row.run != nullptr, row.handler == CommandHandler::kApplication);
    // Only the application's dispatcher reads the column: the frame's and the framework's
    // commands never stop a build first.
    if (row.handler != CommandHandler::kApplication) EXPECT_FALSE(row.stopsSearch);
    EXPECT_EQ(FindCommand(row.id), &row);
    EXPECT_EQ(RuleOf(row.id), row.rule);
  }
  EXPECT_EQ(FindCommand(kNoSuchCommand), nullptr);
  EXPECT_EQ(RuleOf(kNoSuchCommand), CommandRule::kAlways);
  // The list's accepted-row command has no row of its own but the list row's rule.
  EXPECT_EQ(FindCommand(kDoubleClickAccepted), nullptr);
  EXPECT_EQ(RuleOf(kDoubleClickAccepted), CommandRule::kListRow);
}

namespace {

using commands_test::BrandingAs;
using commands_test::HelpPathAs;
using commands_test::kNoTcpText;
using commands_test::kTcpUnusable;
using commands_test::WindowsWhile;

const char kServerIp[] = "192.0.2.11";

// What a command does besides stopping the search or not: the windows it opens (each cancelled),
// the end of the shell start it makes ("" for none), the help it asks for (0 for none).
struct Effect {
  std::vector<std::string> windows;
  std::string shellTail;
  UINT help = 0;
};

// One TCP/IP view, current, in a folder of its own beside the root; its search finds one
// server and runs on until it is stopped.
class CommandStops : public commands_test::CommandsTest {
 protected:
  void SetUp() override {
    CommandsTest::SetUp();
    WriteNode("All Print Servers", 6, 16);
    WriteNode("Lab", 2, 0);
    WriteRegistryText(AppKey() + "\\General", "CurrentView", "All Print Servers");
    FoundServers() = {stand_in::S("PS-1", kServerIp, "024B45000001")};
    stand_in::Searches().keepsRunning = true;
    ASSERT_EQ(Start(false), kLoadViewsDone);
    test_pump::DispatchPending();
  }
  // The current view's collection, whose search is the build's.
  CDeviceList* Collection() {
    CViewNode* node = manager->GetCurrentNode();
    return node != nullptr ? node->GetCollection() : nullptr;
  }
  // A build of the current view with its search running on, started by the view manager's
  // Refresh as Refresh List ends (this program knows no usable protocol, so Refresh List itself
  // stops at its check); its server listed and chosen in the list, the view chosen in the tree.
  [[nodiscard]] bool SearchRuns() {
    manager->Refresh();
    test_pump::DispatchPending();
    if (!Busy() || Collection() == nullptr || !Collection()->IsBusy() || List().GetItemCount() == 0) return false;
    Tree()->GetTreeCtrl().SelectItem(manager->GetCurrentNode()->GetTreeItem());
    SelectRow(0);
    test_pump::DispatchPending();
    return Busy() && Collection()->IsBusy();
  }
  // The build's state once its search no longer runs: its end taken, the status bar free and
  // empty, Refresh List enabled and Stop not.
  void ExpectBuildEnded(const char* after) {
    EXPECT_TRUE(WaitForBuildEnd()) << "the end of the build after " << after;
    EXPECT_FALSE(Busy()) << after;
    EXPECT_FALSE(frame->StatusBar().IsLocked()) << after;
    EXPECT_EQ(std::string(frame->StatusBar().GetPaneText(0)), "") << after;
    EXPECT_TRUE(Enabled(ID_CMD_REFRESH_LIST)) << after;
    EXPECT_FALSE(Enabled(ID_CMD_STOP)) << after;
  }
  // Sends the command to the frame while a search runs, as a menu or key does, and checks that
  // the search stopped exactly when stops says, what else the command did, and the build's state
  // after. A command whose update rule a running build never meets (Refresh List: only while
  // idle) must be dropped by the frame; it is then given to the application's dispatcher itself.
  void RunWhileSearching(UINT id, const char* name, bool stops, const Effect& effect) {
    ASSERT_TRUE(SearchRuns()) << "a running search before " << name;
    CDeviceList* search = Collection();
    test_spy::MessageSpy status(frame->m_hWnd, {WM_APP_STATUSTEXT});
    ASSERT_TRUE(status.Watching());
    ShellRecord record(DosPath(ScratchPath("shell-stops") + ".txt"));
    TestApp().helps.clear();
    const CommandRule rule = RuleOf(id);
    std::vector<std::string> windows;
    if (rule == CommandRule::kWhileIdle) {
      EXPECT_FALSE(Enabled(id));
      EXPECT_TRUE(WindowsWhile([&] { frame->SendMessage(WM_COMMAND, id, 0); }, IDCANCEL).empty());
      EXPECT_TRUE(search->IsBusy()) << "the frame carried out a disabled command";
      windows = WindowsWhile([&] { TestApp().HandleCommand(id, 0); }, IDCANCEL);
    } else {
      EXPECT_TRUE(Enabled(id)) << "the update rule is not met";
      windows = WindowsWhile([&] { frame->SendMessage(WM_COMMAND, id, 0); }, IDCANCEL);
    }
    EXPECT_EQ(!search->IsBusy(), stops) << (stops ? "the search still runs" : "the search was stopped");
    const std::vector<WPARAM> texts = status.Params(WM_APP_STATUSTEXT);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), static_cast<WPARAM>(IDS_CANCELLING_SEARCH)), stops ? 1 : 0)
        << "the status text of the stop";
    EXPECT_EQ(windows, effect.windows);
    if (effect.help != 0) {
      EXPECT_EQ(TestApp().helps.size(), 1u);
      if (!TestApp().helps.empty()) EXPECT_EQ(TestApp().helps[0].second, effect.help);
    } else {
      EXPECT_TRUE(TestApp().helps.empty());
    }
    if (!effect.shellTail.empty()) {
      const std::vector<std::string> lines = record.WaitFor(1);
      EXPECT_EQ(lines.size(), 1u) << "the shell's start of " << effect.shellTail;
      if (!lines.empty()) EXPECT_TRUE(EndsWith(lines[0], effect.shellTail)) << lines[0];
    }
    if (search->IsBusy()) {
      // Still building: busy, the status bar locked, Stop enabled, until the search ends.
      EXPECT_TRUE(Busy());
      EXPECT_TRUE(frame->StatusBar().IsLocked());
      EXPECT_TRUE(Enabled(ID_CMD_STOP));
      ASSERT_TRUE(EndRunningBuild()) << "the end of the search after " << name;
    }
    ExpectBuildEnded(name);
  }
};

}  // namespace

TEST_F(CommandStops, EachApplicationCommandStopsARunningSearchExactlyWhenItsRowSays) {
  // The outcomes below are those of a program that knows neither UDP over IP nor TCP.
  ASSERT_EQ(theNetworkEnv.GetFlags() & (kNetworkUdp | kNetworkTcp), 0);
  const std::string recorder = ShellRecorderProgram();
  ASSERT_TRUE(EndsWith(recorder, ".exe"));
  ShellHandlers handlers({"http", "mailto"});
  ShellHandlers::Register("http", recorder);
  ShellHandlers::Register("mailto", recorder);
  HelpPathAs help(recorder.substr(0, recorder.size() - 4) + ".HLP");
  BrandingAs branding("Tarnwick", "help@example.org");
  const std::map<UINT, Effect> effects = {
      {ID_CMD_VIRTUAL_PORT, {}},
      {ID_CMD_CONNECTION_STATUS, {}},
      {ID_CMD_DELETE_PORT, {}},
      {ID_CMD_NEW_VIEW, {{"New View"}}},
      {ID_CMD_MODIFY_VIEW, {{"Modify View"}}},
      {ID_CMD_SELECT_VIEWS, {{"Select a View"}}},
      {ID_CMD_REFRESH_LIST, {{kTcpUnusable}}},
      {ID_CMD_STOP, {}},
      {ID_CMD_SEARCH, {{"Search"}}},
      {ID_CMD_NETWORK_INFO, {{"Network Information"}}},
      {ID_CMD_HTTP_SESSION, {{kNoTcpText}, "\"http://" + std::string(kServerIp) + "\""}},
      {ID_CMD_OPTIONS, {{"Options"}}},
      {ID_CMD_HELP_CONTENTS, {{}, "", HELP_INDEX}},
      {ID_CMD_EMAIL_SUPPORT, {{}, "\"mailto:help@example.org?subject=Tarnwick%20Support&body=%0D%0A\""}},
      {ID_CMD_ABOUT, {{"About Tarnwick"}}},
      {ID_CMD_TREE_OPEN, {{kTcpUnusable}}},
      {ID_CMD_TREE_OPEN_REFRESH, {{kTcpUnusable}}},
      {ID_CMD_TREE_OPEN_NEW_WINDOW, {{}, " /new /v \"All Print Servers\""}},
      {ID_CMD_TREE_MODIFY, {{"Modify View"}}},
      {ID_CMD_TREE_NEW_VIEW, {{"New View"}}},
      {ID_CMD_TREE_NEW_FOLDER, {{"Create a New Folder"}}},
      {ID_CMD_UNUSED9, {{"Unused function 9"}}},
  };
  int count = 0;
  const CommandRow* rows = GetCommandTable(&count);
  std::set<UINT> walked;
  for (int i = 0; i < count; ++i) {
    const CommandRow& row = rows[i];
    if (row.run == nullptr) continue;
    SCOPED_TRACE(row.name);
    const auto effect = effects.find(row.id);
    ASSERT_NE(effect, effects.end()) << "no case for the application's command " << row.id;
    walked.insert(row.id);
    RunWhileSearching(row.id, row.name, row.stopsSearch, effect->second);
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(walked.size(), effects.size()) << "a case for a command the application does not handle";
  // The framework's help for the active window, the other help command, leaves the search too.
  SCOPED_TRACE("Help");
  RunWhileSearching(ID_CMD_HELP_ACTIVE, "Help", false, Effect{{}, "", HELP_CONTEXT});
}
