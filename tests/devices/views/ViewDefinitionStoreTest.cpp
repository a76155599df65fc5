// A view's settings on the real registry: what a key loads as, that a save writes only the parts
// that changed, the search-list and filter clean-up, the key move of a pending folder change, and
// the device collection a TCP/IP view gets.
#include "DeviceColumns.h"
#include "RegistryTree.h"
#include "ViewCollection.h"
#include "ViewDefinition.h"
#include "ViewDefinitionChecks.h"
#include "ViewNode.h"
#include "ViewRegistryNames.h"
#include "ViewTestApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using regtest::Snapshot;

// Stands in for the device-list code: counts the collections it makes and frees.
struct FakeList {
  int serial;
};
// The counters run on through the whole test program and are not reset, so a test compares them
// with the numbers it noted at its start.
int g_made = 0;
int g_freed = 0;
// The pointer serves purely as a handle: it may be kept and handed back, but looking into it as a
// CDeviceList would read a FakeList. FreeFake casts it back so that delete sees the real type.
CDeviceList* MakeFake() { return reinterpret_cast<CDeviceList*>(new FakeList{++g_made}); }
void FreeFake(CDeviceList* list) {
  ++g_freed;
  delete reinterpret_cast<FakeList*>(list);
}

// Each test gets a fresh application key and a small tree of nodes with keys in the registry: two
// folders below the root and one TCP/IP view in the first. Tests write values behind the
// definition's back with Set, load or save through the view's node, and compare snapshots of the
// key.
class ViewStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    regtest::DeleteTree(kViewTestAppKey);
    LoadColumnNames();
    for (int id = 0; id < kDeviceColumnCount; ++id) widths_.push_back(GetColumnWidth(id));
    // A TCP/IP view does not load without a collection maker, so the fakes go in before each test;
    // this also undoes the test that takes the maker away.
    SetIpDeviceListFactory(MakeFake, FreeFake);
    for (CViewNode* n : {&folder_, &other_, &view_}) ASSERT_TRUE(n->SaveTypeAndIcons());
  }
  void TearDown() override {
    for (int id = 0; id < kDeviceColumnCount; ++id) SetColumnWidth(id, widths_[id]);
    regtest::DeleteTree(kViewTestAppKey);
  }

  static std::string Key(const char* section) { return kViewTestAppKey + "\\" + section; }
  static std::string ViewKey() { return Key("Views\\Lab\\Printers"); }
  static void Set(const char* name, const regtest::Value& v) { regtest::SetValue(ViewKey(), name, v); }

  std::vector<int> widths_;
  // Parents stand before their children: a child takes its parent's address when it is made, and
  // the reverse order of destruction removes the children first.
  CViewNode root_{"Views", kViewTypeRoot, 0, nullptr};
  CViewNode folder_{"Lab", kViewTypeFolder, 2, &root_};
  CViewNode other_{"Archive", kViewTypeFolder, 4, &root_};
  CViewNode view_{"Printers", kViewTypeTcpIp, 16, &folder_};
};

TEST_F(ViewStoreTest, AKeyWithOnlyTypeAndIconsLoadsTheDefaults) {
  CViewDefinition d;
  ASSERT_TRUE(d.Load(&view_));
  ExpectStoredDefaults(d);
  EXPECT_STREQ(d.GetName(), "Printers");
  EXPECT_EQ(d.GetNode(), &view_);
  EXPECT_FALSE(d.IsModified());
}

