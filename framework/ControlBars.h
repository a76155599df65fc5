// Control bars of a frame: the toolbar and the status bar keep their buttons and panes in step
// with the commands' update rules at idle time; the rebar holds bars as bands. Toolbar
// commands are commands: they meet the update rules before they run.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "CString.h"
#include "CmdTarget.h"
#include "Wnd.h"

class CFrameWnd;

const UINT AFX_IDW_TOOLBAR = 0xE800;
const UINT AFX_IDW_STATUS_BAR = 0xE801;
const UINT AFX_IDW_REBAR = 0xE81C;
const UINT ID_SEPARATOR = 0;
// String of the status bar's message pane when nothing else is shown.
const UINT AFX_IDS_IDLEMESSAGE = 0xE001;

// The buttons of a TOOLBAR resource: the button size and one command id per button
// (ID_SEPARATOR for a separator); FALSE, with no ids, when it is missing or malformed.
BOOL AfxLoadToolBarResource(HINSTANCE hInst, UINT nIDResource, UINT& cx, UINT& cy, std::vector<UINT>& ids);

class CControlBar : public CWnd {
 public:
  // The frame whose route answers the bar's update rules: the nearest frame above the bar.
  CFrameWnd* GetTargetFrame() const;
  // Sets the buttons or panes from the update rules of pTarget's route.
  virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) = 0;
  // Whether the frame lays the bar out at its top (else at its bottom).
  virtual BOOL IsTopBar() const { return (GetStyle() & 3) != CCS_BOTTOM; }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL m_bAutoDelete = FALSE;
  void PostNcDestroy() override;
};

class CToolBar : public CControlBar {
 public:
  // A toolbar control (tooltips on); dwCtrlStyle adds toolbar styles such as TBSTYLE_FLAT.
  BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CCS_TOP,
                UINT nID = AFX_IDW_TOOLBAR);
  // The TOOLBAR resource (button size and command ids, 0 for a separator) with its bitmap strip.
  BOOL LoadToolBar(UINT nIDResource);
  // Buttons with these commands (ID_SEPARATOR for a separator), images in order.
  BOOL SetButtons(const UINT* lpIDArray, int nIDCount);

  int GetCount() const { return static_cast<int>(::SendMessageA(m_hWnd, TB_BUTTONCOUNT, 0, 0)); }
  int CommandToIndex(UINT nIDFind) const {
    return static_cast<int>(::SendMessageA(m_hWnd, TB_COMMANDTOINDEX, nIDFind, 0));
  }
  UINT GetItemID(int nIndex) const;
  void GetItemRect(int nIndex, LPRECT lpRect) const {
    ::SendMessageA(m_hWnd, TB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect));
  }
  // Changes one button: its command, its style (TBSTYLE_SEP makes a separator iImage wide).
  void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);
  UINT GetButtonStyle(int nIndex) const;

  BOOL IsCommandBar() const override { return TRUE; }
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
};

class CStatusBar : public CControlBar {
 public:
  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CCS_BOTTOM | SBARS_SIZEGRIP,
              UINT nID = AFX_IDW_STATUS_BAR);
  // Panes for these ids: 0 (ID_SEPARATOR) is the stretching message pane; each other pane is
  // as wide as its id's string and starts with that text.
  BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
  int GetCount() const { return static_cast<int>(m_panes.size()); }
  int CommandToIndex(UINT nIDFind) const;
  UINT GetItemID(int nIndex) const;
  BOOL SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate = TRUE);
  CString GetPaneText(int nIndex) const;
  void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
  void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
  void GetItemRect(int nIndex, LPRECT lpRect) const {
    ::SendMessageA(m_hWnd, SB_GETRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect));
  }

  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
  // WM_SETTEXT shows the text in the message pane, as the frame's SetMessageText sends it.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL IsTopBar() const override { return FALSE; }

 private:
  struct Pane {
    UINT id;
    UINT style;
    int width;
    CString text;
  };
  void ApplyParts();
  std::vector<Pane> m_panes;
};

class CReBar : public CControlBar {
 public:
  BOOL Create(CWnd* pParentWnd, DWORD dwCtrlStyle = RBS_BANDBORDERS,
              DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CCS_TOP | CCS_NODIVIDER,
              UINT nID = AFX_IDW_REBAR);
  int GetBandCount() const { return static_cast<int>(::SendMessageA(m_hWnd, RB_GETBANDCOUNT, 0, 0)); }
  BOOL InsertBand(UINT uIndex, REBARBANDINFOA* prbbi) {
    prbbi->cbSize = sizeof(REBARBANDINFOA);
    return static_cast<BOOL>(::SendMessageA(m_hWnd, RB_INSERTBANDA, uIndex, reinterpret_cast<LPARAM>(prbbi)));
  }
  BOOL GetBandInfo(UINT uBand, REBARBANDINFOA* prbbi) const {
    prbbi->cbSize = sizeof(REBARBANDINFOA);
    return static_cast<BOOL>(::SendMessageA(m_hWnd, RB_GETBANDINFOA, uBand, reinterpret_cast<LPARAM>(prbbi)));
  }
  BOOL SetBandInfo(UINT uBand, REBARBANDINFOA* prbbi) {
    prbbi->cbSize = sizeof(REBARBANDINFOA);
    return static_cast<BOOL>(::SendMessageA(m_hWnd, RB_SETBANDINFOA, uBand, reinterpret_cast<LPARAM>(prbbi)));
  }
  // A band holding pChild; its minimum size is the child's present size.
  BOOL AddBar(CWnd* pChild, UINT fStyle = RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP);
  UINT GetBarHeight() const { return static_cast<UINT>(::SendMessageA(m_hWnd, RB_GETBARHEIGHT, 0, 0)); }
  void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}
};
