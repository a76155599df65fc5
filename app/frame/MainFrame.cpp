// The main frame: creation, client area and placement, window messages, tree and pane
// commands, the status icon, and what closing saves.
#include "MainFrame.h"

#include "LeftView.h"
#include "Messages.h"
#include "Orvex32View.h"
#include "SettingsNames.h"
#include "ViewManager.h"
#include "shell_res.h"

// Ties the frame's window to its saved settings. OnCreate makes the bars, the title and the tray
// icon, OnCreateClient makes the two panes and places the window, and ApplyPaneSettings, called
// from AttachViewManager, restores tree, splitter and list style. From then on WindowProc,
// HandleCommand and HandleUpdateCmdUI pass messages, commands and menu states to the small methods
// here and to the bar, tray and view methods, which share the flags m_bTreeShown, m_bTrayIcon and
// m_bBusy. OnClose writes the layout back and has to run while the child windows still exist.
CMainFrame::CMainFrame() { ::ZeroMemory(&m_tray, sizeof m_tray); }

CMainFrame::~CMainFrame() = default;

COrvex32View* CMainFrame::GetListView() const {
  // Null until the splitter has a window; the cast also gives null if the pane holds another view
  // class, so callers test the result.
  if (!m_wndSplitter.m_hWnd) return nullptr;
  return dynamic_cast<COrvex32View*>(m_wndSplitter.GetPane(0, 1));
}

CLeftView* CMainFrame::GetLeftView() const {
  if (!m_wndSplitter.m_hWnd) return nullptr;
  return dynamic_cast<CLeftView*>(m_wndSplitter.GetPane(0, 0));
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCTA& cs) {
  // The title is the branding's alone, never the document's.
  cs.style &= ~static_cast<LONG>(FWS_ADDTOTITLE);
  // The class the frame was given, under a name of our own by which a second start finds it.
  WNDCLASSA wc;
  if (!::GetClassInfoA(cs.hInstance, kMainFrameClassName, &wc)) {
    if (!cs.lpszClass || !::GetClassInfoA(cs.hInstance, cs.lpszClass, &wc)) return FALSE;
    wc.lpszClassName = kMainFrameClassName;
    if (!::RegisterClassA(&wc)) return FALSE;
  }
  cs.lpszClass = kMainFrameClassName;
  return CFrameWnd::PreCreateWindow(cs);
}

int CMainFrame::OnCreate(LPCREATESTRUCTA lpcs) {
  if (CFrameWnd::OnCreate(lpcs) == -1) return -1;
  if (!CreateBars()) return -1;
  const CString title = BuildMainFrameTitle(theBrandingInfo.programName, theBrandingInfo.companyName);
  m_strTitle = title;
  SetWindowText(title);
  m_bByPort = TRUE;
  AddTrayIcon();
  RecalcLayout();  // the panes take what the bars leave
  return 0;
}

