// The application's settings: HKEY_CURRENT_USER\Software\<company>\<application>\<section>,
// or the application's INI file before a registry key is set. Reading never creates keys.
#include <vector>

#include "WinApp.h"

namespace {

// Deletes a key with everything below it.
LONG DeleteKeyTree(HKEY hParent, LPCTSTR lpszName) {
  HKEY hKey;
  LONG rc = ::RegOpenKeyExA(hParent, lpszName, 0, KEY_READ | KEY_WRITE, &hKey);
  if (rc != ERROR_SUCCESS) return rc;
  char child[256];
  for (;;) {
    DWORD len = sizeof(child);
    if (::RegEnumKeyExA(hKey, 0, child, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    if (DeleteKeyTree(hKey, child) != ERROR_SUCCESS) break;
  }
  ::RegCloseKey(hKey);
  return ::RegDeleteKeyA(hParent, lpszName);
}

}  // namespace

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey) {
  m_strRegistryKey = lpszRegistryKey;
  m_pszRegistryKey = m_strRegistryKey;
  m_strProfileName = m_pszAppName;
  m_pszProfileName = m_strProfileName;
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey) {
  CString key;
  key.LoadString(nIDRegistryKey);
  SetRegistryKey(key);
}

CString CWinApp::IniPath() {
  CString name = m_pszProfileName ? m_pszProfileName : m_pszAppName;
  return name + ".INI";
}

HKEY CWinApp::GetAppRegistryKey() {
  if (!m_pszRegistryKey || !m_pszProfileName) return nullptr;
  HKEY hSoftware = nullptr, hCompany = nullptr, hApp = nullptr;
  DWORD disposition;
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ | KEY_WRITE, &hSoftware) == ERROR_SUCCESS) {
    if (::RegCreateKeyExA(hSoftware, m_pszRegistryKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                          nullptr, &hCompany, &disposition) == ERROR_SUCCESS) {
      ::RegCreateKeyExA(hCompany, m_pszProfileName, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                        nullptr, &hApp, &disposition);
      ::RegCloseKey(hCompany);
    }
    ::RegCloseKey(hSoftware);
  }
  return hApp;
}

HKEY CWinApp::GetSectionKey(LPCTSTR lpszSection) {
  HKEY hApp = GetAppRegistryKey();
  if (!hApp) return nullptr;
  HKEY hSection = nullptr;
  DWORD disposition;
  ::RegCreateKeyExA(hApp, lpszSection, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr, &hSection,
                    &disposition);
  ::RegCloseKey(hApp);
  return hSection;
}

