// A view's settings from their stored texts, the marks of each setter, the column tests, and the
// texts that are written back.
#include "DeviceColumns.h"
#include "ViewDefinition.h"
#include "ViewDefinitionChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Column widths live in one table shared by all definitions, and applying stored texts writes into
// it, so the fixture notes the widths before a test and puts them back afterwards. The definitions
// are local to the tests and need no clean-up.
class ViewDefinitionCore : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadColumnNames();
    for (int id = 0; id < kDeviceColumnCount; ++id) savedWidths_.push_back(GetColumnWidth(id));
  }
  void TearDown() override {
    for (int id = 0; id < kDeviceColumnCount; ++id) SetColumnWidth(id, savedWidths_[id]);
  }

  static std::vector<int> Columns(const CViewDefinition& d) {
    std::vector<int> ids;
    for (int i = 0; d.GetColumn(i) != kNoColumn; ++i) ids.push_back(d.GetColumn(i));
    return ids;
  }
  // Takes the definition without const because the walk moves a position kept inside it: TRUE
  // starts over, FALSE goes on. The end is a null pointer, since an empty text is a valid filter
  // value.
  static std::vector<std::string> FilterValues(CViewDefinition& d) {
    std::vector<std::string> values;
    for (LPCTSTR v = d.GetNextFilterValue(TRUE); v != nullptr; v = d.GetNextFilterValue(FALSE)) values.push_back(v);
    return values;
  }

  std::vector<int> savedWidths_;
};

