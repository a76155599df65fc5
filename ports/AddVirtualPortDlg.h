// CAddVirtualPortDlg (dialog 106): adds a virtual port for a server serial port, or, when that
// serial port already has one, offers to delete it. The command fills the fields before DoModal
// and reads them after OK; the dialog touches neither the port table nor the profile.
#pragma once

#include "AfxWin.h"

#include <vector>

#include "PortDialogLogic.h"
#include "VirtualPortTypes.h"

class CAddVirtualPortDlg : public CDialog {
 public:
  explicit CAddVirtualPortDlg(CWnd* pParent = nullptr);

  int m_highestNumber;  // the highest COM number to list; the command sets 255
  int m_serverPort;     // the server's serial port from 0
  int m_portNumber;     // in: the existing port, or -1 to add; out: the chosen number
  CString m_ipAddress;
  BYTE m_strict;
  BYTE m_rfc2217;
  BYTE m_connectAtStart;
  BYTE m_freeNumbers[kVirtualPortCount];  // entry n - 1 not 0: COM<n> may be listed

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnAdvanced();
  bool m_deleteMode;
};
