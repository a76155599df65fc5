// Rows of the device list: one per existing server port, the display filter, the unconfigured
// view, duplicates, virtual port texts; sorting with its tie rules; the remembered selection;
// finding one device; the refresh timer; builds of views without a collection.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "DeviceColumns.h"
#include "MessageBoxWatcher.h"
#include "SettingsNames.h"
#include "ViewsTestHost.h"
#include "VirtualPortDlg.h"
#include "VirtualPortTable.h"
#include "VspStubFixture.h"

using namespace views_test;

namespace {

// The rows' views store their refresh period too: none means 0.
struct RowsView : ViewValues {
  RowsView() { refresh = 0; }
};

// A server whose ports are named P1, P2, ...
Server S(const char* name, const char* ip, const char* hw, int ports = 1, bool configured = true) {
  Server s = stand_in::S(name, ip, hw, ports, configured);
  // Names go to all kMaxDevicePorts entries, not just to the ports the server has, so the port
  // count alone decides which rows appear.
  for (int p = 0; p < kMaxDevicePorts; ++p) s.portNames[p] = "P" + std::to_string(p + 1);
  return s;
}

class Rows : public PanesTest {};

struct RowsCase {
  const char* what;
  RowsView view;
  std::vector<Server> servers;
  std::vector<std::string> firstColumn;  // sorted view: rows' first texts in order
  // A key holds the server port in its high word and the server's place in the found list in its
  // low word, both from 0. 0x10001 is the second port of the second server.
  std::vector<DWORD> keys;
};

TEST_F(Rows, Table) {
  const Server a = S("alpha", "10.0.0.1", "024B45000001", 1);
  const Server b2 = S("bravo", "10.0.0.2", "024B45000002", 2);
  // A server without ports is found but gets no row, which is why charlie is missing from the
  // first case's texts.
  const Server c0 = S("charlie", "10.0.0.3", "024B45000003", 0);
  RowsView plain;
  RowsView perPort;
  perPort.columns = "System Name,Port Name";
  RowsView noValues;
  noValues.filter = "System Name";
  RowsView wildcard;
  wildcard.filter = "System Name";
  // The values form a comma-separated list and one match is enough: alpha fits ALP* whatever the
  // capitals, while bravo fits neither value and is left out.
  wildcard.filterValue = "ALP*,Zulu";
  RowsView onIp;
  onIp.filter = "NW Name";  // a TCP/IP record has no text there
  // Even a lone star needs a text to match, so a record with no text in the filter column stays
  // hidden.
  onIp.filterValue = "*";
  RowsView unconfigured;
  unconfigured.name = "Unconfigured Print Servers";
  RowsView unconfiguredCaps;
  // The special view is known by its exact name. In small letters it is an ordinary view and lists
  // configured and unconfigured servers alike.
  unconfiguredCaps.name = "unconfigured print servers";
  // In the unconfigured case delta is the sole row but keeps key 0x00001: keys count the servers
  // found, not the rows shown. In the last case the first server with an address keeps the row and
  // the later one is dropped.
  const std::vector<RowsCase> cases = {
      {"1, 2 and 0 ports", plain, {a, b2, c0}, {"alpha", "bravo", "bravo"}, {0x00000, 0x00001, 0x10001}},
      {"a per-port column shows each row's port", perPort, {b2}, {"bravo", "bravo"}, {0x00000, 0x10000}},
      {"a filter column without values shows nothing", noValues, {a, b2}, {}, {}},
      {"wildcard values in other capitals", wildcard, {a, b2}, {"alpha"}, {0x00000}},
      {"no text in the filter column", onIp, {a}, {}, {}},
      {"the unconfigured view lists the unconfigured", unconfigured,
       {a, S("delta", "0.0.0.0", "024B45000004", 1, false)}, {"delta"}, {0x00001}},
      {"the same name in other capitals lists all", unconfiguredCaps,
       {a, S("delta", "0.0.0.0", "024B45000004", 1, false)}, {"alpha", "delta"}, {0x00000, 0x00001}},
      {"one H/W address twice is listed once", plain, {a, S("again", "10.0.0.9", "024B45000001")}, {"alpha"}, {0x0}},
  };
  for (const RowsCase& c : cases) {
    SCOPED_TRACE(c.what);
    ClearAppKey();
    WriteView(c.view);
    FoundServers() = c.servers;
    ASSERT_EQ(Start(), kLoadViewsDone);
    EXPECT_EQ(SearchCount(), 1);  // the search runs even when nothing is shown
    EXPECT_EQ(Column(0), c.firstColumn);
    EXPECT_EQ(Keys(), c.keys);
    // The case is recognised by the word per-port in its description, so rewording that text would
    // silently skip this check.
    if (std::string(c.what).find("per-port") != std::string::npos) {
      EXPECT_EQ(Column(1), (std::vector<std::string>{"P1", "P2"}));
    }
    DropManager();
    // The counter runs on across cases, and each case expects exactly one search.
    SearchCount() = 0;
  }
}

// The stand-in control, registered in the test prefix once for the process.
VspStub& Control() {
  static VspStub stub;
  // Both statics are set up on the first call, so Load runs once; its result is checked again on
  // every later call.
  static const bool loaded = stub.Load();
  EXPECT_TRUE(loaded);
  return stub;
}

// A virtual port made through the port table for one server port.
struct PortAt {
  int number;
  const char* hwAddress;
  // Counted from 0, so 1 means the server's second port.
  int serverPort;
};

// What the port threads would have shown in a box.
std::vector<std::string>& PortMessageTexts() {
  static std::vector<std::string> texts;
  return texts;
}
int NotePortMessage(const char* text, UINT) {
  // Notes the text and answers IDOK at once, so no box opens that would hold up the test. A null
  // text is kept as an empty one and still counts as a message.
  PortMessageTexts().push_back(text != nullptr ? text : "");
  return IDOK;
}

TEST_F(Rows, VirtualPortTextsOfPortsMadeOnTheControl) {
  ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
  PortMessageTexts().clear();
  SetPortMessageHook(&NotePortMessage);
  Control();
  // Held by pointer so that the table can be destroyed at a chosen point, before OLE is shut down
  // at the end of the test.
  auto owned = std::make_unique<CVirtualPortTable>();
  CVirtualPortTable& table = *owned;
  const struct {
    const char* what;
    bool withTable;
    std::vector<PortAt> ports;
    std::vector<std::string> texts;  // rows alpha port 1, alpha port 2, bravo port 1
  } cases[] = {
      {"no port table", false, {{201, "024B45000001", 0}}, {"", "", ""}},
      {"no port", true, {}, {"", "", ""}},
      {"a port on alpha's second port", true, {{201, "024B45000001", 1}}, {"", "COM201", ""}},
      {"ports on both servers", true, {{201, "024B45000002", 0}, {202, "024B45000001", 0}}, {"COM202", "", "COM201"}},
      {"the address in other capitals is no match", true, {{201, "024b45000001", 0}}, {"", "", ""}},
      {"two ports of one server port: the lower number", true, {{203, "024B45000002", 0}, {202, "024B45000002", 0}},
       {"", "", "COM202"}},
      {"a port of a server port beyond the server's count", true, {{201, "024B45000002", 1}}, {"", "", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearAppKey();
    RowsView v;
    v.columns = "System Name,Virtual Port";
    WriteView(v);
    FoundServers() = {S("alpha", "10.0.0.1", "024B45000001", 2), S("bravo", "10.0.0.2", "024B45000002", 1)};
    for (const PortAt& p : c.ports) {
      // Ports are made in the table even for the case without a port table. There the application
      // is just not given the table, and the column must stay empty although a matching port
      // exists.
      ASSERT_EQ(table.CreatePort(p.number, p.hwAddress, p.serverPort, "127.0.0.1", "9101", 0, TRUE), 0);
    }
    // Start(false) leaves the first build to the test, so the port table can be set before the
    // rows get their texts.
    ASSERT_EQ(Start(false), kLoadViewsDone);
    if (c.withTable) TestApp().SetPortTable(&table);
    Build();
    // Both ports of alpha come before bravo's one port; the expected texts of each case follow
    // this row order.
    EXPECT_EQ(Keys(), (std::vector<DWORD>{0x00000, 0x10000, 0x00001}));
    EXPECT_EQ(Column(1), c.texts);
    // A refill shows the records' texts again.
    manager->FillList();
    EXPECT_EQ(Column(1), c.texts);
    TestApp().SetPortTable(nullptr);
    DropManager();
    // The table serves all cases and the same port numbers come up again, so the ports of one case
    // are closed before the next one makes its own.
    table.CloseAllPorts();
  }
  // A port made after a build shows from the next build on.
  ClearAppKey();
  // The found servers are still those of the last case, alpha with two ports and bravo with one,
  // hence three rows again.
  RowsView v;
  v.columns = "System Name,Virtual Port";
  WriteView(v);
  ASSERT_EQ(Start(false), kLoadViewsDone);
  TestApp().SetPortTable(&table);
  Build();
  EXPECT_EQ(Column(1), (std::vector<std::string>{"", "", ""}));
  ASSERT_EQ(table.CreatePort(204, "024B45000001", 0, "127.0.0.1", "9101", 0, TRUE), 0);
  Build();
  EXPECT_EQ(Column(1), (std::vector<std::string>{"COM204", "", ""}));
  TestApp().SetPortTable(nullptr);
  DropManager();
  table.CloseAllPorts();
  // Destroyed before the messages are compared and before OleUninitialize, so a message that comes
  // while the table goes away is counted too.
  owned.reset();
  EXPECT_EQ(PortMessageTexts(), std::vector<std::string>{});
  SetPortMessageHook(nullptr);
  OleUninitialize();
}

struct SortCase {
  const char* what;
  // The first character gives the direction, > for ascending and < for descending; the rest is the
  // column name.
  const char* sort;
  std::vector<Server> servers;
  std::vector<std::string> ascending;   // first column texts
  std::vector<std::string> descending;
  // The two members with defaults come last, so a case may stop after its descending list and
  // compare the first column.
  const char* columns = "System Name,IP Address";
  int column = 0;  // the column whose texts are compared
};

TEST_F(Rows, SortTable) {
  const std::vector<SortCase> cases = {
      {"addresses as numbers", ">IP Address",
       {S("a", "10.0.0.10", "024B45000001"), S("b", "10.0.0.9", "024B45000002")},
       {"10.0.0.9", "10.0.0.10"}, {"10.0.0.10", "10.0.0.9"}, "System Name,IP Address", 1},
      {"an unparsable address is the highest", ">IP Address",
       {S("a", "printer", "024B45000001"), S("b", "10.0.0.9", "024B45000002")},
       {"10.0.0.9", "printer"}, {"printer", "10.0.0.9"}, "System Name,IP Address", 1},
      {"names byte-wise with case", ">System Name",
       {S("alpha", "10.0.0.1", "024B45000001"), S("Zeta", "10.0.0.2", "024B45000002")},
       {"Zeta", "alpha"}, {"alpha", "Zeta"}},
      {"equal names in record order both ways", ">System Name",
       {S("same", "10.0.0.1", "024B45000001"), S("same", "10.0.0.2", "024B45000002")},
       {"10.0.0.1", "10.0.0.2"}, {"10.0.0.1", "10.0.0.2"}, "System Name,IP Address", 1},
      {"both texts missing keep record order", ">NW Name",
       {S("one", "10.0.0.1", "024B45000001"), S("two", "10.0.0.2", "024B45000002"), S("three", "10.0.0.3", "024B45000003")},
       {"one", "two", "three"}, {"one", "two", "three"}, "System Name,NW Name"},
  };
  for (const SortCase& c : cases) {
    SCOPED_TRACE(c.what);
    ClearAppKey();
    RowsView v;
    v.columns = c.columns;
    v.sort = c.sort;
    WriteView(v);
    FoundServers() = c.servers;
    ASSERT_EQ(Start(), kLoadViewsDone);
    EXPECT_EQ(Column(c.column), c.ascending);
    // Cuts off the direction sign: >IP Address becomes IP Address, the form SortByColumn takes.
    // The stored value must then be the same name behind a < sign.
    const std::string sortName = std::string(c.sort).substr(1);
    manager->SortByColumn(sortName.c_str(), TRUE);
    EXPECT_EQ(Column(c.column), c.descending);
    EXPECT_EQ(ReadText(ViewsPath("All Print Servers"), "Sort"), "<" + sortName);
    DropManager();
  }
}

TEST_F(Rows, PerPortSortByEachRowsPort) {
  RowsView v;
  v.columns = "Port Name,System Name";
  v.sort = ">Port Name";
  WriteView(v);
  Server a = S("a", "10.0.0.1", "024B45000001", 2);
  // Port names out of step with the server names: sorted by port, the rows read B, M, Z, so
  // bravo's place is taken by b's row standing between the two rows of a. Sorting by server would
  // keep those two together.
  a.portNames[0] = "Z";
  a.portNames[1] = "B";
  Server b = S("b", "10.0.0.2", "024B45000002", 1);
  b.portNames[0] = "M";
  FoundServers() = {a, b};
  ASSERT_EQ(Start(), kLoadViewsDone);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"B", "M", "Z"}));
  EXPECT_EQ(Keys(), (std::vector<DWORD>{0x10000, 0x00001, 0x00000}));
}

