// The frame window: creation from resources, the command route, accelerators, menu updates,
// layout of the first pane and the active view.
#include "Frame.h"

#include "ControlBars.h"
#include "Document.h"
#include "View.h"
#include "WinApp.h"

// Runs a frame window from creation to deletion. LoadFrame creates the window, whose WM_CREATE
// makes the view through OnCreate and OnCreateClient; InitialUpdateFrame then picks the active
// view and shows the frame. That active view is the hub afterwards: commands, focus and the
// title's document go through it. Size changes and status bar toggles lead to RecalcLayout, which
// gives the bars their room and the first pane the rest.
CFrameWnd::~CFrameWnd() {
  if (m_hAccelTable) ::DestroyAcceleratorTable(m_hAccelTable);
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
  HINSTANCE hInst = AfxGetResourceHandle();
  HICON hIcon = ::LoadIconA(hInst, MAKEINTRESOURCEA(nIDResource));
  LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                    reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), hIcon);
  CString title;
  title.LoadString(nIDResource);
  int nl = title.Find('\n');  // "Title\n..." keeps the window title part
  // For "Editor\nText" nl is 6, so Left(6) keeps "Editor".
  if (nl >= 0) title = title.Left(nl);
  m_strTitle = title;
  m_nIDHelp = nIDResource;
  m_hMenuDefault = ::LoadMenuA(hInst, MAKEINTRESOURCEA(nIDResource));
  LoadAccelTable(nIDResource);
  if (pContext) pContext->m_pCurrentFrame = this;
  if (CreateEx(0, cls, title, dwDefaultStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
               AfxGetSafeHwnd(pParentWnd), m_hMenuDefault, pContext))
    return TRUE;
  // A menu attached to a window is destroyed with it. If creation failed after that point the
  // handle is already dead, and destroying it again below would be wrong.
  if (m_hMenuDefault && !::IsMenu(m_hMenuDefault)) m_hMenuDefault = nullptr;  // went with the window
  if (m_hMenuDefault) {
    ::DestroyMenu(m_hMenuDefault);
    m_hMenuDefault = nullptr;
  }
  return FALSE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCTA lpcs) {
  CCreateContext* pContext = static_cast<CCreateContext*>(lpcs->lpCreateParams);
  return OnCreateClient(lpcs, pContext) ? 0 : -1;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCTA, CCreateContext* pContext) {
  // A context without a view factory is not an error: the frame is created with no pane.
  if (pContext && pContext->m_pNewView) return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
  return TRUE;
}

CView* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
  if (!pContext || !pContext->m_pNewView) return nullptr;
  CView* pView = pContext->m_pNewView();
  // The empty rectangle is enough because RecalcLayout sizes the pane when the frame gets WM_SIZE.
  return AfxCreateView(pView, this, nID, pContext, CRect(0, 0, 0, 0), WS_CHILD | WS_VISIBLE | WS_BORDER);
}

CView* AfxCreateView(CView* pView, CWnd* pParent, UINT nID, CCreateContext* pContext, const RECT& rect, DWORD dwStyle) {
  if (!pView) return nullptr;
  // The document is attached before the window exists, so the view can already reach it while
  // handling its own creation messages.
  if (pContext && pContext->m_pCurrentDoc) pContext->m_pCurrentDoc->AddView(pView);
  if (!pView->Create(nullptr, nullptr, dwStyle, rect, pParent, nID)) {
    delete pView;
    return nullptr;
  }
  // Set only once the window exists; until then the failure branch above is the one that deletes
  // the view.
  pView->m_bAutoDelete = TRUE;
  return pView;
}

