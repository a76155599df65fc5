// Property pages bound when shown, their notifications, and the sheet's modal run.
#include "PropertySheet.h"

#include "WinApp.h"

namespace {

// The dialog procedure of pages: binds the page object when the sheet creates the page.
INT_PTR CALLBACK PageDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM lParam) {
  // Only the first message matters here: once SubclassWindow has bound the page, its own
  // WindowProc sees the messages. FALSE leaves the rest to the dialog manager.
  if (message != WM_INITDIALOG) return FALSE;
  const PROPSHEETPAGEA* psp = reinterpret_cast<const PROPSHEETPAGEA*>(lParam);
  // At WM_INITDIALOG a page gets its PROPSHEETPAGE, whose lParam the CPropertyPage constructor set
  // to the object.
  CPropertyPage* pPage = psp ? reinterpret_cast<CPropertyPage*>(psp->lParam) : nullptr;
  // TRUE lets the dialog manager set the first focus.
  if (!pPage || !pPage->SubclassWindow(hWnd)) return TRUE;
  return pPage->OnInitDialog();
}

}  // namespace

// Fills the description that the sheet passes to Windows. It holds the address of this object and
// of its caption text, so the page must stay in place and outlive the sheet's window.
CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption) : CDialog(nIDTemplate) {
  m_psp.dwSize = sizeof(m_psp);
  m_psp.dwFlags = PSP_DEFAULT;
  m_psp.hInstance = AfxGetResourceHandle();
  m_psp.pszTemplate = MAKEINTRESOURCEA(nIDTemplate);
  m_psp.pfnDlgProc = PageDlgProc;
  m_psp.lParam = reinterpret_cast<LPARAM>(this);
  // Without a loaded caption the tab takes its title from the dialog template.
  if (nIDCaption && m_strCaption.LoadString(nIDCaption)) {
    m_psp.dwFlags |= PSP_USETITLE;
    m_psp.pszTitle = m_strCaption;
  }
}

// Finds the sheet through the parent window's attached object; null when the parent is not a
// CPropertySheet.
CPropertySheet* CPropertyPage::GetSheet() const {
  return dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
}

// Tells the sheet whether this page has unsaved changes, which enables or disables the Apply
// button.
void CPropertyPage::SetModified(BOOL bChanged) {
  HWND sheet = ::GetParent(m_hWnd);
  if (sheet) ::SendMessageA(sheet, bChanged ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

BOOL CPropertyPage::OnSetActive() {
  // The first showing was filled by OnInitDialog.
  if (m_bFirstSetActive)
    m_bFirstSetActive = FALSE;
  else
    UpdateData(FALSE);
  return TRUE;
}

// Leaving the page reads the controls into the members; a failed UpdateData keeps the user on the
// page.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

BOOL CPropertyPage::OnApply() {
  OnOK();
  return TRUE;
}

void CPropertyPage::OnReset() { OnCancel(); }

BOOL CPropertyPage::OnQueryCancel() { return TRUE; }

// For the Back and Next handlers 0 moves on to the neighbouring page, -1 stays, and another value
// is the template id of the page to go to.
LRESULT CPropertyPage::OnWizardBack() { return 0; }

LRESULT CPropertyPage::OnWizardNext() { return 0; }

BOOL CPropertyPage::OnWizardFinish() { return TRUE; }

// Turns each sheet notification into a virtual call and its answer into the code Windows expects.
// Several answers are reversed: OnKillActive returning FALSE becomes TRUE, which means "do not
// leave this page", and cancelling and finishing work alike.
BOOL CPropertyPage::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
  const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
  switch (hdr->code) {
    case PSN_SETACTIVE:
      *pResult = OnSetActive() ? 0 : -1;
      return TRUE;
    case PSN_KILLACTIVE:
      *pResult = OnKillActive() ? FALSE : TRUE;
      return TRUE;
    case PSN_APPLY:
      *pResult = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
      return TRUE;
    case PSN_RESET:
      OnReset();
      *pResult = 0;
      return TRUE;
    case PSN_QUERYCANCEL:
      *pResult = OnQueryCancel() ? FALSE : TRUE;
      return TRUE;
    case PSN_WIZBACK:
      *pResult = OnWizardBack();
      return TRUE;
    case PSN_WIZNEXT:
      *pResult = OnWizardNext();
      return TRUE;
    case PSN_WIZFINISH:
      *pResult = OnWizardFinish() ? FALSE : TRUE;
      return TRUE;
    case PSN_HELP:
      OnCommandHelp();
      *pResult = 0;
      return TRUE;
    default:
      // Other notifications, such as those of the page's controls, are left unanswered with
      // *pResult untouched.
      return FALSE;
  }
}

LRESULT CPropertyPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_HELP:
      // F1 on the page: the page's own help, not the dialog template's.
      OnCommandHelp();
      return TRUE;
    default:
      return CDialog::WindowProc(message, wParam, lParam);
  }
}

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage) : m_pParentWnd(pParentWnd) {
  m_strCaption.LoadString(nIDCaption);
  m_psh.nStartPage = iSelectPage;
}