TEST_F(ViewStoreTest, EveryStoredValueIsRead) {
  Set("Filter", regtest::Text("Status"));
  Set("FilterValue", regtest::Text("Good,Warn*"));
  Set("Sort", regtest::Text("<IP Address"));
  Set("Columns", regtest::Text("IP Address,System Name,Port Name"));
  // Widths follow the order of Columns: IP Address becomes 120, the 0 leaves System Name as it
  // was, and Port Name becomes 77. Numbers instead of "Auto" also turn automatic widths off.
  Set("ColWidths", regtest::Text("120,0,77"));
  Set("Refresh", regtest::Dword(45));
  Set("NetSearchBuild", regtest::Dword(0));
  Set("ListBuild", regtest::Dword(1));
  Set("dev0", regtest::Text("10.0.0.*"));
  Set("dev1", regtest::Text("10.0.1.255<DB>"));
  CViewDefinition d;
  ASSERT_TRUE(d.Load(&view_));
  EXPECT_EQ(d.GetFilterColumn(), COLUMN_STATUS);
  EXPECT_STREQ(d.GetNextFilterValue(TRUE), "Good");
  EXPECT_STREQ(d.GetNextFilterValue(FALSE), "Warn*");
  EXPECT_EQ(d.GetNextFilterValue(FALSE), nullptr);
  int sort = -1;
  BOOL descending = FALSE;
  d.GetSort(sort, &descending);
  EXPECT_EQ(sort, COLUMN_IP_ADDRESS);
  EXPECT_TRUE(descending);
  EXPECT_EQ(d.GetColumn(0), COLUMN_IP_ADDRESS);
  EXPECT_EQ(d.GetColumn(2), COLUMN_PORT_NAME);
  EXPECT_EQ(d.GetColumn(3), kNoColumn);
  EXPECT_FALSE(d.AutoColumnWidths(FALSE, FALSE));
  EXPECT_EQ(GetColumnWidth(COLUMN_IP_ADDRESS), 120);
  EXPECT_EQ(GetColumnWidth(COLUMN_SYSTEM_NAME), widths_[COLUMN_SYSTEM_NAME]);
  EXPECT_EQ(GetColumnWidth(COLUMN_PORT_NAME), 77);
  EXPECT_TRUE(d.HasPortColumns());
  EXPECT_EQ(d.GetRefresh(), 45);
  EXPECT_FALSE(d.GetNetSearchBuild());
  EXPECT_TRUE(d.GetListBuild());
  EXPECT_EQ(SearchList(d), (std::vector<std::string>{"10.0.0.*", "10.0.1.255<DB>"}));
  EXPECT_FALSE(d.IsModified());
  EXPECT_FALSE(d.IsBuildModified());
}

// Values changed behind the definition's back show which parts a save wrote.
TEST_F(ViewStoreTest, SaveWritesOnlyTheChangedParts) {
  Set("Columns", regtest::Text("IP Address"));
  Set("Sort", regtest::Text(">IP Address"));
  CViewDefinition d;
  ASSERT_TRUE(d.Load(&view_));
  const char kMarker[] = "written by someone else";
  for (const char* name : {"Columns", "Sort", "ColWidths", "Filter", "FilterValue", "dev0"}) Set(name, regtest::Text(kMarker));
  for (const char* name : {"Refresh", "NetSearchBuild", "ListBuild"}) Set(name, regtest::Dword(77));

  d.Save();  // nothing changed: nothing written
  Snapshot s = regtest::Take(ViewKey());
  for (const char* name : {"Columns", "Sort", "ColWidths", "Filter", "FilterValue", "dev0"})
    EXPECT_EQ(s[std::string("|") + name], regtest::Text(kMarker)) << name;

  d.SetRefresh(60);
  d.SetSort(COLUMN_IP_ADDRESS, TRUE, FALSE);  // same column: direction alone is not saved
  d.Save();
  s = regtest::Take(ViewKey());
  EXPECT_EQ(s["|Refresh"], regtest::Dword(60));
  EXPECT_EQ(s["|Sort"], regtest::Text(kMarker));
  EXPECT_EQ(s["|Columns"], regtest::Text(kMarker));
  // Refresh counts as a build change but is written separately: the two build switches keep 77
  // until one of them is set.
  EXPECT_EQ(s["|NetSearchBuild"], regtest::Dword(77));
  EXPECT_FALSE(d.IsModified());
  EXPECT_TRUE(d.IsBuildModified());  // until the next load

  // Changing one build switch writes both, so NetSearchBuild goes from 77 to the 1 the definition
  // has held since the load.
  d.SetListBuild(TRUE);
  d.SetColumn(0, "Status");
  d.SetColumn(1, "Location");
  d.SetSort(COLUMN_STATUS, FALSE, FALSE);
  // Automatic widths off are stored as "0", a text that is not "Auto" and sets no width when read,
  // since 0 is not above 1.
  d.AutoColumnWidths(TRUE, FALSE);
  d.Save();
  s = regtest::Take(ViewKey());
  EXPECT_EQ(s["|Columns"], regtest::Text("Status,Location"));
  EXPECT_EQ(s["|Sort"], regtest::Text(">Status"));
  EXPECT_EQ(s["|ColWidths"], regtest::Text("0"));
  EXPECT_EQ(s["|NetSearchBuild"], regtest::Dword(1));
  EXPECT_EQ(s["|ListBuild"], regtest::Dword(1));
  EXPECT_EQ(s["|Filter"], regtest::Text(kMarker));
  EXPECT_EQ(s["|dev0"], regtest::Text(kMarker));

  ASSERT_TRUE(d.Load(&view_));
  EXPECT_FALSE(d.IsBuildModified());
  EXPECT_EQ(d.GetColumn(1), COLUMN_LOCATION);
}

TEST_F(ViewStoreTest, SortWrittenAtOnce) {
  CViewDefinition d;
  ASSERT_TRUE(d.Load(&view_));
  // The third argument writes the sort text without a Save. Here the changed direction is enough,
  // whereas a later Save skips it when the column is unchanged.
  d.SetSort(COLUMN_SYSTEM_NAME, TRUE, TRUE);
  EXPECT_EQ(regtest::Take(ViewKey())["|Sort"], regtest::Text("<System Name"));
}

TEST_F(ViewStoreTest, TheRoundTripKeepsEverySetting) {
  Set("ColWidths", regtest::Text("0"));  // widths of their own: automatic widths off
  CViewDefinition d;
  ASSERT_TRUE(d.Load(&view_));
  ASSERT_FALSE(d.AutoColumnWidths(FALSE, FALSE));
  d.SetColumn(0, "Status");
  d.SetColumn(1, "IP Address");
  d.SetColumn(2, "Firmware Version");
  d.SetNetSearchBuild(FALSE);
  d.SetListBuild(TRUE);
  // TRUE as the second argument starts a new list with this entry, FALSE adds to the present one.
  // The filter values below work the same way.
  d.AddSearchEntry("Multicast<8>", TRUE);
  d.AddSearchEntry("File<C:\\lists\\kvb_addr.txt>", FALSE);
  d.AddSearchEntry("192.168.7.*", FALSE);
  d.SetRefresh(120);
  d.SetSort(COLUMN_IP_ADDRESS, TRUE, FALSE);
  d.SetFilterColumn(COLUMN_STATUS);
  d.AddFilterValue("Good", TRUE);
  d.AddFilterValue("", FALSE);
  d.AddFilterValue("Err*", FALSE);
  d.AutoColumnWidths(TRUE, TRUE);
  d.Save();

  CViewDefinition back;
  ASSERT_TRUE(back.Load(&view_));
  EXPECT_STREQ(back.ColumnsText(), "Status,IP Address,Firmware Version");
  EXPECT_FALSE(back.GetNetSearchBuild());
  EXPECT_TRUE(back.GetListBuild());
  EXPECT_EQ(SearchList(back),
            (std::vector<std::string>{"Multicast<8>", "File<C:\\lists\\kvb_addr.txt>", "192.168.7.*"}));
  EXPECT_EQ(back.GetRefresh(), 120);
  EXPECT_STREQ(back.SortText(), "<IP Address");
  EXPECT_EQ(back.GetFilterColumn(), COLUMN_STATUS);
  EXPECT_STREQ(back.FilterValueText(), "Good,,Err*");
  EXPECT_TRUE(back.AutoColumnWidths(FALSE, FALSE));
  // The exact spelling matters, since "auto" would load with automatic widths off.
  EXPECT_EQ(regtest::Take(ViewKey())["|ColWidths"], regtest::Text("Auto"));
}