namespace {
// Checks all direct children before descending into any of them, so the frame's own pane wins over
// one with the same id nested deeper.
HWND FindDescendant(HWND hParent, int nID) {
  for (HWND h = ::GetWindow(hParent, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
    if (::GetDlgCtrlID(h) == nID) return h;
  }
  for (HWND h = ::GetWindow(hParent, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
    if (HWND found = FindDescendant(h, nID)) return found;
  }
  return nullptr;
}
}  // namespace

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) {
  if (!m_pViewActive) {
    // The first pane, or inside a splitter the first pane of that.
    HWND pane = FindDescendant(m_hWnd, static_cast<int>(AFX_IDW_PANE_FIRST));
    // A splitter can carry the first pane's id without being a CView. The search then restarts
    // inside it, and ends with NULL when no view is found.
    while (pane && !dynamic_cast<CView*>(CWnd::FromHandlePermanent(pane))) {
      pane = FindDescendant(pane, static_cast<int>(AFX_IDW_PANE_FIRST));
    }
    if (pane) SetActiveView(static_cast<CView*>(CWnd::FromHandlePermanent(pane)), FALSE);
  }
  if (pDoc) {
    // Runs after the active view is set, so a view's OnInitialUpdate can already ask the frame for
    // its active view or document.
    for (int i = 0; i < pDoc->GetViewCount(); i++) pDoc->GetView(i)->OnInitialUpdate();
  }
  OnUpdateFrameTitle(TRUE);
  if (bMakeVisible) {
    CWinApp* pApp = AfxGetApp();
    int show = pApp ? pApp->m_nCmdShow : SW_SHOWNORMAL;
    if (pApp) pApp->m_nCmdShow = SW_SHOWNORMAL;  // the start's own show state is used once
    ::ShowWindow(m_hWnd, show);
    ::UpdateWindow(m_hWnd);
  }
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  if (!bAddToTitle || !(GetStyle() & FWS_ADDTOTITLE)) return;
  CDocument* pDoc = GetActiveDocument();
  CString title = m_strTitle;
  // Document "Untitled" in frame "Editor" gives "Untitled - Editor"; an untitled document leaves
  // "Editor" alone.
  if (pDoc && !pDoc->GetTitle().IsEmpty()) title = pDoc->GetTitle() + " - " + m_strTitle;
  SetWindowText(title);
}

void CFrameWnd::PostNcDestroy() {
  // The object may be gone after this, so nothing may touch its members afterwards. Auto-deletion
  // requires a frame made with new.
  if (m_bAutoDelete) delete this;
}

BOOL CFrameWnd::LoadAccelTable(UINT nIDResource) {
  HACCEL h = ::LoadAcceleratorsA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource));
  // A failed load keeps whatever table was set before.
  if (!h) return FALSE;
  m_hAccelTable = h;
  return TRUE;
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify) {
  CView* pViewOld = m_pViewActive;
  if (pViewNew == pViewOld) return;
  // Stored before the notifications, so both handlers already see the new view as the active one.
  m_pViewActive = pViewNew;
  if (pViewOld && bNotify) pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
  if (pViewNew && bNotify) pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
}

CDocument* CFrameWnd::GetActiveDocument() const { return m_pViewActive ? m_pViewActive->GetDocument() : nullptr; }

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) {
  // The route stops at the first target that returns TRUE, so a view's handler hides one for the
  // same command in the frame or the application.
  if (m_pViewActive && m_pViewActive->OnCmdMsg(nID, nCode, pCmdUI)) return TRUE;
  if (CWnd::OnCmdMsg(nID, nCode, pCmdUI)) return TRUE;
  CWinApp* pApp = AfxGetApp();
  return pApp ? pApp->OnCmdMsg(nID, nCode, pCmdUI) : FALSE;
}

BOOL CFrameWnd::HandleCommand(UINT nID, int nCode) {
  if (nID == ID_VIEW_STATUS_BAR) {
    HWND bar = ::GetDlgItem(m_hWnd, static_cast<int>(AFX_IDW_STATUS_BAR));
    if (!bar) return FALSE;
    ::ShowWindow(bar, ::IsWindowVisible(bar) ? SW_HIDE : SW_SHOWNA);
    // Layout skips hidden bars, so the pane must be laid out again to gain or give up the bar's
    // room.
    RecalcLayout();
    return TRUE;
  }
  return CWnd::HandleCommand(nID, nCode);
}

BOOL CFrameWnd::HandleUpdateCmdUI(CCmdUI* pCmdUI) {
  if (pCmdUI->m_nID == ID_VIEW_STATUS_BAR) {
    HWND bar = ::GetDlgItem(m_hWnd, static_cast<int>(AFX_IDW_STATUS_BAR));
    if (!bar) return FALSE;
    pCmdUI->SetCheck(::IsWindowVisible(bar) ? 1 : 0);
    return TRUE;
  }
  return CWnd::HandleUpdateCmdUI(pCmdUI);
}

// Offers only keyboard messages to the table. TRUE means the key was translated and must not be
// dispatched as well.
BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
  // The accelerator sends WM_COMMAND with code 1, which meets the update rules in OnCommand.
  if (m_hAccelTable && pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST)
    return ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, pMsg);
  return FALSE;
}

// Starts with the whole client area and cuts each visible bar off it. With a height of 600, a 28
// high toolbar moves top to 28, a 20 high status bar moves bottom to 580, and the pane gets 552.
void CFrameWnd::RecalcLayout() {
  RECT rc;
  ::GetClientRect(m_hWnd, &rc);
  for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
    CControlBar* pBar = dynamic_cast<CControlBar*>(CWnd::FromHandlePermanent(h));
    // IsWindowVisible is also false while the frame itself is hidden, so bars take no room until
    // it is shown.
    if (!pBar || !::IsWindowVisible(h)) continue;
    RECT bar;
    ::GetWindowRect(h, &bar);
    int height = bar.bottom - bar.top;
    if (dynamic_cast<CToolBar*>(pBar)) {
      // A toolbar outside a rebar: as tall as its buttons, as wide as the frame.
      SIZE size = {0, 0};
      ::SendMessageA(h, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&size));
      // Buttons 22 high make a 26 high bar; when no size is reported the current height stays.
      height = size.cy > 0 ? size.cy + 4 : height;
      ::MoveWindow(h, rc.left, pBar->IsTopBar() ? rc.top : rc.bottom - height, rc.right - rc.left, height, TRUE);
    } else {
      // Status bars and rebars place themselves when their parent's size changes.
      ::SendMessageA(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.right - rc.left, rc.bottom - rc.top));
      ::GetWindowRect(h, &bar);
      // Measured again because the bar may have changed its height while handling WM_SIZE.
      height = bar.bottom - bar.top;
    }
    if (pBar->IsTopBar())
      rc.top += height;
    else
      rc.bottom -= height;
  }
  HWND pane = ::GetDlgItem(m_hWnd, static_cast<int>(AFX_IDW_PANE_FIRST));
  if (!pane) return;
  // When the bars need more than the client height the pane gets height 0, not a negative one.
  if (rc.bottom < rc.top) rc.bottom = rc.top;
  ::MoveWindow(pane, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, TRUE);
}