TEST_F(Rows, HeaderClicksSortAndWriteSortAtOnce) {
  WriteView(RowsView{});
  FoundServers() = {S("b", "10.0.0.1", "024B45000001"), S("a", "10.0.0.2", "024B45000002")};
  ASSERT_EQ(Start(), kLoadViewsDone);
  COrvex32View* view = frame->GetListView();
  const std::string section = ViewsPath("All Print Servers");
  auto click = [&](int column) {
    CHeaderCtrl& header = view->GetHeader();
    RECT r = {};
    header.GetItemRect(column, &r);
    // Mouse messages carry positions relative to the window they go to, here the header, so the
    // middle of the column's own rectangle can be used as it is.
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    ::SendMessageA(header.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageA(header.m_hWnd, WM_LBUTTONUP, 0, at);
    // Handles whatever the click has queued, so that the checks after it see the finished sort.
    test_pump::DispatchPending();
  };
  click(0);  // the marker column: the direction flips
  EXPECT_EQ(ReadText(section, "Sort"), "<System Name");
  EXPECT_EQ(Column(0), (std::vector<std::string>{"b", "a"}));
  click(1);  // another column: it takes the marker, the direction stays
  EXPECT_EQ(ReadText(section, "Sort"), "<IP Address");
  EXPECT_EQ(view->GetSortColumn(), 1);
  EXPECT_TRUE(view->IsSortDescending());
  EXPECT_EQ(Column(1), (std::vector<std::string>{"10.0.0.2", "10.0.0.1"}));
  // A second click on the marker column flips the direction, here from < back to >.
  click(1);
  EXPECT_EQ(ReadText(section, "Sort"), ">IP Address");
}

TEST_F(Rows, SelectionSurvivesARebuildAndAGoneDeviceSelectsRowZero) {
  WriteView(RowsView{});
  FoundServers() = {S("a", "10.0.0.1", "024B45000001"), S("b", "10.0.0.2", "024B45000002"),
                    S("c", "10.0.0.3", "024B45000003")};
  ASSERT_EQ(Start(), kLoadViewsDone);
  frame->GetListView()->SelectItem(1);
  EXPECT_EQ(Selected(), "b");
  // The next search finds them in another order: the same server is selected again.
  FoundServers() = {FoundServers()[2], FoundServers()[1], FoundServers()[0]};
  Build();
  EXPECT_EQ(Selected(), "b");
  // Gone: row 0.
  FoundServers() = {S("c", "10.0.0.3", "024B45000003"), S("a", "10.0.0.1", "024B45000001")};
  // b is no longer found. The rows are sorted by name, so row 0 is a although c was found first.
  Build();
  EXPECT_EQ(Selected(), "a");
  EXPECT_EQ(frame->GetListView()->GetSelectedIndex(), 0);
}

TEST_F(Rows, FindOrAddDeviceListsAFilteredServer) {
  const struct {
    const char* columns;
    // Keys of bravo's rows once it has been added. Its place in the found list is 1; with the Port
    // Name column both its ports get a row, without it just the first.
    std::vector<DWORD> keys;
  } cases[] = {{"System Name,IP Address", {0x00001}}, {"System Name,Port Name", {0x00001, 0x10001}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.columns);
    ClearAppKey();
    RowsView v;
    v.columns = c.columns;
    v.filter = "System Name";
    v.filterValue = "a*";
    WriteView(v);
    FoundServers() = {S("alpha", "10.0.0.1", "024B45000001"), S("bravo", "10.0.0.2", "024B45000002", 2)};
    ASSERT_EQ(Start(), kLoadViewsDone);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"alpha"}));
    // The device is asked for by its address. It was found by the search but hidden by the filter
    // a*, and the call must list and select it all the same; a name that fits no server gives -1.
    EXPECT_EQ(manager->FindOrAddDevice("10.0.0.2", TRUE, 0), 0);
    std::vector<DWORD> keys = Keys();
    // Takes out key 0, alpha's row, which the filter lets through anyway. The rest is sorted
    // because the order of the added rows does not matter here.
    keys.erase(std::remove(keys.begin(), keys.end(), 0u), keys.end());
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, c.keys);
    EXPECT_EQ(Selected(), "bravo");
    EXPECT_EQ(manager->FindOrAddDevice("no such server", TRUE, 0), -1);
    DropManager();
  }
}

