// CRegistryKey: one open registry key that closes itself; typed values, enumeration, tree delete.
#pragma once

#include <windows.h>

#include <vector>

#include "CString.h"

// Every call returns the registry's own result code (ERROR_SUCCESS when it worked), so that
// callers keep telling a missing key (ERROR_FILE_NOT_FOUND) from a refusal. Readers leave their
// out-parameters untouched when they fail.
class CRegistryKey {
 public:
  CRegistryKey() = default;
  // Takes over an open key; NULL for none.
  explicit CRegistryKey(HKEY key) : m_hKey(key) {}
  ~CRegistryKey() { Close(); }
  CRegistryKey(const CRegistryKey&) = delete;
  CRegistryKey& operator=(const CRegistryKey&) = delete;
  CRegistryKey(CRegistryKey&& other) noexcept : m_hKey(other.Detach()) {}
  CRegistryKey& operator=(CRegistryKey&& other) noexcept;

  // Both close what the object held first; after a failure it holds nothing. Create makes a
  // non-volatile key; disposition, when given, says whether it was new (REG_CREATED_NEW_KEY).
  LONG Open(HKEY parent, LPCTSTR name, REGSAM access);
  LONG Create(HKEY parent, LPCTSTR name, REGSAM access, DWORD* disposition = nullptr);
  void Close();
  // Gives the handle up to the caller, who closes it.
  HKEY Detach();
  HKEY GetHandle() const { return m_hKey; }
  BOOL IsOpen() const { return m_hKey != nullptr; }

  // Any of the four may be NULL.
  LONG QueryInfo(DWORD* subkeys, DWORD* values, DWORD* maxValueNameLength, DWORD* maxValueSize) const;

  // The value as the registry holds it: data may be NULL to learn type and size.
  LONG QueryValue(LPCTSTR name, DWORD* type, BYTE* data, DWORD* size) const;
  // A REG_DWORD of four bytes; another type is ERROR_UNSUPPORTED_TYPE, another size an error.
  LONG QueryDword(LPCTSTR name, DWORD* value) const;
  // REG_SZ or REG_EXPAND_SZ (unexpanded), up to the first zero byte or the data's end.
  LONG QueryString(LPCTSTR name, CString* value) const;
  // REG_BINARY, all its bytes.
  LONG QueryBinary(LPCTSTR name, std::vector<BYTE>* value) const;

  LONG SetValue(LPCTSTR name, DWORD type, const BYTE* data, DWORD size);
  LONG SetDword(LPCTSTR name, DWORD value);
  // REG_SZ with its terminating zero.
  LONG SetString(LPCTSTR name, LPCTSTR value);
  LONG SetBinary(LPCTSTR name, const BYTE* data, DWORD size);
  LONG DeleteValue(LPCTSTR name);

  // The subkey or value at index; ERROR_NO_MORE_ITEMS past the last one.
  LONG EnumSubkey(DWORD index, CString* name) const;
  // The value at index into the caller's buffers, as the registry gives it: a name or data too
  // long for them is ERROR_MORE_DATA.
  LONG EnumValue(DWORD index, char* name, DWORD* nameSize, DWORD* type, BYTE* data, DWORD* dataSize) const;
  // The value at index whole, whatever its length.
  LONG EnumValue(DWORD index, CString* name, DWORD* type, std::vector<BYTE>* data) const;

  // Deletes every subkey with everything below it; one that cannot go is stepped past and the
  // rest still go. ERROR_SUCCESS when all went, else the first failure.
  LONG DeleteSubkeys();
  // Deletes the key name under parent, which must have no subkeys.
  static LONG DeleteKey(HKEY parent, LPCTSTR name);
  // Deletes the key name under parent with everything below it, as much as can go; the key's
  // own failure first (ERROR_FILE_NOT_FOUND when it is missing), else a subkey's.
  static LONG DeleteTree(HKEY parent, LPCTSTR name);

 private:
  LONG QueryData(LPCTSTR name, bool (*accepts)(DWORD type), std::vector<BYTE>* data) const;

  HKEY m_hKey = nullptr;
};
