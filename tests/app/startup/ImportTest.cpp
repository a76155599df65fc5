// The first-run import of the older settings files, fed from files of the test's own folder
// into the real registry under a root of the test's own.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "KestruneProcess.h"
#include "LegacyImport.h"
#include "RegistryTestKey.h"

namespace {

// Checks the import by its traces in the registry. A test writes INI text into a temporary folder,
// Run calls ImportLegacySettings with scripted yes and no answers and records the path in each
// question, and Text and Dword read back what was stored. The folder and registry root are the
// same for all tests, so the fixture empties them before and after each one.
class CImportTestApp : public CWinApp {
 public:
  // MFC builds the profile root from both names as Software\KesImportTest\Kestrune. kRoot spells
  // out the same path and must change with them.
  CImportTestApp() : CWinApp("Kestrune") { SetRegistryKey("KesImportTest"); }
};
CImportTestApp theApp;

const std::string kRoot = "Software\\KesImportTest\\Kestrune";

class Import : public ::testing::Test {
 protected:
  void SetUp() override {
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    dir_ = std::string(temp) + "kes-import";
    CreateDirectoryA(dir_.c_str(), nullptr);
    DeleteFileA((dir_ + "\\ORVEXNW.INI").c_str());
    DeleteFileA((dir_ + "\\ORVEXIP.INI").c_str());
    DeleteRegistryTree(HKEY_CURRENT_USER, "Software\\KesImportTest");
  }
  void TearDown() override {
    DeleteFileA((dir_ + "\\ORVEXNW.INI").c_str());
    DeleteFileA((dir_ + "\\ORVEXIP.INI").c_str());
    DeleteRegistryTree(HKEY_CURRENT_USER, "Software\\KesImportTest");
  }
  void Write(const char* name, const std::string& text) { ASSERT_TRUE(kes::WriteFileText(dir_ + "\\" + name, text)); }
  // Runs the import; answers holds the answer for each question in turn.
  void Run(std::vector<bool> answers) {
    asked_.clear();
    size_t next = 0;
    ImportLegacySettings(theApp, dir_.c_str(), [&](const CString& path) {
      asked_.push_back(std::string(path));
      return next < answers.size() ? bool(answers[next++]) : false;
    });
  }
  std::string Text(const std::string& key, const char* name) {
    std::string v = "<missing>";
    ReadRegistryText(kRoot + "\\" + key, name, &v);
    return v;
  }
  DWORD Dword(const std::string& key, const char* name) {
    DWORD v = 0xDEADBEEF;
    ReadRegistryDword(kRoot + "\\" + key, name, &v);
    return v;
  }

  std::string dir_;
  std::vector<std::string> asked_;
};

}  // namespace

TEST_F(Import, WithNeitherFileNothingIsAskedOrWritten) {
  Run({true, true});
  EXPECT_TRUE(asked_.empty());
  EXPECT_FALSE(RegistryKeyExists(kRoot));
}

TEST_F(Import, NetWareIsOfferedFirstAndNoStillOffersTcpIp) {
  Write("ORVEXNW.INI", "[General]\r\nCurrentView=NW View\r\n[AllViews]\r\nNW View=1\r\n");
  Write("ORVEXIP.INI", "[General]\r\nCurrentView=Office\r\n[AllViews]\r\nOffice=1\r\n");
  Run({false, true});
  ASSERT_EQ(asked_.size(), 2u);
  EXPECT_EQ(asked_[0], dir_ + "\\ORVEXNW.INI");
  EXPECT_EQ(asked_[1], dir_ + "\\ORVEXIP.INI");
  EXPECT_EQ(Text("General", "CurrentView"), "Office");
  EXPECT_FALSE(RegistryKeyExists(kRoot + "\\Views\\NetWare"));
  EXPECT_EQ(Dword("Views\\TCP/IP", "Type"), 2u);
  EXPECT_EQ(Dword("Views\\TCP/IP", "Icons"), 14u);
  EXPECT_EQ(Dword("Views\\TCP/IP\\Office", "Type"), 6u);
  EXPECT_EQ(Dword("Views\\TCP/IP\\Office", "Icons"), 0x100010u);
}

TEST_F(Import, ViewValuesColumnsSortAndSearchEntries) {
  Write("ORVEXIP.INI",
        "[AllViews]\r\nOffice=1\r\nLab=1\r\n"
        "[View:Office]\r\nColumns=Name,IP Address,Port Name\r\nSort=IP Address\r\nFilter=Status\r\n"
        "FilterValue=Good\r\nRefresh=30\r\nNetSearchBuild=0\r\nListBuild=1\r\n"
        "Dev0=10.0.0.1\r\nDev1=10.0.0.2\r\nDev3=10.0.0.4\r\n"
        "[View:Lab]\r\nColumns=IP Address\r\n");
  Write("ORVEXNW.INI", "[AllViews]\r\nQueue=1\r\n[View:Queue]\r\nColumns=Port Name, Name\r\n");
  Run({true, true});
  EXPECT_EQ(Text("Views\\TCP/IP\\Office", "Columns"), "System Name,IP Address,Port Name");
  // The sort column is stored with a leading > that the INI text does not have.
  EXPECT_EQ(Text("Views\\TCP/IP\\Office", "Sort"), ">IP Address");
  EXPECT_EQ(Text("Views\\TCP/IP\\Office", "Filter"), "Status");
  EXPECT_EQ(Text("Views\\TCP/IP\\Office", "FilterValue"), "Good");
  EXPECT_EQ(Dword("Views\\TCP/IP\\Office", "Refresh"), 30u);
  EXPECT_EQ(Dword("Views\\TCP/IP\\Office", "NetSearchBuild"), 0xDEADBEEFu);  // 0 is not written
  EXPECT_EQ(Dword("Views\\TCP/IP\\Office", "ListBuild"), 1u);
  EXPECT_EQ(Text("Views\\TCP/IP\\Office", "Dev0"), "10.0.0.1");
  EXPECT_EQ(Text("Views\\TCP/IP\\Office", "Dev1"), "10.0.0.2");
  EXPECT_EQ(Text("Views\\TCP/IP\\Office", "Dev3"), "<missing>");  // stops at the first gap
  EXPECT_EQ(Text("Views\\TCP/IP\\Lab", "Sort"), "<missing>");
  // The blank after the comma in "Port Name, Name" is dropped as well.
  EXPECT_EQ(Text("Views\\NetWare\\Queue", "Columns"), "Port Name,NW Name");
  EXPECT_EQ(Dword("Views\\NetWare", "Icons"), 12u);
  EXPECT_EQ(Dword("Views\\NetWare\\Queue", "Type"), 7u);
}

