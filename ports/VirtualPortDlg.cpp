// The port status window: creating and removing the port, priming it, status, counters and log.
#include "VirtualPortDlg.h"

#include <commdlg.h>

#include "Messages.h"
#include "VirtualPortThread.h"
#include "VirtualPortTypes.h"
#include "ports_res.h"

namespace {

// The longest wait of ShowStatus for the port thread to show the window.
constexpr UINT kShowStatusWaitMs = 5000;
constexpr UINT_PTR kStatusTimerId = 1;
// Priming adds at least 150 ms to each creation that can open its port, and a further 250 ms only
// when the settings did not hold after the first wait.
constexpr DWORD kPrimeFirstWaitMs = 150;
constexpr DWORD kPrimeSecondWaitMs = 250;
constexpr DWORD kPrimeBaudRate = 115200;
constexpr DWORD kHelpContextStatus = 24;

constexpr char kCreatingCaption[] = "Creating Virtual Port: ";
constexpr char kStatusCaption[] = "Virtual Port Status: ";
constexpr char kStatusLabel[] = "Port Status";
constexpr char kStatusClosed[] = "Closed";
// Each filter is a pair of strings ended by nulls. The literal's own terminator follows the last
// written one and makes the double null that ends the list.
constexpr char kLogFilter[] = "Text files (*.txt)\0*.txt\0All files (*.*)\0*.*\0";

PortMessageHook g_messageHook = nullptr;

}  // namespace

void SetPortMessageHook(PortMessageHook hook) { g_messageHook = hook; }

void RouteVSPortEvent(CVirtualPortLink& link, long id, const long* a, int count) {
  // The handlers index a[] directly, so an event whose count differs from the expected one is
  // dropped whole. Events without arguments may come with a null array.
  if (VSPortEventArgCount(id) != count || (count > 0 && !a)) return;
  switch (id) {
    case VSPORT_EV_DATAWRITTEN: link.OnAppDataWritten(a[0]); break;
    case VSPORT_EV_DTR: link.OnDtrChanged(a[0]); break;
    case VSPORT_EV_RTS: link.OnRtsChanged(a[0]); break;
    case VSPORT_EV_RING: link.OnRing(); break;
    case VSPORT_EV_OPENCLOSE: link.OnPortOpenClose(a[0]); break;
    case VSPORT_EV_TIMEOUTS: link.OnTimeoutsChanged(a[0], a[1], a[2], a[3], a[4]); break;
    case VSPORT_EV_LINECONTROL: link.OnLineControlChanged(a[0], a[1], a[2]); break;
    case VSPORT_EV_HANDFLOW: link.OnHandFlowChanged(a[0], a[1], a[2], a[3]); break;
    case VSPORT_EV_SPECIALCHARS: link.OnSpecialCharsChanged(a[0], a[1], a[2], a[3], a[4], a[5]); break;
    case VSPORT_EV_BAUDRATE: link.OnBaudRateChanged(a[0]); break;
    case VSPORT_EV_WAITMASK: link.OnWaitMaskChanged(a[0]); break;
    case VSPORT_EV_BREAK: link.OnBreakChanged(a[0]); break;
    default: break;
  }
}

CVirtualPortDlg::CVirtualPortDlg()
    : CDialog(IDD_VIRTUALPORT),
      CVirtualPortLink(*this, *this),
      m_priming(false),
      m_logging(false),
      m_visible(false),
      m_rfc2217(false),
      m_strict(false),
      m_flags(0),
      m_timer(0),
      m_portCreated(false),
      m_ownerThread(nullptr) {}

// Destroy also runs on WM_DESTROY, so one object can call it twice. This call covers an object
// whose window never got that message.
CVirtualPortDlg::~CVirtualPortDlg() { m_control.Destroy(); }

BOOL CVirtualPortDlg::CreateHidden() {
  if (!Create(IDD_VIRTUALPORT, nullptr)) return FALSE;
  ShowWindow(SW_HIDE);
  return TRUE;
}

BOOL CVirtualPortDlg::CreateShown() {
  if (!Create(IDD_VIRTUALPORT, nullptr)) return FALSE;
  ShowWindow(SW_SHOW);
  return TRUE;
}

BOOL CVirtualPortDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The log has no size limit; text added at the end would otherwise stop at the edit's default one.
  SendDlgItemMessage(IDC_PORT_LOG, EM_SETLIMITTEXT, 0, 0);
  // Without the control the window still works; creating a port then fails.
  m_control.Create(m_hWnd, IDC_PORT_CONTROL, this);
  return TRUE;
}

