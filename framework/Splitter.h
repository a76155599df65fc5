// A static splitter of one row and several columns: each column holds a pane (usually a view),
// the user drags the bars between them. Layout, drawing, hit-testing and tracking are
// virtual so that a derived splitter can change them.
#pragma once

#include <windows.h>

#include <vector>

#include "Frame.h"
#include "Geometry.h"
#include "Wnd.h"

class CDC;

class CSplitterWnd : public CWnd {
 public:
  enum ESplitType { splitBox, splitBar, splitIntersection, splitBorder };
  // Hit codes: none, and the bar right of column n is hSplitterBar1 + n.
  enum { noHit = 0, hSplitterBar1 = 201 };

  CSplitterWnd() = default;

  // nRows must be 1; the panes get ids IdFromRowCol.
  BOOL CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle = WS_CHILD | WS_VISIBLE,
                    UINT nID = AFX_IDW_PANE_FIRST);
  // pView is made with new and deleted with its window; sizeInit.cx is the column's width.
  BOOL CreateView(int row, int col, CView* pView, SIZE sizeInit, CCreateContext* pContext);
  CWnd* GetPane(int row, int col) const;
  int IdFromRowCol(int row, int col) const { return static_cast<int>(AFX_IDW_PANE_FIRST) + row * 16 + col; }
  int GetRowCount() const { return m_nRows; }
  int GetColumnCount() const { return m_nCols; }
  void SetColumnInfo(int col, int cxIdeal, int cxMin);
  void GetColumnInfo(int col, int& cxCur, int& cxMin) const;

  virtual void RecalcLayout();
  virtual void OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect);
  virtual int HitTest(CPoint pt) const;
  virtual void DrawAllSplitBars(CDC* pDC, int cxInside, int cyInside);
  virtual void StartTracking(int ht);
  virtual void StopTracking(BOOL bAccept);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Commands and notifications that no pane took go on to the frame.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

 protected:
  // The place of the bar right of column col, in client coordinates.
  CRect BarRect(int col) const;
  CRect PaneRect(int col) const;
  void InvertTracker(const CRect& rect);

  int m_nRows = 0;
  int m_nCols = 0;
  int m_cxBorder = 2;       // between the client edge and the panes
  int m_cxSplitterGap = 7;  // the bar between two columns
  struct Column {
    int cxIdeal;
    int cxMin;
    int cxCur;
  };
  std::vector<Column> m_cols;
  BOOL m_bTracking = FALSE;
  int m_htTrack = noHit;
  CRect m_rectTracker;
  CRect m_rectLimit;  // where the tracker may go
};
