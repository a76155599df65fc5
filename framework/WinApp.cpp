// The application object: names, start-up data, the loop, help, message boxes and WinMain's body.
#include "WinApp.h"

#include <commctrl.h>
#include <ole2.h>

#include "Dialog.h"
#include "DocTemplate.h"
#include "Frame.h"
#include "Wnd.h"

namespace {
// Holds the one application object that the framework reaches through AfxGetApp, and takes the
// program from start to end. The constructor registers the object and works out its names, so it
// must run before AfxWinMain, which returns -1 without it. AfxWinMain then stores the start-up
// data, calls InitApplication and InitInstance, runs the message loop, and at the end frees the
// temporary wrappers and closes OLE. Message boxes and help start from the thread or window at
// hand and fall back to the application's.
CWinApp* g_pApp = nullptr;
HINSTANCE g_hResource = nullptr;
BOOL g_bOleStarted = FALSE;
}  // namespace

CWinApp* AfxGetApp() { return g_pApp; }

CWnd* AfxGetMainWnd() {
  CWinThread* pThread = AfxGetThread();
  if (pThread && pThread->m_pMainWnd) return pThread->m_pMainWnd;
  return g_pApp ? g_pApp->m_pMainWnd : nullptr;
}

HINSTANCE AfxGetInstanceHandle() {
  if (g_pApp && g_pApp->m_hInstance) return g_pApp->m_hInstance;
  return ::GetModuleHandleA(nullptr);
}

HINSTANCE AfxGetResourceHandle() { return g_hResource ? g_hResource : AfxGetInstanceHandle(); }

// Until a non-null module is set here, resources come from the program itself; passing null goes
// back to that.
void AfxSetResourceHandle(HINSTANCE hInstance) { g_hResource = hInstance; }

CWinApp::CWinApp(LPCTSTR lpszAppName) {
  g_pApp = this;
  m_bAutoDelete = FALSE;
  m_nThreadID = ::GetCurrentThreadId();
  m_hInstance = ::GetModuleHandleA(nullptr);
  if (lpszAppName) SetAppName(lpszAppName);
  FillNames();
}

CWinApp::~CWinApp() {
  delete m_pDocTemplate;
  if (g_pApp == this) g_pApp = nullptr;
}

BOOL CWinApp::HandleCommand(UINT nID, int) {
  switch (nID) {
    case ID_APP_EXIT:
      // SendMessage waits until WM_CLOSE is handled, and the window may refuse to close; the
      // command counts as handled either way.
      if (m_pMainWnd && m_pMainWnd->m_hWnd) m_pMainWnd->SendMessage(WM_CLOSE);
      return TRUE;
    case ID_HELP:
      OnHelp();
      return TRUE;
    default:
      return FALSE;
  }
}

void CWinApp::OnHelp() {
  CWnd* pActive = CWnd::FromHandlePermanent(::GetActiveWindow());
  if (!pActive) pActive = m_pMainWnd;
  UINT id = 0;
  if (CDialog* pDlg = dynamic_cast<CDialog*>(pActive)) {
    id = pDlg->m_nIDHelp;
  } else if (CFrameWnd* pFrame = dynamic_cast<CFrameWnd*>(pActive)) {
    id = pFrame->m_nIDHelp;
  }
  // A dialog with help id 100 (0x64) gives context 0x20064; a window of neither kind leaves id at
  // 0 and asks for the base itself.
  WinHelp(HID_BASE_RESOURCE + id, HELP_CONTEXT);
}

void CWinApp::AddDocTemplate(CSingleDocTemplate* pTemplate) {
  // Adding the same template again must not delete it below.
  if (pTemplate == m_pDocTemplate) return;
  delete m_pDocTemplate;  // a single-document program has one template
  m_pDocTemplate = pTemplate;
}

void CWinApp::OnFileNew() {
  if (m_pDocTemplate) m_pDocTemplate->OpenDocumentFile(nullptr);
}

void CWinApp::FillNames() {
  char path[MAX_PATH + 1] = {};
  DWORD n = ::GetModuleFileNameA(m_hInstance, path, MAX_PATH);
  CString full(path, static_cast<int>(n));
  int slash = full.ReverseFind('\\');
  CString base = full.Mid(slash + 1);
  int dot = base.ReverseFind('.');
  if (dot >= 0) base = base.Left(dot);
  m_strExeName = base;
  m_pszExeName = m_strExeName;
  int fullDot = full.ReverseFind('.');
  // In C:\A.B\PROG the last dot (index 4) comes before the last slash (index 6), so it belongs to
  // the folder and is kept. C:\A\PROG.EXE becomes C:\A\PROG.HLP.
  m_strHelpPath = (fullDot > slash ? full.Left(fullDot) : full) + ".HLP";
  m_pszHelpFilePath = m_strHelpPath;
  // SetStartupInfo runs this method again; a name that is already set is kept.
  if (!m_pszAppName) {
    CString title;
    if (!title.LoadString(AFX_IDS_APP_TITLE) || title.IsEmpty()) title = m_strExeName;
    SetAppName(title);
  }
}

