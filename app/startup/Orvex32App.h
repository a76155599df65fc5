// COrvex32App: the main program's application object. It carries the program from its start
// (single instance, settings, first-run import, the main frame, the saved ports, the network
// probe) to the message loop and back, and owns the port table and the "Please Wait" window.
#pragma once

#include "AfxWin.h"
#include "CommunityTable.h"

class CDeviceRecord;
class CMainFrame;
class CPleaseWaitDlg;
class CViewManager;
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

  CVirtualPortTable* GetPortTable() const { return m_pPortTable; }
  CPleaseWaitDlg* GetWaitWindow() const { return m_pWaitDlg; }
  CCommunityTable& GetCommunityTable() { return m_communityTable; }
  CMainFrame* GetMainFrame() const;

  // The commands (AppCommands.cpp, AppPortCommands.cpp).
  BOOL HandleCommand(UINT nID, int nCode) override;
  // Stops a running list build after remembering the selected row.
  void StopSearch();
  // TRUE for a TCP/IP view while UDP over IP is there; otherwise says so and FALSE.
  BOOL IsProtocolUsable(CViewNode* node);
  void EditVirtualPort();
  // The port table the commands use; start-up makes its own, tests hand theirs in.
  void SetPortTable(CVirtualPortTable* table) { m_pPortTable = table; }

 private:
  CViewManager* ViewManager() const;
  CViewNode* SelectedTreeNode() const;
  BOOL QuerySelectedInPlace(CDeviceRecord* record);
  CViewNode* RunNewFolder(CViewManager* vm, CViewNode* folder, CWnd* parent);
  void OnRefreshList();
  void OnVirtualPort();
  void OnConnectionStatus();
  void OnDeletePortByNumber();
  void OnSearch();
  void OnHttpSession();
  void OnEmailSupport();
  void OnCreateNewView();
  void OnTreeOpen(BOOL refresh);
  void OnTreeOpenInNewWindow();
  void OnTreeModify();
  void OnTreeNewView();
  void OnTreeNewFolder();

  BOOL Fail(int exitCode);
  void WriteFirstViewDefaults();
  void UseNewWindowPlacement();
  void ReleasePortsAndWindows();

  CCommunityTable m_communityTable;
  CPleaseWaitDlg* m_pWaitDlg = nullptr;
  CVirtualPortTable* m_pPortTable = nullptr;
  BOOL m_bSetAppIcon = FALSE;
  BOOL m_bNetworkStarted = FALSE;
  int m_nExitCode = kExitOk;
};
