// The "Search" dialog: one IP address to find, checked strictly.
#pragma once

#include "AfxWin.h"

class CSearchDlg : public CDialog {
 public:
  explicit CSearchDlg(CWnd* pParent = nullptr);

  CString m_address;  // the address after IDOK

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CEdit m_addressEdit;
};

// The refusal of an address that the dialogs report: 0 for a good address, else the code.
unsigned int CheckSearchAddress(const char* text);
