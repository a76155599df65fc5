// COrvex32App's commands: the dispatcher and update rules that the command table drives,
// StopSearch, the list and view commands, the tree popup's commands, help, the support e-mail
// and the About box. The port commands are in AppPortCommands.cpp.
#include <winsock2.h>
#include <windows.h>
#include <shellapi.h>

#include "AboutDlg.h"
#include "AppCommandLineInfo.h"
#include "CommandTable.h"
#include "Datagram.h"
#include "DeviceRecord.h"
#include "LeftView.h"
#include "MainFrame.h"
#include "Messages.h"
#include "NetworkEnv.h"
#include "NetworkInfoDlg.h"
#include "NewFolderDlg.h"
#include "Orvex32App.h"
#include "ProgramPath.h"
#include "SearchDlg.h"
#include "SettingsRecords.h"
#include "ShellStarts.h"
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

}  // namespace

BOOL COrvex32App::HandleCommand(UINT nID, int nCode) {
  // The table says who handles a command and whether a running build stops first; the update
  // rule was met before the command got here.
  const CommandRow* row = FindCommand(nID);
  if (row == nullptr || row->run == nullptr) return CWinApp::HandleCommand(nID, nCode);
  if (row->stopsSearch) StopSearch();
  (this->*row->run)();
  return TRUE;
}

BOOL COrvex32App::HandleUpdateCmdUI(CCmdUI* pCmdUI) {
  const CommandRule rule = RuleOf(pCmdUI->m_nID);
  if (rule == CommandRule::kAlways) {
    // The application's commands and the framework's Exit and Help are always enabled; without
    // an answer the bars and menus would grey them. The frame answers for its own.
    const CommandRow* row = FindCommand(pCmdUI->m_nID);
    if (row == nullptr || (row->run == nullptr && row->id != ID_CMD_EXIT && row->id != ID_CMD_HELP_ACTIVE))
      return CWinApp::HandleUpdateCmdUI(pCmdUI);
    pCmdUI->Enable(TRUE);
    return TRUE;
  }
  CMainFrame* frame = GetMainFrame();
  pCmdUI->Enable(frame != nullptr && IsCommandEnabled(rule, frame->GetCommandState()));
  return TRUE;
}

void COrvex32App::OnModifyView() { ViewManager()->ModifyView(kSheetPageFilters); }

void COrvex32App::OnSelectViews() { ViewManager()->SelectViewDialog(); }

void COrvex32App::OnStop() {
  // The dispatcher has stopped the build; nothing else is asked.
}

void COrvex32App::OnNetworkInfo() {
  CNetworkInfoDlg dlg(m_pMainWnd);
  dlg.DoModal();
}

void COrvex32App::OnOptions() { RunStartupOptions(m_pMainWnd); }

void COrvex32App::OnHelpContents() { WinHelp(0, HELP_INDEX); }

void COrvex32App::OnAbout() {
  CAboutDlg dlg(m_pMainWnd);
  dlg.DoModal();
}

void COrvex32App::OnUnused9() { AfxMessageBox("Unused function 9"); }

void COrvex32App::StopSearch() {
  CViewManager* vm = ViewManager();
  // Remembered for the reselection after a rebuild.
  vm->GetSelectedDevice();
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
  if (TakeNoSearchArgument(m_lpCmdLine)) {
    if (m_pMainWnd && m_pMainWnd->GetSafeHwnd()) m_pMainWnd->SetFocus();
    return;
  }
  CViewManager* vm = ViewManager();
  if (!IsProtocolUsable(vm->GetCurrentNode())) return;
  m_communityTable.Load(kAccessSectionIp);
  SetDiscoveryPort(static_cast<unsigned short>(m_communityTable.GetDiscoveryPort()));
  vm->Refresh();
}

