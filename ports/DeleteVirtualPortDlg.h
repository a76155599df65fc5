// CDeleteVirtualPortDlg (dialog 112 "Delete Virtual COM Port"): picks a defined virtual port by
// its number. The command fills the defined numbers and reads the chosen number after OK.
#pragma once

#include "AfxWin.h"

#include "VirtualPortTypes.h"

class CDeleteVirtualPortDlg : public CDialog {
 public:
  explicit CDeleteVirtualPortDlg(CWnd* pParent = nullptr);

  BYTE m_definedNumbers[kVirtualPortCount];  // entry n - 1 not 0: COM<n> is listed
  int m_highestNumber;                       // the command sets 255
  int m_chosenNumber;                        // out: the chosen number, -1 for none

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
