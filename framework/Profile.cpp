// The application's settings: HKEY_CURRENT_USER\Software\<company>\<application>\<section>,
// or the application's INI file before a registry key is set. Reading never creates keys.
#include <cstring>
#include <vector>

#include "RegistryKey.h"
#include "WinApp.h"

// Keeps settings by section and entry, in the registry once m_pszRegistryKey is set and in an INI
// file before that. Registry reads go through OpenSectionForRead, which opens only an existing
// key, and the integer and string readers fall back to the caller's default. Writes of values go
// through GetSectionKey and GetAppRegistryKey, which create missing levels on the way down.
// SetRegistryKey belongs before the first access, because values already written to the INI file
// are not looked up in the registry mode.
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
  // A bare file name without a path makes the Windows profile functions use the Windows directory.
  return name + ".INI";
}

HKEY CWinApp::GetAppRegistryKey() {
  // Both names are needed to build the path; without them there is no key, and callers see one
  // that is not open.
  if (!m_pszRegistryKey || !m_pszProfileName) return nullptr;
  CRegistryKey software, company, app;
  if (software.Open(HKEY_CURRENT_USER, "Software", KEY_READ | KEY_WRITE) == ERROR_SUCCESS &&
      company.Create(software.GetHandle(), m_pszRegistryKey, KEY_READ | KEY_WRITE) == ERROR_SUCCESS) {
    app.Create(company.GetHandle(), m_pszProfileName, KEY_READ | KEY_WRITE);
  }
  // Hands the key over to the caller, who has to close it; GetSectionKey and WriteProfileString
  // put it in a CRegistryKey of their own.
  return app.Detach();
}

HKEY CWinApp::GetSectionKey(LPCTSTR lpszSection) {
  CRegistryKey app(GetAppRegistryKey());
  if (!app.IsOpen()) return nullptr;
  CRegistryKey section;
  section.Create(app.GetHandle(), lpszSection, KEY_READ | KEY_WRITE);
  return section.Detach();
}

namespace {

CString SectionPath(LPCTSTR lpszCompany, LPCTSTR lpszProfile, LPCTSTR lpszSection) {
  return CString("Software\\") + lpszCompany + "\\" + lpszProfile + "\\" + lpszSection;
}

// The section key for reading; not open when it does not exist.
CRegistryKey OpenSectionForRead(LPCTSTR lpszCompany, LPCTSTR lpszProfile, LPCTSTR lpszSection) {
  CRegistryKey key;
  key.Open(HKEY_CURRENT_USER, SectionPath(lpszCompany, lpszProfile, lpszSection), KEY_READ);
  return key;
}

}  // namespace

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) {
  if (!lpszSection || !lpszEntry) return static_cast<UINT>(nDefault);
  if (!m_pszRegistryKey) return ::GetPrivateProfileIntA(lpszSection, lpszEntry, nDefault, IniPath());
  const CRegistryKey key = OpenSectionForRead(m_pszRegistryKey, m_pszProfileName, lpszSection);
  DWORD value = 0;
  // Negative numbers survive the round trip: -1 is stored as 0xFFFFFFFF, and casting the returned
  // UINT to int gives -1 again.
  if (key.IsOpen() && key.QueryDword(lpszEntry, &value) == ERROR_SUCCESS) return value;
  return static_cast<UINT>(nDefault);
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault) {
  CString fallback(lpszDefault);
  if (!lpszSection || !lpszEntry) return fallback;
  if (!m_pszRegistryKey) {
    std::vector<char> buf(4096);
    // Room for 4095 characters and the terminator; a longer INI value is cut off. The count
    // returned leaves out the terminator.
    DWORD n = ::GetPrivateProfileStringA(lpszSection, lpszEntry, fallback, buf.data(),
                                         static_cast<DWORD>(buf.size()), IniPath());
    return CString(buf.data(), static_cast<int>(n));
  }
  const CRegistryKey key = OpenSectionForRead(m_pszRegistryKey, m_pszProfileName, lpszSection);
  // Starts as the default, which is what a missing section returns.
  CString result = fallback;
  if (key.IsOpen()) key.QueryString(lpszEntry, &result);
  return result;
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue) {
  if (!lpszSection || !lpszEntry) return FALSE;
  if (!m_pszRegistryKey) {
    CString text;
    // INI files hold only text, so the number is written in decimal, as GetPrivateProfileInt reads
    // it.
    text.Format("%d", nValue);
    return ::WritePrivateProfileStringA(lpszSection, lpszEntry, text, IniPath());
  }
  CRegistryKey key(GetSectionKey(lpszSection));
  if (!key.IsOpen()) return FALSE;
  return key.SetDword(lpszEntry, static_cast<DWORD>(nValue)) == ERROR_SUCCESS;
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue) {
  // Unlike in the other writers, a null entry is allowed: it deletes the whole section, and a null
  // value deletes one entry. The INI function gives nulls the same meaning.
  if (!lpszSection) return FALSE;
  if (!m_pszRegistryKey) return ::WritePrivateProfileStringA(lpszSection, lpszEntry, lpszValue, IniPath());
  if (!lpszEntry) {
    const CRegistryKey app(GetAppRegistryKey());
    if (!app.IsOpen()) return FALSE;
    const LONG rc = CRegistryKey::DeleteTree(app.GetHandle(), lpszSection);
    // Something already absent counts as deleted.
    return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
  }
  if (!lpszValue) {
    // A missing section holds nothing to delete.
    if (!OpenSectionForRead(m_pszRegistryKey, m_pszProfileName, lpszSection).IsOpen()) return TRUE;
    CRegistryKey key;
    // Opened instead of created, so that deleting an entry never makes a section.
    if (key.Open(HKEY_CURRENT_USER, SectionPath(m_pszRegistryKey, m_pszProfileName, lpszSection), KEY_SET_VALUE) !=
        ERROR_SUCCESS)
      return FALSE;
    const LONG rc = key.DeleteValue(lpszEntry);
    return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
  }
  CRegistryKey key(GetSectionKey(lpszSection));
  if (!key.IsOpen()) return FALSE;
  return key.SetString(lpszEntry, lpszValue) == ERROR_SUCCESS;
}

// On TRUE the caller owns *ppData and frees it with delete[]. An empty value still gets a one-byte
// array with *pBytes at 0, so the pointer is not null on success. On FALSE after the first check
// both outputs are null and zero.
BOOL CWinApp::GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE* ppData, UINT* pBytes) {
  if (!ppData || !pBytes) return FALSE;
  *ppData = nullptr;
  *pBytes = 0;
  if (!m_pszRegistryKey || !lpszSection || !lpszEntry) return FALSE;
  const CRegistryKey key = OpenSectionForRead(m_pszRegistryKey, m_pszProfileName, lpszSection);
  std::vector<BYTE> data;
  if (!key.IsOpen() || key.QueryBinary(lpszEntry, &data) != ERROR_SUCCESS) return FALSE;
  *ppData = new BYTE[data.empty() ? 1 : data.size()];
  if (!data.empty()) std::memcpy(*ppData, data.data(), data.size());
  *pBytes = static_cast<UINT>(data.size());
  return TRUE;
}

BOOL CWinApp::WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, const BYTE* pData, UINT nBytes) {
  // Binary values have no INI form here, so this fails until a registry key is set.
  if (!m_pszRegistryKey || !lpszSection || !lpszEntry) return FALSE;
  CRegistryKey key(GetSectionKey(lpszSection));
  if (!key.IsOpen()) return FALSE;
  return key.SetBinary(lpszEntry, pData, nBytes) == ERROR_SUCCESS;
}
