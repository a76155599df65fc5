// The program's directory from the application's help file path.
#include "ProgramPath.h"

#include "WinApp.h"

CString GetProgramDirectory() {
  CWinApp* app = AfxGetApp();
  if (app == nullptr || app->m_pszHelpFilePath == nullptr) return CString();
  const CString helpPath(app->m_pszHelpFilePath);
  return helpPath.Left(helpPath.ReverseFind('\\') + 1);
}
