// The add (or delete) virtual port dialog of a server serial port.
#include "AddVirtualPortDlg.h"

#include "PortAdvancedDlg.h"
#include "ports_res.h"

// Shows the view that AddPortDialogViewFor computes and returns the user's choice in the public
// fields. The incoming m_portNumber decides the mode in OnInitDialog: from 0 up the dialog offers
// deletion with list and autostart box disabled, below 0 it offers adding. OnOK then overwrites
// the same field with the chosen number, so a caller that needs the old value must keep it.
CAddVirtualPortDlg::CAddVirtualPortDlg(CWnd* pParent)
    : CDialog(IDD_ADDVIRTUALPORT, pParent),
      m_highestNumber(0),
      m_serverPort(-1),
      m_portNumber(-1),
      m_strict(0),
      m_rfc2217(0),
      m_connectAtStart(0),
      m_freeNumbers(),
      m_deleteMode(false) {}

BOOL CAddVirtualPortDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // A port being deleted has to appear in the list even if the caller did not mark it; COM5 is
  // entry 4.
  if (m_portNumber > 0 && m_portNumber <= kVirtualPortCount) m_freeNumbers[m_portNumber - 1] = 1;
  const AddPortDialogView view = AddPortDialogViewFor(m_freeNumbers, m_highestNumber, m_portNumber);
  m_deleteMode = view.deleteMode;
  HWND list = ::GetDlgItem(m_hWnd, IDC_ADD_PORTLIST);
  ::SendMessageA(list, CB_RESETCONTENT, 0, 0);
  for (const PortListEntry& entry : view.entries) {
    const LRESULT index = ::SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.text.c_str()));
    // The number travels as item data, so OnOK need not parse the text. A negative index means the
    // entry was not added.
    if (index >= 0) ::SendMessageA(list, CB_SETITEMDATA, WPARAM(index), LPARAM(entry.number));
  }
  SetWindowText(view.caption.c_str());
  SetDlgItemText(IDOK, view.okText.c_str());
  // Adding starts with all options off, whatever the caller put in the fields.
  if (!m_deleteMode) {
    m_rfc2217 = 0;
    m_connectAtStart = 0;
    m_strict = 0;
    CheckDlgButton(IDC_ADD_AUTOSTART, BST_UNCHECKED);
  } else {
    CheckDlgButton(IDC_ADD_AUTOSTART, m_connectAtStart ? BST_CHECKED : BST_UNCHECKED);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_ADD_AUTOSTART), FALSE);
    ::EnableWindow(list, FALSE);
  }
  ::SendMessageA(list, CB_SETCURSEL, WPARAM(view.selected), 0);
  CString text;
  // The index counts from 0, the display from 1.
  text.Format("%d", m_serverPort + 1);
  SetDlgItemText(IDC_ADD_SERVERPORT, text);
  SetDlgItemText(IDC_ADD_IP, m_ipAddress);
  return TRUE;
}

void CAddVirtualPortDlg::OnOK() {
  HWND list = ::GetDlgItem(m_hWnd, IDC_ADD_PORTLIST);
  const LRESULT selected = ::SendMessageA(list, CB_GETCURSEL, 0, 0);
  // The dialog still ends with IDOK when nothing is selected, so callers must also check the
  // number.
  m_portNumber = selected == CB_ERR ? kNoPortChosen : int(::SendMessageA(list, CB_GETITEMDATA, WPARAM(selected), 0));
  m_connectAtStart = IsDlgButtonChecked(IDC_ADD_AUTOSTART) == BST_CHECKED;
  EndDialog(IDOK);
}

void CAddVirtualPortDlg::OnAdvanced() {
  CPortAdvancedDlg advanced(this);
  advanced.SetOptions(m_rfc2217, m_strict, m_deleteMode);
  // In delete mode the options are only shown, and a cancelled dialog leaves them as they were.
  if (advanced.DoModal() == IDOK && !m_deleteMode) advanced.GetOptions(m_rfc2217, m_strict);
}

LRESULT CAddVirtualPortDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
          case IDC_ADD_ADVANCED: OnAdvanced(); return 0;
          case IDC_ADD_HELP: AfxGetApp()->WinHelp(AddPortHelpContext(m_portNumber)); return 0;
          default: break;
        }
      }
      break;
    default:
      break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}
