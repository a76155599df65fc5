// COrvex32App's commands: the route to each handler, StopSearch, the list and view commands,
// the tree popup's commands, help, the support e-mail and the About box. The port commands are
// in AppPortCommands.cpp.
#include <winsock2.h>
#include <windows.h>
#include <shellapi.h>

#include "AboutDlg.h"
#include "CommandRules.h"
#include "Datagram.h"
#include "DeviceRecord.h"
#include "LeftView.h"
#include "MainFrame.h"
#include "Messages.h"
#include "NetworkEnv.h"
#include "NetworkInfoDlg.h"
#include "Orvex32App.h"
#include "SearchDlg.h"
#include "SettingsRecords.h"
#include "StartupOptionsDlg.h"
#include "ViewManager.h"
#include "ViewNode.h"
#include "WaitCursor.h"
#include "commands_res.h"
#include "shell_res.h"

namespace {

// Turns command ids into actions on the view manager, the main frame's tree and the shell.
// HandleCommand picks the handler and leaves ids it does not know to CWinApp. Handlers that work
// on views or devices mostly call StopSearch first, then fetch the manager, node or record afresh
// and return quietly when one is null. The tree popup's handlers take the node selected in the
// tree, which can differ from the current view's node, so some of them put the tree selection back
// afterwards.
constexpr char kAccessSectionIp[] = "Access\\IP";
// IsCommandEnabled tests the view type against the same number for HTTP Session, so the two must
// stay in step.
constexpr UINT kViewTypeTcpIp = 6;

CString LoadText(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

}  // namespace

// Asked anew on each call and null when there is no current manager, so callers test the result
// before using it.
CViewManager* COrvex32App::ViewManager() const { return CViewManager::GetCurrent(); }

// TRUE means that the id belongs here, not that the command succeeded: a handler that finds no
// view or no selection still counts as having handled it.
BOOL COrvex32App::HandleCommand(UINT nID, int nCode) {
  switch (nID) {
    case ID_CMD_VIRTUAL_PORT:
      OnVirtualPort();
      return TRUE;
    case ID_CMD_CONNECTION_STATUS:
      OnConnectionStatus();
      return TRUE;
    case ID_CMD_DELETE_PORT:
      OnDeletePortByNumber();
      return TRUE;
    case ID_CMD_NEW_VIEW:
      OnCreateNewView();
      return TRUE;
    case ID_CMD_MODIFY_VIEW:
      // The view and options commands without a handler of their own stop the build here, before
      // their dialog opens.
      StopSearch();
      if (CViewManager* vm = ViewManager()) vm->ModifyView(kSheetPageFilters);
      return TRUE;
    case ID_CMD_SELECT_VIEWS:
      StopSearch();
      if (CViewManager* vm = ViewManager()) vm->SelectViewDialog();
      return TRUE;
    case ID_CMD_REFRESH_LIST:
      OnRefreshList();
      return TRUE;
    case ID_CMD_STOP:
      StopSearch();
      return TRUE;
    case ID_CMD_SEARCH:
      OnSearch();
      return TRUE;
    case ID_CMD_NETWORK_INFO: {
      CNetworkInfoDlg dlg(m_pMainWnd);
      dlg.DoModal();
      return TRUE;
    }
    case ID_CMD_HTTP_SESSION:
      OnHttpSession();
      return TRUE;
    case ID_CMD_OPTIONS:
      StopSearch();
      RunStartupOptions(m_pMainWnd);
      return TRUE;
    case ID_CMD_HELP_CONTENTS:
      WinHelp(0, HELP_INDEX);
      return TRUE;
    case ID_CMD_EMAIL_SUPPORT:
      OnEmailSupport();
      return TRUE;
    case ID_CMD_ABOUT: {
      CAboutDlg dlg(m_pMainWnd);
      dlg.DoModal();
      return TRUE;
    }
    case ID_CMD_TREE_OPEN:
    case ID_CMD_TREE_OPEN_REFRESH:
      // Both ids share one handler, and only the refresh id passes TRUE.
      OnTreeOpen(nID == ID_CMD_TREE_OPEN_REFRESH);
      return TRUE;
    case ID_CMD_TREE_OPEN_NEW_WINDOW:
      OnTreeOpenInNewWindow();
      return TRUE;
    case ID_CMD_TREE_MODIFY:
      OnTreeModify();
      return TRUE;
    case ID_CMD_TREE_NEW_VIEW:
      OnTreeNewView();
      return TRUE;
    case ID_CMD_TREE_NEW_FOLDER:
      OnTreeNewFolder();
      return TRUE;
    case ID_CMD_UNUSED9:
      StopSearch();
      AfxMessageBox("Unused function 9");
      return TRUE;
    default:
      return CWinApp::HandleCommand(nID, nCode);
  }
}

// Ends a running list build before a command changes what the build works on. Without a view
// manager it does nothing, so handlers can call it before their own null checks.
void COrvex32App::StopSearch() {
  CViewManager* vm = ViewManager();
  if (vm == nullptr) return;
  // Remembered for the reselection after a rebuild.
  vm->GetSelectedDevice();
  // The status text is sent before StopBuild, so the user reads why the program pauses. It is
  // skipped while the main window has no handle.
  if (m_pMainWnd && m_pMainWnd->GetSafeHwnd())
    m_pMainWnd->SendMessage(WM_APP_STATUSTEXT, IDS_CANCELLING_SEARCH, 0);
  CWaitCursor wait;
  vm->StopBuild(FALSE);
}

// Passes only a TCP/IP node while the UDP flag is set. Otherwise, also for a null node, it shows
// the message itself, so callers add none of their own.
BOOL COrvex32App::IsProtocolUsable(CViewNode* node) {
  const bool tcp = node != nullptr && node->GetType() == kViewTypeTcpIp;
  if (tcp && (theNetworkEnv.GetFlags() & kNetworkUdp) != 0) return TRUE;
  CString text;
  // The cast gives both branches of the conditional one pointer type. The temporary CString behind
  // it lives until Format returns. For a node of another type the name in the message is empty.
  text.Format(LoadText(IDS_PROTOCOL_NOT_INITIALIZED), tcp ? static_cast<LPCTSTR>(LoadText(IDS_TCPIP_PROTOCOL_NAME)) : "");
  AfxMessageBox(text, MB_ICONEXCLAMATION);
  return FALSE;
}

void COrvex32App::OnRefreshList() {
  StopSearch();
  // A command line such as "/ns" suppresses one refresh only: the call empties the text, so the
  // next refresh goes through.
  if (TakeNoSearchArgument(m_lpCmdLine)) {
    if (m_pMainWnd && m_pMainWnd->GetSafeHwnd()) m_pMainWnd->SetFocus();
    return;
  }
  CViewManager* vm = ViewManager();
  if (vm == nullptr) return;
  if (!IsProtocolUsable(vm->GetCurrentNode())) return;
  // The table is loaded again before its port is read, and the port is set before Refresh, so the
  // refresh starts with the settings just loaded.
  m_communityTable.Load(kAccessSectionIp);
  SetDiscoveryPort(static_cast<unsigned short>(m_communityTable.GetDiscoveryPort()));
  vm->Refresh();
}

void COrvex32App::OnSearch() {
  StopSearch();
  CViewManager* vm = ViewManager();
  if (vm == nullptr) return;
  CViewNode* node = vm->GetCurrentNode();
  // Stricter than the update rule, which also enables Search for types 7 and 9. Those end here
  // with a message.
  if (node == nullptr || node->GetType() != kViewTypeTcpIp) {
    AfxMessageBox(IDS_SEARCH_NOT_FOR_PROTOCOL);
    return;
  }
  CSearchDlg dlg(m_pMainWnd);
  if (dlg.DoModal() != IDOK) return;
  // FindOrAddDevice returns 0 on success, and any other result brings up the message.
  if (vm->FindOrAddDevice(dlg.m_address, TRUE, 0) != 0) AfxMessageBox(IDS_CANNOT_FIND_SERVER);
}

void COrvex32App::OnHttpSession() {
  StopSearch();
  CWaitCursor wait;
  if ((theNetworkEnv.GetFlags() & kNetworkTcp) == 0) AfxMessageBox(IDS_NO_TCP_FOR_HTTP);
  CViewManager* vm = ViewManager();
  CDeviceRecord* record = vm ? vm->GetSelectedDevice() : nullptr;
  if (record == nullptr) return;
  // The URL is a copy of the address text, so the record is not needed once the shell is called.
  const std::string url = BuildHttpUrl(record->GetField(COLUMN_IP_ADDRESS));
  const INT_PTR result = reinterpret_cast<INT_PTR>(
      ::ShellExecuteA(::GetDesktopWindow(), "open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  // The shell's own failures are 32 and below, 32 included.
  if (!ShellOpenSucceeded(result)) AfxMessageBox(IDS_CANNOT_LAUNCH_BROWSER);
}

// Works without a view or device, so it neither stops a build nor asks for the view manager.
void COrvex32App::OnEmailSupport() {
  CWaitCursor wait;
  const std::string url = BuildSupportMailUrl(theBrandingInfo.supportEmail, theBrandingInfo.programName);
  // ShellExecute returns an HINSTANCE that is really a status number, hence the cast before it is
  // compared.
  const INT_PTR result =
      reinterpret_cast<INT_PTR>(::ShellExecuteA(nullptr, "open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (!ShellOpenSucceeded(result)) AfxMessageBox("Unable to launch e-mail application.\n");
}

// Creates the view outside any group and leaves the tree alone, unlike OnTreeNewView. A null node
// means that nothing was created, and the current view stays.
void COrvex32App::OnCreateNewView() {
  CViewManager* vm = ViewManager();
  if (vm == nullptr) return;
  if (CViewNode* node = vm->CreateView(nullptr)) vm->SelectView(node, FALSE, FALSE);
}

// Null when the frame or its tree is missing, or when the tree gives no node. Callers must check
// before use.
CViewNode* COrvex32App::SelectedTreeNode() const {
  CMainFrame* frame = GetMainFrame();
  CLeftView* tree = frame ? frame->GetLeftView() : nullptr;
  return tree ? tree->GetSelectedNode() : nullptr;
}

void COrvex32App::OnTreeOpen(BOOL refresh) {
  StopSearch();
  CViewManager* vm = ViewManager();
  CViewNode* node = SelectedTreeNode();
  if (vm == nullptr || node == nullptr) return;
  if (IsProtocolUsable(node)) {
    vm->SelectView(node, TRUE, refresh);
  } else if (CMainFrame* frame = GetMainFrame()) {
    // IsProtocolUsable has already told the user. The tree goes back to the view that is still
    // open, so that selection and list agree.
    frame->SelectNode(vm->GetCurrentNode());
  }
}

void COrvex32App::OnTreeOpenInNewWindow() {
  StopSearch();
  CViewManager* vm = ViewManager();
  CViewNode* node = SelectedTreeNode();
  if (vm == nullptr || node == nullptr) return;
  const std::string program = ProgramPathFromHelpPath(m_pszHelpFilePath);
  const std::string parameters = BuildNewWindowParameters(node->GetName());
  ::ShellExecuteA(::GetDesktopWindow(), "open", program.c_str(), parameters.c_str(), nullptr, SW_SHOWNORMAL);
  // This window keeps its own view, so the tree selection returns to it whether or not the second
  // program started.
  if (CMainFrame* frame = GetMainFrame()) frame->SelectNode(vm->GetCurrentNode());
}

void COrvex32App::OnTreeModify() {
  StopSearch();
  CViewManager* vm = ViewManager();
  CViewNode* node = SelectedTreeNode();
  if (vm == nullptr || node == nullptr) return;
  // ModifyView takes no node, so the chosen node has to be made the current view first.
  vm->SelectView(node, FALSE, FALSE);
  vm->ModifyView(kSheetPageFilters);
}

void COrvex32App::OnTreeNewView() {
  StopSearch();
  CViewManager* vm = ViewManager();
  CMainFrame* frame = GetMainFrame();
  if (vm == nullptr || frame == nullptr) return;
  CViewNode* node = vm->CreateView(frame->GetSelectedGroup());
  if (node == nullptr) return;
  // The node enters the tree before it is selected as the view.
  frame->InsertNodeInTree(node);
  vm->SelectView(node, FALSE, FALSE);
}

void COrvex32App::OnTreeNewFolder() {
  StopSearch();
  CViewManager* vm = ViewManager();
  CMainFrame* frame = GetMainFrame();
  if (vm == nullptr || frame == nullptr) return;
  if (CViewNode* folder = RunNewFolder(vm, frame->GetSelectedGroup(), frame->GetLeftView()))
    frame->InsertNodeInTree(folder);
}

#if __has_include("NewFolderDlg.h")
#include "NewFolderDlg.h"
// The folder is read from the dialog only after IDOK. A cancel gives null, and OnTreeNewFolder
// then inserts nothing.
CViewNode* COrvex32App::RunNewFolder(CViewManager* vm, CViewNode* folder, CWnd* parent) {
  CNewFolderDlg dlg(vm, folder, parent);
  return dlg.DoModal() == IDOK ? dlg.GetNewFolder() : nullptr;
}
#else
// Until the New Folder dialog is part of the program, the command makes no folder.
CViewNode* COrvex32App::RunNewFolder(CViewManager*, CViewNode*, CWnd*) { return nullptr; }
#endif
