// The commands' update rules across the state matrix, and the texts the commands build: new
// ports' flags and TCP ports, the support mail, the second window's parameters, the program
// path, the shell's results and the exact view-name match. The table itself, with the
// application's handlers, is tested under Wine (commands_gui).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CommandRules.h"
#include "NewPortSettings.h"
#include "NodeNames.h"
#include "ProgramPath.h"
#include "ShellStarts.h"

// Each row pairs one state with the answers expected of five rules. Being busy swaps stop and
// refresh but leaves the view rules alone: type 6 keeps http and search while busy. Type 6 alone
// allows http, types 6, 7 and 9 allow search, and port follows the list row whatever the type.
TEST(CommandRules, StatesFollowBusyViewTypeAndFocus) {
  struct Case {
    bool busy;
    bool hasView;
    unsigned int type;
    bool listRow;
    bool stop, refresh, http, search, port;
  } cases[] = {
      {false, true, 6, true, false, true, true, true, true},
      {true, true, 6, true, true, false, true, true, true},
      {false, true, 7, false, false, true, false, true, false},
      {false, true, 8, true, false, true, false, false, true},
      {false, true, 9, false, false, true, false, true, false},
      {false, false, 0, false, false, true, false, false, false},
      {true, true, 8, false, true, false, false, false, false},
  };
  for (const Case& c : cases) {
    CommandState s;
    s.busy = c.busy;
    s.hasView = c.hasView;
    s.viewType = c.type;
    s.listFocusWithRow = c.listRow;
    // Types 6 and 8 occur twice, so the trace needs the busy or idle word to tell a failing row.
    SCOPED_TRACE(std::to_string(c.type) + (c.busy ? " busy" : " idle"));
    EXPECT_EQ(IsCommandEnabled(CommandRule::kWhileBusy, s), c.stop);
    EXPECT_EQ(IsCommandEnabled(CommandRule::kWhileIdle, s), c.refresh);
    EXPECT_EQ(IsCommandEnabled(CommandRule::kTcpView, s), c.http);
    EXPECT_EQ(IsCommandEnabled(CommandRule::kSearchView, s), c.search);
    EXPECT_EQ(IsCommandEnabled(CommandRule::kListRow, s), c.port);
    EXPECT_TRUE(IsCommandEnabled(CommandRule::kAlways, s));
  }
}

// The flags add up as bits: rfc gives 1, atStart 2 and strict 4, so all three give 7. The TCP port
// is 9200 plus the port number with rfc and 9100 plus it without, so port 2 becomes 9202 or 9102.
TEST(CommandTexts, NewPortFlagsAndTcpPort) {
  struct Case {
    int port;
    bool rfc, atStart, strict;
    int flags;
    const char* tcp;
  } cases[] = {{2, true, false, false, 1, "9202"}, {2, false, false, false, 0, "9102"},
               {0, true, true, true, 7, "9200"},   {5, false, true, false, 2, "9105"},
               {1, false, false, true, 4, "9101"}};
  for (const Case& c : cases) {
    const NewPortSettings s = BuildNewPortSettings(c.port, c.rfc, c.atStart, c.strict);
    EXPECT_EQ(s.flags, c.flags);
    EXPECT_EQ(s.tcpPort, c.tcp);
  }
}

TEST(CommandTexts, SupportMailEncodesTheProgramName) {
  EXPECT_EQ(BuildSupportMailUrl("help@example.org", "Tarnwick"),
            "mailto:help@example.org?subject=Tarnwick%20Support&body=%0D%0A");
  // A raw & would end the subject field and a raw # would start a fragment, so both must arrive
  // escaped.
  EXPECT_EQ(BuildSupportMailUrl("", "Net Tool & Co #1?"),
            "mailto:?subject=Net%20Tool%20%26%20Co%20%231%3F%20Support&body=%0D%0A");
  // Null counts as empty text; the encoded space before Support stays.
  EXPECT_EQ(BuildSupportMailUrl(nullptr, nullptr), "mailto:?subject=%20Support&body=%0D%0A");
  EXPECT_EQ(PercentEncode("a-b_c.d~e%"), "a-b_c.d~e%25");
  // A byte above 0x7F must give exactly two hex digits, even where char is signed.
  EXPECT_EQ(PercentEncode("\xE9"), "%E9");
}

TEST(CommandTexts, ShellUrlsProgramPathAndResults) {
  EXPECT_EQ(BuildHttpUrl("192.0.2.7"), "http://192.0.2.7");
  // The quotes keep a view name with spaces together as one argument.
  EXPECT_EQ(BuildNewWindowParameters("All Print Servers"), "/new /v \"All Print Servers\"");
  EXPECT_EQ(ProgramPathFromHelpPath("C:\\prog\\KESTRUNE.HLP"), "C:\\prog\\KESTRUNE");
  // With nothing before the extension, the path comes out empty.
  EXPECT_EQ(ProgramPathFromHelpPath(".HLP"), "");
  EXPECT_EQ(ProgramPathFromHelpPath(nullptr), "");
  EXPECT_FALSE(ShellOpenSucceeded(0));
  EXPECT_FALSE(ShellOpenSucceeded(31));
  // ShellExecute reports success only by values above 32, so 32 itself still fails.
  EXPECT_FALSE(ShellOpenSucceeded(32));
  EXPECT_TRUE(ShellOpenSucceeded(33));
}

// The result is the index of the item equal in full length and case, or -1. "All" skips item 0,
// which merely begins with it, and gives 1.
TEST(CommandTexts, ViewNamesMatchExactly) {
  const std::string items[] = {"All Print Servers", "All", "all", "<<Create New View>>"};
  EXPECT_EQ(FindExactName(items, 4, "All"), 1);
  EXPECT_EQ(FindExactName(items, 4, "all"), 2);
  EXPECT_EQ(FindExactName(items, 4, "All Print"), -1);
  EXPECT_EQ(FindExactName(items, 4, "All Print Servers"), 0);
  // The count limits the search: with 0, "All" is not found though the array holds it.
  EXPECT_EQ(FindExactName(items, 0, "All"), -1);
}
