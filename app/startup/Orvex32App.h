// COrvex32App: the main program's application object. It carries the program from its start
// (single instance, settings, first-run import, the main frame, the saved ports, the network
// probe) to the message loop and back. It owns the view manager and the device-access table
// (members, freed in that order's reverse: the table, then the manager), the port table and the
// "Please Wait" window.
#pragma once

#include "AfxWin.h"
#include "CommunityTable.h"
#include "ViewManager.h"
#include "ViewServices.h"

class CDeviceRecord;
class CMainFrame;
class CPleaseWaitDlg;
class CViewNode;
class CVirtualPortTable;

// The program's exit codes.
constexpr int kExitOk = 0;              // the loop ended, or a second start handed over
constexpr int kExitStartupFailed = 1;   // a start-up failure, after its message
constexpr int kExitFirstViewDeclined = 2;  // the user declined to create a first view

// Help contexts above this one (compared unsigned) are shown as the general topic.
constexpr DWORD kHighestOwnHelpContext = 100;
constexpr DWORD kGeneralHelpContext = 5;

class COrvex32App : public CWinApp {
 public:
  COrvex32App();
  ~COrvex32App() override;

  BOOL InitInstance() override;
  int ExitInstance() override;
  void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT) override;

  // Offers each older settings file of the Windows directory for import (first start only).
  void ImportLegacySettings();

  CViewManager& GetViewManager() { return m_viewManager; }
  CMainFrame* GetMainFrame() const;

  // The view manager's hook-up, in its one order: the device collections the views search
  // with, how records are read, the sheet and the Select a View dialog it runs, the timer it
  // sets, the port table.
  // Start-up installs the program's own before it loads the view tree; tests install theirs.
  void InstallViewServices(const ViewServices& services);
  // Loads the view tree for the frame and binds the two (start-up steps 16-17): LoadViews' result,
  // kLoadViewsRefused (and nothing bound) when the user declined to create a first view.
  int BindViews(CMainFrame* frame);

  // The commands (AppCommands.cpp, AppPortCommands.cpp): the command table names each handler
  // and whether the build stops first; the dispatcher reads it.
  BOOL HandleCommand(UINT nID, int nCode) override;
  BOOL HandleUpdateCmdUI(CCmdUI* pCmdUI) override;
  // Stops a running list build after remembering the selected row.
  void StopSearch();
  // TRUE for a TCP/IP view while UDP over IP is there; otherwise says so and FALSE.
  BOOL IsProtocolUsable(CViewNode* node);
  void EditVirtualPort();
  // The port table of the commands and the view manager; start-up makes its own, tests hand
  // theirs in.
  void SetPortTable(CVirtualPortTable* table);

  // The handlers of the command table's rows.
  void OnVirtualPort();
  void OnConnectionStatus();
  void OnDeletePortByNumber();
  void OnCreateNewView();
  void OnModifyView();
  void OnSelectViews();
  void OnRefreshList();
  void OnStop();
  void OnSearch();
  void OnNetworkInfo();
  void OnHttpSession();
  void OnOptions();
  void OnHelpContents();
  void OnEmailSupport();
  void OnAbout();
  void OnTreeOpen();
  void OnTreeOpenRefresh();
  void OnTreeOpenInNewWindow();
  void OnTreeModify();
  void OnTreeNewView();
  void OnTreeNewFolder();
  void OnUnused9();

 private:
  CViewManager* ViewManager() { return &m_viewManager; }
  CViewNode* SelectedTreeNode() const;
  BOOL QuerySelectedInPlace(CDeviceRecord* record);
  CViewNode* RunNewFolder(CViewManager* vm, CViewNode* folder, CWnd* parent);
  void OpenTreeNode(BOOL refresh);

  BOOL Fail(int exitCode);
  void WriteFirstViewDefaults();
  void UseNewWindowPlacement();
  void ReleasePortsAndWindows();

  CViewManager m_viewManager;
  CCommunityTable m_communityTable;
  CPleaseWaitDlg* m_pWaitDlg = nullptr;
  CVirtualPortTable* m_pPortTable = nullptr;
  BOOL m_bSetAppIcon = FALSE;
  BOOL m_bNetworkStarted = FALSE;
  int m_nExitCode = kExitOk;
};