LRESULT CVirtualPortDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LINKDATA:
      OnLinkData(wParam, lParam);
      return TRUE;
    case WM_APP_SHOWPORTSTATUS:
      DoShowStatus();
      return TRUE;
    case WM_TIMER:
      if (wParam == kStatusTimerId) {
        OnStatusTimer();
        return 0;
      }
      break;
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
          case IDC_PORT_LOGGING: OnLoggingClicked(); return 0;
          case IDC_PORT_CLEAR: SetDlgItemText(IDC_PORT_LOG, ""); return 0;
          case IDC_PORT_SAVE: OnSaveLog(); return 0;
          case IDC_PORT_HELP: AfxGetApp()->WinHelp(kHelpContextStatus); return 0;
          default: break;
        }
      }
      break;
    case WM_CLOSE:
      HideStatus();
      return 0;
    case WM_DESTROY:
      if (m_timer) KillTimer(kStatusTimerId);
      m_timer = 0;
      m_visible.store(false, std::memory_order_release);
      m_control.Destroy();
      break;
    default:
      break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

void CVirtualPortDlg::OnOK() { HideStatus(); }

void CVirtualPortDlg::OnCancel() { HideStatus(); }

int CVirtualPortDlg::PortMessageBox(const char* text, UINT type) {
  int answer;
  if (g_messageHook) {
    answer = g_messageHook(text, type);
  } else {
    // The program's one message box, with the application's name as caption.
    answer = AfxMessageBox(text, type);
  }
  // This runs after the hook's answer too. An extra call does no harm: it posts only while a
  // removal is still asked, and OnRemovePort ignores a repeated message.
  if (m_ownerThread) m_ownerThread->RepostLostRemoval();
  return answer;
}

int CVirtualPortDlg::CreateVirtualPort(CString ipAddress, CString tcpPort, CString name, int flags) {
  // A second call while a port exists reports success and leaves the existing port's name, address
  // and flags as they are.
  if (m_portCreated) return 0;
  if (m_hWnd) SetWindowText(CString(kCreatingCaption) + name);
  ResetLinkState();
  m_ipAddress = ipAddress;
  m_tcpPort = tcpPort;
  m_name = name;
  m_flags = flags;
  m_rfc2217 = (flags & PORTFLAG_RFC2217) != 0;
  m_logging = false;
  // The parameters are stored by now, so a failed creation leaves them in the members. Only
  // m_portCreated tells whether there is a port.
  if (name.IsEmpty()) return PORT_NOT_CREATED;
  if (!m_control.CreateComPort(name)) return PORT_NOT_CREATED;
  m_strict = (flags & PORTFLAG_STRICTBAUD) != 0;
  if (m_strict) m_control.SetStrictBaudrate(TRUE);
  m_control.SetCreationOption(TRUE);
  // Set before PrimePort, because priming handles messages: link code that runs meanwhile must
  // find the port created and, through LinkPriming, know that it is being primed.
  m_portCreated = true;
  if (m_hWnd) {
    SetCounters(0, 0);
    CheckDlgButton(IDC_PORT_RFC2217, m_rfc2217 ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(IDC_PORT_STATUS, kStatusClosed);
    SetDlgItemText(IDC_PORT_TCP, m_tcpPort);
    CheckDlgButton(IDC_PORT_STRICT, m_strict ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_PORT_LOGGING, BST_UNCHECKED);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_PORT_SAVE), FALSE);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_PORT_CLEAR), FALSE);
  }
  PrimePort();
  return 0;
}

