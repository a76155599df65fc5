// The bus-reset tool's application object and its start.
#include "TolvaneApp.h"

#include "TolvaneDlg.h"

CTolvaneApp theApp;

BOOL CTolvaneApp::InitInstance() {
  CTolvaneDlg dlg;
  m_pMainWnd = &dlg;
  dlg.DoModal();
  // FALSE: no message loop; the program ends with the dialog.
  return FALSE;
}
