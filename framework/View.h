// The view: a child window of a frame that shows a document; commands reach the view first,
// then its document.
#pragma once

#include <windows.h>

#include "Wnd.h"

class CDC;
class CDocument;
class CFrameWnd;

class CView : public CWnd {
 public:
  ~CView() override;

  CDocument* GetDocument() const { return m_pDocument; }
  CFrameWnd* GetParentFrame() const;

  // This view, then its document.
  BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;

  virtual void OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }
  virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
  virtual void OnDraw(CDC* pDC);
  // The frame made this view active or inactive.
  virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);

  CDocument* m_pDocument = nullptr;
  BOOL m_bAutoDelete = FALSE;  // delete the object after its window is gone
};