// Opens the new port as an application would, sets 115200 baud, 8 data bits, no parity, 1 stop bit
// and RTS/CTS handshake, then closes it. m_priming stays true until the handle is closed, so the
// link can tell these events from a real application's. A failure here does not fail the creation.
void CVirtualPortDlg::PrimePort() {
  m_priming = true;
  // The device form of the name also reaches COM10 and above.
  const CString device = CString("\\\\.\\") + m_name;
  // The share mode must be 0 for a serial port, so no other program can open it until CloseHandle.
  HANDLE port = CreateFileA(device, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (port == INVALID_HANDLE_VALUE) {
    m_priming = false;
    return;
  }
  DCB dcb = {};
  dcb.DCBlength = sizeof dcb;
  GetCommState(port, &dcb);
  dcb.BaudRate = kPrimeBaudRate;
  dcb.ByteSize = 8;
  dcb.Parity = NOPARITY;
  dcb.StopBits = ONESTOPBIT;
  dcb.fOutxCtsFlow = TRUE;
  dcb.fRtsControl = RTS_CONTROL_HANDSHAKE;
  SetCommState(port, &dcb);
  // The wait handles messages instead of sleeping, so that work sent to this thread's windows as a
  // result of the new settings gets done before they are read back.
  PumpMessagesFor(kPrimeFirstWaitMs);
  GetCommState(port, &dcb);
  // The handshake is read back, and set a second time with a longer wait if either half of it was
  // lost.
  if (!dcb.fOutxCtsFlow || dcb.fRtsControl != RTS_CONTROL_HANDSHAKE) {
    dcb.fOutxCtsFlow = TRUE;
    dcb.fRtsControl = RTS_CONTROL_HANDSHAKE;
    SetCommState(port, &dcb);
    PumpMessagesFor(kPrimeSecondWaitMs);
  }
  SetCommState(port, &dcb);
  CloseHandle(port);
  m_priming = false;
}

void CVirtualPortDlg::PumpMessagesFor(DWORD ms) {
  const DWORD start = GetTickCount();
  for (;;) {
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives
    // 0x20, which is 32 ms.
    const DWORD elapsed = GetTickCount() - start;
    if (elapsed >= ms) return;
    // With no handles this is a sleep that ends early when a message arrives. The test above keeps
    // ms - elapsed greater than zero.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - elapsed, QS_ALLINPUT);
    MSG msg;
    // The queue must be emptied before the next wait, since messages already seen but left in it
    // would not wake that wait.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        // WM_QUIT is posted again so that the thread's main loop sees it too. The rest of the wait
        // is given up.
        PostQuitMessage(int(msg.wParam));
        return;
      }
      TranslateMessage(&msg);
      // A thread message has no window and is dropped here. No WM_REMOVEPORT is lost during
      // priming, because the table waits for the creation step to end before it asks for a
      // removal.
      DispatchMessageA(&msg);
    }
  }
}

int CVirtualPortDlg::RemoveVirtualPort() {
  if (!m_portCreated) return 0;
  // The link goes down before the control is asked. After a refusal the port is therefore still
  // created but not connected, and a later call tries again.
  if (IsConnected()) Disconnect();
  m_flags = 0;
  if (!m_control.RemoveComPort()) return PORT_REMOVE_REFUSED;
  m_portCreated = false;
  return 0;
}

void CVirtualPortDlg::ShowStatus() {
  // The port thread does it while the caller waits; a port thread that is stuck (a connect
  // that blocks) still shows the window when it gets to it.
  DWORD_PTR result = 0;
  if (m_hWnd) ::SendMessageTimeoutA(m_hWnd, WM_APP_SHOWPORTSTATUS, 0, 0, SMTO_NORMAL, kShowStatusWaitMs, &result);
}

void CVirtualPortDlg::DoShowStatus() {
  m_visible.store(true, std::memory_order_release);
  SetWindowText(CString(kStatusCaption) + m_name);
  SetDlgItemText(IDC_PORT_STATUS_LABEL, kStatusLabel);
  SetCounters(RxCount(), TxCount());
  ::ShowWindow(::GetDlgItem(m_hWnd, IDCANCEL), SW_HIDE);
  ShowWindow(SW_SHOW);
  // Setting a timer with the same id replaces the running one, so showing a visible window again
  // does not add a second timer.
  m_timer = SetTimer(kStatusTimerId, kPortStatusTimerPeriodMs);
}

// With the timer stopped, new log lines collect in m_pendingLog. They reach the log box on the
// first tick after the window is shown again.
void CVirtualPortDlg::HideStatus() {
  if (m_timer) KillTimer(kStatusTimerId);
  m_timer = 0;
  ShowWindow(SW_HIDE);
  m_visible.store(false, std::memory_order_release);
}

