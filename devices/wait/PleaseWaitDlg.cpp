// The "Please Wait" window: shown levels, status text, and the wait that pumps messages.
#include "PleaseWaitDlg.h"

#include "ErrorReport.h"
#include "Messages.h"
#include "devices_res.h"

namespace {

// Keeps a modeless window up in place of a modal one while its thread waits for a message.
// WaitForMessage pumps the thread's queue in short passes; that pump feeds WindowProc, which
// counts arrivals of the awaited id and flags a cancel, and the loop reads both back to choose its
// result. ShowDialog and Hide work as a pair on one level count, so nested operations share a
// single window, and the owner stays disabled until the outermost Hide.
DWORD ElapsedBetween(DWORD start, DWORD now) {
  // The tick count wraps after 49.7 days.
  return now >= start ? now - start : now + (0xFFFFFFFFu - start);
}

}  // namespace

CPleaseWaitDlg::CPleaseWaitDlg(CWnd* parent, BOOL silent)
    : m_shownLevel(0),
      m_accumulatedWait(0),
      m_silent(silent),
      m_awaitedId(-1),
      m_cancelled(FALSE),
      m_arrivals(0),
      m_taken(0),
      m_owner(nullptr),
      m_centreOn(nullptr),
      m_visible(FALSE),
      m_defaultText(FALSE) {
  // Comes after the initializer list because creating the window can already run OnInitDialog and
  // WindowProc, which use these members.
  Create(IDD_PLEASEWAIT, parent);
}

CPleaseWaitDlg::~CPleaseWaitDlg() {
  if (GetSafeHwnd()) DestroyWindow();
}

void CPleaseWaitDlg::SetDefaultText() {
  std::string text;
  LoadStringText(IDS_WAIT_DEFAULT, &text);
  m_statusText = text.c_str();
  if (GetSafeHwnd()) ::SetDlgItemTextA(m_hWnd, IDC_WAIT_TEXT, text.c_str());
  m_defaultText = TRUE;
}