WindowRectangle CMainFrame::StartRectangle() const {
  const int desktopWidth = ::GetSystemMetrics(SM_CXSCREEN), desktopHeight = ::GetSystemMetrics(SM_CYSCREEN);
  RECT desktop;
  ::GetWindowRect(::GetDesktopWindow(), &desktop);
  // The desktop window's size decides the default rectangle; the primary screen's metrics stand in
  // for a width or height that is not positive.
  const WindowRectangle fallback =
      GetDefaultWindowRectangle(desktop.right - desktop.left > 0 ? desktop.right - desktop.left : desktopWidth,
                                desktop.bottom - desktop.top > 0 ? desktop.bottom - desktop.top : desktopHeight);
  CWinApp* app = AfxGetApp();
  WindowRectangle saved = fallback;
  if (app) {
    // Each edge has the default rectangle's edge as its fallback, so a first run with nothing
    // saved yields the default as a whole.
    saved.left = static_cast<int>(app->GetProfileInt(kSectionGeneral, kValueLeft, fallback.left));
    saved.top = static_cast<int>(app->GetProfileInt(kSectionGeneral, kValueTop, fallback.top));
    saved.right = static_cast<int>(app->GetProfileInt(kSectionGeneral, kValueRight, fallback.right));
    saved.bottom = static_cast<int>(app->GetProfileInt(kSectionGeneral, kValueBottom, fallback.bottom));
  }
  // The virtual screen spans all monitors and can begin at negative coordinates. With a 1920-wide
  // monitor left of an equal primary one, vx is -1920 and the right edge 1920, so a saved left of
  // -1800 lies inside it.
  const int vx = ::GetSystemMetrics(SM_XVIRTUALSCREEN), vy = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
  const WindowRectangle screen = {vx, vy, vx + ::GetSystemMetrics(SM_CXVIRTUALSCREEN),
                                  vy + ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  // A rectangle the user could not reach opens the default one; the saved values stay until close.
  return IsReachableWindowRect(saved, screen) ? saved : fallback;
}

BOOL CMainFrame::OnCreateClient(LPCREATESTRUCTA, CCreateContext* pContext) {
  // The first pane id makes the frame's layout give the splitter the room that the bars leave.
  if (!m_wndSplitter.CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST)) return FALSE;
  const SIZE initial = {100, 100};
  if (!m_wndSplitter.CreateView(0, 0, new CLeftView, initial, pContext) ||
      !m_wndSplitter.CreateView(0, 1, new COrvex32View, initial, pContext)) {
    m_wndSplitter.DestroyWindow();
    return FALSE;
  }
  // MoveWindow takes a size, not edges: left 100 and right 900 become a width of 800.
  const WindowRectangle r = StartRectangle();
  ::MoveWindow(m_hWnd, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
  return TRUE;
}

void CMainFrame::ApplyPaneSettings() {
  CWinApp* app = AfxGetApp();
  const UINT flags = app->GetProfileInt(kSectionGeneral, kValueFlags, kDefaultFlags);
  if (flags & kFlagListByPort) m_bByPort = TRUE;
  m_bTreeShown = (flags & kFlagTreeHidden) == 0;
  const int splitter = static_cast<int>(app->GetProfileInt(kSectionGeneral, kValueSplitter, kDefaultSplitter));
  m_nTreeWidth = splitter;
  m_wndSplitter.SetColumnInfo(0, splitter, 0);
  if (splitter != 0 && m_bTreeShown) {
    m_wndSplitter.ShowLeftPane(TRUE);
  } else {
    // A tree saved at width 0 starts hidden, and the check mark and the next F6 say so.
    m_bTreeShown = FALSE;
    m_wndSplitter.ShowLeftPane(FALSE);
  }
  m_bTreeShownAtStart = m_bTreeShown;
  if (COrvex32View* list = GetListView()) {
    DWORD type = LVS_REPORT;
    switch (ListStyleFromFlags(flags)) {
      case ListStyle::kList:
        type = LVS_LIST;
        break;
      case ListStyle::kLargeIcons:
        type = LVS_ICON;
        break;
      default:
        break;
    }
    list->ModifyStyle(LVS_TYPEMASK, type);
  }
  m_bRefreshAlways = app->GetProfileInt(kSectionGeneral, kValueRefreshAlways, kDefaultRefreshAlways) != 0;
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TRAYNOTIFY:
      return OnTrayNotify(wParam, lParam);
    case WM_SYSCOMMAND:
      // Minimising goes to the tray while there is a tray icon to come back from.
      if ((wParam & 0xFFF0) == SC_MINIMIZE && m_bTrayIcon) {
        ShowWindow(SW_HIDE);
        return 0;
      }
      return CFrameWnd::WindowProc(message, wParam, lParam);
    case WM_APP_STATUSLEVEL:
      return OnStatusLevel(wParam);
    case WM_APP_TREESHOWN:
      m_bTreeShown = TRUE;
      return 1;
    case WM_APP_IDENTIFY:
      return kInstanceIdentity;
    case WM_APP_VIEWSELECTED:
    case WM_APP_SELECTVIEWITEM:
    case WM_APP_VIEWSCHANGED:
    case WM_APP_DEVICEFOUND:
    case WM_APP_DEVICEADDED:
    case WM_APP_STATUSTEXT:
    case WM_APP_BUILDSTARTED:
    case WM_APP_BUILDDONE:
    case WM_APP_SHOWBYPORT:
      return OnViewMessage(message, wParam);
    case WM_TIMER:
      if (OnRefreshTimer(wParam)) return 0;
      return CFrameWnd::WindowProc(message, wParam, lParam);
    case WM_SETCURSOR:
      if (IsBusy()) {
        ::SetCursor(::LoadCursor(nullptr, IDC_APPSTARTING));
        return TRUE;
      }
      return CFrameWnd::WindowProc(message, wParam, lParam);
    case WM_CLOSE:
      OnClose();
      return CFrameWnd::WindowProc(message, wParam, lParam);
    case WM_DESTROY:
      // Also when the window goes without WM_CLOSE: no icon may stay behind in the tray.
      RemoveTrayIcon();
      // The view manager outlives the frame (the application owns it); it must not reach the
      // panes once they are gone.
      if (m_pViewManager) m_pViewManager->DetachFrame();
      m_pViewManager = nullptr;
      return CFrameWnd::WindowProc(message, wParam, lParam);
    default:
      return CFrameWnd::WindowProc(message, wParam, lParam);
  }
}