TEST_F(ViewDefinitionCore, ConstructionValues) {
  // A new definition differs from one loaded from a key without settings: it shows three columns
  // with automatic widths off, not the system name alone with automatic widths on.
  CViewDefinition d;
  EXPECT_EQ(Columns(d), (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(d.GetNetSearchBuild());
  EXPECT_FALSE(d.GetListBuild());
  EXPECT_EQ(d.GetRefresh(), 0);
  // Both outputs start at values other than the expected ones, so a GetSort that leaves them
  // untouched fails the checks.
  int sort = -1;
  BOOL descending = TRUE;
  d.GetSort(sort, &descending);
  EXPECT_EQ(sort, 0);
  EXPECT_FALSE(descending);
  EXPECT_EQ(d.GetFilterColumn(), kNoColumn);
  EXPECT_EQ(d.GetNextSearchEntry(TRUE), nullptr);
  EXPECT_EQ(d.GetNextFilterValue(TRUE), nullptr);
  EXPECT_FALSE(d.AutoColumnWidths(FALSE, FALSE));
  EXPECT_FALSE(d.IsModified());
  EXPECT_FALSE(d.IsBuildModified());
  EXPECT_EQ(d.GetNode(), nullptr);
  EXPECT_EQ(d.GetCollection(), nullptr);
}

TEST_F(ViewDefinitionCore, AKeyWithoutSettingsGivesTheDefaults) {
  CViewDefinition d;
  d.ApplyStored(StoredViewDefaults());
  EXPECT_EQ(Columns(d), (std::vector<int>{COLUMN_SYSTEM_NAME}));
  ExpectStoredDefaults(d);
  EXPECT_FALSE(d.IsModified());
}

TEST_F(ViewDefinitionCore, StoredTextsTable) {
  std::string thirtyOne;
  // The modulo keeps the last names valid when the table has fewer than 31 columns. The expected
  // ids run from 0 to 28, so the table must hold at least 29.
  for (int i = 0; i < 31; ++i) thirtyOne += std::string(i ? "," : "") + GetColumnName(i % kDeviceColumnCount);
  std::vector<int> first29;
  for (int i = 0; i < 29; ++i) first29.push_back(i);

  // The first character of the sort text gives the direction and the rest the column: "<IP
  // Address" is column 2 descending, while "IP Address" is looked up as "P Address" and finds
  // none. Filter column and values are read independently, so "status" matches no column yet "x"
  // is kept.
  struct Case {
    const char* what;
    std::string columns;
    const char* sort;
    const char* filter;
    const char* filterValue;
    std::vector<int> shown;
    int sortColumn;
    bool descending;
    int filterColumn;
    std::vector<std::string> values;
  } cases[] = {
      {"a name that is no column ends the list", "System Name,Nothing,IP Address", ">System Name", "No Filter", "",
       {0}, 0, false, kNoColumn, {}},
      {"31 names keep the first 29", thirtyOne, "<IP Address", "Status", "Good,Warning", first29, 2, true, 14,
       {"Good", "Warning"}},
      {"sort without direction loses its first letter", "IP Address,System Name", "IP Address", "status", "x",
       {2, 0}, kNoColumn, false, kNoColumn, {"x"}},
      {"an empty piece between commas is a value", "Status", ">Status", "Status", "A,,B", {14}, 14, false, 14,
       {"A", "", "B"}},
      {"a trailing comma adds no value", "Status", "<", "IP Address", "A,", {14}, kNoColumn, true, 2, {"A"}},
      {"a lone comma is one empty value", "Status", "", "IP Address", ",", {14}, kNoColumn, false, 2, {""}},
      {"a trailing comma in the columns ends them", "IP Address,", "", "", "", {2}, kNoColumn, false, kNoColumn, {}},
      {"names compare with case", "ip address,IP Address", ">", "", "", {}, kNoColumn, false, kNoColumn, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ViewStoredValues stored = StoredViewDefaults();
    stored.columns = c.columns;
    stored.sort = c.sort;
    stored.filter = c.filter;
    stored.filterValue = c.filterValue;
    CViewDefinition d;
    d.ApplyStored(stored);
    EXPECT_EQ(Columns(d), c.shown);
    int sort = -1;
    BOOL descending = FALSE;
    d.GetSort(sort, &descending);
    EXPECT_EQ(sort, c.sortColumn);
    EXPECT_EQ(descending != FALSE, c.descending);
    EXPECT_EQ(d.GetFilterColumn(), c.filterColumn);
    EXPECT_EQ(FilterValues(d), c.values);
  }
}

TEST_F(ViewDefinitionCore, WidthsOnlyAboveOneAndOnlyWhenNotAutomatic) {
  struct Case {
    const char* widths;
    bool automatic;
    // Widths belong to the columns by position. In "250,x,90" the x leaves IP Address at 100 but
    // uses up its place, so 90 goes to Status. A short list leaves the remaining columns alone,
    // and "auto" in lower case turns automatic widths off without setting a width.
    int expected[3];  // widths of System Name, IP Address, Status afterwards
  } cases[] = {
      {"0,1,200", false, {140, 100, 200}},
      {"250,x,90", false, {250, 100, 90}},
      {"250", false, {250, 100, 80}},
      {"Auto", true, {140, 100, 80}},
      {"", true, {140, 100, 80}},
      {"auto", false, {140, 100, 80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.widths);
    // Without this the 90 that the second row gives Status would still stand in the third, which
    // expects 80. TearDown can run repeatedly because it keeps savedWidths_.
    TearDown();  // the table's widths as at start
    ViewStoredValues stored = StoredViewDefaults();
    stored.columns = "System Name,IP Address,Status";
    stored.colWidths = c.widths;
    CViewDefinition d;
    d.ApplyStored(stored);
    EXPECT_EQ(d.AutoColumnWidths(FALSE, FALSE) != FALSE, c.automatic);
    EXPECT_EQ(GetColumnWidth(COLUMN_SYSTEM_NAME), c.expected[0]);
    EXPECT_EQ(GetColumnWidth(COLUMN_IP_ADDRESS), c.expected[1]);
    EXPECT_EQ(GetColumnWidth(COLUMN_STATUS), c.expected[2]);
  }
}

TEST_F(ViewDefinitionCore, SearchListStopsAtTheFirstEmptyEntry) {
  ViewStoredValues stored = StoredViewDefaults();
  stored.searchList.Add("10.0.0.*");
  stored.searchList.Add("Multicast<8>");
  stored.searchList.Add("");
  stored.searchList.Add("10.0.0.9");
  CViewDefinition d;
  d.ApplyStored(stored);
  EXPECT_EQ(SearchList(d), (std::vector<std::string>{"10.0.0.*", "Multicast<8>"}));
  // The walk's position is the definition's own: a second walk restarts only when asked.
  EXPECT_STREQ(d.GetNextSearchEntry(TRUE), "10.0.0.*");
  EXPECT_STREQ(d.GetNextSearchEntry(FALSE), "Multicast<8>");
  EXPECT_EQ(d.GetNextSearchEntry(FALSE), nullptr);
  EXPECT_EQ(d.GetNextSearchEntry(FALSE), nullptr);
}

TEST_F(ViewDefinitionCore, SettersMarkOnlyRealChanges) {
  CViewDefinition d;
  d.ApplyStored(StoredViewDefaults());

  // These calls set what the defaults already hold, so none of them may leave a mark.
  d.SetNetSearchBuild(TRUE);
  d.SetListBuild(FALSE);
  d.SetRefresh(0);
  d.SetFilterColumn(kNoColumn);
  // The first argument asks for a change and the second is the new choice; with FALSE first the
  // call just reports.
  d.AutoColumnWidths(TRUE, TRUE);
  EXPECT_FALSE(d.IsModified());
  EXPECT_FALSE(d.IsBuildModified());

  // The widths choice is saved but is not a change of the view.
  d.AutoColumnWidths(TRUE, FALSE);
  EXPECT_FALSE(d.IsModified());

  struct Step {
    const char* what;
    void (*apply)(CViewDefinition&);
    bool build;
  } steps[] = {
      {"list build", [](CViewDefinition& v) { v.SetListBuild(TRUE); }, true},
      {"net search build", [](CViewDefinition& v) { v.SetNetSearchBuild(FALSE); }, true},
      {"refresh", [](CViewDefinition& v) { v.SetRefresh(60); }, true},
      {"search entry", [](CViewDefinition& v) { v.AddSearchEntry("10.0.0.1", FALSE); }, true},
      {"search list cleared through the adder", [](CViewDefinition& v) { v.AddSearchEntry(nullptr, TRUE); }, true},
      {"column", [](CViewDefinition& v) { v.SetColumn(0, "IP Address"); }, false},
      {"filter column", [](CViewDefinition& v) { v.SetFilterColumn(COLUMN_STATUS); }, false},
      {"filter value", [](CViewDefinition& v) { v.AddFilterValue("Good", FALSE); }, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // Marks stay set once made, so every step gets its own definition; with a shared one the build
    // mark of the first step would fail the column and filter rows.
    CViewDefinition v;
    v.ApplyStored(StoredViewDefaults());
    s.apply(v);
    EXPECT_TRUE(v.IsModified());
    EXPECT_EQ(v.IsBuildModified() != FALSE, s.build);
  }

  // Clearing a list directly marks nothing.
  CViewDefinition v;
  v.ApplyStored(StoredViewDefaults());
  // The adder with a null entry marks a change even on an empty list, but these direct calls do
  // not. An emptied search list that is to be saved has to go through the adder.
  v.ClearSearchList();
  v.ClearFilterValues();
  EXPECT_FALSE(v.IsModified());
}

TEST_F(ViewDefinitionCore, SetColumnEndsTheListAfterIt) {
  CViewDefinition d;
  // A set column becomes the last one, so a list has to be filled from position 0 upwards. The
  // first call already cuts the three columns of a new definition down to one.
  d.SetColumn(0, "Status");
  d.SetColumn(1, "Location");
  d.SetColumn(2, "Port Name");
  EXPECT_EQ(Columns(d), (std::vector<int>{14, 27, 15}));
  d.SetColumn(1, "IP Address");
  EXPECT_EQ(Columns(d), (std::vector<int>{14, 2}));
  EXPECT_FALSE(d.HasColumn(15));  // behind the end mark
  EXPECT_FALSE(d.HasPortColumns());
  // An unknown name ends the list at its own position, which here takes column 1 away.
  d.SetColumn(1, "no such column");
  EXPECT_EQ(Columns(d), (std::vector<int>{14}));
  // Positions outside the list change nothing.
  d.SetColumn(-1, "IP Address");
  d.SetColumn(CViewDefinition::kMaxColumns, "IP Address");
  EXPECT_EQ(Columns(d), (std::vector<int>{14}));
  EXPECT_EQ(d.GetColumn(-1), kNoColumn);
  EXPECT_EQ(d.GetColumn(100), kNoColumn);
}

TEST_F(ViewDefinitionCore, ColumnKindTests) {
  // The kind tests look at the shown columns alone. In the last row "Nothing" ends the list, so
  // Location and Firmware Version behind it do not count.
  struct Case {
    const char* columns;
    bool port, wireless, location, firmware;
  } cases[] = {
      {"System Name,IP Address", false, false, false, false},
      {"System Name,Port #", true, false, false, false},
      {"Port Name", true, false, false, false},
      {"Data Rate", false, true, false, false},
      {"SSID,Location", false, true, true, false},
      {"Firmware Version", false, false, false, true},
      {"System Name,Nothing,Location,Firmware Version", false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.columns);
    ViewStoredValues stored = StoredViewDefaults();
    stored.columns = c.columns;
    CViewDefinition d;
    d.ApplyStored(stored);
    EXPECT_EQ(d.HasPortColumns() != FALSE, c.port);
    EXPECT_EQ(d.HasWirelessColumns() != FALSE, c.wireless);
    EXPECT_EQ(d.HasLocationColumn() != FALSE, c.location);
    EXPECT_EQ(d.HasFirmwareColumn() != FALSE, c.firmware);
  }
}

TEST_F(ViewDefinitionCore, TextsWrittenBackReadTheSame) {
  ViewStoredValues stored = StoredViewDefaults();
  stored.columns = "Status,IP Address,Firmware Version";
  stored.sort = "<IP Address";
  stored.filter = "Status";
  // The empty value in the middle has to come back as two commas in a row, or the next load would
  // see two values instead of three.
  stored.filterValue = "Good,,Error";
  CViewDefinition d;
  d.ApplyStored(stored);
  EXPECT_STREQ(d.ColumnsText(), "Status,IP Address,Firmware Version");
  EXPECT_STREQ(d.SortText(), "<IP Address");
  EXPECT_STREQ(d.FilterValueText(), "Good,,Error");
  CViewDefinition empty;
  empty.ClearFilterValues();
  EXPECT_STREQ(empty.FilterValueText(), "");
  EXPECT_STREQ(empty.SortText(), ">System Name");
}

}  // namespace
