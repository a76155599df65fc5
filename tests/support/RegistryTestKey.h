// Test helper: registry keys of the current user that a test owns: written, read, looked for,
// and removed again with everything under them.
#pragma once

#include <windows.h>

#include <string>

// Deletes path under root with every subkey; a missing key is fine.
inline void DeleteRegistryTree(HKEY root, const std::string& path) {
  HKEY key;
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
  for (;;) {
    char name[512];
    DWORD size = sizeof name;
    if (RegEnumKeyExA(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
      break;
    DeleteRegistryTree(key, name);
    // A subkey that would not go would loop here for ever; give up instead.
    char again[512];
    DWORD againSize = sizeof again;
    if (RegEnumKeyExA(key, 0, again, &againSize, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
        std::string(again) == name)
      break;
  }
  RegCloseKey(key);
  RegDeleteKeyA(root, path.c_str());
}

// Whether the key path of the current user exists.
inline bool RegistryKeyExists(const std::string& path) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

// Writes a text value, creating the key.
inline void WriteRegistryText(const std::string& path, const char* name, const char* text) {
  HKEY key;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                      &key, nullptr) != ERROR_SUCCESS)
    return;
  RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                 static_cast<DWORD>(lstrlenA(text) + 1));
  RegCloseKey(key);
}

// Writes a number value, creating the key.
inline void WriteRegistryDword(const std::string& path, const char* name, DWORD value) {
  HKEY key;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                      &key, nullptr) != ERROR_SUCCESS)
    return;
  RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
}

// Reads a text value into *value; false (and *value untouched) when the key or a text value of
// that name is missing.
inline bool ReadRegistryText(const std::string& path, const char* name, std::string* value) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  char data[4096] = {};
  DWORD type = 0, size = sizeof data - 1;
  const bool ok = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size) ==
                      ERROR_SUCCESS &&
                  type == REG_SZ;
  RegCloseKey(key);
  if (ok) *value = data;
  return ok;
}

// Reads a number value into *value; false when the key or a number value of that name is missing.
inline bool ReadRegistryDword(const std::string& path, const char* name, DWORD* value) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  DWORD type = 0, size = sizeof *value;
  const bool ok = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) ==
                      ERROR_SUCCESS &&
                  type == REG_DWORD;
  RegCloseKey(key);
  return ok;
}