namespace {

// The section key for reading, or NULL when it does not exist.
HKEY OpenSectionForRead(LPCTSTR lpszCompany, LPCTSTR lpszProfile, LPCTSTR lpszSection) {
  CString path = CString("Software\\") + lpszCompany + "\\" + lpszProfile + "\\" + lpszSection;
  HKEY hKey = nullptr;
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &hKey) != ERROR_SUCCESS) return nullptr;
  return hKey;
}

}  // namespace

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) {
  if (!lpszSection || !lpszEntry) return static_cast<UINT>(nDefault);
  if (!m_pszRegistryKey) return ::GetPrivateProfileIntA(lpszSection, lpszEntry, nDefault, IniPath());
  HKEY hKey = OpenSectionForRead(m_pszRegistryKey, m_pszProfileName, lpszSection);
  if (!hKey) return static_cast<UINT>(nDefault);
  DWORD type = 0, value = 0, size = sizeof(value);
  LONG rc = ::RegQueryValueExA(hKey, lpszEntry, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size);
  ::RegCloseKey(hKey);
  if (rc == ERROR_SUCCESS && type == REG_DWORD && size == sizeof(value)) return value;
  return static_cast<UINT>(nDefault);
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault) {
  CString fallback(lpszDefault);
  if (!lpszSection || !lpszEntry) return fallback;
  if (!m_pszRegistryKey) {
    std::vector<char> buf(4096);
    DWORD n = ::GetPrivateProfileStringA(lpszSection, lpszEntry, fallback, buf.data(),
                                         static_cast<DWORD>(buf.size()), IniPath());
    return CString(buf.data(), static_cast<int>(n));
  }
  HKEY hKey = OpenSectionForRead(m_pszRegistryKey, m_pszProfileName, lpszSection);
  if (!hKey) return fallback;
  DWORD type = 0, size = 0;
  LONG rc = ::RegQueryValueExA(hKey, lpszEntry, nullptr, &type, nullptr, &size);
  CString result = fallback;
  if (rc == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ)) {
    std::vector<char> buf(size + 1, '\0');
    DWORD got = size;
    if (::RegQueryValueExA(hKey, lpszEntry, nullptr, &type, reinterpret_cast<LPBYTE>(buf.data()), &got) ==
        ERROR_SUCCESS) {
      // The stored data need not end with a terminator; the extra zero byte bounds it.
      result = CString(buf.data(), static_cast<int>(got));
    }
  }
  ::RegCloseKey(hKey);
  return result;
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue) {
  if (!lpszSection || !lpszEntry) return FALSE;
  if (!m_pszRegistryKey) {
    CString text;
    text.Format("%d", nValue);
    return ::WritePrivateProfileStringA(lpszSection, lpszEntry, text, IniPath());
  }
  HKEY hKey = GetSectionKey(lpszSection);
  if (!hKey) return FALSE;
  DWORD value = static_cast<DWORD>(nValue);
  LONG rc = ::RegSetValueExA(hKey, lpszEntry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
  ::RegCloseKey(hKey);
  return rc == ERROR_SUCCESS;
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue) {
  if (!lpszSection) return FALSE;
  if (!m_pszRegistryKey) return ::WritePrivateProfileStringA(lpszSection, lpszEntry, lpszValue, IniPath());
  if (!lpszEntry) {
    HKEY hApp = GetAppRegistryKey();
    if (!hApp) return FALSE;
    LONG rc = DeleteKeyTree(hApp, lpszSection);
    ::RegCloseKey(hApp);
    return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
  }
  if (!lpszValue) {
    HKEY hKey = OpenSectionForRead(m_pszRegistryKey, m_pszProfileName, lpszSection);
    if (!hKey) return TRUE;  // nothing to delete
    ::RegCloseKey(hKey);
    CString path = CString("Software\\") + m_pszRegistryKey + "\\" + m_pszProfileName + "\\" + lpszSection;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_SET_VALUE, &hKey) != ERROR_SUCCESS) return FALSE;
    LONG rc = ::RegDeleteValueA(hKey, lpszEntry);
    ::RegCloseKey(hKey);
    return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
  }
  HKEY hKey = GetSectionKey(lpszSection);
  if (!hKey) return FALSE;
  LONG rc = ::RegSetValueExA(hKey, lpszEntry, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue),
                             static_cast<DWORD>(lstrlenA(lpszValue) + 1));
  ::RegCloseKey(hKey);
  return rc == ERROR_SUCCESS;
}

BOOL CWinApp::GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE* ppData, UINT* pBytes) {
  if (!ppData || !pBytes) return FALSE;
  *ppData = nullptr;
  *pBytes = 0;
  if (!m_pszRegistryKey || !lpszSection || !lpszEntry) return FALSE;
  HKEY hKey = OpenSectionForRead(m_pszRegistryKey, m_pszProfileName, lpszSection);
  if (!hKey) return FALSE;
  DWORD type = 0, size = 0;
  BOOL ok = FALSE;
  if (::RegQueryValueExA(hKey, lpszEntry, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_BINARY) {
    BYTE* data = new BYTE[size ? size : 1];
    if (::RegQueryValueExA(hKey, lpszEntry, nullptr, &type, data, &size) == ERROR_SUCCESS) {
      *ppData = data;
      *pBytes = size;
      ok = TRUE;
    } else {
      delete[] data;
    }
  }
  ::RegCloseKey(hKey);
  return ok;
}

BOOL CWinApp::WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, const BYTE* pData, UINT nBytes) {
  if (!m_pszRegistryKey || !lpszSection || !lpszEntry) return FALSE;
  HKEY hKey = GetSectionKey(lpszSection);
  if (!hKey) return FALSE;
  LONG rc = ::RegSetValueExA(hKey, lpszEntry, 0, REG_BINARY, pData, nBytes);
  ::RegCloseKey(hKey);
  return rc == ERROR_SUCCESS;
}
