// Test helper: registry keys of the current user that a test owns: written, looked for, and
// removed again with everything under them.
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
