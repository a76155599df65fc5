// The advanced options dialog of a virtual port.
#include "PortAdvancedDlg.h"

#include "PortDialogLogic.h"
#include "ports_res.h"

// Carries two option flags into a pair of check boxes and back. SetOptions belongs before DoModal,
// since OnInitDialog copies the fields into the boxes and the default is read-only. Only OnOK
// copies the boxes back, so after a cancel GetOptions returns the values that were set.
CPortAdvancedDlg::CPortAdvancedDlg(CWnd* pParent)
    : CDialog(IDD_PORTADVANCED, pParent), m_rfc2217(0), m_strict(0), m_readOnly(1) {}

void CPortAdvancedDlg::SetOptions(BOOL rfc2217, BOOL strict, BOOL readOnly) {
  // Reduces any nonzero BOOL to 1; a plain cast to BYTE would turn 256 into 0.
  m_rfc2217 = rfc2217 ? 1 : 0;
  m_strict = strict ? 1 : 0;
  m_readOnly = readOnly ? 1 : 0;
}

void CPortAdvancedDlg::GetOptions(BYTE& rfc2217, BYTE& strict) const {
  rfc2217 = m_rfc2217;
  strict = m_strict;
}

BOOL CPortAdvancedDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CheckDlgButton(IDC_ADV_RFC2217, m_rfc2217 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_ADV_STRICT, m_strict ? BST_CHECKED : BST_UNCHECKED);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_ADV_RFC2217), !m_readOnly);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_ADV_STRICT), !m_readOnly);
  return TRUE;
}

void CPortAdvancedDlg::OnOK() {
  // Read-only mode keeps the fields exactly as SetOptions left them.
  if (!m_readOnly) {
    m_rfc2217 = IsDlgButtonChecked(IDC_ADV_RFC2217) == BST_CHECKED;
    m_strict = IsDlgButtonChecked(IDC_ADV_STRICT) == BST_CHECKED;
  }
  EndDialog(IDOK);
}

LRESULT CPortAdvancedDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wParam) == IDC_ADV_HELP && HIWORD(wParam) == BN_CLICKED) {
        AfxGetApp()->WinHelp(AdvancedHelpContext(m_readOnly != 0));
        return 0;
      }
      break;
    default:
      break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}