TEST_F(ViewStoreTest, SearchListWithAGap) {
  Set("dev0", regtest::Text("10.0.0.1"));
  Set("dev1", regtest::Text("10.0.0.2"));
  Set("dev3", regtest::Text("10.0.0.4"));
  CViewDefinition d;
  ASSERT_TRUE(d.Load(&view_));
  // dev2 is missing, so loading stops after dev1 and dev3 is not seen.
  EXPECT_EQ(SearchList(d), (std::vector<std::string>{"10.0.0.1", "10.0.0.2"}));
  d.AddSearchEntry("10.0.0.9", TRUE);
  d.Save();
  Snapshot s = regtest::Take(ViewKey());
  EXPECT_EQ(s["|dev0"], regtest::Text("10.0.0.9"));
  // The new list has one entry, so the save writes dev0, deletes dev1 and stops at the missing
  // dev2.
  EXPECT_EQ(s.count("|dev1"), 0u);
  EXPECT_EQ(s["|dev3"], regtest::Text("10.0.0.4"));  // beyond the gap, where loading never looks
  ASSERT_TRUE(d.Load(&view_));
  EXPECT_EQ(SearchList(d), (std::vector<std::string>{"10.0.0.9"}));

  // An empty list removes every entry up to the gap.
  d.AddSearchEntry(nullptr, TRUE);
  d.Save();
  s = regtest::Take(ViewKey());
  EXPECT_EQ(s.count("|dev0"), 0u);
}

TEST_F(ViewStoreTest, SavingWithNoFilterRemovesTheFilterValues) {
  Set("Filter", regtest::Text("Status"));
  Set("FilterValue", regtest::Text("Good"));
  CViewDefinition d;
  ASSERT_TRUE(d.Load(&view_));
  // Without a filter column the values have nothing to apply to, so the save removes Filter and
  // FilterValue together and leaves the key itself.
  d.SetFilterColumn(kNoColumn);
  EXPECT_TRUE(d.IsModified());
  d.Save();
  const Snapshot s = regtest::Take(ViewKey());
  EXPECT_EQ(s.count("|Filter"), 0u);
  EXPECT_EQ(s.count("|FilterValue"), 0u);
  EXPECT_FALSE(d.IsModified());
  EXPECT_TRUE(regtest::KeyExists(ViewKey()));
}

TEST_F(ViewStoreTest, APendingFolderChangeMovesTheKeyWithTheNewValues) {
  Set("dev0", regtest::Text("10.0.0.1"));
  CViewDefinition d;
  ASSERT_TRUE(d.Load(&view_));
  d.SetPendingMove(16, &folder_);  // same icon, same folder
  EXPECT_FALSE(d.IsModified());
  d.SetRefresh(30);
  // The key does not move yet: the move waits for Save, which brings the changed refresh, the new
  // icons and the new folder together.
  d.SetPendingMove(0x00150015, &other_);
  EXPECT_TRUE(d.IsModified());
  d.Save();
  EXPECT_FALSE(regtest::KeyExists(ViewKey()));
  const Snapshot s = regtest::Take(Key("Views\\Archive\\Printers"));
  EXPECT_EQ(s.at("|Refresh"), regtest::Dword(30));
  // dev0 was not changed, so no setter's write put it here; it came along with the moved key.
  EXPECT_EQ(s.at("|dev0"), regtest::Text("10.0.0.1"));
  EXPECT_EQ(s.at("|Icons"), regtest::Dword(0x00150015));
  EXPECT_EQ(s.at("|Type"), regtest::Dword(6));
  // The node has to follow its key, or the next load or save would use the old path.
  EXPECT_EQ(view_.GetParent(), &other_);
  EXPECT_EQ(view_.GetIcons(), 0x15);
  EXPECT_FALSE(d.IsModified());

  // Only another icon: the key stays where it is.
  d.SetPendingMove(0x00140014, &other_);
  d.Save();
  EXPECT_EQ(regtest::Take(Key("Views\\Archive\\Printers")).at("|Icons"), regtest::Dword(0x00140014));
  EXPECT_EQ(other_.GetChildCount(), 1);
}

