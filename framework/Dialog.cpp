// Dialog creation from templates, the modal loop, the standard buttons and data exchange.
#include "Dialog.h"

#include <cerrno>
#include <cmath>
#include <climits>
#include <cstdlib>

#include "WinApp.h"

// Creates dialogs from templates, runs them modally or modeless, and moves data between controls
// and variables. The window procedure given to Windows does almost nothing; messages are handled
// in CDialog::WindowProc, which calls OnInitDialog, and HandleCommand turns the standard buttons
// into OnOK and OnCancel. DoModal disables the owner, creates the window and pumps messages until
// EndDialog clears the running flag. UpdateData passes one CDataExchange through DoDataExchange,
// where DDX functions transfer values and DDV functions check them; the first failure makes the
// remaining ones do nothing.
INT_PTR CALLBACK AfxDlgProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// No window is made here; DoModal or Create does that later. The template id also becomes the help
// context used for F1.
CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCEA(nIDTemplate)), m_nIDHelp(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd) {}

BOOL CDialog::CreateFromTemplate(HWND hWndOwner) {
  // One object holds at most one window, so a second creation is refused while the first still
  // exists.
  if (m_hWnd || !m_lpszTemplateName) return FALSE;
  PrepareCreation();
  HWND hWnd = ::CreateDialogParamA(AfxGetResourceHandle(), m_lpszTemplateName, hWndOwner, AfxDlgProc, 0);
  // Closes what PrepareCreation opened, whether or not a window was made, before the result is
  // looked at.
  EndCreation();
  if (!hWnd) {
    if (m_hWnd) Detach();
    return FALSE;
  }
  // Success also requires that this object is attached to the new window and that it was not
  // destroyed during its own initialisation.
  return m_hWnd == hWnd;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
  return Create(MAKEINTRESOURCEA(nIDTemplate), pParentWnd);
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd) {
  m_lpszTemplateName = lpszTemplateName;
  // Only an integer template name can serve as a help id: 101 gives 101, while a string name
  // leaves the field alone. A help id that is already set is kept.
  if (IS_INTRESOURCE(lpszTemplateName) && m_nIDHelp == 0)
    m_nIDHelp = static_cast<UINT>(reinterpret_cast<UINT_PTR>(lpszTemplateName));
  m_pParentWnd = pParentWnd;
  m_bModal = FALSE;
  return CreateFromTemplate(AfxGetSafeHwnd(pParentWnd));
}

HWND AfxFindModalOwner(CWnd* pParent) {
  HWND h = AfxGetSafeHwnd(pParent);
  if (!h) {
    HWND hMain = AfxGetSafeHwnd(AfxGetMainWnd());
    if (hMain && ::IsWindow(hMain) && ::GetWindowThreadProcessId(hMain, nullptr) == ::GetCurrentThreadId()) h = hMain;
  }
  // The top-level window, then its active popup (a dialog over the main window).
  while (h && (::GetWindowLongA(h, GWL_STYLE) & WS_CHILD)) h = ::GetParent(h);
  return h ? AfxActivePopupOf(h) : nullptr;
}

HWND AfxActivePopupOf(HWND hTop) {
  HWND popup = ::GetLastActivePopup(hTop);
  // A hidden or disabled popup (a wait window put away) cannot hold a modal window: the
  // top-level window would stay usable under it.
  if (!popup || !::IsWindowVisible(popup) || !::IsWindowEnabled(popup)) return hTop;
  return popup;
}

