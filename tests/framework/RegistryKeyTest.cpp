// The registry key wrapper on the real registry: typed values byte for byte, enumeration of
// any length, tree deletion, and the handle's ownership.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "RegistryKey.h"
#include "RegistryTestKey.h"

namespace {

// Tests CRegistryKey on a scratch key under HKEY_CURRENT_USER. Each check has two sides: what the
// wrapper writes is read back with the plain registry API, and what the API writes is read through
// the wrapper, so an error made the same way in both directions still shows. The fixture clears
// and creates the base key before each test, then closes and deletes it. Calls return registry
// error codes, and the tests also check what happens to outputs and handles after a failure.
static_assert(!std::is_copy_constructible<CRegistryKey>::value, "a key has one owner");
static_assert(!std::is_copy_assignable<CRegistryKey>::value, "a key has one owner");
static_assert(std::is_nothrow_move_constructible<CRegistryKey>::value, "a key can be handed on");
static_assert(std::is_nothrow_move_assignable<CRegistryKey>::value, "a key can be handed on");

// This executable's own key: tests of other executables share the registry.
const char kBase[] = "Software\\KesTests\\FrameworkRegistryKey";

// The full path below HKEY_CURRENT_USER of a key named relative to the base key.
std::string Path(const char* relative) { return std::string(kBase) + "\\" + relative; }

// Type and bytes of a value, read without the wrapper.
struct Raw {
  LONG rc;
  DWORD type;
  std::vector<BYTE> data;
};

Raw ReadRaw(const std::string& path, const char* name) {
  // Starts as "not found", so a missing key and a missing value look the same to the caller.
  Raw raw{ERROR_FILE_NOT_FOUND, 0, {}};
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return raw;
  BYTE data[4096];
  DWORD size = sizeof data;
  // Values above 4096 bytes give ERROR_MORE_DATA here and leave data empty; bigger ones are
  // checked through the wrapper instead.
  raw.rc = RegQueryValueExA(key, name, nullptr, &raw.type, data, &size);
  if (raw.rc == ERROR_SUCCESS) raw.data.assign(data, data + size);
  RegCloseKey(key);
  return raw;
}

// Stores exactly the given type and size, even when they do not fit together, which is how the
// tests get malformed values. It returns void because ASSERT_EQ needs that; a failed assertion
// leaves this helper, not the calling test.
void WriteRaw(const std::string& path, const char* name, DWORD type, const void* data, DWORD size) {
  HKEY key;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
  RegCloseKey(key);
}

bool KeyExists(const std::string& path) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

// A handle that was closed answers nothing any more.
bool HandleWorks(HKEY key) {
  DWORD values = 0;
  return RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                          nullptr, nullptr) == ERROR_SUCCESS;
}

// Gives each test an empty base key, open in key_ with full access. Tests use key_ directly or as
// the parent for relative paths.
class RegistryKey : public ::testing::Test {
 protected:
  void SetUp() override {
    DeleteRegistryTree(HKEY_CURRENT_USER, kBase);
    ASSERT_EQ(key_.Create(HKEY_CURRENT_USER, kBase, KEY_ALL_ACCESS), ERROR_SUCCESS);
  }
  void TearDown() override {
    // Closed before the deletion, because a deleted registry key goes away fully only when its
    // last handle is closed.
    key_.Close();
    DeleteRegistryTree(HKEY_CURRENT_USER, kBase);
  }
  CRegistryKey key_;
};