CPropertySheet::CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : m_pParentWnd(pParentWnd), m_strCaption(pszCaption) {
  m_psh.nStartPage = iSelectPage;
}

// Stores the pointer without taking ownership, in tab order. If the sheet is already on screen,
// the page is also added to the live window.
void CPropertySheet::AddPage(CPropertyPage* pPage) {
  if (!pPage) return;
  m_pages.push_back(pPage);
  if (m_hWnd) {
    HPROPSHEETPAGE h = ::CreatePropertySheetPageA(&pPage->m_psp);
    if (h) ::SendMessageA(m_hWnd, PSM_ADDPAGE, 0, reinterpret_cast<LPARAM>(h));
  }
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const {
  if (nPage < 0 || nPage >= GetPageCount()) return nullptr;
  return m_pages[static_cast<size_t>(nPage)];
}

int CPropertySheet::GetPageIndex(CPropertyPage* pPage) const {
  for (int i = 0; i < GetPageCount(); i++)
    if (m_pages[static_cast<size_t>(i)] == pPage) return i;
  return -1;
}

// Before the sheet is shown this is the page it would start with, or null if that index is out of
// range. Afterwards the current page's window leads back to the object that PageDlgProc bound to
// it.
CPropertyPage* CPropertySheet::GetActivePage() const {
  if (!m_hWnd) return GetPage(static_cast<int>(m_psh.nStartPage));
  HWND h = reinterpret_cast<HWND>(::SendMessageA(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0));
  return dynamic_cast<CPropertyPage*>(CWnd::FromHandlePermanent(h));
}

int CPropertySheet::GetActiveIndex() const {
  if (!m_hWnd) return static_cast<int>(m_psh.nStartPage);
  return GetPageIndex(GetActivePage());
}

BOOL CPropertySheet::SetActivePage(int nPage) {
  if (nPage < 0 || nPage >= GetPageCount()) return FALSE;
  if (!m_hWnd) {
    // Only remembered until DoModal creates the window.
    m_psh.nStartPage = static_cast<UINT>(nPage);
    return TRUE;
  }
  return static_cast<BOOL>(::SendMessageA(m_hWnd, PSM_SETCURSEL, static_cast<WPARAM>(nPage), 0));
}

BOOL CPropertySheet::OnInitDialog() { return TRUE; }

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (CWnd::OnCommand(wParam, lParam)) return TRUE;
  UINT nID = LOWORD(wParam);
  if (nID == IDHELP || nID == ID_HELP) {
    // The active page answers with its own context.
    if (CPropertyPage* pPage = GetActivePage()) pPage->OnCommandHelp();
    return TRUE;
  }
  // Notes the button but returns FALSE, so the sheet still acts on it. If a page refuses and the
  // sheet stays open, the next button pressed overwrites the value.
  if ((nID == IDOK || nID == IDCANCEL || nID == ID_WIZFINISH) && HIWORD(wParam) == BN_CLICKED) m_nModalResult = nID;
  return FALSE;
}

BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg) {
  // Messages for windows outside the sheet go on to normal handling.
  if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)) return FALSE;
  // Lets the sheet handle keys such as Tab, Enter and Escape; TRUE means the message is used up
  // and must not be dispatched again.
  return static_cast<BOOL>(::SendMessageA(m_hWnd, PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(pMsg)));
}