TEST_F(ViewStoreTest, TcpIpViewsGetOneCollectionOthersNone) {
  const int made = g_made;
  const int freed = g_freed;
  {
    CViewNode ip("IP", kViewTypeTcpIp, 16, &root_);
    CViewNode serial("Serial", kViewTypeSerial, 16, &root_);
    ASSERT_TRUE(ip.SaveTypeAndIcons());
    ASSERT_TRUE(serial.SaveTypeAndIcons());
    regtest::SetValue(Key("Views\\Serial"), "Refresh", regtest::Dword(99));

    // Declared after the nodes, so it goes before them at the end of the block, while the node it
    // points to still exists.
    CViewDefinition d;
    ASSERT_TRUE(d.Load(&ip));
    EXPECT_NE(d.GetCollection(), nullptr);
    EXPECT_EQ(d.GetCollection(), ip.GetCollection());
    CDeviceList* first = d.GetCollection();
    d.SetRefresh(5);  // left unsaved when the next view is loaded

    // Another protocol: no collection, nothing read, nothing of the IP view left to save.
    EXPECT_FALSE(d.Load(&serial));
    // A refused load still clears the definition: the refresh is neither the 5 set for the IP view
    // nor the 99 in the serial view's key.
    EXPECT_EQ(d.GetCollection(), nullptr);
    EXPECT_EQ(serial.GetCollection(), nullptr);
    EXPECT_EQ(d.GetRefresh(), 0);
    EXPECT_FALSE(d.IsModified());
    // The unsaved 5 must not reach the serial view's key, where 99 has to stay.
    d.Save();
    EXPECT_EQ(regtest::Take(Key("Views\\Serial")).at("|Refresh"), regtest::Dword(99));

    // Loading the IP view again keeps its collection.
    ASSERT_TRUE(d.Load(&ip));
    // The node keeps its collection while another view is loaded, so the second load finds it and
    // the maker runs once in all.
    EXPECT_EQ(d.GetCollection(), first);
    EXPECT_EQ(g_made, made + 1);
    EXPECT_EQ(g_freed, freed);
  }
  // The node owns the collection and frees it.
  EXPECT_EQ(g_freed, freed + 1);
}

TEST_F(ViewStoreTest, WithoutACollectionMakerATcpIpViewLoadsNothing) {
  SetIpDeviceListFactory(nullptr, nullptr);
  CViewNode ip("IP", kViewTypeTcpIp, 16, &root_);
  CViewDefinition d;
  EXPECT_FALSE(d.Load(&ip));
  EXPECT_EQ(ip.GetCollection(), nullptr);
}

TEST_F(ViewStoreTest, ColumnLayoutIsWrittenAsGiven) {
  CViewDefinition d;
  ASSERT_TRUE(d.Load(&view_));
  // Writes both texts straight to the key. The definition keeps its old column and gets no change
  // mark, so it needs a new load to show the layout.
  d.WriteColumnLayout("Status,IP Address", "90,110");
  const Snapshot s = regtest::Take(ViewKey());
  EXPECT_EQ(s.at("|Columns"), regtest::Text("Status,IP Address"));
  EXPECT_EQ(s.at("|ColWidths"), regtest::Text("90,110"));
  EXPECT_EQ(d.GetColumn(0), COLUMN_SYSTEM_NAME);  // the definition itself is unchanged
  EXPECT_FALSE(d.IsModified());
}

}  // namespace