TEST_F(Rows, RefreshTimerPeriods) {
  const struct {
    DWORD refresh;
    bool timer;
    // A tick stands for 10 seconds and a started period counts in full: 25 seconds take 3 ticks, 5
    // seconds take 1.
    int ticksPerRefresh;
  } cases[] = {{0, false, 0}, {5, true, 1}, {25, true, 3}, {60, true, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refresh);
    ClearAppKey();
    RowsView v;
    v.refresh = c.refresh;
    WriteView(v);
    ASSERT_EQ(Start(), kLoadViewsDone);
    EXPECT_EQ(manager->IsTimerSet() != FALSE, c.timer);
    const int before = SearchCount();
    for (int tick = 1; tick <= 12; ++tick) {
      ::SendMessageA(frame->m_hWnd, WM_TIMER, CViewManager::kTimerId, 0);
      test_pump::DispatchPending();
    }
    // 12 divides evenly by 1, 3 and 6, so the ticks end on a full period. A 25-second view
    // searches 12 / 3 = 4 times, a 60-second view twice.
    const int expected = c.ticksPerRefresh == 0 ? 0 : 12 / c.ticksPerRefresh;
    if (c.timer) {
      EXPECT_EQ(SearchCount() - before, expected);
    }
    // A tick during a build is neither counted nor acted on.
    if (c.timer) {
      StartRunningBuild();
      // Read after the build has started, because its own search counts as well; the tick must add
      // nothing to either number.
      const int ticks = manager->GetTickCount();
      const int searches = SearchCount();
      ::SendMessageA(frame->m_hWnd, WM_TIMER, CViewManager::kTimerId, 0);
      EXPECT_EQ(manager->GetTickCount(), ticks);
      EXPECT_EQ(SearchCount(), searches);
      ASSERT_TRUE(EndRunningBuild()) << "the end of the running build did not come";
    }
    // Rebuild keeps the tick count.
    if (c.ticksPerRefresh > 1) {
      ::SendMessageA(frame->m_hWnd, WM_TIMER, CViewManager::kTimerId, 0);
      // One tick into a new period of 3 or 6, so no refresh is due and the count is not 0. A
      // rebuild that reset the count would show here.
      const int ticks = manager->GetTickCount();
      Build();
      EXPECT_EQ(manager->GetTickCount(), ticks);
    }
    DropManager();
  }
}

