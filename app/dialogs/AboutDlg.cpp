// The About box: texts and picture from the branding, the link, centred on the main window.
#include "AboutDlg.h"

#include "SettingsRecords.h"
#include "commands_res.h"

CAboutDlg::CAboutDlg(CWnd* pParent) : CDialog(IDD_ABOUTBOX, pParent) {}

CAboutDlg::~CAboutDlg() {
  if (m_hPicture) ::DeleteObject(m_hPicture);
}

BOOL CAboutDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const BrandingInfo& brand = theBrandingInfo;
  SetWindowText(CString("About ") + brand.programName);
  if (!brand.companyBmp.IsEmpty()) {
    m_hPicture = static_cast<HBITMAP>(
        ::LoadImageA(nullptr, brand.companyBmp, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE));
  }
  // Without the company's picture the box shows none, not the template's.
  SendDlgItemMessage(IDC_ABOUT_PICTURE, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_hPicture));
  SetDlgItemText(IDC_ABOUT_LINK, brand.companyHttp);
  m_link.m_link = brand.companyHttp;
  m_link.SubclassDlgItem(IDC_ABOUT_LINK, this);
  SetDlgItemText(IDC_ABOUT_COMPANY, brand.companyName);
  SetDlgItemText(IDC_ABOUT_PROGRAM, brand.programName);
  CenterWindow(AfxGetMainWnd());
  return TRUE;
}
