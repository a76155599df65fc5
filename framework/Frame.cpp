// The frame window: creation from resources, the command route, accelerators, menu updates,
// layout of the first pane and the active view.
#include "Frame.h"

#include "Document.h"
#include "View.h"
#include "WinApp.h"

CFrameWnd::~CFrameWnd() {
  if (m_hAccelTable) ::DestroyAcceleratorTable(m_hAccelTable);
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd) {
  HINSTANCE hInst = AfxGetResourceHandle();
  HICON hIcon = ::LoadIconA(hInst, MAKEINTRESOURCEA(nIDResource));
  LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                    reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), hIcon);
  CString title;
  title.LoadString(nIDResource);
  int nl = title.Find('\n');  // "Title\n..." keeps the window title part
  if (nl >= 0) title = title.Left(nl);
  m_hMenuDefault = ::LoadMenuA(hInst, MAKEINTRESOURCEA(nIDResource));
  LoadAccelTable(nIDResource);
  return CreateEx(0, cls, title, dwDefaultStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                  pParentWnd->GetSafeHwnd(), m_hMenuDefault);
}

BOOL CFrameWnd::LoadAccelTable(UINT nIDResource) {
  HACCEL h = ::LoadAcceleratorsA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource));
  if (!h) return FALSE;
  m_hAccelTable = h;
  return TRUE;
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify) {
  CView* pViewOld = m_pViewActive;
  if (pViewNew == pViewOld) return;
  m_pViewActive = pViewNew;
  if (pViewOld && bNotify) pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
  if (pViewNew && bNotify) pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
}

CDocument* CFrameWnd::GetActiveDocument() const { return m_pViewActive ? m_pViewActive->GetDocument() : nullptr; }

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) {
  if (m_pViewActive && m_pViewActive->OnCmdMsg(nID, nCode, pCmdUI)) return TRUE;
  if (CWnd::OnCmdMsg(nID, nCode, pCmdUI)) return TRUE;
  CWinApp* pApp = AfxGetApp();
  return pApp ? pApp->OnCmdMsg(nID, nCode, pCmdUI) : FALSE;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
  // The accelerator sends WM_COMMAND with code 1, which meets the update rules in OnCommand.
  if (m_hAccelTable && pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST)
    return ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, pMsg);
  return FALSE;
}

void CFrameWnd::RecalcLayout() {
  HWND pane = ::GetDlgItem(m_hWnd, static_cast<int>(AFX_IDW_PANE_FIRST));
  if (!pane) return;
  RECT rc;
  ::GetClientRect(m_hWnd, &rc);
  ::MoveWindow(pane, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, TRUE);
}

LRESULT CFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITMENUPOPUP:
      if (!HIWORD(lParam)) AfxUpdateMenuPopup(this, reinterpret_cast<HMENU>(wParam), FALSE);
      return Default();
    case WM_IDLEUPDATECMDUI:
      OnUpdateControlBars();
      return 0;
    case WM_SIZE:
      if (wParam != SIZE_MINIMIZED) RecalcLayout();
      return Default();
    case WM_SETFOCUS:
      if (m_pViewActive && m_pViewActive->m_hWnd) {
        ::SetFocus(m_pViewActive->m_hWnd);
        return 0;
      }
      return Default();
    default:
      return CWnd::WindowProc(message, wParam, lParam);
  }
}
