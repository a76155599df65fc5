// The bus-reset dialog: icons, the minimised painting, and the reset on "Tolvane" or Enter.
#include "TolvaneDlg.h"

CTolvaneDlg::CTolvaneDlg(CWnd* pParent)
    : CDialog(IDD, pParent), m_hIcon(AfxGetApp()->LoadIcon(IDR_MAINFRAME)), m_pCalls(&SystemBusResetCalls()) {}

BOOL CTolvaneDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);
  return TRUE;
}

void CTolvaneDlg::OnOK() {
  // No EndDialog: the dialog stays open and the button may be pressed again.
  ResetVirtualBus(*m_pCalls);
}

LRESULT CTolvaneDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_QUERYDRAGICON:
      return reinterpret_cast<LRESULT>(OnQueryDragIcon());
    default:
      return CDialog::WindowProc(message, wParam, lParam);
  }
}

void CTolvaneDlg::OnPaint() {
  if (!IsIconic()) {
    Default();
    return;
  }
  CPaintDC dc(this);
  SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
  CRect rect;
  GetClientRect(&rect);
  POINT at = CenteredIconOrigin(rect, ::GetSystemMetrics(SM_CXICON), ::GetSystemMetrics(SM_CYICON));
  dc.DrawIcon(at.x, at.y, m_hIcon);
}

HCURSOR CTolvaneDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }
