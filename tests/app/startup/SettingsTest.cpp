// Settings records read back from an empty and from a filled registry, and the branding file.
#include "Settings.h"
#include "StatusIconMasks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "RegistryTestKey.h"

namespace {

// Runs the settings and branding loaders and compares the global records they fill with expected
// values. The registry tests work in a company tree of their own: SetUp deletes it and points
// theTestApp at it, a test writes values there, calls a loader and reads the record. The branding
// tests do the same with an ini file in a temporary directory. Because the records are globals
// that outlive a test, they are overwritten or reset before a loader's result is trusted.
constexpr char kCompany[] = "KesTestSettings";
constexpr char kApplication[] = "Kestrune";

class SettingsTestApp : public CWinApp {
 public:
  SettingsTestApp() : CWinApp(kApplication) {}
};
SettingsTestApp theTestApp;

std::string CompanyPath() { return std::string("Software\\") + kCompany; }
// MFC puts profile sections below company and application, so "Timeouts" becomes
// Software\KesTestSettings\Kestrune\Timeouts. Direct registry access must build the same path that
// WriteProfileInt uses.
std::string SectionPath(const char* section) {
  return CompanyPath() + "\\" + kApplication + "\\" + section;
}

class Settings : public ::testing::Test {
 protected:
  // The tree is deleted here as well as in TearDown, since a run that was aborted would leave
  // values that the empty-registry test then reads.
  void SetUp() override {
    DeleteRegistryTree(HKEY_CURRENT_USER, CompanyPath());
    theTestApp.SetRegistryKey(kCompany);
  }
  void TearDown() override { DeleteRegistryTree(HKEY_CURRENT_USER, CompanyPath()); }

  static std::string Row(int i) {
    const DeviceOidRow& row = theDeviceOidTable.rows[i];
    return std::string(row.model) + "=" + row.oidPrefix;
  }
};

constexpr char kPrefix[] = "1.3.6.1.4.1.1240.2.3.5";

TEST_F(Settings, EmptyRegistryGivesTheDefaults) {
  // The value 1 differs from all six defaults, so a field that the loader leaves untouched fails
  // its check.
  theProtocolTimeouts = ProtocolTimeouts{1, 1, 1, 1, 1, 1};
  LoadProtocolTimeouts();
  EXPECT_EQ(theProtocolTimeouts.getTimeout, 500);
  EXPECT_EQ(theProtocolTimeouts.setTimeout, 500);
  EXPECT_EQ(theProtocolTimeouts.resetTimeout, 40);
  EXPECT_EQ(theProtocolTimeouts.snmpRetry, 3);
  EXPECT_EQ(theProtocolTimeouts.broadcast, 3000);
  EXPECT_EQ(theProtocolTimeouts.maxBroadcast, 10);

  SetStatusIconMasks(StatusIconMasks{1, 1});
  LoadStatusIconMasks();
  EXPECT_EQ(GetStatusIconMasks().warning, 0x23E1u);
  EXPECT_EQ(GetStatusIconMasks().error, 0x30000u);

  LoadDeviceOidTable();
  // Row reads the array without looking at count, so a wrong count has to end the test here.
  ASSERT_EQ(theDeviceOidTable.count, 2);
  EXPECT_EQ(Row(0), std::string("PMZ=") + kPrefix);
  EXPECT_EQ(Row(1), std::string("KVB=") + kPrefix);
}

TEST_F(Settings, FilledRegistryGivesTheStoredValues) {
  // The six numbers differ, so two fields loaded from each other's value name would show.
  const struct {
    const char* value;
    int stored;
  } timeouts[] = {{"GetTimeout", 101}, {"SetTimeout", 102}, {"ResetTimeout", 103},
                  {"SnmpRetry", 104},  {"Broadcast", 105},  {"MaxBroadcast", 106}};
  for (const auto& t : timeouts) theTestApp.WriteProfileInt("Timeouts", t.value, t.stored);
  theTestApp.WriteProfileInt("General\\Icons", "Warning", 0x11);
  theTestApp.WriteProfileInt("General\\Icons", "Error", 0x22);

  LoadProtocolTimeouts();
  EXPECT_EQ(theProtocolTimeouts.getTimeout, 101);
  EXPECT_EQ(theProtocolTimeouts.setTimeout, 102);
  EXPECT_EQ(theProtocolTimeouts.resetTimeout, 103);
  EXPECT_EQ(theProtocolTimeouts.snmpRetry, 104);
  EXPECT_EQ(theProtocolTimeouts.broadcast, 105);
  EXPECT_EQ(theProtocolTimeouts.maxBroadcast, 106);
  LoadStatusIconMasks();
  EXPECT_EQ(GetStatusIconMasks().warning, 0x11u);
  EXPECT_EQ(GetStatusIconMasks().error, 0x22u);

  // The values the registry answers are stored as DWORDs.
  HKEY key;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, SectionPath("Timeouts").c_str(), 0, KEY_READ, &key),
            ERROR_SUCCESS);
  // RegQueryValueExA reads size as the room in the buffer before it writes the stored length back,
  // so it must be set first.
  DWORD type = 0, data = 0, size = sizeof data;
  EXPECT_EQ(RegQueryValueExA(key, "Broadcast", nullptr, &type, reinterpret_cast<BYTE*>(&data),
                             &size),
            ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(data, 105u);
}