void CPleaseWaitDlg::CentreOver(HWND over) {
  RECT mine, area;
  ::GetWindowRect(m_hWnd, &mine);
  // A minimised window's rectangle lies off the screen, so the work area is used instead, as it is
  // for a missing or hidden window.
  if (over == nullptr || !::IsWindowVisible(over) || ::IsIconic(over))
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  else
    ::GetWindowRect(over, &area);
  int width = mine.right - mine.left, height = mine.bottom - mine.top;
  // With an area from 100 to 500 and a width of 200, left is (600 - 200) / 2 = 200, leaving 100 on
  // each side.
  int left = (area.left + area.right - width) / 2;
  int top = (area.top + area.bottom - height) / 2;
  ::SetWindowPos(m_hWnd, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CPleaseWaitDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CentreOver(::GetParent(m_hWnd));
  SetDefaultText();
  return TRUE;
}

void CPleaseWaitDlg::ShowDialog(CWnd* owner, CWnd* centreOn) {
  if (++m_shownLevel == 1) {
    m_owner = owner;
    m_centreOn = centreOn;
    m_accumulatedWait = 0;
  }
  if (m_visible || m_silent) return;

  m_visible = TRUE;
  if (m_owner == nullptr) m_owner = AfxGetMainWnd();
  HWND ownerWindow = AfxGetSafeHwnd(m_owner);
  // Waits dispatch messages for the whole thread, so without this the user could still click in
  // the owner during a wait.
  if (ownerWindow) ::EnableWindow(ownerWindow, FALSE);
  CentreOver(m_centreOn ? AfxGetSafeHwnd(m_centreOn) : ownerWindow);
  ::ShowWindow(m_hWnd, SW_SHOW);
  ::EnableWindow(m_hWnd, TRUE);
  ::SetFocus(::GetDlgItem(m_hWnd, IDCANCEL));
  ::UpdateWindow(m_hWnd);
}

void CPleaseWaitDlg::Hide() {
  if (--m_shownLevel > 0 || m_silent) return;
  m_shownLevel = 0;
  HWND ownerWindow = AfxGetSafeHwnd(m_owner);
  // The owner is enabled before this window is hidden; while it is still disabled, Windows would
  // activate some other window instead.
  if (ownerWindow) ::EnableWindow(ownerWindow, TRUE);
  if (GetSafeHwnd()) ::ShowWindow(m_hWnd, SW_HIDE);
  m_visible = FALSE;
  if (ownerWindow) {
    ::ShowWindow(ownerWindow, SW_SHOW);
    ::SetFocus(ownerWindow);
  }
  m_owner = nullptr;
  m_centreOn = nullptr;
  SetDefaultText();
}

void CPleaseWaitDlg::SetStatusText(const char* text, BOOL onlyIfDefault) {
  if (!m_defaultText && onlyIfDefault) return;
  m_statusText = text;
  if (GetSafeHwnd()) ::SetDlgItemTextA(m_hWnd, IDC_WAIT_TEXT, text);
  m_defaultText = FALSE;
}

void CPleaseWaitDlg::LoadStatusText(UINT stringId, BOOL onlyIfDefault) {
  // A silent instance posts the string's id, not its text, and leaves m_statusText as it was.
  if (m_silent) {
    if (HWND mainWindow = AfxGetSafeHwnd(AfxGetMainWnd()))
      ::PostMessageA(mainWindow, WM_APP_STATUSTEXT, stringId, 0);
    return;
  }
  std::string text;
  LoadStringText(stringId, &text);
  SetStatusText(text.c_str(), onlyIfDefault);
}

int CPleaseWaitDlg::WaitForMessage(int messageId, int timeoutMs) {
  // Arrivals of the message before this wait count only when the previous wait awaited it too.
  if (m_awaitedId.exchange(messageId) != messageId) m_taken = m_arrivals.load();
  m_cancelled = FALSE;
  // Arrivals not yet taken end the wait before the loop starts: with 5 counted and 4 taken, it
  // returns at once without pumping.
  unsigned int seen = m_arrivals.load();
  bool received = seen != m_taken;
  DWORD elapsed = 0;
  const DWORD start = TickCount();
  bool shownHere = false;
  bool quitSeen = false;
  WPARAM quitCode = 0;

  // A zero or negative timeout skips the loop, so nothing is pumped, but an arrival already
  // counted is still reported.
  while (!m_cancelled && !received && elapsed < static_cast<DWORD>(timeoutMs > 0 ? timeoutMs : 0)) {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        // Keep the end of the message loop for the loop that owns it.
        quitSeen = true;
        quitCode = msg.wParam;
        continue;
      }
      if (!PreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
      }
    }
    elapsed = ElapsedBetween(start, TickCount());
    if (!shownHere && !m_silent) {
      DWORD total = elapsed + (m_shownLevel > 0 ? m_accumulatedWait : 0);
      if (total > static_cast<DWORD>(kWaitShowAfterMs)) {
        shownHere = true;
        ShowDialog(nullptr, nullptr);
      }
    }
    Sleep(kWaitPassMs);
    seen = m_arrivals.load();
    received = seen != m_taken;
  }

  if (shownHere && !m_silent) Hide();
  m_accumulatedWait += static_cast<int>(elapsed) + kWaitOverheadMs;
  // Takes everything counted so far, so three arrivals during one wait satisfy that wait alone,
  // not the next two.
  m_taken = seen;
  // Posted only after the loop, since a WM_QUIT put back earlier would be fetched again by the
  // same pump.
  if (quitSeen) ::PostQuitMessage(static_cast<int>(quitCode));
  // Cancel wins over an arrival in the same pass, and an arrival wins over a timeout.
  if (m_cancelled) return kWaitCancelled;
  if (received) return messageId;
  return kWaitTimedOut;
}

void CPleaseWaitDlg::PaintStatusText() {
  HWND control = ::GetDlgItem(m_hWnd, IDC_WAIT_TEXT);
  if (control == nullptr) return;
  RECT area;
  ::GetClientRect(control, &area);
  HDC dc = ::GetDC(control);
  HGDIOBJ oldFont = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)));
  ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
  ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
  ::SetTextAlign(dc, TA_CENTER | TA_TOP);
  const char* text = m_statusText;
  ::ExtTextOutA(dc, (area.left + area.right) / 2, area.top, ETO_OPAQUE | ETO_CLIPPED, &area, text,
                static_cast<UINT>(lstrlenA(text)), nullptr);
  ::SelectObject(dc, oldFont);
  ::ReleaseDC(control, dc);
}

LRESULT CPleaseWaitDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Counted ahead of the switch, so the message still gets its normal handling. The id stays set
  // after a wait, which is how arrivals between waits are noticed.
  if (static_cast<int>(message) == m_awaitedId.load()) ++m_arrivals;
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wParam) == IDCANCEL) {
        // Only the flag is set and the base class is bypassed, so the window survives for later
        // waits; hiding it is left to Hide.
        m_cancelled = TRUE;
        return 0;
      }
      break;
    case WM_CLOSE:
      m_cancelled = TRUE;
      return 0;
    case WM_SETCURSOR:
      if (reinterpret_cast<HWND>(wParam) != ::GetDlgItem(m_hWnd, IDCANCEL)) {
        ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
        return TRUE;
      }
      break;
    case WM_PAINT: {
      // The base class paints first, because the status text is drawn over the control afterwards.
      LRESULT result = CDialog::WindowProc(message, wParam, lParam);
      PaintStatusText();
      return result;
    }
    default:
      break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}