void CWinApp::SetStartupInfo(HINSTANCE hInstance, LPSTR lpCmdLine, int nCmdShow) {
  if (hInstance) m_hInstance = hInstance;
  m_lpCmdLine = lpCmdLine;
  m_nCmdShow = nCmdShow;
  FillNames();
}

BOOL CWinApp::InitInstance() { return TRUE; }

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) { rCmdInfo.ParseWords(__argc, __argv); }

int CWinApp::Run() {
  // Without a main window nothing could end the loop.
  if (!m_pMainWnd) ::PostQuitMessage(0);
  return CWinThread::Run();
}

int CWinApp::ExitInstance() { return CWinThread::ExitInstance(); }

BOOL CWinApp::OnIdle(LONG lCount) { return CWinThread::OnIdle(lCount); }

void CWinApp::WinHelp(DWORD_PTR dwData, UINT nCmd) {
  CWnd* pMain = AfxGetMainWnd();
  ::WinHelpA(pMain ? pMain->m_hWnd : nullptr, m_pszHelpFilePath, nCmd, dwData);
}

int CWinApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT) {
  // Owned by this thread's main window (its active popup), else by the thread's active window.
  HWND hOwner = nullptr;
  CWinThread* pThread = AfxGetThread();
  CWnd* pMain = pThread ? pThread->m_pMainWnd : nullptr;
  if (pMain && pMain->m_hWnd && ::IsWindow(pMain->m_hWnd) &&
      ::GetWindowThreadProcessId(pMain->m_hWnd, nullptr) == ::GetCurrentThreadId())
    hOwner = AfxActivePopupOf(pMain->m_hWnd);
  if (!hOwner) hOwner = ::GetActiveWindow();
  if ((nType & MB_ICONMASK) == 0) {
    switch (nType & MB_TYPEMASK) {
      case MB_OK:
      case MB_OKCANCEL:
        nType |= MB_ICONEXCLAMATION;
        break;
      case MB_YESNO:
      case MB_YESNOCANCEL:
        nType |= MB_ICONQUESTION;
        break;
      default:
        break;
    }
  }
  return ::MessageBoxA(hOwner, lpszPrompt, AfxGetAppName(), nType);
}

LPCTSTR AfxGetAppName() {
  CWinApp* pApp = AfxGetApp();
  return pApp ? pApp->m_pszAppName : nullptr;
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp) {
  CWinApp* pApp = AfxGetApp();
  if (pApp) return pApp->DoMessageBox(lpszText, nType, nIDHelp);
  return ::MessageBoxA(nullptr, lpszText, nullptr, nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
  CString text;
  text.LoadString(nIDPrompt);
  return AfxMessageBox(text, nType, nIDHelp == static_cast<UINT>(-1) ? nIDPrompt : nIDHelp);
}

int AfxWinMain(HINSTANCE hInstance, HINSTANCE, LPSTR lpCmdLine, int nCmdShow) {
  CWinApp* pApp = AfxGetApp();
  if (!pApp) return -1;
  INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES};
  ::InitCommonControlsEx(&icc);
  pApp->SetStartupInfo(hInstance, lpCmdLine, nCmdShow);
  int code;
  if (!pApp->InitApplication() || !pApp->InitInstance()) {
    if (pApp->m_pMainWnd && pApp->m_pMainWnd->m_hWnd) pApp->m_pMainWnd->DestroyWindow();
    // The loop never ran on this path, so ExitInstance is called here; on the other one
    // CWinThread::Run calls it.
    code = pApp->ExitInstance();
  } else {
    code = pApp->Run();
  }
  AfxDeleteTempWindows();
  if (g_bOleStarted) {
    ::OleUninitialize();
    g_bOleStarted = FALSE;
  }
  return code;
}

BOOL AfxOleInit() {
  if (g_bOleStarted) return TRUE;
  // Later calls return early on the flag, so the one OleUninitialize in AfxWinMain balances the
  // one successful OleInitialize.
  g_bOleStarted = SUCCEEDED(::OleInitialize(nullptr));
  return g_bOleStarted;
}