void CVirtualPortDlg::OnStatusTimer() {
  if (m_visible.load(std::memory_order_acquire)) SetCounters(RxCount(), TxCount());
  // Leaving early when nothing is new keeps the user's selection and scroll position in the log.
  if (m_pendingLog.empty()) return;
  HWND log = ::GetDlgItem(m_hWnd, IDC_PORT_LOG);
  // Only the new text goes in, at the end, so that a tick costs what it adds, not all logged so far.
  const int end = ::GetWindowTextLengthA(log);
  ::SendMessageA(log, EM_SETSEL, WPARAM(end), LPARAM(end));
  ::SendMessageA(log, EM_REPLACESEL, FALSE, LPARAM(m_pendingLog.c_str()));
  // Scrolling by the total number of lines is more than needed from any position. The edit control
  // stops at its end, so the newest line is in view.
  const LRESULT lines = ::SendMessageA(log, EM_GETLINECOUNT, 0, 0);
  ::SendMessageA(log, EM_LINESCROLL, 0, lines);
  m_pendingLog.clear();
}

void CVirtualPortDlg::AddLogLine(CString line) { AppendPortLogLine(m_pendingLog, line); }

// Returns what the log box holds. Lines still waiting in m_pendingLog are not in it until the next
// tick.
CString CVirtualPortDlg::LogText() {
  CString text;
  if (m_hWnd) GetDlgItemText(IDC_PORT_LOG, text);
  return text;
}

void CVirtualPortDlg::OnLoggingClicked() {
  // Switching logging off keeps the text in the box, but Save and Clear stay disabled until it is
  // switched on again.
  m_logging = IsDlgButtonChecked(IDC_PORT_LOGGING) == BST_CHECKED;
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_PORT_SAVE), m_logging);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_PORT_CLEAR), m_logging);
}

void CVirtualPortDlg::SetCounters(int rx, int tx) {
  CString text;
  text.Format("%d", tx);
  SetDlgItemText(IDC_PORT_TX, text);
  text.Format("%d", rx);
  SetDlgItemText(IDC_PORT_RX, text);
}

void CVirtualPortDlg::LinkStatus(const char* text) {
  if (m_hWnd) SetDlgItemText(IDC_PORT_STATUS, text);
}

void CVirtualPortDlg::LinkCounters() {
  if (m_hWnd) SetCounters(RxCount(), TxCount());
}

long CVirtualPortDlg::AppRead(uint8_t* buffer, long size) {
  // inOut takes the buffer size to the control. The link gets only the control's return value, not
  // the changed inOut.
  long inOut = size;
  return m_control.ReadFromApp(buffer, &inOut);
}

void CVirtualPortDlg::OnVSPortEvent(long id, const long* args, int count) { RouteVSPortEvent(*this, id, args, count); }

void CVirtualPortDlg::OnSaveLog() {
  CString title;
  title.LoadString(IDS_SAVE_PORT_LOG);
  char path[MAX_PATH] = {};
  // The path starts as the suggested file name. lstrcpynA cuts a long name to fit and still ends
  // it with a null.
  lstrcpynA(path, PortLogFileName(m_name).c_str(), sizeof path);
  OPENFILENAMEA ofn = {};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = m_hWnd;
  ofn.lpstrFilter = kLogFilter;
  ofn.lpstrFile = path;
  ofn.nMaxFile = sizeof path;
  ofn.lpstrTitle = title;
  ofn.lpstrDefExt = "txt";
  // The overwrite question is asked by SaveLogAs, in the log's own words.
  ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
  const BOOL chosen = GetSaveFileNameA(&ofn);
  // The file dialog's own loop drops thread messages too.
  if (m_ownerThread) m_ownerThread->RepostLostRemoval();
  // The repost comes before this test because a cancelled dialog has run the same message loop.
  if (!chosen) return;
  SaveLogAs(path);
}

PortLogSave CVirtualPortDlg::SaveLogAs(const char* path) {
  // Taken before any question is asked: the message box runs a message loop, in which a status
  // tick can add lines to the log.
  const CString text = LogText();
  // The lambda captures nothing, so the window reaches it through the context argument. Any answer
  // other than Yes refuses the overwrite.
  auto ask = [](const char* file, void* context) {
    CString format, question;
    format.LoadString(IDS_PORT_LOG_EXISTS);
    question.Format(format, file);
    return static_cast<CVirtualPortDlg*>(context)->PortMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES;
  };
  const PortLogSave result = SavePortLog(path, text.str(), ask, this);
  // Only a failed open gets a message here. Other results go back to the caller without one.
  if (result == PortLogSave::OpenFailed) {
    CString failed;
    failed.LoadString(IDS_PORT_LOG_OPEN_FAILED);
    PortMessageBox(failed);
  }
  return result;
}