TEST_F(Rows, OneRealTimerTickReachesTheManager) {
  RowsView v;
  v.refresh = 5;
  WriteView(v);
  ASSERT_EQ(Start(), kLoadViewsDone);
  // The first build's search is already counted, so a higher number means a further search. The
  // 15-second limit below leaves room for one 10-second tick.
  const int before = SearchCount();
  // The timer is the frame's own: one real tick (10 s) refreshes a 5-second view.
  EXPECT_TRUE(test_pump::PumpUntil([&] { return SearchCount() > before; }, 15000))
      << "no search of the refresh timer's tick came";
}

// The system gives no timer: the refresh timer cannot be set on the frame.
BOOL NoTimerLeft(HWND, UINT, UINT) { return FALSE; }

TEST_F(Rows, ATimerThatCannotBeSetIsReportedAndTheListStillFills) {
  // A refresh period of 0 asks for no timer, so nothing can fail and no box comes.
  const struct {
    DWORD refresh;
    std::vector<std::string> boxes;  // caption: text
  } cases[] = {
      {0, {}},
      {5, {"Customize View Error: Cannot set a timer.  Automatic refreshing will not happen. (VW5506)"}},
  };
  services.setTimer = &NoTimerLeft;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refresh);
    ClearAppKey();
    RowsView v;
    v.refresh = c.refresh;
    WriteView(v);
    FoundServers() = {S("alpha", "10.0.0.1", "024B45000001")};
    ASSERT_EQ(Start(false), kLoadViewsDone);
    std::vector<SeenBox> seen;
    {
      MessageBoxWatcher watcher(::GetCurrentThreadId());
      Build();
      // Copied out before the block ends, since the watcher goes with it.
      seen = watcher.Boxes();
    }
    std::vector<std::string> boxes;
    for (const SeenBox& box : seen) boxes.push_back(box.caption + ": " + box.text);
    EXPECT_EQ(boxes, c.boxes);
    EXPECT_FALSE(manager->IsTimerSet());
    // The failed timer costs the automatic refresh alone; this build still searches once and fills
    // the list.
    EXPECT_EQ(SearchCount(), 1);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"alpha"}));
    DropManager();
    SearchCount() = 0;
  }
}

