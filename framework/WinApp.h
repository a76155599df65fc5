// Threads with message loops, the application object, and the process-wide framework calls.
#pragma once

#include <windows.h>

#include "CString.h"
#include "CmdTarget.h"
#include "CommandLineInfo.h"

class CSingleDocTemplate;
class CWnd;

// The framework's own commands that the application answers.
const UINT ID_APP_EXIT = 0xE141;
const UINT ID_HELP = 0xE146;  // F1: help for the active window
// Help contexts the framework makes: this base plus a dialog's template id or a frame's resource id.
const DWORD HID_BASE_RESOURCE = 0x20000;

HINSTANCE AfxGetResourceHandle();

// String-table entry with the application's title; its name when the constructor gets none.
const UINT AFX_IDS_APP_TITLE = 0xE000;

typedef UINT(__cdecl* AFX_THREADPROC)(LPVOID);

// A thread of the program. A worker runs one function; a user-interface thread (a subclass)
// runs InitInstance, then its message loop (Run), then ExitInstance. Thread messages (posted
// without a window) go to OnThreadMessage.
class CWinThread : public CCmdTarget {
 public:
  CWinThread() = default;
  CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam) : m_pfnThreadProc(pfnThreadProc), m_pThreadParams(pParam) {}
  ~CWinThread() override;
  CWinThread(const CWinThread&) = delete;
  CWinThread& operator=(const CWinThread&) = delete;

  // Starts the thread (CREATE_SUSPENDED to start it later with ResumeThread).
  BOOL CreateThread(DWORD dwCreateFlags = 0, UINT nStackSize = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
  DWORD ResumeThread() { return ::ResumeThread(m_hThread); }
  DWORD SuspendThread() { return ::SuspendThread(m_hThread); }
  BOOL SetThreadPriority(int nPriority) { return ::SetThreadPriority(m_hThread, nPriority); }
  int GetThreadPriority() const { return ::GetThreadPriority(m_hThread); }
  // Waits briefly for a just-started thread's queue when the first post fails.
  BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam);
  operator HANDLE() const { return m_hThread; }

  virtual BOOL InitInstance();  // FALSE: the thread ends (after ExitInstance)
  virtual int Run();            // the message loop with idle time; returns ExitInstance's code
  virtual int ExitInstance();
  virtual BOOL OnIdle(LONG lCount);  // TRUE while more idle work is wanted
  // The thread's pre-translation: thread messages, then the windows from the target up to
  // the thread's main window. TRUE when taken.
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  // A message posted to the thread itself; TRUE when handled.
  virtual BOOL OnThreadMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // Takes one message from the queue and processes it; FALSE at WM_QUIT.
  virtual BOOL PumpMessage();
  virtual BOOL IsIdleMessage(MSG* pMsg);
  virtual CWnd* GetMainWnd() { return m_pMainWnd; }

  HANDLE m_hThread = nullptr;
  DWORD m_nThreadID = 0;
  CWnd* m_pMainWnd = nullptr;
  CWnd* m_pActiveWnd = nullptr;
  BOOL m_bAutoDelete = TRUE;  // delete the object when the thread ends
  MSG m_msgCur = {};

 protected:
  AFX_THREADPROC m_pfnThreadProc = nullptr;
  LPVOID m_pThreadParams = nullptr;

 private:
  static unsigned __stdcall ThreadEntry(void* pParam);
  HANDLE m_hStarted = nullptr;  // set once the thread has its message queue
  POINT m_ptCursorLast = {-1, -1};
  UINT m_nMsgLast = 0;
};

// The application: the program's one object, whose thread is the user-interface thread.
class CWinApp : public CWinThread {
 public:
  explicit CWinApp(LPCTSTR lpszAppName = nullptr);
  ~CWinApp() override;

