// The "Specify a Device" dialog: one entry of a view's search list, by kind.
#pragma once

#include "AfxWin.h"

class CSpecifyDeviceDlg : public CDialog {
 public:
  explicit CSpecifyDeviceDlg(CWnd* pParent = nullptr);

  CString m_value;  // after IDOK: the entry text
  int m_kind = 0;   // SpecifyKind: the selected radio button

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL HandleCommand(UINT nID, int nCode) override;

 private:
  void OnKindChange();
  void OnBrowse();

  CStatic m_fileLabel;
  CStatic m_addressLabel;
  CStatic m_ttlLabel;
  CButton m_helpButton;
  CEdit m_valueEdit;
};
