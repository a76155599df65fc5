// The delete virtual port by number dialog.
#include "DeleteVirtualPortDlg.h"

#include "PortDialogLogic.h"
#include "ports_res.h"

// Lists the marked port numbers and returns the picked one in m_chosenNumber. The caller sets the
// marks and the highest number between construction and DoModal, because the zeros set here give
// an empty list. Each entry carries its number as item data from OnInitDialog to OnOK.
CDeleteVirtualPortDlg::CDeleteVirtualPortDlg(CWnd* pParent)
    : CDialog(IDD_DELETEVIRTUALPORT, pParent), m_definedNumbers(), m_highestNumber(0), m_chosenNumber(0) {}

BOOL CDeleteVirtualPortDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  HWND list = ::GetDlgItem(m_hWnd, IDC_DEL_PORTLIST);
  ::SendMessageA(list, CB_RESETCONTENT, 0, 0);
  for (const PortListEntry& entry : PortListEntries(m_definedNumbers, m_highestNumber)) {
    const LRESULT index = ::SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.text.c_str()));
    // Skipped when the entry could not be added, as there is then no item to hold the number.
    if (index >= 0) ::SendMessageA(list, CB_SETITEMDATA, WPARAM(index), LPARAM(entry.number));
  }
  ::SendMessageA(list, CB_SETCURSEL, 0, 0);
  return TRUE;
}

void CDeleteVirtualPortDlg::OnOK() {
  HWND list = ::GetDlgItem(m_hWnd, IDC_DEL_PORTLIST);
  const LRESULT selected = ::SendMessageA(list, CB_GETCURSEL, 0, 0);
  // With an empty list nothing is selected and kNoPortChosen is stored, yet the result is still
  // IDOK.
  m_chosenNumber = selected == CB_ERR ? kNoPortChosen : int(::SendMessageA(list, CB_GETITEMDATA, WPARAM(selected), 0));
  EndDialog(IDOK);
}

LRESULT CDeleteVirtualPortDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wParam) == IDC_DEL_HELP && HIWORD(wParam) == BN_CLICKED) {
        AfxGetApp()->WinHelp(kHelpContextDeleteByNumber);
        return 0;
      }
      break;
    default:
      break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}
