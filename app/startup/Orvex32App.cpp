// The application object: start-up in its order, the end of the program, and help.
// Windows Sockets before the Windows header that the application's header brings.
#include <winsock2.h>

#include "Orvex32App.h"

#include <shlwapi.h>

#include "AppCommandLineInfo.h"
#include "Datagram.h"
#include "FrameRules.h"
#include "LegacyImport.h"
#include "MainFrame.h"
#include "Messages.h"
#include "NetworkEnv.h"
#include "Orvex32Doc.h"
#include "LeftView.h"
#include "PleaseWaitDlg.h"
#include "ProgramPath.h"
#include "Settings.h"
#include "SettingsNames.h"
#include "Shutdown.h"
#include "SingleInstance.h"
#include "ViewRegistryNames.h"
#include "VirtualPortTable.h"
#include "shell_res.h"

namespace {

// The default view of a first start.
constexpr char kFirstViewKey[] = "Views\\VirtualPortView";
constexpr char kFirstViewColumns[] = "System Name,IP Address,H/W Address,Serial #,Port Name,Port #,Virtual Port";
constexpr char kFirstViewSort[] = ">IP Address";
constexpr char kFirstViewDone[] = "No";
constexpr int kDefaultDiscoveryPort = 4201;
// The oldest common controls the program works with: 4.72.
constexpr DWORD kNeededComctlMajor = 4;
constexpr DWORD kNeededComctlMinor = 72;
constexpr DWORD kVersionRecordSize = 20;

typedef HRESULT(CALLBACK* DllGetVersionFn)(DLLVERSIONINFO*);

// False when the loaded common controls are too old or cannot say their version.
bool CommonControlsRecentEnough(HMODULE comctl) {
  DllGetVersionFn getVersion =
      reinterpret_cast<DllGetVersionFn>(reinterpret_cast<void*>(::GetProcAddress(comctl, "DllGetVersion")));
  if (!getVersion) return false;
  DLLVERSIONINFO info = {};
  info.cbSize = kVersionRecordSize;
  if (FAILED(getVersion(&info))) return true;
  return info.dwMajorVersion > kNeededComctlMajor ||
         (info.dwMajorVersion == kNeededComctlMajor && info.dwMinorVersion >= kNeededComctlMinor);
}

CDocument* NewDocument() { return new COrvex32Doc; }
CView* NewLeftView() { return new CLeftView; }

WindowRectangle DesktopDefaultRectangle() {
  RECT desktop;
  ::GetWindowRect(::GetDesktopWindow(), &desktop);
  return GetDefaultWindowRectangle(desktop.right - desktop.left, desktop.bottom - desktop.top);
}

}  // namespace

COrvex32App::COrvex32App() = default;

COrvex32App::~COrvex32App() { ReleasePortsAndWindows(); }

CMainFrame* COrvex32App::GetMainFrame() const { return dynamic_cast<CMainFrame*>(m_pMainWnd); }

BOOL COrvex32App::Fail(int exitCode) {
  m_nExitCode = exitCode;
  return FALSE;
}

BOOL COrvex32App::InitInstance() {
  // 1. One instance: a second start hands over to the running window and ends, writing nothing.
  HMODULE comctl = ::LoadLibraryA("comctl32.dll");
  if (!ClaimSingleInstance()) {
    if (comctl) ::FreeLibrary(comctl);
    LoadBrandingInfo(GetProgramDirectory());
    ActivateRunningInstance(BuildMainFrameTitle(theBrandingInfo.programName, theBrandingInfo.companyName));
    return Fail(kExitOk);
  }
  // 2. Common controls 4.72 or later; without the library the test is skipped.
  if (comctl) {
    const bool recent = CommonControlsRecentEnough(comctl);
    ::FreeLibrary(comctl);
    if (!recent) {
      AfxMessageBox(IDS_NEED_COMMON_CONTROLS);
      return Fail(kExitStartupFailed);
    }
  }
  // 3. The port windows host an ActiveX control.
  AfxOleInit();
  // 4-5. Branding, then the registry root; the message boxes take the branded name.
  LoadBrandingInfo(GetProgramDirectory());
  SetRegistryKey(GetRegistryCompanyKey());
  if (!theBrandingInfo.programName.IsEmpty()) SetAppName(theBrandingInfo.programName);
  // 6. First-run bookkeeping; the count is compared unsigned and stops at 11.
  const UINT runIndex = GetProfileInt(kSectionGeneral, kValueRunIndex, kDefaultRunIndex);
  if (runIndex == 0) {
    ImportLegacySettings();
    WriteProfileString(kSectionGeneral, kValueLocation, GetProgramDirectory());
  }
  if (runIndex < static_cast<UINT>(kMaxRunIndex)) WriteProfileInt(kSectionGeneral, kValueRunIndex, static_cast<int>(runIndex + 1));
  // 7-8. Process-wide settings.
  LoadProtocolTimeouts();
  LoadStatusIconMasks();
  m_bSetAppIcon = GetProfileInt(kSectionIcons, kValueSetAppIcon, kDefaultSetAppIcon) != 0;
  LoadDeviceOidTable();
  // 9. The default view of a first start.
  if (GetProfileString(kSectionViews, kViewValueFirst, "").IsEmpty()) WriteFirstViewDefaults();
  // 10-11. The command line; its file name and the framework's options do nothing.
  CAppCommandLineInfo cmdInfo;
  ParseCommandLine(cmdInfo);
  if (cmdInfo.HasOption("new")) UseNewWindowPlacement();
  // 12. The saved virtual ports, before the network probe.
  SetPortTable(new CVirtualPortTable);
  m_pPortTable->LoadPorts();
  // 13. The document with the main frame and its panes, made hidden and shown once it is ready.
  AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, NewDocument, CMainFrame::Create, NewLeftView));
  GetFirstDocTemplate()->OpenDocumentFile(nullptr, FALSE);
  CMainFrame* frame = GetMainFrame();
  if (!frame) return Fail(kExitStartupFailed);
  frame->ApplyPaneSettings();
  const UINT flags = GetProfileInt(kSectionGeneral, kValueFlags, kDefaultFlags);
  // 20 (decided here, so the window never flashes): hidden in the tray only with a tray icon.
  if (!((flags & kFlagStartHidden) && frame->HasTrayIcon())) {
    frame->ShowWindow(m_nCmdShow);
    frame->UpdateWindow();
  }
  // 14. A view named on the command line becomes the current one; "/v" alone changes nothing.
  if (cmdInfo.HasOptionValue("v") && !cmdInfo.GetOption("v").IsEmpty())
    WriteProfileString(kSectionGeneral, kValueCurrentView, cmdInfo.GetOption("v"));
  // 15. The application's "Please Wait" window.
  m_pWaitDlg = new CPleaseWaitDlg(frame, FALSE);
  // 16. The network probe reports its own failures; then the view tree.
  theNetworkEnv.Initialize();
  m_bNetworkStarted = TRUE;
  InstallViewServices(ProgramViewServices());
  // 17. The view manager meets the frame.
  if (BindViews(frame) != kLoadViewsDone) return Fail(kExitFirstViewDeclined);
  frame->SetAppIconFlag(m_bSetAppIcon);
  // 18-19. The discovery port, and the first "Refresh List" once the loop runs.
  SetDiscoveryPort(static_cast<unsigned short>(GetProfileInt(kSectionAccessIp, kDiscoveryPortValue, kDefaultDiscoveryPort)));
  frame->PostMessage(WM_COMMAND, ID_CMD_REFRESH_LIST, 0);
  return TRUE;
}