TEST_F(Import, ExistingFolderAndViewKeepTypeAndIcons) {
  WriteRegistryDword(kRoot + "\\Views\\TCP/IP", "Type", 2);
  WriteRegistryDword(kRoot + "\\Views\\TCP/IP", "Icons", 4);
  WriteRegistryDword(kRoot + "\\Views\\TCP/IP\\Office", "Type", 9);
  WriteRegistryDword(kRoot + "\\Views\\TCP/IP\\Office", "Icons", 21);
  Write("ORVEXIP.INI", "[AllViews]\r\nOffice=1\r\n[View:Office]\r\nColumns=IP Address\r\n");
  Run({true});
  EXPECT_EQ(Dword("Views\\TCP/IP", "Icons"), 4u);
  EXPECT_EQ(Dword("Views\\TCP/IP\\Office", "Type"), 9u);
  EXPECT_EQ(Dword("Views\\TCP/IP\\Office", "Icons"), 21u);
  EXPECT_EQ(Text("Views\\TCP/IP\\Office", "Columns"), "IP Address");
}

TEST_F(Import, TimeoutsModelsAndAccessList) {
  Write("ORVEXIP.INI",
        "[Timeouts]\r\nGetTimeout=700\r\nSetTimeout=0\r\nResetTimeout=20\r\nSnmpRetry=5\r\nMaxBroadcast=4\r\n"
        "Broadcast=900\r\n"
        "[OEM]\r\nABC=1.3.6.1.4.1.99\r\nXYZ=1.3.6.1.4.1.98\r\nQR=1.2\r\nLMN=1.3\r\n"
        "[Access]\r\nDiscoveryPort=0\r\n10.0.0.1Get=public\r\nEmpty=\r\n");
  Run({true});
  EXPECT_EQ(Dword("Timeouts", "GetTimeout"), 700u);
  EXPECT_EQ(Dword("Timeouts", "SetTimeout"), 0xDEADBEEFu);
  EXPECT_EQ(Dword("Timeouts", "ResetTimeout"), 20u);
  EXPECT_EQ(Dword("Timeouts", "SnmpRetry"), 5u);
  EXPECT_EQ(Dword("Timeouts", "MaxBroadcast"), 4u);
  EXPECT_EQ(Dword("Timeouts", "Broadcast"), 0xDEADBEEFu);
  EXPECT_EQ(Text("OEM", "ABC"), "1.3.6.1.4.1.99");
  EXPECT_EQ(Text("OEM", "XYZ"), "1.3.6.1.4.1.98");
  EXPECT_EQ(Text("OEM", "LMN"), "<missing>");  // the two-character key ended the table
  EXPECT_EQ(Dword("Access\\IP", "DiscoveryPort"), 0xDEADBEEFu);
  EXPECT_EQ(Text("Access\\IP", "10.0.0.1Get"), "public");
  EXPECT_EQ(Text("Access\\IP", "Empty"), "<missing>");

  Write("ORVEXIP.INI", "[OEM]\r\nABCD=1.2\r\nDEF=1.3\r\n[Access]\r\nDiscoveryPort=4300\r\n");
  DeleteRegistryTree(HKEY_CURRENT_USER, "Software\\KesImportTest");
  Run({true});
  EXPECT_EQ(Text("OEM", "DEF"), "<missing>");  // a four-character key ends it at once
  EXPECT_EQ(Dword("Access\\IP", "DiscoveryPort"), 4300u);
}

TEST_F(Import, LongListsComeInWholeAndNamesWithABackslashAreSkipped) {
  std::string ini = "[AllViews]\r\n";
  for (int i = 0; i < 100; ++i) ini += "Printers of floor number " + std::to_string(i) + "=1\r\n";
  ini += "Bad\\Name=1\r\n";
  ini += "[Access]\r\n";
  for (int i = 0; i < 60; ++i) ini += "10.20.30." + std::to_string(i) + "Get=community" + std::to_string(i) + "\r\n";
  Write("ORVEXIP.INI", ini);
  Run({true});
  for (int i = 0; i < 100; ++i)
    EXPECT_EQ(Dword("Views\\TCP/IP\\Printers of floor number " + std::to_string(i), "Type"), 6u) << i;
  EXPECT_FALSE(RegistryKeyExists(kRoot + "\\Views\\TCP/IP\\Bad"));
  EXPECT_EQ(Text("Access\\IP", "10.20.30.59Get"), "community59");
}
