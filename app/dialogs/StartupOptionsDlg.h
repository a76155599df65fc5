// The "Options" dialog: start with Windows and start minimised, and the command that runs it.
#pragma once

#include "AfxWin.h"

// The current user's key of programs started at logon.
constexpr char kRunKeyPath[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

class CStartupOptionsDlg : public CDialog {
 public:
  explicit CStartupOptionsDlg(CWnd* pParent = nullptr);

  // Set by the caller before DoModal, read after it; they follow every click.
  BOOL m_startWithWindows = FALSE;
  BOOL m_startMinimized = FALSE;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL HandleCommand(UINT nID, int nCode) override;

 private:
  CButton m_minimizedBox;
  CButton m_startBox;
};

// The "Run" value that starts this program at logon: its name is the executable's name, its data
// the program's path in double quotes (so that a path with blanks cannot start another program).
struct RunValue {
  CString name;
  CString data;
};
RunValue BuildRunValue(const CString& programDirectory, const CString& exeName);

// Reads the two choices, runs the dialog and, on OK, writes the "Run" value (or deletes it) and
// bit 0x100 of "General" "Flags", other bits as read. Cancel writes nothing. The caller stops a
// running search first. runKeyPath: under HKEY_CURRENT_USER; created on OK when it is missing.
INT_PTR RunStartupOptions(CWnd* pParent, const char* runKeyPath = kRunKeyPath);