BOOL CMainFrame::HandleCommand(UINT nID, int nCode) {
  switch (nID) {
    case ID_CMD_TRAY_OPEN:
      OnTrayOpen();
      return TRUE;
    case ID_CMD_SHOW_TREE:
      ToggleTree();
      return TRUE;
    case ID_CMD_NEXT_PANE:
      NextPane();
      return TRUE;
    case ID_CMD_TREE_DELETE:
      OnDeleteNode();
      return TRUE;
    case ID_CMD_BAR_TOOLS:
      ToggleBar(m_wndToolsBar);
      return TRUE;
    case ID_CMD_BAR_VIEWSELECT:
      ToggleBar(m_wndViewSelectBar);
      return TRUE;
    case ID_CMD_LARGE_ICONS:
    case ID_CMD_LIST:
    case ID_CMD_DETAILS:
      SetListStyle(nID);
      return TRUE;
    default:
      return CFrameWnd::HandleCommand(nID, nCode);
  }
}

BOOL CMainFrame::HandleUpdateCmdUI(CCmdUI* pCmdUI) {
  switch (pCmdUI->m_nID) {
    case ID_CMD_SHOW_TREE:
      pCmdUI->Enable(TRUE);
      pCmdUI->SetCheck(m_bTreeShown ? 1 : 0);
      return TRUE;
    case ID_CMD_BAR_TOOLS:
      pCmdUI->Enable(TRUE);
      pCmdUI->SetCheck(m_wndToolsBar.IsWindowVisible() ? 1 : 0);
      return TRUE;
    case ID_CMD_BAR_VIEWSELECT:
      pCmdUI->Enable(TRUE);
      pCmdUI->SetCheck(m_wndViewSelectBar.IsWindowVisible() ? 1 : 0);
      return TRUE;
    case ID_CMD_LARGE_ICONS:
    case ID_CMD_LIST:
    case ID_CMD_DETAILS: {
      // Without a list CurrentListStyle answers kDetails, which would put a check mark on Details;
      // the three commands are greyed instead.
      if (!GetListView()) {
        pCmdUI->Enable(FALSE);
        return TRUE;
      }
      const ListStyle style = CurrentListStyle();
      // The check follows the list's present window style. A style of kOther, such as small icons,
      // matches none of the three.
      const bool match = (pCmdUI->m_nID == ID_CMD_LARGE_ICONS && style == ListStyle::kLargeIcons) ||
                         (pCmdUI->m_nID == ID_CMD_LIST && style == ListStyle::kList) ||
                         (pCmdUI->m_nID == ID_CMD_DETAILS && style == ListStyle::kDetails);
      pCmdUI->Enable(TRUE);
      pCmdUI->SetCheck(match ? 1 : 0);
      return TRUE;
    }
    default:
      // UpdateViewCommand returns FALSE for commands it does not settle, and the base class then
      // decides.
      return UpdateViewCommand(pCmdUI) || CFrameWnd::HandleUpdateCmdUI(pCmdUI);
  }
}