void COrvex32App::OnSearch() {
  CViewManager* vm = ViewManager();
  CViewNode* node = vm->GetCurrentNode();
  if (node == nullptr || node->GetType() != kViewTypeTcpIp) {
    AfxMessageBox(IDS_SEARCH_NOT_FOR_PROTOCOL);
    return;
  }
  CSearchDlg dlg(m_pMainWnd);
  if (dlg.DoModal() != IDOK) return;
  if (vm->FindOrAddDevice(dlg.m_address, TRUE, 0) != 0) AfxMessageBox(IDS_CANNOT_FIND_SERVER);
}

void COrvex32App::OnHttpSession() {
  CWaitCursor wait;
  if ((theNetworkEnv.GetFlags() & kNetworkTcp) == 0) AfxMessageBox(IDS_NO_TCP_FOR_HTTP);
  CDeviceRecord* record = ViewManager()->GetSelectedDevice();
  if (record == nullptr) return;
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

void COrvex32App::OnCreateNewView() {
  CViewManager* vm = ViewManager();
  if (CViewNode* node = vm->CreateView(nullptr)) vm->SelectView(node, FALSE, FALSE);
}

// Null when the frame or its tree is missing, or when the tree gives no node. Callers must check
// before use.
CViewNode* COrvex32App::SelectedTreeNode() const {
  CMainFrame* frame = GetMainFrame();
  CLeftView* tree = frame ? frame->GetLeftView() : nullptr;
  return tree ? tree->GetSelectedNode() : nullptr;
}

void COrvex32App::OnTreeOpen() { OpenTreeNode(FALSE); }

void COrvex32App::OnTreeOpenRefresh() { OpenTreeNode(TRUE); }

void COrvex32App::OpenTreeNode(BOOL refresh) {
  CViewManager* vm = ViewManager();
  CViewNode* node = SelectedTreeNode();
  if (node == nullptr) return;
  if (IsProtocolUsable(node)) {
    vm->SelectView(node, TRUE, refresh);
  } else if (CMainFrame* frame = GetMainFrame()) {
    frame->SelectNode(vm->GetCurrentNode());
  }
}

void COrvex32App::OnTreeOpenInNewWindow() {
  CViewManager* vm = ViewManager();
  CViewNode* node = SelectedTreeNode();
  if (node == nullptr) return;
  const std::string program = ProgramPathFromHelpPath(m_pszHelpFilePath);
  const std::string parameters = BuildNewWindowParameters(node->GetName());
  ::ShellExecuteA(::GetDesktopWindow(), "open", program.c_str(), parameters.c_str(), nullptr, SW_SHOWNORMAL);
  if (CMainFrame* frame = GetMainFrame()) frame->SelectNode(vm->GetCurrentNode());
}

void COrvex32App::OnTreeModify() {
  CViewManager* vm = ViewManager();
  CViewNode* node = SelectedTreeNode();
  if (node == nullptr) return;
  vm->SelectView(node, FALSE, FALSE);
  vm->ModifyView(kSheetPageFilters);
}

void COrvex32App::OnTreeNewView() {
  CViewManager* vm = ViewManager();
  CMainFrame* frame = GetMainFrame();
  if (frame == nullptr) return;
  CViewNode* node = vm->CreateView(frame->GetSelectedGroup());
  if (node == nullptr) return;
  frame->InsertNodeInTree(node);
  vm->SelectView(node, FALSE, FALSE);
}

void COrvex32App::OnTreeNewFolder() {
  CViewManager* vm = ViewManager();
  CMainFrame* frame = GetMainFrame();
  if (frame == nullptr) return;
  if (CViewNode* folder = RunNewFolder(vm, frame->GetSelectedGroup(), frame->GetLeftView()))
    frame->InsertNodeInTree(folder);
}

CViewNode* COrvex32App::RunNewFolder(CViewManager* vm, CViewNode* folder, CWnd* parent) {
  CNewFolderDlg dlg(vm, folder, parent);
  return dlg.DoModal() == IDOK ? dlg.GetNewFolder() : nullptr;
}
