// The main window's splitter of tree and list whose left pane can be hidden completely: hidden,
// only a frame around the list is drawn and the strip along the left edge drags the tree back.
#pragma once

#include "AfxWin.h"

class CSplitterHideWnd : public CSplitterWnd {
 public:
  // Hides or shows pane (0, 0) and lays the panes out again.
  void ShowLeftPane(BOOL bShow);

  void RecalcLayout() override;
  void OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect) override;
  int HitTest(CPoint pt) const override;
  void DrawAllSplitBars(CDC* pDC, int cxInside, int cyInside) override;
  void StartTracking(int ht) override;
  void StopTracking(BOOL bAccept) override;

 private:
  void NotifyTreeShown();
  BOOL m_bHidden = FALSE;
};