TEST_F(Rows, AViewWithoutACollectionStartsNoBuildState) {
  RowsView serial;
  serial.type = 8;  // a serial view: no device collection
  WriteView(serial);
  ASSERT_EQ(Start(), kLoadViewsDone);
  // With no build started there would be no end of a build to clear a busy state, so the view must
  // not become busy at all. No search and no rows follow from the same rule.
  EXPECT_EQ(BuildsStarted(), 0);
  EXPECT_FALSE(Busy());
  EXPECT_EQ(List().GetItemCount(), 0);
  EXPECT_EQ(SearchCount(), 0);
}

TEST_F(Rows, StatusLevelIsSentWithEachFill) {
  RowsView v;
  v.columns = "System Name,Status";
  WriteView(v);
  FoundServers() = {S("a", "10.0.0.1", "024B45000001")};
  ASSERT_EQ(Start(), kLoadViewsDone);
  // Start has already filled the list once. Forgetting what was seen makes sure that the level
  // checked below comes from this FillList call.
  ClearSeen();
  manager->FillList();
  EXPECT_GE(StatusLevel(), 1);
}

// The list's vertical range: it follows the rows only while the list redraws.
int ScrollMax(CListCtrl& list) {
  SCROLLINFO info = {};
  // GetScrollInfo fails unless the size is set. The structure starts zeroed, so a failed call
  // would give 0 here.
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE;
  ::GetScrollInfo(list.m_hWnd, SB_VERT, &info);
  return info.nMax;
}