LRESULT CPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      // The sheet's own setup runs first, so that OnInitDialog finds its controls ready.
      LRESULT result = Default();
      OnInitDialog();
      return result;
    }
    case WM_COMMAND:
      if (OnCommand(wParam, lParam)) return 0;
      return Default();
    case PSM_PRESSBUTTON:
      // A button pressed by message may not pass WM_COMMAND; it ends the sheet the same way.
      switch (wParam) {
        case PSBTN_OK:
          m_nModalResult = IDOK;
          break;
        case PSBTN_FINISH:
          m_nModalResult = ID_WIZFINISH;
          break;
        case PSBTN_CANCEL:
          m_nModalResult = IDCANCEL;
          break;
        default:
          break;
      }
      return Default();
    case WM_CLOSE:
      m_nModalResult = IDCANCEL;
      return Default();
    case WM_HELP:
      if (CPropertyPage* pPage = GetActivePage()) pPage->OnCommandHelp();
      return TRUE;
    default:
      return CWnd::WindowProc(message, wParam, lParam);
  }
}

INT_PTR CPropertySheet::DoModal() {
  // A sheet already on screen or without pages cannot run; -1 is also the result when creation
  // fails below.
  if (m_hWnd || m_pages.empty()) return -1;
  std::vector<PROPSHEETPAGEA> pages;
  for (CPropertyPage* p : m_pages) {
    // Works on copies, so the help flag added for this run does not stay in the page's own
    // description.
    pages.push_back(p->m_psp);
    if (m_psh.dwFlags & PSH_HASHELP) pages.back().dwFlags |= PSP_HASHELP;
  }
  m_psh.dwSize = sizeof(m_psh);
  // Modeless creation returns at once, which lets AfxRunModalLoop below pump the messages instead
  // of a loop inside Windows.
  m_psh.dwFlags |= PSH_PROPSHEETPAGE | PSH_MODELESS;
  m_psh.hInstance = AfxGetResourceHandle();
  m_psh.pszCaption = m_strCaption;
  m_psh.nPages = static_cast<UINT>(pages.size());
  m_psh.ppsp = pages.data();
  if (m_psh.nStartPage >= m_psh.nPages) m_psh.nStartPage = 0;

  HWND hOwner = AfxFindModalOwner(m_pParentWnd);
  m_psh.hwndParent = hOwner;
  BOOL ownerDisabled = FALSE;
  // Disabled only if it was enabled, so an owner that something else had disabled stays so
  // afterwards.
  if (hOwner && ::IsWindowEnabled(hOwner)) {
    ::EnableWindow(hOwner, FALSE);
    ownerDisabled = TRUE;
  }
  // A sheet that ends without a noted button counts as cancelled.
  m_nModalResult = IDCANCEL;
  PrepareCreation();
  INT_PTR created = ::PropertySheetA(&m_psh);
  EndCreation();
  // The array belongs to this call, so the member must not keep its address.
  m_psh.ppsp = nullptr;
  // Failure gives 0 or -1; a window that was not bound to this object counts as failure too.
  if (created <= 0 || !m_hWnd) {
    if (m_hWnd) DestroyWindow();
    if (ownerDisabled) ::EnableWindow(hOwner, TRUE);
    return -1;
  }
  // The sheet says it is done by having no current page any more.
  auto running = [](CWnd* pSheet) -> BOOL {
    return pSheet->m_hWnd && ::SendMessageA(pSheet->m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0);
  };
  // A loop that returns FALSE makes the result a cancel, even if a button was noted before.
  if (!AfxRunModalLoop(this, running, nullptr)) m_nModalResult = IDCANCEL;
  // The owner is enabled before the sheet is destroyed, since Windows cannot activate a disabled
  // window and would bring another one to the front.
  if (ownerDisabled) ::EnableWindow(hOwner, TRUE);
  if (m_hWnd) {
    if (hOwner && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(hOwner);
    DestroyWindow();
  }
  return m_nModalResult;
}
