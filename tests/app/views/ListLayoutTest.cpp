// The device list's layout in the program's frame: after a header is dragged to another place,
// every row that comes later (a build's records, records while a build runs, a Search that adds
// a row or queries a new address) sits under its own headers, and automatic widths size the
// column they were measured for; a change of the list's style sorts and sizes the rows again;
// closing the window stops a running build as any stop does.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "DeviceColumns.h"
#include "DeviceList.h"
#include "DeviceRecord.h"
#include "ViewsTestHost.h"
#include "shell_res.h"

using namespace views_test;
using stand_in::S;

namespace {

constexpr int kHeaderTextMax = 64;
constexpr int kPortShift = 16;
constexpr DWORD kIndexMask = 0xFFFF;

class ListLayout : public PanesTest {
 protected:
  int HeaderCount() { return Header_GetItemCount(Header()); }
  std::string HeaderText(int item) { return std::string(View()->GetHeader().GetItemText(item, kHeaderTextMax)); }
  // The headers as shown, left to right.
  std::vector<std::string> ShownHeaders() {
    const int count = HeaderCount();
    std::vector<int> order(static_cast<size_t>(count));
    Header_GetOrderArray(Header(), count, order.data());
    std::vector<std::string> names;
    for (int item : order) names.push_back(HeaderText(item));
    return names;
  }
  // Each row's text under each header is its own record's value of that header's column.
  void ExpectRowsUnderTheirHeaders(const std::string& step) {
    SCOPED_TRACE(step);
    CDeviceList* collection = manager->GetDefinition().GetCollection();
    ASSERT_NE(collection, nullptr);
    for (int row = 0; row < List().GetItemCount(); ++row) {
      const DWORD key = static_cast<DWORD>(List().GetItemData(row));
      CDeviceRecord* record = collection->GetDevice(static_cast<int>(key & kIndexMask));
      ASSERT_NE(record, nullptr) << "row " << row;
      record->SelectPort(static_cast<int>((key >> kPortShift) & kIndexMask));
      for (int item = 0; item < HeaderCount(); ++item) {
        const int id = FindColumn(HeaderText(item).c_str());
        const char* field = record->GetField(id);
        EXPECT_EQ(std::string(List().GetItemText(row, item)), std::string(field != nullptr ? field : ""))
            << "row " << row << " under \"" << HeaderText(item) << "\"";
      }
    }
  }
  // Under automatic widths each column is as wide as what was measured for its own header's
  // column.
  void ExpectAutomaticWidths(const std::string& step) {
    SCOPED_TRACE(step);
    for (int item = 0; item < HeaderCount(); ++item) {
      EXPECT_EQ(List().GetColumnWidth(item), GetColumnAutoWidth(FindColumn(HeaderText(item).c_str())))
          << "the width of \"" << HeaderText(item) << "\"";
    }
  }
};

struct HeaderDrag {
  const char* what;
  std::vector<int> order;  // the header items left to right after the drag
  int item;                // the item dragged
  std::vector<std::string> shown;
};

// What comes after the drag and adds or refills rows.
enum class LaterRows { kBuild, kRunningBuild, kSearchAddsARow, kSearchQueriesAnAddress };

struct LaterPath {
  const char* what;
  LaterRows rows;
};

TEST_F(ListLayout, AfterAHeaderDragLaterRowsSitUnderTheirHeaders) {
  const std::vector<HeaderDrag> drags = {
      {"H/W Address to the front", {2, 0, 1}, 2, {"H/W Address", "System Name", "IP Address"}},
      {"IP Address to the end", {0, 2, 1}, 1, {"System Name", "H/W Address", "IP Address"}},
      {"System Name to the end", {1, 2, 0}, 0, {"IP Address", "H/W Address", "System Name"}},
  };
  const std::vector<LaterPath> paths = {
      {"a build's records", LaterRows::kBuild},
      {"records while a build runs", LaterRows::kRunningBuild},
      {"a Search that adds a filtered row", LaterRows::kSearchAddsARow},
      {"a Search that queries a new address", LaterRows::kSearchQueriesAnAddress},
  };
  for (const HeaderDrag& drag : drags) {
    for (const LaterPath& path : paths) {
      SCOPED_TRACE(std::string(drag.what) + ", then " + path.what);
      StartWithNoServers();
      // The filter leaves out one server, which a Search can add.
      ViewValues view;
      view.filter = "System Name";
      view.filterValue = "a*,c*";
      WriteView(view);
      FoundServers() = {S("alpha", "10.0.0.1", "024B45000001"), S("bravo", "10.0.0.2", "024B45000002"),
                        S("charlie", "10.0.0.3", "024B45000003")};
      ASSERT_EQ(Start(), kLoadViewsDone);
      ASSERT_EQ(List().GetItemCount(), 2);
      // Records that come while a build runs: the drag falls into that build.
      if (path.rows == LaterRows::kRunningBuild) StartRunningBuild();
      DragHeader(drag.order, drag.item);
      EXPECT_EQ(ShownHeaders(), drag.shown);
      ExpectRowsUnderTheirHeaders("after the drag");
      switch (path.rows) {
        case LaterRows::kBuild:
          FoundServers().push_back(S("apex-longer-name", "10.0.0.14", "024B45000014"));
          Build();
          EXPECT_EQ(List().GetItemCount(), 3);
          ExpectAutomaticWidths("after the build");
          break;
        case LaterRows::kRunningBuild: {
          stand_in::StandInDeviceList* search = RunningSearch();
          ASSERT_NE(search, nullptr);
          ASSERT_TRUE(search->PostFound({S("cobalt-with-a-longer-name", "10.0.0.15", "024B45000015")}));
          test_pump::DispatchPending();
          EXPECT_EQ(List().GetItemCount(), 3);
          ExpectRowsUnderTheirHeaders("while the build runs");
          ASSERT_TRUE(EndRunningBuild()) << "the end of the running build did not come";
          ExpectAutomaticWidths("after the build");
          break;
        }
        case LaterRows::kSearchAddsARow:
          EXPECT_EQ(manager->FindOrAddDevice("10.0.0.2", TRUE, 0), 0);
          EXPECT_EQ(List().GetItemCount(), 3);
          EXPECT_EQ(Selected(0) == "bravo" || Selected(1) == "bravo" || Selected(2) == "bravo", true);
          break;
        case LaterRows::kSearchQueriesAnAddress:
          stand_in::Searches().answering = {S("alder", "10.0.0.40", "024B45000040")};
          EXPECT_EQ(manager->FindOrAddDevice("10.0.0.40", TRUE, 0), 0);
          test_pump::DispatchPending();
          EXPECT_EQ(List().GetItemCount(), 3);
          break;
      }
      ExpectRowsUnderTheirHeaders(path.what);
      EXPECT_EQ(ShownHeaders(), drag.shown) << "the headers keep the order the user gave them";
      if (drag.item == 2 && path.rows == LaterRows::kSearchQueriesAnAddress) ShotFrame("list_after_a_header_drag_and_a_search.png");
      DropManager();
    }
  }
}

TEST_F(ListLayout, AStyleChangeSortsAndSizesTheRows) {
  // Sorted by IP address from the highest down, which is neither the order the servers come
  // in nor the order of their names.
  ViewValues view;
  view.sort = "<IP Address";
  WriteView(view);
  FoundServers() = {S("bravo", "10.0.0.2", "024B45000002"), S("charlie-has-a-long-name", "10.0.0.3", "024B45000003"),
                    S("alpha", "10.0.0.1", "024B45000001")};
  ASSERT_EQ(Start(), kLoadViewsDone);
  const std::vector<std::string> sorted = {"charlie-has-a-long-name", "bravo", "alpha"};
  ASSERT_EQ(Column(0), sorted);
  ExpectAutomaticWidths("after the build");
  // The icon styles order their items by name themselves; a build in one of them leaves the
  // rows in that order, and their widths are those of the style's single column.
  for (UINT style : {ID_CMD_LARGE_ICONS, ID_CMD_LIST}) {
    SCOPED_TRACE(style);
    for (bool build : {false, true}) {
      SCOPED_TRACE(build ? "a build in that style" : "no build");
      frame->SendMessage(WM_COMMAND, style, 0);
      test_pump::DispatchPending();
      if (build) Build();
      frame->SendMessage(WM_COMMAND, ID_CMD_DETAILS, 0);
      test_pump::DispatchPending();
      EXPECT_EQ(Column(0), sorted);
      ExpectAutomaticWidths("back in Details");
    }
  }
}

TEST_F(ListLayout, CloseStopsARunningBuildAsAnyStopDoes) {
  ViewValues view;
  view.columns = "System Name,IP Address,Status";
  WriteView(view);
  FoundServers() = {S("alpha", "10.0.0.1", "024B45000001"), S("bravo", "10.0.0.2", "024B45000002")};
  ASSERT_EQ(Start(), kLoadViewsDone);
  frame->GetListView()->SelectItem(1);
  StartRunningBuild();
  test_pump::DispatchPending();
  ClearSeen();
  const int searches = SearchCount();
  frame->SendMessage(WM_CLOSE, 0, 0);
  FrameClosed();
  test_pump::DispatchPending();
  EXPECT_FALSE(manager->IsBuilding());
  EXPECT_EQ(SearchCount(), searches);
  EXPECT_GE(StatusLevel(), 1) << "the stop sent no status level";
  EXPECT_NE(ReadText(AppKey() + "\\General", "Flags"), "<none>") << "the close saved nothing";
}

}  // namespace