TEST_F(Rows, RowsOfRecordsThatCameTogetherAreShownByTheLastOne) {
  WriteView(RowsView{});
  // A burst: the stand-in search posts every record at once, then the end of the build.
  for (int n = 1; n <= 60; ++n) {
    // Eight fixed characters, four hex digits and the closing zero make 13. For n = 60 the text is
    // 024B4501003C.
    char hw[13];
    std::snprintf(hw, sizeof hw, "024B4501%04X", n);
    const std::string name = "s" + std::to_string(n);
    const std::string ip = "10.0.1." + std::to_string(n);
    FoundServers().push_back(S(name.c_str(), ip.c_str(), hw));
  }
  ASSERT_EQ(Start(), kLoadViewsDone);
  ASSERT_EQ(List().GetItemCount(), 60);
  // The range counts rows from 0, so 60 rows end at 59.
  EXPECT_EQ(ScrollMax(List()), 59);

  // Records during a build, with no end of the build yet: once the last queued one is handled
  // the rows are shown (not only at the end of the build). The build's search hands the 60 over
  // again and keeps running; 30 more come behind them.
  StartRunningBuild();
  // Numbering goes on at 61 so that every address is new; a hardware address seen before would be
  // dropped as a duplicate and the count would fall short of 90.
  for (int n = 61; n <= 90; ++n) {
    char hw[13];
    std::snprintf(hw, sizeof hw, "024B4501%04X", n);
    const std::string ip = "10.0.1." + std::to_string(n);
    CIpDeviceRecord* record = MakeRecord(S("late", ip.c_str(), hw));
    ASSERT_TRUE(::PostMessageA(frame->m_hWnd, WM_APP_DEVICEFOUND, reinterpret_cast<WPARAM>(record), 0));
  }
  test_pump::DispatchPending();
  // The point of the test: the build must still be running here, or the rows could have been shown
  // by its end instead of by the last queued record.
  ASSERT_TRUE(Busy()) << "the build ended before its last records";
  EXPECT_EQ(List().GetItemCount(), 90);
  EXPECT_EQ(ScrollMax(List()), 89);
  // And a record on its own.
  ASSERT_TRUE(::PostMessageA(frame->m_hWnd, WM_APP_DEVICEFOUND,
                             reinterpret_cast<WPARAM>(MakeRecord(S("last", "10.0.2.1", "024B45020001"))), 0));
  test_pump::DispatchPending();
  // 91 rows now, shown without any further record or the end of the build.
  EXPECT_EQ(ScrollMax(List()), 90);
  // Ends the build that was kept running, so the test does not leave it open.
  ASSERT_TRUE(EndRunningBuild()) << "the end of the running build did not come";
}

}  // namespace
