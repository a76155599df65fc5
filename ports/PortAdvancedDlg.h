// CPortAdvancedDlg (dialog 190 "Advanced"): edits, or shows read-only, a port's two advanced options.
#pragma once

#include "AfxWin.h"

class CPortAdvancedDlg : public CDialog {
 public:
  explicit CPortAdvancedDlg(CWnd* pParent = nullptr);

  void SetOptions(BOOL rfc2217, BOOL strict, BOOL readOnly);
  void GetOptions(BYTE& rfc2217, BYTE& strict) const;

  BYTE m_rfc2217;
  BYTE m_strict;
  BYTE m_readOnly;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