TEST_F(Settings, OemValuesThatFitAreAddedBetweenTheBuiltInRows) {
  std::string oem = SectionPath("OEM");
  // The entries sit on both sides of the limits: a name of four characters fits and one of five
  // does not, 49 characters of data fit and 50 do not. A rejected entry is skipped without ending
  // the load.
  WriteRegistryText(oem, "ABC", "1.3.6.1.4.1.9");
  WriteRegistryText(oem, "ABCDE", "1.3.6.1.4.1.10");  // name too long
  WriteRegistryText(oem, "DEFG", "1.3.6.1.4.1.11");
  WriteRegistryText(oem, "HIJ", std::string(50, '1').c_str());  // data too long
  WriteRegistryText(oem, "KLM", std::string(49, '2').c_str());  // just fits
  LoadDeviceOidTable();
  // Three accepted entries (ABC, DEFG, KLM) plus the two built-in rows make 5.
  ASSERT_EQ(theDeviceOidTable.count, 5);
  EXPECT_EQ(Row(0), std::string("PMZ=") + kPrefix);
  EXPECT_EQ(Row(1), "ABC=1.3.6.1.4.1.9");
  EXPECT_EQ(Row(2), "DEFG=1.3.6.1.4.1.11");
  EXPECT_EQ(Row(3), "KLM=" + std::string(49, '2'));
  EXPECT_EQ(Row(4), std::string("KVB=") + kPrefix);
}

TEST_F(Settings, SevenOemValuesFillTheTable) {
  std::string oem = SectionPath("OEM");
  const char* names[] = {"M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8", "M9"};
  for (const char* name : names) WriteRegistryText(oem, name, (std::string("1.2.") + name).c_str());
  LoadDeviceOidTable();
  // Nine names are offered for a table of 8 rows. PMZ takes row 0 and M1 to M7 take rows 1 to 7,
  // so M8, M9 and the built-in KVB row find no place.
  ASSERT_EQ(theDeviceOidTable.count, 8);
  EXPECT_EQ(Row(0), std::string("PMZ=") + kPrefix);
  for (int i = 1; i < 8; ++i) EXPECT_EQ(Row(i), std::string(names[i - 1]) + "=1.2." + names[i - 1]);
}

class Branding : public ::testing::Test {
 protected:
  void SetUp() override {
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    // The process id keeps simultaneous runs apart, and the final backslash lets file names be
    // appended directly.
    directory_ = std::string(temp) + "kes_branding_" + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(directory_.c_str(), nullptr);
    theBrandingInfo = BrandingInfo();
  }
  void TearDown() override {
    // RemoveDirectoryA only removes an empty directory, so the file goes first.
    DeleteFileA((directory_ + "Mirodel.ini").c_str());
    RemoveDirectoryA(directory_.c_str());
    theBrandingInfo = BrandingInfo();
  }
  void WriteIni(const std::string& text) {
    std::FILE* f = std::fopen((directory_ + "Mirodel.ini").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(text.c_str(), f);
    std::fclose(f);
  }
  std::string directory_;
};

TEST_F(Branding, ValuesOfTheBrandingFile) {
  WriteIni("[General]\nPorgramName=Print Tool\nCompanyName=Acme Ltd\nSupportEmail=help@acme.test\n"
           "CompanyHttp=http://acme.test/\nCompanyAvi=clip.avi\nCompanyBmp=art\\logo.bmp\n"
           "CompanyReg=AcmeReg\nProgramName=misspelt key is the one read\n");
  LoadBrandingInfo(directory_.c_str());
  EXPECT_STREQ(theBrandingInfo.programName, "Print Tool");
  EXPECT_STREQ(theBrandingInfo.companyName, "Acme Ltd");
  EXPECT_STREQ(theBrandingInfo.supportEmail, "help@acme.test");
  EXPECT_STREQ(theBrandingInfo.companyHttp, "http://acme.test/");
  // The clip and bitmap names come back joined to the directory, while the other texts stay as
  // written.
  EXPECT_EQ(theBrandingInfo.companyAvi, (directory_ + "clip.avi").c_str());
  EXPECT_EQ(theBrandingInfo.companyBmp, (directory_ + "art\\logo.bmp").c_str());
  EXPECT_STREQ(theBrandingInfo.companyReg, "AcmeReg");
  EXPECT_STREQ(GetRegistryCompanyKey(), "AcmeReg");
  EXPECT_STREQ(GetRegistryApplicationKey(), "Kestrune");
}

TEST_F(Branding, MissingFileGivesEmptyTextsAndTheBuiltInCompany) {
  LoadBrandingInfo(directory_.c_str());
  EXPECT_TRUE(theBrandingInfo.programName.IsEmpty());
  EXPECT_TRUE(theBrandingInfo.companyName.IsEmpty());
  EXPECT_TRUE(theBrandingInfo.supportEmail.IsEmpty());
  EXPECT_TRUE(theBrandingInfo.companyHttp.IsEmpty());
  // An absent name stays empty and does not turn into the bare directory path.
  EXPECT_TRUE(theBrandingInfo.companyAvi.IsEmpty());
  EXPECT_TRUE(theBrandingInfo.companyBmp.IsEmpty());
  EXPECT_TRUE(theBrandingInfo.companyReg.IsEmpty());
  // With no CompanyReg text the company key falls back to the built-in name.
  EXPECT_STREQ(GetRegistryCompanyKey(), "Ostrafel");
}

TEST_F(Branding, LongValuesKeep255Characters) {
  WriteIni("[General]\nCompanyName=" + std::string(300, 'x') + "\n");
  LoadBrandingInfo(directory_.c_str());
  EXPECT_EQ(theBrandingInfo.companyName.GetLength(), 255);
}

}  // namespace
