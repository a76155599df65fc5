// CMainFrame: the main window of the program, with its rebar of two toolbars and the animation,
// the status bar, the view combo, the notification-area icon and the splitter of tree and list.
//
// Everything runs on the user-interface thread. The view manager binds itself later through
// AttachViewManager; until then the frame's messages that need it do nothing.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include "AfxWin.h"
#include "FrameRules.h"
#include "LockStatusBar.h"
#include "SplitterHideWnd.h"
#include "ViewCombo.h"
#include "ViewManager.h"

class CLeftView;
class COrvex32View;
class CViewNode;

// The size of the notification-icon record of shell version 5, which the shell is given; the
// headers' record is larger.
constexpr DWORD kTrayIconRecordSize = 488;
// The tray icon's id, which is also its menu's resource id.
constexpr UINT kTrayIconId = 189;
// The smallest width the tree gets back when "Show View Tree" shows it.
constexpr int kShownTreeMinWidth = 140;
// Width of the view combo's place in the view-select bar, and the height of its dropped list.
constexpr int kViewComboWidth = 150;
constexpr int kViewComboDropHeight = 250;

class CMainFrame : public CFrameWnd, public CViewFrame {
 public:
  CMainFrame();
  ~CMainFrame() override;

  static CFrameWnd* Create() { return new CMainFrame; }

  COrvex32View* GetListView() const override;
  CLeftView* GetLeftView() const;
  void SetAppIconFlag(BOOL bOn) { m_bAppIcon = bOn; }
  // The view side (MainFrameViews.cpp): binding the view manager, showing a node, the tree's
  // folder, a new node in the tree, the combo's choice and what the update rules read.
  void AttachViewManager(CViewManager* pViewManager);
  void SelectNode(CViewNode* node);
  CViewNode* GetSelectedGroup() const;
  void InsertNodeInTree(CViewNode* node);
  void OnViewComboSelChange();
  CommandState GetCommandState() const;
  // A list build runs: the view manager's own state, the one the whole program reads.
  BOOL IsBusy() const { return m_pViewManager != nullptr && m_pViewManager->IsBuilding(); }
  CWnd* GetFrameWnd() override;
  // The saved pane settings: the tree shown or hidden, the splitter width, the list style and
  // the refresh-always option.
  void ApplyPaneSettings();
  // Whether the notification-area icon could be added.
  BOOL HasTrayIcon() const { return m_bTrayIcon; }

  BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
  int OnCreate(LPCREATESTRUCTA lpcs) override;
  BOOL OnCreateClient(LPCREATESTRUCTA lpcs, CCreateContext* pContext) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL HandleCommand(UINT nID, int nCode) override;
  BOOL HandleUpdateCmdUI(CCmdUI* pCmdUI) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  // The parts, for the commands and the tests.
  CSplitterHideWnd& Splitter() { return m_wndSplitter; }
  CLockStatusBar& StatusBar() { return m_wndStatusBar; }
  CToolBar& ToolsBar() { return m_wndToolsBar; }
  CToolBar& ViewSelectBar() { return m_wndViewSelectBar; }
  CReBar& ReBar() { return m_wndReBar; }
  CComboBox& ViewCombo() { return m_wndViewCombo; }
  BOOL IsTreeShown() const { return m_bTreeShown; }

 private:
  // Bars and bands (MainFrameBars.cpp).
  BOOL CreateBars();
  BOOL InsertBands();
  BOOL CreateViewCombo();
  void SaveBands();
  int FindBand(HWND hChild) const;
  void ToggleBar(CToolBar& bar);
  void SetListStyle(UINT nID);
  ListStyle CurrentListStyle() const;

  // Notification-area icon and minimising to it (MainFrameTray.cpp).
  void AddTrayIcon();
  void RemoveTrayIcon();
  LRESULT OnTrayNotify(WPARAM wParam, LPARAM lParam);
  void OnTrayOpen();

  // Views, builds and command states (MainFrameViews.cpp).
  void FillViewCombo();
  void SelectComboName(const CString& name);
  LRESULT OnViewMessage(UINT message, WPARAM wParam);
  BOOL OnRefreshTimer(UINT_PTR id);
  void OnDeleteNode();
  BOOL UpdateViewCommand(CCmdUI* pCmdUI);

  // Window and close (MainFrame.cpp).
  void OnClose();
  void ToggleTree();
  // The tree's width as "Splitter" keeps it: the shown tree's, or the one a hidden tree shows at.
  int TreeWidth() const;
  void NextPane();
  LRESULT OnStatusLevel(WPARAM wParam);
  WindowRectangle StartRectangle() const;

  NOTIFYICONDATAA m_tray;
  CSplitterHideWnd m_wndSplitter;
  CToolBar m_wndToolsBar;
  CToolBar m_wndViewSelectBar;
  CLockStatusBar m_wndStatusBar;
  CReBar m_wndReBar;
  CViewCombo m_wndViewCombo;
  CViewManager* m_pViewManager = nullptr;
  CAnimateCtrl m_wndAnimate;
  BOOL m_bTreeShown = FALSE;
  int m_nTreeWidth = 0;
  BOOL m_bTreeShownAtStart = FALSE;
  BOOL m_bMultiSelect = FALSE;
  BOOL m_bByPort = TRUE;
  BOOL m_bAppIcon = FALSE;
  BOOL m_bRefreshAlways = FALSE;
  BOOL m_bTrayIcon = FALSE;
};
