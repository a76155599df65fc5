// The frame window: menu, accelerators and the active view. It routes a command to the
// active view (which passes it to its document), then to itself, then to the application,
// and drops a command whose update rule along that route disables it.
#ifndef KES_FRAMEWORK_FRAME_H
#define KES_FRAMEWORK_FRAME_H

#include <windows.h>

#include "CString.h"
#include "Wnd.h"

class CDocument;
class CView;

// Child id of the frame's first pane (the view or the splitter), laid out over the client area
// that the bars leave.
const UINT AFX_IDW_PANE_FIRST = 0xE900;

class CFrameWnd : public CWnd {
 public:
  ~CFrameWnd() override;

  // Creates the frame with the menu, accelerator table, icon and title (string) of nIDResource;
  // each is optional.
  virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW, CWnd* pParentWnd = nullptr);
  BOOL LoadAccelTable(UINT nIDResource);

  CView* GetActiveView() const { return m_pViewActive; }
  void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
  CDocument* GetActiveDocument() const;

  // Active view (then its document), this frame, then the application.
  BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Places the first pane over the client area; bars take their room first in derived frames.
  virtual void RecalcLayout();
  // The update rules for the frame's own bars, called at idle time.
  virtual void OnUpdateControlBars() {}

  HACCEL m_hAccelTable = nullptr;
  HMENU m_hMenuDefault = nullptr;

 protected:
  CView* m_pViewActive = nullptr;
};

#endif