BOOL AfxRunModalLoop(CWnd* pModal, BOOL (*keepRunning)(CWnd* pModal), HWND hIdleOwner) {
  CWinThread* pThread = AfxGetThread();
  while (keepRunning(pModal)) {
    MSG msg;
    // Nothing is waiting, so the owner gets its idle message before the loop blocks. The condition
    // is tested again afterwards because that handler may have ended the dialog, and GetMessage
    // would then wait for a message that might not come.
    if (hIdleOwner && !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      ::SendMessageA(hIdleOwner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(pModal->m_hWnd));
      if (!keepRunning(pModal)) break;
    }
    BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
    // 0 is WM_QUIT and -1 an error. Both end this loop with FALSE; the exit code of a real quit is
    // passed on through the new quit message.
    if (got == 0 || got == -1) {
      // The program is ending: leave the quit for the outer loop.
      ::PostQuitMessage(got == 0 ? static_cast<int>(msg.wParam) : 0);
      return FALSE;
    }
    // Keyboard handling gets the message first. A message it takes must not be dispatched a second
    // time.
    BOOL taken = pThread ? pThread->PreTranslateMessage(&msg) : pModal->PreTranslateMessage(&msg);
    if (!taken) {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
  }
  return TRUE;
}

// Returns the code given to EndDialog, or -1 when the window could not be created. If the program
// quits while the dialog is open and no result was set, the answer is IDCANCEL.
INT_PTR CDialog::DoModal() {
  HWND hOwner = AfxFindModalOwner(m_pParentWnd);
  BOOL ownerDisabled = FALSE;
  // Remembers whether this call disabled the owner. An owner that was already disabled, for
  // instance by another modal loop, stays that way afterwards.
  if (hOwner && ::IsWindowEnabled(hOwner)) {
    ::EnableWindow(hOwner, FALSE);
    ownerDisabled = TRUE;
  }
  m_bModal = TRUE;
  m_nModalResult = -1;
  m_bModalRunning = TRUE;  // EndDialog may come as early as OnInitDialog
  if (!CreateFromTemplate(hOwner)) {
    if (ownerDisabled) ::EnableWindow(hOwner, TRUE);
    m_bModal = FALSE;
    m_bModalRunning = FALSE;
    return -1;
  }
  // A dialog that ended itself in OnInitDialog is not shown at all.
  if (m_bModalRunning && !::IsWindowVisible(m_hWnd)) ::ShowWindow(m_hWnd, SW_SHOWNORMAL);
  // The lambda must stay without captures, since it is converted to the plain function pointer
  // that AfxRunModalLoop takes.
  auto running = [](CWnd* pDlg) { return static_cast<CDialog*>(pDlg)->m_bModalRunning; };
  if (!AfxRunModalLoop(this, running, hOwner) && m_nModalResult == -1) m_nModalResult = IDCANCEL;
  m_bModalRunning = FALSE;
  // Enable the owner before the dialog goes, so activation returns to it.
  if (ownerDisabled) ::EnableWindow(hOwner, TRUE);
  // The window may already have been destroyed while the loop ran. Otherwise it is hidden,
  // activation goes to the owner, and only then is the window destroyed.
  if (m_hWnd) {
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    if (hOwner && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(hOwner);
    DestroyWindow();
  }
  m_bModal = FALSE;
  return m_nModalResult;
}

// Does not destroy the window. A modal dialog leaves that to DoModal, and the posted empty message
// makes a waiting GetMessage return so the loop sees the cleared flag. A modeless dialog is only
// hidden, so its owner must destroy it.
void CDialog::EndDialog(int nResult) {
  m_nModalResult = nResult;
  if (m_bModal) {
    m_bModalRunning = FALSE;
    if (m_hWnd) ::PostMessageA(m_hWnd, WM_NULL, 0, 0);  // wake the loop
  } else if (m_hWnd) {
    ::ShowWindow(m_hWnd, SW_HIDE);
  }
}

// Loads the controls from the variables. An override should call this, or the controls stay as the
// template made them. TRUE lets Windows set the initial focus.
BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  // A failed check keeps the dialog open; the exchange has already told the user.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

// Skips UpdateData, so nothing typed since the last exchange reaches the variables.
void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::DoDataExchange(CDataExchange*) {}

// TRUE copies controls to variables, FALSE variables to controls. Without a window there is
// nothing to exchange and the result is FALSE. Variables handled before a failure keep their new
// values.
BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
  if (!m_hWnd) return FALSE;
  CDataExchange dx(this, bSaveAndValidate);
  DoDataExchange(&dx);
  return !dx.m_bFail;
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // The position is taken before OnInitDialog and compared afterwards: if the rectangle is
    // unchanged the dialog is centred, but one that moved or resized itself stays where it is.
    RECT before;
    ::GetWindowRect(m_hWnd, &before);
    Default();
    BOOL result = OnInitDialog();
    // A top-level dialog that its initialisation left where the template put it is centred.
    RECT after;
    // OnInitDialog may have destroyed the window, so the handle is tested again. Child dialogs
    // keep their place in the parent.
    if (m_hWnd && ::GetWindowRect(m_hWnd, &after) && ::EqualRect(&before, &after) && !(GetStyle() & WS_CHILD))
      CenterWindow();
    return result;
  }
  if (message == WM_HELP) {
    // F1 in a dialog: its own help context.
    if (CWinApp* pApp = AfxGetApp()) pApp->WinHelp(HID_BASE_RESOURCE + m_nIDHelp, HELP_CONTEXT);
    return TRUE;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CDialog::HandleCommand(UINT nID, int nCode) {
  // Other notifications, such as a focus change from a control with the id IDOK, must not close
  // the dialog.
  if (nCode != CN_COMMAND && nCode != BN_CLICKED) return FALSE;
  switch (nID) {
    case IDOK:
      OnOK();
      return TRUE;
    case IDCANCEL:
      OnCancel();
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
  // Only keyboard messages aimed at this dialog or its children go to IsDialogMessage, which
  // handles Tab, arrows, Enter and Esc. It dispatches what it takes, hence the nonzero result.
  if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) return FALSE;
  if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)) return FALSE;
  return ::IsDialogMessageA(m_hWnd, pMsg);
}