void COrvex32App::WriteFirstViewDefaults() {
  WriteProfileString(kSectionViews, kViewValueFirst, kFirstViewDone);
  WriteProfileString(kFirstViewKey, kViewValueColumns, kFirstViewColumns);
  WriteProfileString(kFirstViewKey, kViewValueSort, kFirstViewSort);
  WriteProfileInt(kFirstViewKey, kViewValueType, static_cast<int>(kViewTypeTcpIp));
  WriteProfileInt(kFirstViewKey, kViewValueIcons, kNewViewIcon);
}

void COrvex32App::UseNewWindowPlacement() {
  const WindowRectangle fallback = DesktopDefaultRectangle();
  WindowRectangle r;
  r.left = static_cast<int>(GetProfileInt(kSectionGeneral, kValueLeft, fallback.left));
  r.top = static_cast<int>(GetProfileInt(kSectionGeneral, kValueTop, fallback.top));
  r.right = static_cast<int>(GetProfileInt(kSectionGeneral, kValueRight, fallback.right));
  r.bottom = static_cast<int>(GetProfileInt(kSectionGeneral, kValueBottom, fallback.bottom));
  const int vx = ::GetSystemMetrics(SM_XVIRTUALSCREEN), vy = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
  const WindowRectangle screen = {vx, vy, vx + ::GetSystemMetrics(SM_CXVIRTUALSCREEN),
                                  vy + ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  if (!IsReachableWindowRect(r, screen)) r = fallback;
  WriteProfileInt(kSectionGeneral, kValueLeft, 0);
  WriteProfileInt(kSectionGeneral, kValueTop, 0);
  WriteProfileInt(kSectionGeneral, kValueRight, r.right - r.left);
  WriteProfileInt(kSectionGeneral, kValueBottom, r.bottom - r.top);
}

void COrvex32App::ImportLegacySettings() {
  char windows[MAX_PATH + 1] = {};
  ::GetWindowsDirectoryA(windows, MAX_PATH);
  ::ImportLegacySettings(*this, windows, [](const CString& path) {
    CString question;
    question.Format(IDS_IMPORT_QUESTION, static_cast<LPCTSTR>(path));
    return AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES;
  });
}

void COrvex32App::InstallViewServices(const ViewServices& services) {
  SetIpDeviceListFactory(services.makeList, services.freeList);
  InstallSearchRecordServices(services.readExtendedInfo);
  m_viewManager.SetSheetRunner(services.runSheet);
  m_viewManager.SetSelectViewRunner(services.runSelectView);
  m_viewManager.SetTimerSetter(services.setTimer);
}

int COrvex32App::BindViews(CMainFrame* frame) {
  const int loaded = m_viewManager.LoadViews(frame);
  if (loaded == kLoadViewsDone) frame->AttachViewManager(&m_viewManager);
  return loaded;
}

void COrvex32App::ReleasePortsAndWindows() {
  // The ports go while Windows Sockets still runs: an open link closes cleanly, nothing waits
  // behind an error box of a link that lost its socket. The device-access table and then the
  // view manager (with the views' records) go with the object, after this.
  ShutDownPortsThenNetwork(m_pPortTable, m_pWaitDlg, m_bNetworkStarted);
  m_viewManager.SetPortTable(nullptr);
}

void COrvex32App::SetPortTable(CVirtualPortTable* table) {
  m_pPortTable = table;
  m_viewManager.SetPortTable(table);
}

int COrvex32App::ExitInstance() {
  ReleasePortsAndWindows();
  const int code = CWinApp::ExitInstance();
  return m_nExitCode != kExitOk ? m_nExitCode : code;
}

void COrvex32App::WinHelp(DWORD_PTR dwData, UINT nCmd) {
  if (static_cast<DWORD>(dwData) > kHighestOwnHelpContext) dwData = kGeneralHelpContext;
  CWinApp::WinHelp(dwData, nCmd);
}
