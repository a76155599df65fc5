// The static splitter: pane layout, the drawing of bars and borders, and dragging a bar.
#include "Splitter.h"

#include "Gdi.h"
#include "View.h"

// Keeps a row of panes side by side by turning each column's wanted width, cxIdeal, into a current
// one, cxCur. RecalcLayout does that step and moves the panes; PaneRect and BarRect then work from
// cxCur, and painting, hit-testing and dragging build on those two. A drag runs through
// WindowProc: StartTracking takes the capture, mouse moves shift an inverted bar, and StopTracking
// turns its last place into a new cxIdeal and lays out again. CreateStatic has to come first
// because it sizes m_cols; CreateView records a width but starts no layout itself.
BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID) {
  // Sixteen is the limit because IdFromRowCol gives a row sixteen ids; a further column would
  // share its id with the next row's first.
  if (m_hWnd || nRows != 1 || nCols < 1 || nCols > 16) return FALSE;
  m_nRows = nRows;
  m_nCols = nCols;
  m_cols.assign(static_cast<size_t>(nCols), Column{0, 10, 0});
  LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  return CWnd::CreateEx(0, cls, nullptr, dwStyle | WS_CHILD | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), pParentWnd, nID);
}

// Takes over pView even on refusal: a bad position or an occupied column deletes it, so the caller
// must not use it after FALSE.
BOOL CSplitterWnd::CreateView(int row, int col, CView* pView, SIZE sizeInit, CCreateContext* pContext) {
  if (row != 0 || col < 0 || col >= m_nCols || GetPane(row, col)) {
    delete pView;
    return FALSE;
  }
  m_cols[static_cast<size_t>(col)].cxIdeal = sizeInit.cx;
  CView* made = AfxCreateView(pView, this, static_cast<UINT>(IdFromRowCol(row, col)), pContext, CRect(0, 0, 0, 0),
                              WS_CHILD | WS_VISIBLE);
  return made != nullptr;
}

CWnd* CSplitterWnd::GetPane(int row, int col) const {
  HWND h = ::GetDlgItem(m_hWnd, IdFromRowCol(row, col));
  return h ? CWnd::FromHandle(h) : nullptr;
}

void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int cxMin) {
  if (col < 0 || col >= m_nCols) return;
  m_cols[static_cast<size_t>(col)].cxIdeal = cxIdeal;
  m_cols[static_cast<size_t>(col)].cxMin = cxMin;
}

void CSplitterWnd::GetColumnInfo(int col, int& cxCur, int& cxMin) const {
  if (col < 0 || col >= m_nCols) {
    cxCur = cxMin = 0;
    return;
  }
  cxCur = m_cols[static_cast<size_t>(col)].cxCur;
  cxMin = m_cols[static_cast<size_t>(col)].cxMin;
}

