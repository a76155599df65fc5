// The "Options" dialog and its command: the "Run" value and the start-minimised flag.
#include "StartupOptionsDlg.h"

#include "ProgramPath.h"
#include "SettingsNames.h"
#include "dialogs_res.h"

// Edits two start-up choices kept in different places: a value under the "Run" key and one bit of
// the profile's flags. RunStartupOptions reads both into the dialog's public members, runs it and,
// after OK, writes them back; the dialog itself touches no storage. The check boxes are set from
// the members at opening, and each click copies the box's state back, so the members are current
// when DoModal returns.
CStartupOptionsDlg::CStartupOptionsDlg(CWnd* pParent) : CDialog(IDD_STARTUP_OPTIONS, pParent) {}

void CStartupOptionsDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_OPT_START_MINIMIZED, m_minimizedBox);
  DDX_Control(pDX, IDC_OPT_START_WITH_WINDOWS, m_startBox);
}

BOOL CStartupOptionsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_startWithWindows) m_startBox.SetCheck(BST_CHECKED);
  if (m_startMinimized) m_minimizedBox.SetCheck(BST_CHECKED);
  return TRUE;
}

BOOL CStartupOptionsDlg::HandleCommand(UINT nID, int nCode) {
  if (nCode == BN_CLICKED) {
    switch (nID) {
      case IDC_OPT_START_WITH_WINDOWS:
        m_startWithWindows = m_startBox.GetCheck() == BST_CHECKED;
        return TRUE;
      case IDC_OPT_START_MINIMIZED:
        m_startMinimized = m_minimizedBox.GetCheck() == BST_CHECKED;
        return TRUE;
    }
  }
  return CDialog::HandleCommand(nID, nCode);
}

RunValue BuildRunValue(const CString& programDirectory, const CString& exeName) {
  RunValue value;
  value.name = exeName;
  value.data = "\"" + programDirectory + exeName + ".exe\"";
  return value;
}

INT_PTR RunStartupOptions(CWnd* pParent, const char* runKeyPath) {
  CWinApp* app = AfxGetApp();
  const UINT flags = app->GetProfileInt(kSectionGeneral, kValueFlags, kDefaultFlags);
  const RunValue run = BuildRunValue(GetProgramDirectory(), app->m_pszExeName ? app->m_pszExeName : "");

  CStartupOptionsDlg dlg(pParent);
  dlg.m_startMinimized = (flags & kFlagStartHidden) != 0;
  HKEY key = nullptr;
  // A failed open is no error here: a null key means that no value was found. One handle serves
  // the query, the write and the delete, hence the full access.
  if (RegOpenKeyExA(HKEY_CURRENT_USER, runKeyPath, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) key = nullptr;
  // Any value of our name counts, however long its data: OK with the box left as shown must not
  // delete it.
  dlg.m_startWithWindows =
      key != nullptr && RegQueryValueExA(key, run.name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;

  const INT_PTR result = dlg.DoModal();
  if (result == IDOK) {
    if (dlg.m_startWithWindows) {
      // The key is created only when a value has to go in. If that fails, the value is skipped but
      // the flags below are still written.
      if (key == nullptr &&
          RegCreateKeyExA(HKEY_CURRENT_USER, runKeyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
        key = nullptr;
      // The size of REG_SZ data includes the terminating zero, hence the length plus one.
      if (key != nullptr)
        RegSetValueExA(key, run.name, 0, REG_SZ, reinterpret_cast<const BYTE*>(static_cast<LPCTSTR>(run.data)),
                       static_cast<DWORD>(run.data.GetLength() + 1));
    } else if (key != nullptr) {
      RegDeleteValueA(key, run.name);
    }
    // Only the one bit changes: 0x103 with the box cleared becomes 0x003.
    const UINT written = dlg.m_startMinimized ? (flags | kFlagStartHidden) : (flags & ~kFlagStartHidden);
    app->WriteProfileInt(kSectionGeneral, kValueFlags, static_cast<int>(written));
  }
  if (key != nullptr) RegCloseKey(key);
  return result;
}