int CMainFrame::TreeWidth() const {
  // A hidden tree has no width of its own: it keeps the one it would show at.
  if (!m_bTreeShown) return m_nTreeWidth;
  int width = 0, minimum = 0;
  m_wndSplitter.GetColumnInfo(0, width, minimum);
  return width;
}

void CMainFrame::ToggleTree() {
  if (m_bTreeShown) m_nTreeWidth = TreeWidth();
  m_bTreeShown = !m_bTreeShown;
  m_wndSplitter.ShowLeftPane(m_bTreeShown);
  if (m_bTreeShown) {
    int current = 0, minimum = 0;
    m_wndSplitter.GetColumnInfo(0, current, minimum);
    if (current < kShownTreeMinWidth) {
      m_wndSplitter.SetColumnInfo(0, kShownTreeMinWidth, minimum);
      m_wndSplitter.RecalcLayout();
    }
  } else {
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  }
}

void CMainFrame::NextPane() {
  CLeftView* tree = GetLeftView();
  COrvex32View* list = GetListView();
  if (!tree || !list) return;
  // Focus anywhere but in the tree, for instance in the view combo, goes to the tree first.
  if (::GetFocus() == tree->m_hWnd)
    list->SetFocus();
  else
    tree->SetFocus();
}

LRESULT CMainFrame::OnStatusLevel(WPARAM wParam) {
  const UINT id = StatusLevelIconId(static_cast<unsigned int>(wParam), m_bAppIcon != FALSE);
  // The icons are the module's shared ones: loaded once by the system, never destroyed here.
  HICON icon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id));
  // A missing icon keeps the old one, and the message still counts as handled.
  if (!icon) return 1;
  // The class icon serves as the record of what is shown. A shared icon loads with the same handle
  // each time, so a repeated level sends no messages and causes no redraw.
  HICON current = reinterpret_cast<HICON>(::GetClassLongPtrA(m_hWnd, GCLP_HICON));
  if (icon != current) {
    ::SetClassLongPtrA(m_hWnd, GCLP_HICON, reinterpret_cast<LONG_PTR>(icon));
    ::SendMessageA(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    ::SendMessageA(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    if (IsIconic()) RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  }
  return 1;
}

void CMainFrame::OnClose() {
  // A running build ends first: its records must not arrive at a window that is going. The
  // stop is not quiet: the list is reselected and the status level sent as after any stop.
  if (m_pViewManager) m_pViewManager->StopBuild(FALSE);
  CWinApp* app = AfxGetApp();
  SaveBands();
  WINDOWPLACEMENT placement = {};
  if (GetWindowPlacement(&placement)) {
    const RECT& r = placement.rcNormalPosition;
    app->WriteProfileInt(kSectionGeneral, kValueLeft, r.left);
    app->WriteProfileInt(kSectionGeneral, kValueTop, r.top);
    app->WriteProfileInt(kSectionGeneral, kValueRight, r.right);
    app->WriteProfileInt(kSectionGeneral, kValueBottom, r.bottom);
    app->WriteProfileInt(kSectionGeneral, kValueSplitter, TreeWidth());
  }
  const UINT read = app->GetProfileInt(kSectionGeneral, kValueFlags, kDefaultFlags);
  // A tree the user neither showed nor hid keeps its bit as read: a tree saved at width 0 starts
  // hidden without the bit, and must come back so.
  const bool treeShown =
      m_bTreeShown == m_bTreeShownAtStart ? (read & kFlagTreeHidden) == 0 : m_bTreeShown != FALSE;
  const UINT flags = ComposeCloseFlags(read, m_bByPort != FALSE, m_bMultiSelect != FALSE, treeShown, CurrentListStyle());
  app->WriteProfileInt(kSectionGeneral, kValueFlags, static_cast<int>(flags));
  RemoveTrayIcon();
}
