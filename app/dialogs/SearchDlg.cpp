// The "Search" dialog: at most 15 characters, a strict dotted address, help topic 34 on F1.
#include "SearchDlg.h"

#include <cstdint>

#include "DottedQuad.h"
#include "ErrorReport.h"
#include "dialogs_res.h"

namespace {
// Takes one IP address and closes with IDOK only when CheckSearchAddress accepts it. OnOK moves
// the text into m_address first, so after IDOK that member holds the text that passed. The limit
// of 15 characters is the length of the longest dotted address, such as 255.255.255.255.
constexpr int kAddressMaxChars = 15;
}

unsigned int CheckSearchAddress(const char* text) {
  // Needed only as the parser's output; the callers want the verdict, not the number.
  std::uint32_t address = 0;
  return ParseDottedQuad(text, &address) == 0 ? 0 : IDS_ERR_INVALID_ADDRESS;
}

CSearchDlg::CSearchDlg(CWnd* pParent) : CDialog(IDD_SEARCH, pParent) {}

void CSearchDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_SEARCH_ADDRESS, m_addressEdit);
  DDX_Text(pDX, IDC_SEARCH_ADDRESS, m_address);
}

BOOL CSearchDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_addressEdit.LimitText(kAddressMaxChars);
  CenterWindow();
  return TRUE;
}

void CSearchDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (const unsigned int code = CheckSearchAddress(m_address)) {
    ReportError(code, kErrorClassApplication, 0, kErrorClassNone, TRUE);
    return;  // the text stays for the user to mend
  }
  EndDialog(IDOK);
}

LRESULT CSearchDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_HELP) {
    if (CWinApp* app = AfxGetApp()) app->WinHelp(HELP_TOPIC_SEARCH, HELP_CONTEXT);
    return TRUE;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}
