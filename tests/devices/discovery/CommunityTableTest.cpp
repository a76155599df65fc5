// The device-access table read from its registry section: defaults, list order, reloads.
#include "CommunityTable.h"

#include <gtest/gtest.h>

#include <string>

#include "RegistryTestKey.h"

namespace {

// Starting from a deleted registry tree, the tests write values through the application's profile
// calls and then load a table from that section. One string holding every entry's address and both
// community texts lets a single comparison check count, order and values. The tree is deleted
// again after each test, so no value passes on to the next.
constexpr char kCompany[] = "KesTestCommunity";
constexpr char kApplication[] = "Kestrune";

class CommunityTestApp : public CWinApp {
 public:
  CommunityTestApp() : CWinApp(kApplication) {}
};
CommunityTestApp theTestApp;

std::string CompanyPath() { return std::string("Software\\") + kCompany; }

class CommunityTable : public ::testing::Test {
 protected:
  void SetUp() override {
    // A run that ended before TearDown may have left values here; with them the missing-section
    // test would find a section.
    DeleteRegistryTree(HKEY_CURRENT_USER, CompanyPath());
    theTestApp.SetRegistryKey(kCompany);
  }
  void TearDown() override { DeleteRegistryTree(HKEY_CURRENT_USER, CompanyPath()); }

  static std::string Entries(const CCommunityTable& table) {
    std::string text;
    for (int i = 0; i < table.GetCount(); ++i) {
      const DeviceTarget* e = table.GetAt(i);
      text += std::string("[") + e->address + "|" + e->getCommunity + "|" + e->setCommunity + "]";
    }
    return text;
  }
  static void Write(const char* section, const char* value, const char* text) {
    theTestApp.WriteProfileString(section, value, text);
  }
};

TEST_F(CommunityTable, MissingSectionGivesTheDefaultEntryAlone) {
  CCommunityTable table;
  EXPECT_EQ(table.GetCount(), 0);
  EXPECT_EQ(table.GetDiscoveryPort(), 4201);
  table.Load("Access\\IP");
  EXPECT_EQ(Entries(table), "[<Default>|morsel|morsel]");
  EXPECT_EQ(table.GetDiscoveryPort(), 4201);
}

TEST_F(CommunityTable, EntriesFollowTheListWithTheirOwnValues) {
  Write("Access\\IP", "<Default>Get", "pub");
  Write("Access\\IP", "<Default>Set", "priv");
  // Commas separate the names, so this list holds a, an empty name and b; the trailing comma adds
  // no entry.
  Write("Access\\IP", "All", "a,,b,");
  Write("Access\\IP", "aGet", "ag");
  // This is the empty name's Set value: a value is named by the entry's name plus Get or Set.
  Write("Access\\IP", "Set", "empty-set");
  Write("Access\\IP", "bSet", "bs");
  Write("Access\\IP", "cGet", "not listed");
  theTestApp.WriteProfileInt("Access\\IP", "DiscoveryPort", 4321);
  CCommunityTable table;
  table.Load("Access\\IP");
  // Entry a has no Set value and falls back to the built-in "morsel", not to "priv" from the
  // default entry. The value cGet has no effect because c is not in the list.
  EXPECT_EQ(Entries(table),
            "[<Default>|pub|priv][a|ag|morsel][|morsel|empty-set][b|morsel|bs]");
  EXPECT_EQ(table.GetDiscoveryPort(), 4321);
}

TEST_F(CommunityTable, SameSectionIsNotReadAgainButAnotherReplacesTheTable) {
  Write("Access\\IP", "All", "10.1.2.3");
  Write("Access\\IP", "10.1.2.3Get", "one");
  CCommunityTable table;
  table.Load("Access\\IP");
  Write("Access\\IP", "All", "x,y");
  theTestApp.WriteProfileInt("Access\\IP", "DiscoveryPort", 999);
  // Loading the same section name again reads nothing, so neither the new list nor port 999 shows
  // up.
  table.Load("Access\\IP");
  EXPECT_EQ(Entries(table), "[<Default>|morsel|morsel][10.1.2.3|one|morsel]");
  EXPECT_EQ(table.GetDiscoveryPort(), 4201);

  Write("Access\\Other", "All", "z");
  table.Load("Access\\Other");
  EXPECT_EQ(Entries(table), "[<Default>|morsel|morsel][z|morsel|morsel]");
  table.RemoveAll();
  EXPECT_EQ(table.GetCount(), 0);
}

TEST_F(CommunityTable, LongTextsAreCutToTheirFields) {
  std::string name(40, 'n'), community(40, 'c');
  Write("Access\\IP", "All", name.c_str());
  Write("Access\\IP", (name + "Get").c_str(), community.c_str());
  CCommunityTable table;
  table.Load("Access\\IP");
  // The default entry takes index 0, so the listed one is at index 1.
  ASSERT_EQ(table.GetCount(), 2);
  EXPECT_EQ(std::string(table.GetAt(1)->address), std::string(32, 'n'));
  // The 40-character name is cut to 32 in the entry, yet its community is found, so the lookup
  // uses the full name.
  EXPECT_EQ(std::string(table.GetAt(1)->getCommunity), std::string(31, 'c'));
}

}  // namespace
