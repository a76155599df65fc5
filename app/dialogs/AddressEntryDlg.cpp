// The "Specify a Device" dialog: the labels of each kind, its preset text, browsing for an
// address-list file, and the check on OK.
#include "AddressEntryDlg.h"

#include <commdlg.h>

#include "ErrorReport.h"
#include "ProgramPath.h"
#include "AddressEntryLogic.h"
#include "dialogs_res.h"

// Asks for one search-list entry and turns the typed text into its stored form. The selected radio
// button decides the labels, the preset text and how OnOK builds and checks the entry. Data moves
// between controls and members through UpdateData, so handlers read the controls before they use
// m_kind or m_value. After IDOK, m_value holds the finished entry and no longer the typed text.
CSpecifyDeviceDlg::CSpecifyDeviceDlg(CWnd* pParent) : CDialog(IDD_SPECIFY_DEVICE, pParent) {}

void CSpecifyDeviceDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_SPEC_FILE_LABEL, m_fileLabel);
  DDX_Control(pDX, IDC_SPEC_ADDRESS_LABEL, m_addressLabel);
  DDX_Control(pDX, IDC_SPEC_TTL_LABEL, m_ttlLabel);
  DDX_Control(pDX, IDC_SPEC_HELP, m_helpButton);
  DDX_Control(pDX, IDC_SPEC_VALUE, m_valueEdit);
  DDX_Text(pDX, IDC_SPEC_VALUE, m_value);
  // Stores the position of the chosen button within its group, counted from 0, so the button order
  // must match SpecifyKind.
  DDX_Radio(pDX, IDC_SPEC_ADDRESS, m_kind);
}

BOOL CSpecifyDeviceDlg::OnInitDialog() {
  // The base call runs the first data exchange, which attaches the label controls that
  // OnKindChange then shows or hides.
  CDialog::OnInitDialog();
  CenterWindow();
  // Sets the labels for the initial kind, and also replaces any m_value the caller had set with
  // the preset.
  OnKindChange();
  return TRUE;
}

BOOL CSpecifyDeviceDlg::HandleCommand(UINT nID, int nCode) {
  if (nCode == BN_CLICKED) {
    switch (nID) {
      case IDC_SPEC_ADDRESS:
      case IDC_SPEC_BROADCAST:
      case IDC_SPEC_SUBNET:
      case IDC_SPEC_MULTICAST:
      case IDC_SPEC_FILE:
        OnKindChange();
        return TRUE;
      case IDC_SPEC_BROWSE:
        OnBrowse();
        return TRUE;
      case IDC_SPEC_HELP:
        if (CWinApp* app = AfxGetApp()) app->WinHelp(HELP_TOPIC_SPECIFY_DEVICE, HELP_CONTEXT);
        return TRUE;
    }
  }
  return CDialog::HandleCommand(nID, nCode);
}

// Every click replaces what was typed, also on the kind already selected.
void CSpecifyDeviceDlg::OnKindChange() {
  // Fetches the newly clicked kind first; the lines below depend on m_kind.
  UpdateData(TRUE);
  const bool multicast = m_kind == kSpecifyMulticast, file = m_kind == kSpecifyFile;
  GetDlgItem(IDC_SPEC_BROWSE)->ShowWindow(file ? SW_SHOW : SW_HIDE);
  m_fileLabel.ShowWindow(file ? SW_SHOW : SW_HIDE);
  m_ttlLabel.ShowWindow(multicast ? SW_SHOW : SW_HIDE);
  m_addressLabel.ShowWindow(multicast || file ? SW_HIDE : SW_SHOW);
  CString fileName;
  fileName.LoadString(IDS_ADDRESS_FILE_NAME);
  m_value = SpecifyPresetText(m_kind, GetProgramDirectory(), fileName);
  UpdateData(FALSE);
}

void CSpecifyDeviceDlg::OnBrowse() {
  CString title;
  title.LoadString(IDS_SELECT_ADDRESS_FILE);
  // Starts empty because the file dialog takes the buffer's content as the initial file name.
  char path[MAX_PATH] = "";
  OPENFILENAMEA ofn = {};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = m_hWnd;
  // Pairs of label and pattern, each ended by a null. The literal's own terminator supplies the
  // second null that closes the list.
  ofn.lpstrFilter = "Text Files\0*.txt\0All Files\0*.*\0";
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = path;
  ofn.nMaxFile = sizeof path;
  ofn.lpstrTitle = title;
  ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_LONGNAMES;
  // Also false when the user cancels; the value then stays as it was.
  if (!GetOpenFileNameA(&ofn)) return;
  m_value = path;
  m_valueEdit.SetWindowText(m_value);
}

void CSpecifyDeviceDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  CString entry;
  // A non-zero code is the error to report, and the dialog stays open with the typed text intact,
  // because the entry is built in a separate string.
  if (const unsigned int code = BuildSpecifiedEntry(m_kind, m_value, &entry)) {
    ReportError(code, kErrorClassApplication, 0, kErrorClassNone, TRUE);
    return;
  }
  // A multicast typed as "5" comes back as "Multicast<5>".
  m_value = entry;
  m_valueEdit.SetWindowText(m_value);
  // Closes directly, since the base OnOK would run the data exchange a second time.
  EndDialog(IDOK);
}
