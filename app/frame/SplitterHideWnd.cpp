// The hideable splitter: its layout, drawing, hit-testing and tracking while the tree is hidden.
#include "SplitterHideWnd.h"

#include "Messages.h"

// Keeps one flag, m_bHidden, that switches the overrides between the base splitter's behaviour and
// the hidden layout. Hidden, the tree pane gets width zero, the list takes the client area inside
// the border, and the left border strip acts as a bar to grab. Pressing there shows the tree again
// before the base begins its drag, and the root window is told through WM_APP_TREESHOWN.
void CSplitterHideWnd::ShowLeftPane(BOOL bShow) {
  m_bHidden = !bShow;
  RecalcLayout();
}

void CSplitterHideWnd::RecalcLayout() {
  if (!m_bHidden || !m_hWnd) {
    CSplitterWnd::RecalcLayout();
    return;
  }
  CRect inside;
  GetClientRect(&inside);
  inside.DeflateRect(m_cxBorder, m_cxBorder);
  const int height = inside.Height() > 0 ? inside.Height() : 0;
  if (CWnd* tree = GetPane(0, 0)) ::MoveWindow(tree->m_hWnd, 0, inside.top, 0, height, TRUE);
  if (CWnd* list = GetPane(0, 1)) {
    // inside.right already lies one border short of the client edge, so just the left border comes
    // off: a client 400 wide with a border of 2 gives 398 - 2 = 396.
    const int width = inside.right - m_cxBorder;
    ::MoveWindow(list->m_hWnd, m_cxBorder, inside.top, width > 0 ? width : 0, height, TRUE);
  }
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
}

void CSplitterHideWnd::OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect) {
  if (!pDC) {
    RedrawWindow(&rect, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
    return;
  }
  if (!m_bHidden) {
    CSplitterWnd::OnDrawSplitter(pDC, nType, rect);
    return;
  }
  if (nType != splitBorder) return;
  CRect r = rect;
  pDC->Draw3dRect(&r, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
  r.DeflateRect(1, 1);
  pDC->Draw3dRect(&r, ::GetSysColor(COLOR_WINDOWFRAME), ::GetSysColor(COLOR_BTNFACE));
}

void CSplitterHideWnd::DrawAllSplitBars(CDC* pDC, int cxInside, int cyInside) {
  if (!m_bHidden) {
    CSplitterWnd::DrawAllSplitBars(pDC, cxInside, cyInside);
    return;
  }
  CRect client;
  GetClientRect(&client);
  OnDrawSplitter(pDC, splitBorder, client);
}

int CSplitterHideWnd::HitTest(CPoint pt) const {
  if (m_bHidden) {
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(pt) && pt.x < m_cxBorder) return hSplitterBar1;
  }
  return CSplitterWnd::HitTest(pt);
}

void CSplitterHideWnd::StartTracking(int ht) {
  // The tree must be laid out again before the base starts, so that the drag begins from the
  // two-pane layout.
  if (m_bHidden) {
    ShowLeftPane(TRUE);
    m_rectTracker.left = m_cxBorder;
    m_rectTracker.right = m_cxBorder + m_cxSplitterGap;
    NotifyTreeShown();
  }
  CSplitterWnd::StartTracking(ht);
}

void CSplitterHideWnd::StopTracking(BOOL bAccept) {
  // Read first, because the base ends the tracking and clears this flag.
  const BOOL wasTracking = m_bTracking;
  CSplitterWnd::StopTracking(bAccept);
  if (wasTracking && bAccept && m_rectTracker.left <= m_cxBorder && !m_bHidden) NotifyTreeShown();
}

void CSplitterHideWnd::NotifyTreeShown() {
  // The frame keeps its tree-shown flag and check mark in step with a drag that shows the tree.
  HWND top = ::GetAncestor(m_hWnd, GA_ROOT);
  if (top) ::SendMessageA(top, WM_APP_TREESHOWN, 1, 0);
}