namespace {
// The part of a command's string before (prompt) or after (tip) its line break.
CString CommandStringPart(UINT nID, bool tip) {
  CString s;
  if (!s.LoadString(nID)) return CString();
  int nl = s.Find('\n');
  // "Open a file\nOpen" gives the prompt "Open a file" and the tip "Open". Without a break the
  // whole string is the prompt and there is no tip.
  if (nl < 0) return tip ? CString() : s;
  return tip ? s.Mid(nl + 1) : s.Left(nl);
}
}  // namespace

void CFrameWnd::SetMessageText(LPCTSTR lpszText) {
  HWND bar = ::GetDlgItem(m_hWnd, static_cast<int>(AFX_IDW_STATUS_BAR));
  if (bar) ::SendMessageA(bar, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpszText));
}

void CFrameWnd::SetMessageText(UINT nID) { SetMessageText(CommandStringPart(nID, false)); }

BOOL CFrameWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  NMHDR* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (hdr->code == TTN_GETDISPINFOA) {
    NMTTDISPINFOA* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
    // With TTF_IDISHWND idFrom holds a window handle, which cannot be used as a string id.
    if (!(info->uFlags & TTF_IDISHWND) && hdr->idFrom != 0) {
      CString tip = CommandStringPart(static_cast<UINT>(hdr->idFrom), true);
      // Copied into the structure's own buffer because tip is destroyed on return; lstrcpynA cuts
      // longer text and keeps the terminating zero.
      lstrcpynA(info->szText, tip, sizeof(info->szText));
      info->lpszText = info->szText;
      *pResult = 0;
      return TRUE;
    }
  }
  if (hdr->code == TBN_HOTITEMCHANGE) {
    // The prompt of the toolbar button under the mouse, the idle message when it leaves.
    const NMTBHOTITEM* hot = reinterpret_cast<const NMTBHOTITEM*>(lParam);
    if (hot->dwFlags & HICF_LEAVING)
      SetMessageText(AFX_IDS_IDLEMESSAGE);
    else
      SetMessageText(static_cast<UINT>(hot->idNew));
    *pResult = 0;
    return TRUE;
  }
  return CWnd::OnNotify(wParam, lParam, pResult);
}

LRESULT CFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      LRESULT r = Default();
      // Returning -1 from WM_CREATE makes window creation fail, so OnCreate runs only after
      // default handling succeeded.
      if (r == -1) return -1;
      return OnCreate(reinterpret_cast<LPCREATESTRUCTA>(lParam));
    }
    case WM_INITMENUPOPUP:
      // A nonzero high word marks the window menu, which is left to default handling.
      if (!HIWORD(lParam)) AfxUpdateMenuPopup(this, reinterpret_cast<HMENU>(wParam), FALSE);
      return Default();
    case WM_IDLEUPDATECMDUI:
      OnUpdateControlBars();
      return 0;
    case WM_MENUSELECT: {
      // The prompt of the item under the cursor; the idle message once the menu closes.
      UINT id = LOWORD(wParam), flags = HIWORD(wParam);
      // Flags of 0xFFFF with no menu handle are how Windows reports that the menu has closed.
      if (flags == 0xFFFF && lParam == 0) {
        SetMessageText(AFX_IDS_IDLEMESSAGE);
      } else if (!(flags & (MF_POPUP | MF_SEPARATOR | MF_SYSMENU)) && id != 0) {
        // For a popup the low word is a position, not a command id, so popups, separators and
        // system items leave the text unchanged.
        SetMessageText(id);
      }
      return 0;
    }
    case WM_SIZE:
      // A minimized frame has no useful client area, so the panes keep their last layout.
      if (wParam != SIZE_MINIMIZED) RecalcLayout();
      return Default();
    case WM_SETFOCUS:
      // Focus is passed on so that typing reaches the view, but only while its window exists.
      if (m_pViewActive && m_pViewActive->m_hWnd) {
        ::SetFocus(m_pViewActive->m_hWnd);
        return 0;
      }
      return Default();
    default:
      return CWnd::WindowProc(message, wParam, lParam);
  }
}
