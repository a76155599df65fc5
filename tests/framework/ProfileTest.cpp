// Settings: registry path, integers, strings, defaults, deleting values and sections.
#include <gtest/gtest.h>

#include "AfxWin.h"
#include "RegistryTestKey.h"

namespace {

// Tests the application's settings against the real registry under HKEY_CURRENT_USER. Values go to
// Software, then the company key, the application's profile name and the section, where a
// backslash in the section name makes nested keys. SetRegistryKey has to run before any read or
// write here, and the fixture does so for each test. The same write call also deletes: a null
// value removes one entry, a null entry name the whole section.
const char kCompany[] = "KesFrameworkProfileTest";

class ProfileApp : public CWinApp {
 public:
  ProfileApp() : CWinApp("ProfileApp") {}
};

class Profile : public ::testing::Test {
 protected:
  // Clearing both sections first keeps values left by an interrupted run from being read as
  // results.
  void SetUp() override {
    app.SetRegistryKey(kCompany);
    app.WriteProfileString("General", nullptr, nullptr);
    app.WriteProfileString("Other", nullptr, nullptr);
  }
  // Removes the company key with everything below it, so nothing stays in the user's registry.
  void TearDown() override { DeleteRegistryTree(HKEY_CURRENT_USER, std::string("Software\\") + kCompany); }
  ProfileApp app;
};

}  // namespace

TEST_F(Profile, WritesUnderCompanyApplicationAndSection) {
  EXPECT_STREQ(app.m_pszRegistryKey, kCompany);
  EXPECT_STREQ(app.m_pszProfileName, "ProfileApp");
  ASSERT_TRUE(app.WriteProfileInt("General\\Icons", "SetAppIcon", 1));
  HKEY h;
  // Opened with the plain registry API, so a wrong path cannot be hidden by the class reading back
  // its own mistake.
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\KesFrameworkProfileTest\\ProfileApp\\General\\Icons", 0,
                          KEY_READ, &h),
            ERROR_SUCCESS);
  DWORD type = 0, value = 0, size = sizeof(value);
  EXPECT_EQ(RegQueryValueExA(h, "SetAppIcon", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
  RegCloseKey(h);
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(value, 1u);
}

TEST_F(Profile, ReadsBackAndFallsBackToDefaults) {
  EXPECT_EQ(app.GetProfileInt("General", "RunIndex", 7), 7u);
  EXPECT_EQ(app.GetProfileString("General", "Location", "none"), "none");
  EXPECT_EQ(app.GetProfileString("General", "Location"), "");
  // Reading a missing section creates nothing.
  EXPECT_FALSE(RegistryKeyExists("Software\\KesFrameworkProfileTest\\ProfileApp\\General"));

  ASSERT_TRUE(app.WriteProfileInt("General", "RunIndex", -3));
  ASSERT_TRUE(app.WriteProfileString("General", "Location", "C:\\Program Files\\Kestrune\\"));
  // GetProfileInt returns an unsigned value, so -3 comes back as 0xFFFFFFFD and the cast restores
  // the sign.
  EXPECT_EQ(static_cast<int>(app.GetProfileInt("General", "RunIndex", 0)), -3);
  EXPECT_EQ(app.GetProfileString("General", "Location", ""), "C:\\Program Files\\Kestrune\\");
  // A value of the other type reads as the default.
  EXPECT_EQ(app.GetProfileInt("General", "Location", 5), 5u);
  EXPECT_EQ(app.GetProfileString("General", "RunIndex", "d"), "d");
  ASSERT_TRUE(app.WriteProfileString("General", "Empty", ""));
  // A stored empty string counts as present, so the default "x" is not used.
  EXPECT_EQ(app.GetProfileString("General", "Empty", "x"), "");
}

TEST_F(Profile, DeletesValuesAndWholeSections) {
  ASSERT_TRUE(app.WriteProfileString("General", "A", "1"));
  ASSERT_TRUE(app.WriteProfileString("General", "B", "2"));
  ASSERT_TRUE(app.WriteProfileInt("General\\ControlBars\\Bar1", "ID", 129));
  ASSERT_TRUE(app.WriteProfileInt("Other", "Keep", 1));

  EXPECT_TRUE(app.WriteProfileString("General", "A", nullptr));
  EXPECT_EQ(app.GetProfileString("General", "A", "gone"), "gone");
  EXPECT_EQ(app.GetProfileString("General", "B", ""), "2");
  EXPECT_TRUE(app.WriteProfileString("General", "A", nullptr));  // already gone
  // Deleting in a section that does not exist succeeds, and must not create the section on the
  // way.
  EXPECT_TRUE(app.WriteProfileString("Missing", "A", nullptr));
  EXPECT_FALSE(RegistryKeyExists("Software\\KesFrameworkProfileTest\\ProfileApp\\Missing"));

  EXPECT_TRUE(app.WriteProfileString("General", nullptr, nullptr));
  EXPECT_FALSE(RegistryKeyExists("Software\\KesFrameworkProfileTest\\ProfileApp\\General"));
  // The nested section lay below General and went with it, so the default 0 is returned; Other is
  // untouched.
  EXPECT_EQ(app.GetProfileInt("General\\ControlBars\\Bar1", "ID", 0), 0u);
  EXPECT_EQ(app.GetProfileInt("Other", "Keep", 0), 1u);
}

TEST_F(Profile, ProfileNameStaysWhenTheAppNameChanges) {
  // The profile name, not the application name, forms the registry path, so settings stay
  // reachable after a rename.
  app.SetAppName("Branded Name");
  ASSERT_TRUE(app.WriteProfileInt("General", "X", 4));
  EXPECT_TRUE(RegistryKeyExists("Software\\KesFrameworkProfileTest\\ProfileApp\\General"));
  EXPECT_STREQ(app.m_pszAppName, "Branded Name");
}

TEST(ProfileBinary, RoundTrips) {
  ProfileApp app;
  app.SetRegistryKey("KesFrameworkProfileBinaryTest");
  const BYTE data[] = {0, 1, 2, 0xFF};
  ASSERT_TRUE(app.WriteProfileBinary("Bin", "Data", data, sizeof(data)));
  BYTE* got = nullptr;
  UINT n = 0;
  ASSERT_TRUE(app.GetProfileBinary("Bin", "Data", &got, &n));
  ASSERT_EQ(n, sizeof(data));
  EXPECT_EQ(memcmp(got, data, n), 0);
  // GetProfileBinary allocates the buffer with new[], and the caller has to free it.
  delete[] got;
  app.WriteProfileString("Bin", nullptr, nullptr);
  DeleteRegistryTree(HKEY_CURRENT_USER, "Software\\KesFrameworkProfileBinaryTest");
}
