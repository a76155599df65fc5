// The frame window: menu, accelerators and the active view. It routes a command to the
// active view (which passes it to its document), then to itself, then to the application,
// and drops a command whose update rule along that route disables it.
#pragma once

#include <windows.h>

#include "CString.h"
#include "Wnd.h"

class CDocument;
class CFrameWnd;
class CView;

// Child id of the frame's first pane (the view or the splitter), laid out over the client area
// that the bars leave.
const UINT AFX_IDW_PANE_FIRST = 0xE900;
// The framework's command that shows or hides the frame's status bar (checked while shown).
const UINT ID_VIEW_STATUS_BAR = 0xE801;
// Frame style: the document's title goes in front of the frame's own title.
const DWORD FWS_ADDTOTITLE = 0x00008000;

typedef CView* (*AFX_VIEW_FACTORY)();

// What a frame being created needs for its panes: the view to make and the document it shows.
struct CCreateContext {
  AFX_VIEW_FACTORY m_pNewView = nullptr;
  CDocument* m_pCurrentDoc = nullptr;
  CFrameWnd* m_pCurrentFrame = nullptr;
};

// Creates pView (made with new; deleted with its window) as child nID of pParent, showing the
// context's document. NULL, with the object deleted, when the window cannot be made.
CView* AfxCreateView(CView* pView, CWnd* pParent, UINT nID, CCreateContext* pContext, const RECT& rect,
                     DWORD dwStyle = WS_CHILD | WS_VISIBLE);

class CFrameWnd : public CWnd {
 public:
  ~CFrameWnd() override;

  // Creates the frame with the menu, accelerator table, icon and title (string) of nIDResource;
  // each is optional. The context, when given, reaches OnCreateClient.
  virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW, CWnd* pParentWnd = nullptr,
                         CCreateContext* pContext = nullptr);
  BOOL LoadAccelTable(UINT nIDResource);

  CView* GetActiveView() const { return m_pViewActive; }
  void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
  CDocument* GetActiveDocument() const;

  // Active view (then its document), this frame, then the application.
  BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // ID_VIEW_STATUS_BAR and its update rule.
  BOOL HandleCommand(UINT nID, int nCode) override;
  BOOL HandleUpdateCmdUI(CCmdUI* pCmdUI) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // WM_CREATE: the client panes through OnCreateClient; -1 fails the creation. Derived frames
  // call this first, then make their bars.
  virtual int OnCreate(LPCREATESTRUCTA lpcs);
  // The panes: by default one view from the context, as child AFX_IDW_PANE_FIRST.
  virtual BOOL OnCreateClient(LPCREATESTRUCTA lpcs, CCreateContext* pContext);
  CView* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
  // After the document is ready: the first pane becomes the active view, the document's views
  // get OnInitialUpdate, the title is set, and the frame is shown when bMakeVisible.
  virtual void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
  virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
  void PostNcDestroy() override;

  // Bars at the top and the bottom take their room first (top bars in creation order), the
  // first pane gets the rest of the client area.
  virtual void RecalcLayout();
  // The status bar's message pane (a WM_SETTEXT to bar AFX_IDW_STATUS_BAR); by string id the
  // prompt part of the string, the text before its "\n".
  void SetMessageText(LPCTSTR lpszText);
  void SetMessageText(UINT nID);
  // Tooltips of command bars: the part of the command's string after its "\n".
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  // The update rules for the frame's own bars, called at idle time.
  virtual void OnUpdateControlBars() {}

  HACCEL m_hAccelTable = nullptr;
  HMENU m_hMenuDefault = nullptr;
  CString m_strTitle;          // the frame's own title, from the resource string
  UINT m_nIDHelp = 0;          // the resource id, for the frame's help context
  BOOL m_bAutoDelete = FALSE;  // delete the object after its window is gone

 protected:
  CView* m_pViewActive = nullptr;
};
