// CAboutDlg (dialog 100 "About"): the program's and the company's names, the company's web
// address as a link and the company's picture from the branding file.
#pragma once

#include "AfxWin.h"
#include "StaticLink.h"

class CAboutDlg : public CDialog {
 public:
  explicit CAboutDlg(CWnd* pParent = nullptr);
  ~CAboutDlg() override;

 protected:
  BOOL OnInitDialog() override;

 private:
  CStaticLink m_link;
  HBITMAP m_hPicture = nullptr;  // owned: the picture control does not free what it is given
};