// Data exchange.

HWND CDataExchange::PrepareCtrl(int nIDC) {
  // After a failure no control is handed out, so the remaining DDX calls return at once.
  if (m_bFail) return nullptr;
  HWND h = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
  if (!h) {
    m_bFail = TRUE;
    return nullptr;
  }
  // Remembered for the DDV check and for Fail, so a DDV call must come directly after the DDX call
  // for the same control.
  m_hWndLastControl = h;
  return h;
}

void CDataExchange::Fail(LPCTSTR lpszMessage) {
  // Only the first failure is reported, so the user sees one message per pass.
  if (m_bFail) return;
  m_bFail = TRUE;
  // While loading the controls a failure is recorded silently; there is no user input to correct.
  if (!m_bSaveAndValidate) return;
  if (lpszMessage) AfxMessageBox(lpszMessage, MB_OK | MB_ICONEXCLAMATION);
  if (m_hWndLastControl) {
    ::SetFocus(m_hWndLastControl);
    char cls[16] = {};
    ::GetClassNameA(m_hWndLastControl, cls, sizeof(cls));
    // In an edit field the whole text is selected, so typing replaces the rejected value.
    if (lstrcmpiA(cls, "Edit") == 0) ::SendMessageA(m_hWndLastControl, EM_SETSEL, 0, -1);
  }
}

namespace {

CString WindowText(HWND h) {
  CString s;
  int len = ::GetWindowTextLengthA(h);
  char* buf = s.GetBuffer(len + 1);
  int got = ::GetWindowTextA(h, buf, len + 1);
  s.ReleaseBuffer(got > 0 && got <= len ? got : 0);
  return s;
}

// Whole text as a number in [lo, hi]; white space around it is allowed.
bool ParseNumber(const CString& text, bool isSigned, long long lo, long long hi, long long* out) {
  // Works on a copy, so the caller's text keeps its white space.
  CString t(text);
  t.Trim();
  if (t.IsEmpty()) return false;
  // The conversion sets errno on overflow but does not clear it, so an old error would reject a
  // good number.
  errno = 0;
  char* end = nullptr;
  // Unsigned values above the signed maximum turn negative in the cast and then fail the lower
  // limit of 0: 18446744073709551615 becomes -1.
  long long v = isSigned ? std::strtoll(t, &end, 10) : static_cast<long long>(std::strtoull(t, &end, 10));
  // The parse must reach the end of the text: "12abc" stops at the a and is refused.
  if (errno != 0 || !end || *end != '\0') return false;
  // strtoull accepts a minus sign and wraps the value, so "-18446744073709551615" would come out
  // as 1 and pass the range test.
  if (!isSigned && t[0] == '-') return false;
  if (v < lo || v > hi) return false;
  *out = v;
  return true;
}

void NumberExchange(CDataExchange* pDX, int nIDC, long long* value, bool isSigned, long long lo, long long hi) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (!h) return;
  if (pDX->m_bSaveAndValidate) {
    long long v = 0;
    // On failure *value is left untouched, so the caller's variable keeps its old number.
    if (!ParseNumber(WindowText(h), isSigned, lo, hi, &v)) {
      pDX->Fail(isSigned ? "Please enter an integer." : "Please enter a positive integer.");
      return;
    }
    *value = v;
  } else {
    CString s;
    s.Format("%lld", *value);
    ::SetWindowTextA(h, s);
  }
}

// A control's state as one number: read with getMessage, set with setMessage (check state,
// current selection).
void MessageExchange(CDataExchange* pDX, int nIDC, int& value, UINT getMessage, UINT setMessage) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (!h) return;
  if (pDX->m_bSaveAndValidate)
    value = static_cast<int>(::SendMessageA(h, getMessage, 0, 0));
  else
    ::SendMessageA(h, setMessage, static_cast<WPARAM>(value), 0);
}

}  // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (!h) return;
  if (pDX->m_bSaveAndValidate)
    value = WindowText(h);
  else
    ::SetWindowTextA(h, value);
}

// Goes through a 64-bit value so that the range test sees the full number: 3000000000 exceeds
// INT_MAX and is refused rather than wrapped.
void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
  long long v = value;
  NumberExchange(pDX, nIDC, &v, true, INT_MIN, INT_MAX);
  if (pDX->m_bSaveAndValidate && !pDX->m_bFail) value = static_cast<int>(v);
}

// Accepts 0 up to UINT_MAX. The variable is written only after a successful save, as for int.
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) {
  long long v = value;
  NumberExchange(pDX, nIDC, &v, false, 0, UINT_MAX);
  if (pDX->m_bSaveAndValidate && !pDX->m_bFail) value = static_cast<UINT>(v);
}