void CSplitterWnd::RecalcLayout() {
  if (!m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  int x = m_cxBorder;
  int right = client.right - m_cxBorder;
  for (int col = 0; col < m_nCols; col++) {
    Column& c = m_cols[static_cast<size_t>(col)];
    int width;
    if (col == m_nCols - 1) {
      width = right - x;  // the last column takes the rest
    } else {
      // cxIdeal stays as it was when the width is cut, so a column squeezed by a small window
      // regains its size when the window grows. With a client 400 wide and an ideal of 150, column
      // 0 runs from 2 to 152, the next starts at 159 and, being last, gets 398 - 159 = 239.
      width = c.cxIdeal < c.cxMin ? 0 : c.cxIdeal;  // below its minimum a column closes
      int room = right - x - m_cxSplitterGap;
      if (width > room) width = room;
    }
    if (width < 0) width = 0;
    c.cxCur = width;
    if (CWnd* pane = GetPane(0, col))
      ::MoveWindow(pane->m_hWnd, x, m_cxBorder, width, client.bottom - 2 * m_cxBorder > 0 ? client.bottom - 2 * m_cxBorder : 0, TRUE);
    x += width + m_cxSplitterGap;
  }
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
}

// Valid only for the widths of the last RecalcLayout; col must be an existing column, as nothing
// checks it here.
CRect CSplitterWnd::PaneRect(int col) const {
  int x = m_cxBorder;
  for (int i = 0; i < col; i++) x += m_cols[static_cast<size_t>(i)].cxCur + m_cxSplitterGap;
  CRect client;
  GetClientRect(&client);
  return CRect(x, m_cxBorder, x + m_cols[static_cast<size_t>(col)].cxCur, client.bottom - m_cxBorder);
}

CRect CSplitterWnd::BarRect(int col) const {
  CRect pane = PaneRect(col);
  CRect client;
  GetClientRect(&client);
  return CRect(pane.right, 0, pane.right + m_cxSplitterGap, client.bottom);
}

// Without a device context the area is only invalidated, and the drawing follows with the next
// WM_PAINT.
void CSplitterWnd::OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect) {
  if (!pDC) {
    RedrawWindow(&rect, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
    return;
  }
  switch (nType) {
    case splitBorder: {
      CRect r = rect;
      pDC->Draw3dRect(&r, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
      r.DeflateRect(1, 1);
      pDC->Draw3dRect(&r, ::GetSysColor(COLOR_WINDOWFRAME), ::GetSysColor(COLOR_BTNFACE));
      break;
    }
    case splitBar:
    case splitBox:
    case splitIntersection:
      pDC->FillSolidRect(&rect, ::GetSysColor(COLOR_BTNFACE));
      break;
  }
}

void CSplitterWnd::DrawAllSplitBars(CDC* pDC, int, int) {
  for (int col = 0; col < m_nCols; col++) {
    CRect pane = PaneRect(col);
    // The bar goes first because the borders, two pixels wider than their panes, overlap its edges
    // and would be painted over. A closed column gets a bar but no border, so it can be dragged
    // open again.
    if (col < m_nCols - 1) OnDrawSplitter(pDC, splitBar, BarRect(col));
    CRect border = pane;
    border.InflateRect(m_cxBorder, m_cxBorder);
    if (pane.Width() > 0) OnDrawSplitter(pDC, splitBorder, border);
  }
}

int CSplitterWnd::HitTest(CPoint pt) const {
  for (int col = 0; col < m_nCols - 1; col++) {
    if (BarRect(col).PtInRect(pt)) return hSplitterBar1 + col;
  }
  return noHit;
}

// Inverting the same rectangle twice restores the pixels, so each drawing of the tracker needs a
// matching second call with an unchanged rectangle.
void CSplitterWnd::InvertTracker(const CRect& rect) {
  HDC dc = ::GetDC(m_hWnd);
  ::PatBlt(dc, rect.left, rect.top, rect.Width(), rect.Height(), DSTINVERT);
  ::ReleaseDC(m_hWnd, dc);
}

void CSplitterWnd::StartTracking(int ht) {
  if (ht < hSplitterBar1 || ht >= hSplitterBar1 + m_nCols - 1) return;
  m_htTrack = ht;
  int col = ht - hSplitterBar1;
  m_rectTracker = BarRect(col);
  CRect client;
  GetClientRect(&client);
  CRect pane = PaneRect(col);
  // Bounds the tracker's left edge, not the whole bar: at a client width of 400 it stops at 391,
  // which leaves the bar ending at 398, on the border.
  m_rectLimit = CRect(pane.left, 0, client.right - m_cxBorder - m_cxSplitterGap, client.bottom);
  SetCapture();
  m_bTracking = TRUE;
  InvertTracker(m_rectTracker);
}

void CSplitterWnd::StopTracking(BOOL bAccept) {
  if (!m_bTracking) return;
  InvertTracker(m_rectTracker);
  // Cleared before the capture is released, since ReleaseCapture sends WM_CAPTURECHANGED at once
  // and that handler would otherwise cancel the drag being finished.
  m_bTracking = FALSE;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  if (!bAccept) return;
  int col = m_htTrack - hSplitterBar1;
  CRect pane = PaneRect(col);
  Column& c = m_cols[static_cast<size_t>(col)];
  // A tracker left at 152 over a pane starting at 2 gives 150; with a minimum of 10, a drop at 8
  // gives 6 and closes the column.
  c.cxIdeal = m_rectTracker.left - pane.left;
  if (c.cxIdeal < c.cxMin) c.cxIdeal = 0;
  RecalcLayout();
}

LRESULT CSplitterWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      if (wParam != SIZE_MINIMIZED) RecalcLayout();
      return 0;
    case WM_PAINT: {
      CPaintDC dc(this);
      CRect client;
      GetClientRect(&client);
      DrawAllSplitBars(&dc, client.Width(), client.Height());
      return 0;
    }
    case WM_SETCURSOR:
      if (reinterpret_cast<HWND>(wParam) == m_hWnd && LOWORD(lParam) == HTCLIENT) {
        POINT p;
        ::GetCursorPos(&p);
        ::ScreenToClient(m_hWnd, &p);
        if (HitTest(CPoint(p.x, p.y)) != noHit || m_bTracking) {
          ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
          return TRUE;
        }
      }
      break;
    case WM_LBUTTONDOWN: {
      int ht = HitTest(CPoint(lParam));
      if (ht != noHit) StartTracking(ht);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (m_bTracking) {
        CPoint p(lParam);
        CRect next = m_rectTracker;
        // Centres the bar on the pointer: with a gap of 7, a pointer at 155 puts the left edge at
        // 152.
        int x = p.x - m_cxSplitterGap / 2;
        if (x < m_rectLimit.left) x = m_rectLimit.left;
        if (x > m_rectLimit.right) x = m_rectLimit.right;
        next.OffsetRect(x - next.left, 0);
        if (next != m_rectTracker) {
          InvertTracker(m_rectTracker);
          m_rectTracker = next;
          InvertTracker(m_rectTracker);
        }
        return 0;
      }
      break;
    case WM_LBUTTONUP:
      if (m_bTracking) StopTracking(TRUE);
      return 0;
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
      // Losing the capture to another window drops the drag and leaves the widths alone.
      if (m_bTracking && (message == WM_CANCELMODE || reinterpret_cast<HWND>(lParam) != m_hWnd)) StopTracking(FALSE);
      break;
    case WM_KEYDOWN:
      if (m_bTracking && wParam == VK_ESCAPE) {
        StopTracking(FALSE);
        return 0;
      }
      break;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CSplitterWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (CWnd::OnCommand(wParam, lParam)) return TRUE;
  HWND parent = ::GetParent(m_hWnd);
  // Counts as handled whenever a parent exists, whatever the parent answered.
  return parent ? (::SendMessageA(parent, WM_COMMAND, wParam, lParam), TRUE) : FALSE;
}

BOOL CSplitterWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  HWND parent = ::GetParent(m_hWnd);
  if (!parent) return FALSE;
  *pResult = ::SendMessageA(parent, WM_NOTIFY, wParam, lParam);
  return TRUE;
}
