// The bus-reset tool's one dialog: "Tolvane" resets the bus and stays open, "Exit" ends.
#pragma once

#include "AfxWin.h"
#include "BusReset.h"
#include "tolvane_res.h"

class CTolvaneDlg : public CDialog {
 public:
  enum { IDD = IDD_TOLVANE_DIALOG };
  explicit CTolvaneDlg(CWnd* pParent = nullptr);

  // The calls the bus reset makes; the system's unless a test sets others.
  void SetBusResetCalls(const BusResetCalls* pCalls) { m_pCalls = pCalls; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnPaint();
  HCURSOR OnQueryDragIcon();

  HICON m_hIcon;
  const BusResetCalls* m_pCalls;
};
