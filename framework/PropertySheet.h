// Property sheets and wizards: a sheet of pages run in the framework's modal loop; each page is
// a dialog object bound when the sheet first shows it, answering the sheet's notifications.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <vector>

#include "CString.h"
#include "Dialog.h"

class CPropertySheet;

// Button ids of a wizard, also the sheet's result when Finish closed it.
const UINT ID_WIZBACK = 0x3023;
const UINT ID_WIZNEXT = 0x3024;
const UINT ID_WIZFINISH = 0x3025;

class CPropertyPage : public CDialog {
 public:
  explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);

  CPropertySheet* GetSheet() const;
  void SetModified(BOOL bChanged = TRUE);
  // Whether the sheet has shown (and so created) this page.
  BOOL IsCreated() const { return m_hWnd != nullptr; }

  // The sheet's notifications. OnSetActive: FALSE keeps the page from showing; OnKillActive:
  // FALSE keeps it up; OnApply: FALSE keeps the sheet open. The wizard's: 0 goes to the next
  // (previous) page, -1 stays, a template id jumps there; OnWizardFinish FALSE keeps it open.
  virtual BOOL OnSetActive();
  virtual BOOL OnKillActive();
  virtual BOOL OnApply();
  virtual void OnReset();
  virtual BOOL OnQueryCancel();
  virtual LRESULT OnWizardBack();
  virtual LRESULT OnWizardNext();
  virtual BOOL OnWizardFinish();
  // Help for the page (the sheet's Help button, F1 on the page or on the sheet): TRUE when the
  // page gave it; a page without help of its own gives none.
  virtual BOOL OnCommandHelp() { return FALSE; }
  void OnOK() override {}
  void OnCancel() override {}
  // Dialog keys belong to the sheet, which passes them on to the page.
  BOOL PreTranslateMessage(MSG*) override { return FALSE; }

  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  PROPSHEETPAGEA m_psp = {};

 private:
  CString m_strCaption;
  BOOL m_bFirstSetActive = TRUE;
};

class CPropertySheet : public CWnd {
 public:
  explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  explicit CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

  void AddPage(CPropertyPage* pPage);  // not owned
  int GetPageCount() const { return static_cast<int>(m_pages.size()); }
  CPropertyPage* GetPage(int nPage) const;
  int GetPageIndex(CPropertyPage* pPage) const;
  CPropertyPage* GetActivePage() const;
  int GetActiveIndex() const;
  BOOL SetActivePage(int nPage);
  BOOL SetActivePage(CPropertyPage* pPage) { return SetActivePage(GetPageIndex(pPage)); }
  void SetWizardMode() { m_psh.dwFlags |= PSH_WIZARD; }
  // A Help button (IDHELP) on the sheet and every page; Help and F1 go to the active page.
  void EnableHelpButton() { m_psh.dwFlags |= PSH_HASHELP; }
  BOOL IsWizard() const { return (m_psh.dwFlags & PSH_WIZARD) != 0; }
  void SetWizardButtons(DWORD dwFlags) { ::PostMessageA(m_hWnd, PSM_SETWIZBUTTONS, 0, static_cast<LPARAM>(dwFlags)); }
  void SetFinishText(LPCTSTR lpszText) { ::SendMessageA(m_hWnd, PSM_SETFINISHTEXTA, 0, reinterpret_cast<LPARAM>(lpszText)); }
  BOOL PressButton(int nButton) { return static_cast<BOOL>(::SendMessageA(m_hWnd, PSM_PRESSBUTTON, static_cast<WPARAM>(nButton), 0)); }
  CWnd* GetTabControl() const { return CWnd::FromHandle(reinterpret_cast<HWND>(::SendMessageA(m_hWnd, PSM_GETTABCONTROL, 0, 0))); }
  void SetTitle(LPCTSTR lpszText) { m_strCaption = lpszText; if (m_hWnd) ::SendMessageA(m_hWnd, PSM_SETTITLEA, 0, reinterpret_cast<LPARAM>(lpszText)); }

  // Runs the sheet modally: IDOK, ID_WIZFINISH or IDCANCEL; -1 when it could not be shown.
  virtual INT_PTR DoModal();
  // The sheet is set up (its first page shown); derived sheets add their own controls here.
  virtual BOOL OnInitDialog();
  // Remembers OK, Cancel and Finish as the result; FALSE lets the sheet's own handling follow.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  PROPSHEETHEADERA m_psh = {};

 protected:
  CWnd* m_pParentWnd;
  CString m_strCaption;
  std::vector<CPropertyPage*> m_pages;
  INT_PTR m_nModalResult = IDCANCEL;
};