  BOOL InitInstance() override;
  int Run() override;
  int ExitInstance() override;
  BOOL OnIdle(LONG lCount) override;
  virtual BOOL InitApplication() { return TRUE; }
  // ID_APP_EXIT closes the main window, ID_HELP runs OnHelp; derived applications call this
  // for commands they do not answer themselves.
  BOOL HandleCommand(UINT nID, int nCode) override;
  // Help for the active window: a dialog's or frame's context through WinHelp.
  virtual void OnHelp();
  // Document templates (owned); OnFileNew makes the first one's new document.
  void AddDocTemplate(CSingleDocTemplate* pTemplate);
  CSingleDocTemplate* GetFirstDocTemplate() const { return m_pDocTemplate; }
  virtual void OnFileNew();
  // Shows the help file's topic (HELP_CONTEXT) or other WinHelp command.
  virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT);
  // The message box of AfxMessageBox, with the application's name as caption.
  virtual int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt);

  // Icons and cursors of the resource module, and the system's own.
  HICON LoadIcon(UINT nIDResource) const { return ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource)); }
  HICON LoadStandardIcon(LPCTSTR lpszIconName) const { return ::LoadIconA(nullptr, lpszIconName); }
  HCURSOR LoadCursor(UINT nIDResource) const {
    return ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource));
  }
  HCURSOR LoadStandardCursor(LPCTSTR lpszCursorName) const { return ::LoadCursorA(nullptr, lpszCursorName); }

  // Settings under HKEY_CURRENT_USER\Software\<key>\<profile name>; before SetRegistryKey the
  // profile functions use "<profile name>.INI" instead.
  void SetRegistryKey(LPCTSTR lpszRegistryKey);
  void SetRegistryKey(UINT nIDRegistryKey);
  UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
  CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr);
  BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
  // lpszValue NULL deletes the value; lpszEntry NULL deletes the whole section with its subkeys.
  BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);
  BOOL GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE* ppData, UINT* pBytes);  // delete[] *ppData
  BOOL WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, const BYTE* pData, UINT nBytes);
  // Keys opened (created when missing) for reading and writing; the caller closes them.
  HKEY GetAppRegistryKey();
  HKEY GetSectionKey(LPCTSTR lpszSection);

  // Passes the program's command-line words to rCmdInfo.ParseParam.
  void ParseCommandLine(CCommandLineInfo& rCmdInfo);

  // Fills the handles, command line and names; WinMain calls it, tests may.
  void SetStartupInfo(HINSTANCE hInstance, LPSTR lpCmdLine, int nCmdShow);

  LPCTSTR m_pszAppName = nullptr;      // caption of message boxes; the title string or the exe name
  LPCTSTR m_pszRegistryKey = nullptr;  // company key, NULL until SetRegistryKey
  LPCTSTR m_pszProfileName = nullptr;  // the key under the company key
  LPCTSTR m_pszExeName = nullptr;      // the program file's base name
  LPCTSTR m_pszHelpFilePath = nullptr; // the program's path with the extension ".HLP"
  HINSTANCE m_hInstance = nullptr;
  LPSTR m_lpCmdLine = nullptr;
  int m_nCmdShow = SW_SHOWNORMAL;

  // Replaces one of the names above with a copy that the application keeps.
  void SetAppName(LPCTSTR lpszName) { m_strAppName = lpszName; m_pszAppName = m_strAppName; }

 private:
  void FillNames();
  CString IniPath();
  CString m_strAppName, m_strRegistryKey, m_strProfileName, m_strExeName, m_strHelpPath;
  CSingleDocTemplate* m_pDocTemplate = nullptr;
};

CWinApp* AfxGetApp();
CWinThread* AfxGetThread();  // the calling thread's object; the application's on other threads
CWnd* AfxGetMainWnd();       // the calling thread's main window, else the application's
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
// The application's name, the caption of every message box of the program; NULL without an
// application object.
LPCTSTR AfxGetAppName();
void AfxSetResourceHandle(HINSTANCE hInstance);

int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = static_cast<UINT>(-1));

// A worker thread running pfnThreadProc(pParam); the object deletes itself when it ends.
CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority = THREAD_PRIORITY_NORMAL,
                           UINT nStackSize = 0, DWORD dwCreateFlags = 0,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
// A user-interface thread: pThread is a constructed CWinThread subclass; NULL when it failed
// (the object is then deleted when it is auto-deleting).
CWinThread* AfxBeginThread(CWinThread* pThread, int nPriority = THREAD_PRIORITY_NORMAL, UINT nStackSize = 0,
                           DWORD dwCreateFlags = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
void AfxEndThread(UINT nExitCode, BOOL bDelete = TRUE);

// OLE on the calling (user-interface) thread, for hosting ActiveX controls; undone when the
// program's start ends. FALSE when OLE could not be started.
BOOL AfxOleInit();

// The framework's own start: WinMain (in framework_main) calls it.
int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
