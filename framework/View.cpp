// The view's command route, its drawing and activation by mouse.
#include "View.h"

#include "Document.h"
#include "Frame.h"
#include "Gdi.h"

// Sends commands to the window first and its document second, paints through OnDraw, and makes the
// view active in its frame when the mouse activates it. The frame is found anew by walking up the
// parents. WM_DESTROY clears the frame's active view before PostNcDestroy may delete the object.
CView::~CView() {
  if (m_pDocument) m_pDocument->RemoveView(this);
}

CFrameWnd* CView::GetParentFrame() const {
  for (HWND h = ::GetParent(m_hWnd); h; h = ::GetParent(h)) {
    if (CFrameWnd* pFrame = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(h))) return pFrame;
  }
  return nullptr;
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) {
  if (CWnd::OnCmdMsg(nID, nCode, pCmdUI)) return TRUE;
  return m_pDocument ? m_pDocument->OnCmdMsg(nID, nCode, pCmdUI) : FALSE;
}

LRESULT CView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      if (m_pfnSuper == ::DefWindowProcA) {  // a view of its own drawing; control views paint themselves
        CPaintDC dc(this);
        OnDraw(&dc);
        return 0;
      }
      break;
    case WM_DESTROY:
      // The window still has its parents at WM_DESTROY, so the frame can be found; without this
      // step it would keep a pointer to a dead view.
      if (CFrameWnd* pFrame = GetParentFrame()) {
        if (pFrame->GetActiveView() == this) pFrame->SetActiveView(nullptr, FALSE);
      }
      break;
    case WM_MOUSEACTIVATE: {
      LRESULT result = Default();
      if (CFrameWnd* pFrame = GetParentFrame()) pFrame->SetActiveView(this, FALSE);
      return result;
    }
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

void CView::PostNcDestroy() {
  if (m_bAutoDelete) delete this;
}

void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }

void CView::OnDraw(CDC*) {}

void CView::OnActivateView(BOOL, CView*, CView*) {}
