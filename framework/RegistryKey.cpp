// CRegistryKey: opening, values, enumeration and tree deletion over the ANSI registry calls.
#include "RegistryKey.h"

#include <utility>

namespace {

// Registry key names are at most 255 characters; room for multi-byte ANSI text.
constexpr DWORD kKeyNameBuffer = 1024;
// Buffers of a value enumeration grow this often before the value counts as unreadable.
constexpr int kValueBufferTries = 4;

bool IsText(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ; }
bool IsBinary(DWORD type) { return type == REG_BINARY; }

}  // namespace

CRegistryKey& CRegistryKey::operator=(CRegistryKey&& other) noexcept {
  if (this != &other) {
    Close();
    m_hKey = other.Detach();
  }
  return *this;
}

LONG CRegistryKey::Open(HKEY parent, LPCTSTR name, REGSAM access) {
  Close();
  HKEY key = nullptr;
  const LONG rc = ::RegOpenKeyExA(parent, name, 0, access, &key);
  if (rc == ERROR_SUCCESS) m_hKey = key;
  return rc;
}

LONG CRegistryKey::Create(HKEY parent, LPCTSTR name, REGSAM access, DWORD* disposition) {
  Close();
  HKEY key = nullptr;
  const LONG rc =
      ::RegCreateKeyExA(parent, name, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key, disposition);
  if (rc == ERROR_SUCCESS) m_hKey = key;
  return rc;
}

void CRegistryKey::Close() {
  if (m_hKey != nullptr) ::RegCloseKey(m_hKey);
  m_hKey = nullptr;
}

HKEY CRegistryKey::Detach() {
  HKEY key = m_hKey;
  m_hKey = nullptr;
  return key;
}

LONG CRegistryKey::QueryInfo(DWORD* subkeys, DWORD* values, DWORD* maxValueNameLength, DWORD* maxValueSize) const {
  return ::RegQueryInfoKeyA(m_hKey, nullptr, nullptr, nullptr, subkeys, nullptr, nullptr, values,
                            maxValueNameLength, maxValueSize, nullptr, nullptr);
}

LONG CRegistryKey::QueryValue(LPCTSTR name, DWORD* type, BYTE* data, DWORD* size) const {
  return ::RegQueryValueExA(m_hKey, name, nullptr, type, data, size);
}

LONG CRegistryKey::QueryDword(LPCTSTR name, DWORD* value) const {
  DWORD type = 0, data = 0, size = sizeof(data);
  const LONG rc = QueryValue(name, &type, reinterpret_cast<BYTE*>(&data), &size);
  if (rc != ERROR_SUCCESS) return rc;
  if (type != REG_DWORD) return ERROR_UNSUPPORTED_TYPE;
  if (size != sizeof(data)) return ERROR_INVALID_DATA;
  *value = data;
  return ERROR_SUCCESS;
}

// Asks for the size first, then reads into a buffer one byte longer, whose extra zero bounds a
// text stored without its terminator.
LONG CRegistryKey::QueryData(LPCTSTR name, bool (*accepts)(DWORD type), std::vector<BYTE>* data) const {
  DWORD type = 0, size = 0;
  LONG rc = QueryValue(name, &type, nullptr, &size);
  if (rc != ERROR_SUCCESS) return rc;
  if (!accepts(type)) return ERROR_UNSUPPORTED_TYPE;
  std::vector<BYTE> buffer(size + 1, 0);
  DWORD got = size;
  rc = QueryValue(name, &type, buffer.data(), &got);
  if (rc != ERROR_SUCCESS) return rc;
  buffer.resize(got);
  *data = std::move(buffer);
  return ERROR_SUCCESS;
}

LONG CRegistryKey::QueryString(LPCTSTR name, CString* value) const {
  std::vector<BYTE> data;
  const LONG rc = QueryData(name, IsText, &data);
  if (rc == ERROR_SUCCESS) *value = CString(reinterpret_cast<const char*>(data.data()), static_cast<int>(data.size()));
  return rc;
}

LONG CRegistryKey::QueryBinary(LPCTSTR name, std::vector<BYTE>* value) const {
  return QueryData(name, IsBinary, value);
}

LONG CRegistryKey::SetValue(LPCTSTR name, DWORD type, const BYTE* data, DWORD size) {
  return ::RegSetValueExA(m_hKey, name, 0, type, data, size);
}

