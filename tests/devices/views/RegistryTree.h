// Test helpers: build, snapshot and remove registry key trees under a test's own key.
#pragma once

#include <windows.h>

#include <cstring>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "RegistryTestKey.h"

namespace regtest {

// One registry value, as type and raw bytes.
struct Value {
  DWORD type;
  std::vector<BYTE> data;
  bool operator==(const Value& o) const { return type == o.type && data == o.data; }
};

// Shown in failures as the type and the bytes.
inline void PrintTo(const Value& v, std::ostream* out) {
  *out << "type " << v.type << " bytes";
  for (BYTE b : v.data) *out << ' ' << static_cast<int>(b);
}

// Everything under a key: "sub\path\" entries for keys, "sub\path\|name" entries for values.
using Snapshot = std::map<std::string, Value>;

inline Value Text(const char* text) {
  const BYTE* p = reinterpret_cast<const BYTE*>(text);
  return Value{REG_SZ, std::vector<BYTE>(p, p + std::strlen(text) + 1)};
}

inline Value Dword(DWORD v) {
  const BYTE* p = reinterpret_cast<const BYTE*>(&v);
  return Value{REG_DWORD, std::vector<BYTE>(p, p + sizeof v)};
}

inline bool KeyExists(const std::string& path) { return RegistryKeyExists(path); }

inline void SetValue(const std::string& path, const char* name, const Value& v) {
  HKEY key;
  RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  RegSetValueExA(key, name, 0, v.type, v.data.data(), static_cast<DWORD>(v.data.size()));
  RegCloseKey(key);
}

inline void CreateKey(const std::string& path) {
  HKEY key;
  RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  RegCloseKey(key);
}

inline void SnapshotInto(HKEY key, const std::string& prefix, Snapshot* out) {
  (*out)[prefix] = Value{0, {}};
  for (DWORD i = 0;; ++i) {
    char name[512];
    DWORD nameLength = sizeof name;
    BYTE data[4096];
    DWORD dataLength = sizeof data;
    DWORD type = 0;
    if (RegEnumValueA(key, i, name, &nameLength, nullptr, &type, data, &dataLength) != ERROR_SUCCESS) break;
    (*out)[prefix + "|" + name] = Value{type, std::vector<BYTE>(data, data + dataLength)};
  }
  for (DWORD i = 0;; ++i) {
    char name[512];
    DWORD nameLength = sizeof name;
    if (RegEnumKeyExA(key, i, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    HKEY sub;
    if (RegOpenKeyExA(key, name, 0, KEY_READ, &sub) == ERROR_SUCCESS) {
      SnapshotInto(sub, prefix + name + "\\", out);
      RegCloseKey(sub);
    }
  }
}

// The tree at path, with paths relative to it; empty when the key is missing.
inline Snapshot Take(const std::string& path) {
  Snapshot s;
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return s;
  SnapshotInto(key, "", &s);
  RegCloseKey(key);
  return s;
}

inline void DeleteTree(const std::string& path) { DeleteRegistryTree(HKEY_CURRENT_USER, path); }

}  // namespace regtest