// DWORD needs its own overload because it is a different type from UINT, though the range is the
// same.
void DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value) {
  long long v = value;
  NumberExchange(pDX, nIDC, &v, false, 0, 0xFFFFFFFFLL);
  if (pDX->m_bSaveAndValidate && !pDX->m_bFail) value = static_cast<DWORD>(v);
}

void DDX_Text(CDataExchange* pDX, int nIDC, float& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (!h) return;
  if (pDX->m_bSaveAndValidate) {
    CString t(WindowText(h));
    t.Trim();
    errno = 0;
    char* end = nullptr;
    // Empty text is not parsed. The test below also refuses trailing characters, overflow such as
    // "1e50", and the words "inf" and "nan", which strtof accepts.
    const float v = t.IsEmpty() ? 0.0f : std::strtof(t, &end);
    // The whole text must be one finite number.
    if (t.IsEmpty() || errno != 0 || !end || *end != '\0' || !std::isfinite(v)) {
      pDX->Fail("Please enter a number.");
      return;
    }
    value = v;
  } else {
    CString s;
    s.Format("%g", static_cast<double>(value));
    ::SetWindowTextA(h, s);
  }
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
  MessageExchange(pDX, nIDC, value, BM_GETCHECK, BM_SETCHECK);
}

// nIDC is the first button of the group, and value is the zero-based position of the checked one,
// or -1 for none. Loading -1 clears every button in the group.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (!h) return;
  if (pDX->m_bSaveAndValidate) value = -1;
  // The group runs from this button to the next control with WS_GROUP.
  int index = 0;
  do {
    // Other controls inside the group are passed over without being counted: with a radio button,
    // an edit field and a second radio button, the second button is index 1.
    if (::SendMessageA(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
      if (pDX->m_bSaveAndValidate) {
        if (::SendMessageA(h, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
      } else {
        ::SendMessageA(h, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
      }
      index++;
    }
    h = ::GetWindow(h, GW_HWNDNEXT);
  } while (h && !(::GetWindowLongA(h, GWL_STYLE) & WS_GROUP));
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
  // DoDataExchange runs on each UpdateData call, but the control is attached only the first time.
  if (rControl.m_hWnd) return;  // bound already
  HWND h = pDX->PrepareCtrl(nIDC);
  if (!h) return;
  if (!rControl.SubclassWindow(h)) pDX->Fail();
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
  MessageExchange(pDX, nIDC, index, CB_GETCURSEL, CB_SETCURSEL);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (!h) return;
  if (pDX->m_bSaveAndValidate) {
    // Takes the shown text, so an entry typed by the user is returned even if it is not in the
    // list. When loading, the text is written directly only if no item begins with it.
    value = WindowText(h);
  } else if (::SendMessageA(h, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString())) ==
             CB_ERR) {
    ::SetWindowTextA(h, value);
  }
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) {
  MessageExchange(pDX, nIDC, index, LB_GETCURSEL, LB_SETCURSEL);
}

// Checks the length when saving; when loading it sets the limit in the control, so the user cannot
// type past it. With a limit of 10, ten characters pass and eleven fail.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
  if (pDX->m_bFail) return;
  if (pDX->m_bSaveAndValidate) {
    if (value.GetLength() > nChars) {
      CString msg;
      msg.Format("Enter no more than %d characters.", nChars);
      pDX->Fail(msg);
    }
  } else if (pDX->m_hWndLastControl) {
    ::SendMessageA(pDX->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
  }
}

// Both limits are allowed values: for 1 to 10, 10 passes and 11 fails. Nothing is checked while
// loading.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
  if (pDX->m_bFail || !pDX->m_bSaveAndValidate) return;
  if (value < minVal || value > maxVal) {
    CString msg;
    msg.Format("Please enter an integer between %d and %d.", minVal, maxVal);
    pDX->Fail(msg);
  }
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) {
  if (pDX->m_bFail || !pDX->m_bSaveAndValidate) return;
  if (value < minVal || value > maxVal) {
    CString msg;
    msg.Format("Please enter an integer between %u and %u.", minVal, maxVal);
    pDX->Fail(msg);
  }
}

void DDV_MinMaxFloat(CDataExchange* pDX, float value, float minVal, float maxVal) {
  if (pDX->m_bFail || !pDX->m_bSaveAndValidate) return;
  // Written as a negated "in range" test so that a NaN, for which each comparison is false, is
  // refused too.
  if (!(value >= minVal && value <= maxVal)) {
    CString msg;
    msg.Format("Please enter a number between %g and %g.", static_cast<double>(minVal), static_cast<double>(maxVal));
    pDX->Fail(msg);
  }
}