LONG CRegistryKey::SetDword(LPCTSTR name, DWORD value) {
  return SetValue(name, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
}

LONG CRegistryKey::SetString(LPCTSTR name, LPCTSTR value) {
  return SetValue(name, REG_SZ, reinterpret_cast<const BYTE*>(value), static_cast<DWORD>(lstrlenA(value) + 1));
}

LONG CRegistryKey::SetBinary(LPCTSTR name, const BYTE* data, DWORD size) {
  return SetValue(name, REG_BINARY, data, size);
}

LONG CRegistryKey::DeleteValue(LPCTSTR name) { return ::RegDeleteValueA(m_hKey, name); }

LONG CRegistryKey::EnumSubkey(DWORD index, CString* name) const {
  char buffer[kKeyNameBuffer];
  DWORD length = kKeyNameBuffer;
  const LONG rc = ::RegEnumKeyExA(m_hKey, index, buffer, &length, nullptr, nullptr, nullptr, nullptr);
  if (rc == ERROR_SUCCESS) *name = CString(buffer, static_cast<int>(length));
  return rc;
}

LONG CRegistryKey::EnumValue(DWORD index, char* name, DWORD* nameSize, DWORD* type, BYTE* data,
                             DWORD* dataSize) const {
  return ::RegEnumValueA(m_hKey, index, name, nameSize, nullptr, type, data, dataSize);
}

LONG CRegistryKey::EnumValue(DWORD index, CString* name, DWORD* type, std::vector<BYTE>* data) const {
  DWORD maxName = 0, maxData = 0;
  LONG rc = QueryInfo(nullptr, nullptr, &maxName, &maxData);
  if (rc != ERROR_SUCCESS) return rc;
  // The longest name counts characters; multi-byte ANSI text may need twice the bytes.
  std::vector<char> nameBuffer(maxName * 2 + 2);
  std::vector<BYTE> dataBuffer(maxData + 1);
  for (int attempt = 0; attempt < kValueBufferTries; ++attempt) {
    DWORD nameLength = static_cast<DWORD>(nameBuffer.size());
    DWORD dataLength = static_cast<DWORD>(dataBuffer.size());
    DWORD valueType = 0;
    rc = EnumValue(index, nameBuffer.data(), &nameLength, &valueType, dataBuffer.data(), &dataLength);
    if (rc == ERROR_SUCCESS) {
      *name = CString(nameBuffer.data(), static_cast<int>(nameLength));
      *type = valueType;
      dataBuffer.resize(dataLength);
      *data = std::move(dataBuffer);
      return ERROR_SUCCESS;
    }
    // The value may have grown since the sizes were asked for.
    if (rc != ERROR_MORE_DATA) return rc;
    nameBuffer.resize(nameBuffer.size() * 4);
    dataBuffer.resize(dataBuffer.size() * 4 + 256);
  }
  return rc;
}

LONG CRegistryKey::DeleteSubkeys() {
  LONG first = ERROR_SUCCESS;
  CString name;
  DWORD index = 0;
  for (;;) {
    LONG rc = EnumSubkey(index, &name);
    if (rc == ERROR_NO_MORE_ITEMS) break;
    // The name buffer fits any key name, so this is the key itself failing (deleted under us,
    // say), at every index alike: stepping on would never end.
    if (rc != ERROR_SUCCESS) return first == ERROR_SUCCESS ? rc : first;
    rc = DeleteTree(m_hKey, name);
    if (rc != ERROR_SUCCESS) {
      if (first == ERROR_SUCCESS) first = rc;
      ++index;  // a deleted subkey leaves its index to the next one
    }
  }
  return first;
}

LONG CRegistryKey::DeleteKey(HKEY parent, LPCTSTR name) { return ::RegDeleteKeyA(parent, name); }

LONG CRegistryKey::DeleteTree(HKEY parent, LPCTSTR name) {
  CRegistryKey key;
  LONG rc = key.Open(parent, name, KEY_READ | KEY_WRITE);
  if (rc != ERROR_SUCCESS) return rc;
  const LONG below = key.DeleteSubkeys();
  key.Close();
  rc = DeleteKey(parent, name);
  return rc != ERROR_SUCCESS ? rc : below;
}