TEST_F(RegistryKey, WritesTypedValuesByteForByte) {
  const BYTE blob[] = {0, 1, 2, 0, 0xFF};
  // Four different bytes show the byte order: 0x01020304 is stored as 4, 3, 2, 1.
  ASSERT_EQ(key_.SetDword("Count", 0x01020304), ERROR_SUCCESS);
  ASSERT_EQ(key_.SetString("Text", "a\\b c"), ERROR_SUCCESS);
  ASSERT_EQ(key_.SetString("Empty", ""), ERROR_SUCCESS);
  ASSERT_EQ(key_.SetBinary("Blob", blob, sizeof blob), ERROR_SUCCESS);
  // The pointer is valid but the size is 0, so the value must exist with no bytes at all.
  ASSERT_EQ(key_.SetBinary("NoBytes", blob, 0), ERROR_SUCCESS);
  // The literal holds x, 0, y, 0 and the compiler's own ending 0. These are 5 bytes, and the last
  // two zeros end the second string and the list.
  ASSERT_EQ(key_.SetValue("Multi", REG_MULTI_SZ, reinterpret_cast<const BYTE*>("x\0y\0"), 5), ERROR_SUCCESS);
  struct Case {
    const char* name;
    DWORD type;
    std::vector<BYTE> data;
  } cases[] = {
      {"Count", REG_DWORD, {4, 3, 2, 1}},
      {"Text", REG_SZ, {'a', '\\', 'b', ' ', 'c', 0}},
      {"Empty", REG_SZ, {0}},
      {"Blob", REG_BINARY, {0, 1, 2, 0, 0xFF}},
      {"NoBytes", REG_BINARY, {}},
      {"Multi", REG_MULTI_SZ, {'x', 0, 'y', 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Raw raw = ReadRaw(kBase, c.name);
    EXPECT_EQ(raw.rc, ERROR_SUCCESS);
    EXPECT_EQ(raw.type, c.type);
    EXPECT_EQ(raw.data, c.data);
  }
}

TEST_F(RegistryKey, TypedReadersTakeOnlyTheirOwnTypeAndKeepTheOutputOtherwise) {
  const DWORD number = 77;
  const WORD shortNumber = 5;
  const unsigned long long longNumber = 9;
  WriteRaw(kBase, "Number", REG_DWORD, &number, sizeof number);
  // Marked REG_DWORD but only 2 bytes long: it fits the reader's buffer, yet must be turned down
  // as invalid data.
  WriteRaw(kBase, "Short", REG_DWORD, &shortNumber, sizeof shortNumber);
  // Eight bytes do not fit into a DWORD, so this one fails earlier, with ERROR_MORE_DATA.
  WriteRaw(kBase, "Long", REG_DWORD, &longNumber, sizeof longNumber);
  // Four bytes of the right size but of binary type: the type decides, not the length.
  WriteRaw(kBase, "Four", REG_BINARY, &number, sizeof number);
  WriteRaw(kBase, "Text", REG_SZ, "abc", 4);
  // The size leaves out the ending zero, as the registry allows. The reader has to end the string
  // itself rather than run on past its 3 bytes.
  WriteRaw(kBase, "Unterminated", REG_SZ, "xyz", 3);
  // Six bytes with a zero in the middle; the text ends there and reads as "ab".
  WriteRaw(kBase, "Inner", REG_SZ, "ab\0cd", 6);
  // Expandable strings are accepted as text, but %TEMP% is returned as written, not replaced.
  WriteRaw(kBase, "Expand", REG_EXPAND_SZ, "%TEMP%\\x", 9);
  WriteRaw(kBase, "Nothing", REG_SZ, "", 0);
  const BYTE bytes[] = {9, 0, 8};
  WriteRaw(kBase, "Bytes", REG_BINARY, bytes, sizeof bytes);

  struct DwordCase {
    const char* name;
    LONG rc;
    DWORD value;
  } dwords[] = {
      {"Number", ERROR_SUCCESS, 77},
      {"Short", ERROR_INVALID_DATA, 1234},
      {"Long", ERROR_MORE_DATA, 1234},
      {"Four", ERROR_UNSUPPORTED_TYPE, 1234},
      {"Text", ERROR_UNSUPPORTED_TYPE, 1234},
      {"Missing", ERROR_FILE_NOT_FOUND, 1234},
  };
  for (const DwordCase& c : dwords) {
    SCOPED_TRACE(c.name);
    // A marker that no stored value equals, so a failed read that touched the output would be
    // noticed.
    DWORD value = 1234;
    EXPECT_EQ(key_.QueryDword(c.name, &value), c.rc);
    EXPECT_EQ(value, c.value);
  }

  struct TextCase {
    const char* name;
    LONG rc;
    const char* value;
  } texts[] = {
      {"Text", ERROR_SUCCESS, "abc"},
      {"Unterminated", ERROR_SUCCESS, "xyz"},
      {"Inner", ERROR_SUCCESS, "ab"},
      {"Expand", ERROR_SUCCESS, "%TEMP%\\x"},
      {"Nothing", ERROR_SUCCESS, ""},
      {"Number", ERROR_UNSUPPORTED_TYPE, "kept"},
      {"Bytes", ERROR_UNSUPPORTED_TYPE, "kept"},
      {"Missing", ERROR_FILE_NOT_FOUND, "kept"},
  };
  for (const TextCase& c : texts) {
    SCOPED_TRACE(c.name);
    CString value("kept");
    EXPECT_EQ(key_.QueryString(c.name, &value), c.rc);
    EXPECT_EQ(value, c.value);
  }

  std::vector<BYTE> got{42};
  EXPECT_EQ(key_.QueryBinary("Bytes", &got), ERROR_SUCCESS);
  EXPECT_EQ(got, std::vector<BYTE>(bytes, bytes + sizeof bytes));
  // Set once for two failing reads: after the wrong type and the missing value, the vector must
  // still hold the 42.
  got = {42};
  EXPECT_EQ(key_.QueryBinary("Text", &got), ERROR_UNSUPPORTED_TYPE);
  EXPECT_EQ(key_.QueryBinary("Missing", &got), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(got, std::vector<BYTE>{42});

  EXPECT_EQ(key_.DeleteValue("Text"), ERROR_SUCCESS);
  EXPECT_EQ(key_.DeleteValue("Text"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(ReadRaw(kBase, "Text").rc, ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryKey, OpensCreatesAndHandsTheHandleOn) {
  CRegistryKey key;
  // Open, unlike Create, must not make a missing key.
  EXPECT_EQ(key.Open(HKEY_CURRENT_USER, Path("Missing").c_str(), KEY_READ), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(key.IsOpen());
  EXPECT_FALSE(KeyExists(Path("Missing")));

  DWORD disposition = 0;
  ASSERT_EQ(key.Create(HKEY_CURRENT_USER, Path("Made").c_str(), KEY_ALL_ACCESS, &disposition), ERROR_SUCCESS);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
  // Opening again closes the first handle (whose number the new one may reuse).
  const HKEY first = key.GetHandle();
  // Create on an existing key opens it and reports so through the disposition.
  ASSERT_EQ(key.Create(HKEY_CURRENT_USER, Path("Made").c_str(), KEY_ALL_ACCESS, &disposition), ERROR_SUCCESS);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
  key.Close();
  EXPECT_FALSE(HandleWorks(first));
  // A failed open leaves nothing open.
  EXPECT_EQ(key.Open(HKEY_CURRENT_USER, Path("Missing").c_str(), KEY_READ), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(key.IsOpen());

  // The path is relative to an open key here, not to a predefined root.
  ASSERT_EQ(key.Open(key_.GetHandle(), "Made", KEY_ALL_ACCESS), ERROR_SUCCESS);
  const HKEY handle = key.GetHandle();
  CRegistryKey moved(std::move(key));
  // A moved-from key has to be closed, otherwise both objects would close the same handle.
  EXPECT_FALSE(key.IsOpen());
  EXPECT_EQ(moved.GetHandle(), handle);
  EXPECT_EQ(moved.SetDword("Moved", 1), ERROR_SUCCESS);

  CRegistryKey other;
  ASSERT_EQ(other.Open(HKEY_CURRENT_USER, kBase, KEY_READ), ERROR_SUCCESS);
  const HKEY replaced = other.GetHandle();
  // Move assignment must first close the handle that other already held, then take over the new
  // one without reopening it.
  other = std::move(moved);
  EXPECT_FALSE(HandleWorks(replaced));
  EXPECT_EQ(other.GetHandle(), handle);

  // Detach hands the handle out; the adopting constructor closes it at the end of its scope.
  const HKEY detached = other.Detach();
  EXPECT_FALSE(other.IsOpen());
  EXPECT_TRUE(HandleWorks(detached));
  { CRegistryKey adopted(detached); }
  EXPECT_FALSE(HandleWorks(detached));
  // The value written after the first move is still there: passing the handle around did not touch
  // the key's content.
  EXPECT_EQ(ReadRaw(Path("Made"), "Moved").type, static_cast<DWORD>(REG_DWORD));
}

TEST_F(RegistryKey, EnumeratesSubkeysAndValuesOfAnyLength) {
  // A 200-character name and 100000 bytes of data exceed small fixed buffers, so the enumeration
  // has to size its own.
  const std::string longName(200, 'n');
  const std::vector<BYTE> big(100000, 0xA5);
  ASSERT_EQ(key_.SetDword("One", 1), ERROR_SUCCESS);
  ASSERT_EQ(key_.SetString(longName.c_str(), "long"), ERROR_SUCCESS);
  ASSERT_EQ(key_.SetBinary("Big", big.data(), static_cast<DWORD>(big.size())), ERROR_SUCCESS);
  // "Gamma\\Below" creates two levels at once. Only Gamma is a direct subkey, so the count below
  // is 3.
  for (const char* sub : {"Beta", "alpha", "Gamma\\Below"}) {
    CRegistryKey child;
    ASSERT_EQ(child.Create(key_.GetHandle(), sub, KEY_ALL_ACCESS), ERROR_SUCCESS);
  }

  DWORD subkeys = 0, values = 0, maxName = 0, maxData = 0;
  ASSERT_EQ(key_.QueryInfo(&subkeys, &values, &maxName, &maxData), ERROR_SUCCESS);
  EXPECT_EQ(subkeys, 3u);
  EXPECT_EQ(values, 3u);
  // The longest name is counted without its ending zero: 200, not 201.
  EXPECT_EQ(maxName, longName.size());
  EXPECT_EQ(maxData, big.size());

  std::set<std::string> keys;
  CString name;
  DWORD i = 0;
  for (; key_.EnumSubkey(i, &name) == ERROR_SUCCESS; ++i) keys.insert(static_cast<LPCTSTR>(name));
  // Collected in a set because the test relies on no particular order of enumeration.
  EXPECT_EQ(keys, (std::set<std::string>{"alpha", "Beta", "Gamma"}));
  // The loop stops on any error; asking again at the same index shows that it was the end of the
  // list.
  EXPECT_EQ(key_.EnumSubkey(i, &name), ERROR_NO_MORE_ITEMS);

  std::set<std::string> seen;
  DWORD type = 0;
  std::vector<BYTE> data;
  for (i = 0; key_.EnumValue(i, &name, &type, &data) == ERROR_SUCCESS; ++i) {
    const std::string n = static_cast<LPCTSTR>(name);
    seen.insert(n);
    if (n == "Big") {
      EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
      EXPECT_EQ(data, big);
    } else if (n == longName) {
      EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
      EXPECT_EQ(data, (std::vector<BYTE>{'l', 'o', 'n', 'g', 0}));
    }
  }
  EXPECT_EQ(seen, (std::set<std::string>{"One", "Big", longName}));
  EXPECT_EQ(key_.EnumValue(i, &name, &type, &data), ERROR_NO_MORE_ITEMS);

  // Into the caller's buffers: too small is the registry's own answer.
  bool tooSmall = false;
  for (i = 0; i < values; ++i) {
    char small[16];
    BYTE smallData[16];
    // Both sizes are set anew in each round, since the call overwrites them with the lengths it
    // found.
    DWORD nameSize = sizeof small, dataSize = sizeof smallData;
    const LONG rc = key_.EnumValue(i, small, &nameSize, &type, smallData, &dataSize);
    // "Big" fails on its data and the long name on its length. "One" fits both 16-byte buffers, so
    // it is the only success allowed.
    if (rc == ERROR_MORE_DATA) tooSmall = true;
    if (rc == ERROR_SUCCESS) {
      EXPECT_STREQ(small, "One");
      EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
      EXPECT_EQ(dataSize, 4u);
    }
  }
  EXPECT_TRUE(tooSmall);
}

TEST_F(RegistryKey, DeletesTreesAndSubkeys) {
  for (const char* sub : {"Tree\\A\\B\\C", "Tree\\D", "Keep\\E"}) {
    CRegistryKey child;
    // Missing levels in between are created too, so Tree\A\B\C gives a tree four keys deep.
    ASSERT_EQ(child.Create(key_.GetHandle(), sub, KEY_ALL_ACCESS), ERROR_SUCCESS);
    ASSERT_EQ(child.SetString("v", sub), ERROR_SUCCESS);
  }
  ASSERT_EQ(key_.SetDword("Own", 3), ERROR_SUCCESS);

  EXPECT_EQ(CRegistryKey::DeleteTree(key_.GetHandle(), "Tree"), ERROR_SUCCESS);
  EXPECT_FALSE(KeyExists(Path("Tree")));
  EXPECT_TRUE(KeyExists(Path("Keep\\E")));
  // A second deletion reports the missing key instead of counting as success.
  EXPECT_EQ(CRegistryKey::DeleteTree(key_.GetHandle(), "Tree"), ERROR_FILE_NOT_FOUND);

  // A key with subkeys does not go alone.
  EXPECT_NE(CRegistryKey::DeleteKey(key_.GetHandle(), "Keep"), ERROR_SUCCESS);
  EXPECT_TRUE(KeyExists(Path("Keep\\E")));

  // The subkeys go; the key and its own values stay.
  EXPECT_EQ(key_.DeleteSubkeys(), ERROR_SUCCESS);
  EXPECT_FALSE(KeyExists(Path("Keep")));
  EXPECT_EQ(ReadRaw(kBase, "Own").data, (std::vector<BYTE>{3, 0, 0, 0}));
  // Possible only now that the subkeys are gone; the value "Own" does not stand in the way, nor
  // does the handle still open in key_.
  EXPECT_EQ(CRegistryKey::DeleteKey(HKEY_CURRENT_USER, kBase), ERROR_SUCCESS);
  EXPECT_FALSE(KeyExists(kBase));
}

TEST_F(RegistryKey, DeletingUnderAKeyDeletedMeanwhileEndsWithItsFailure) {
  CRegistryKey child;
  ASSERT_EQ(child.Create(key_.GetHandle(), "Gone\\Sub", KEY_ALL_ACCESS), ERROR_SUCCESS);
  // This handle outlives its key: the tree is deleted by path below while gone stays open.
  CRegistryKey gone;
  ASSERT_EQ(gone.Open(key_.GetHandle(), "Gone", KEY_ALL_ACCESS), ERROR_SUCCESS);
  // The child handle is closed first, so that gone is the only handle this test keeps on the
  // deleted tree.
  child.Close();
  DeleteRegistryTree(HKEY_CURRENT_USER, Path("Gone"));
  ASSERT_FALSE(KeyExists(Path("Gone")));
  // The handle is still open but its key is deleted, so the call has to return with an error
  // rather than report success or try forever. The exact code is left open.
  EXPECT_NE(gone.DeleteSubkeys(), ERROR_SUCCESS);
}

}  // namespace
