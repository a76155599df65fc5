// The virtual port table: rows, creating and deleting ports through their threads, system ports.
#include "VirtualPortTable.h"

#include "AfxWin.h"
#include "RegistryKey.h"
#include "SystemPorts.h"
#include "VirtualPortDlg.h"
#include "VirtualPortThread.h"

namespace {

// The pause after the control's start-up call.
constexpr DWORD kStartupCallPauseMs = 500;
// Polling period of the busy flag.
constexpr DWORD kBusyPollMs = 1;

}  // namespace

CVirtualPortTable::CVirtualPortTable() {
  StartupCall();
  // System ports are marked before LoadPorts can run. CreatePort then finds such a row not free
  // and refuses a saved definition with the same number.
  MarkSystemPorts();
}

CVirtualPortTable::~CVirtualPortTable() = default;

void CVirtualPortTable::StartupCall() {
  // A hidden status window on this thread, used only for the control's start-up call.
  CVirtualPortDlg window;
  // Without the window only the start-up call is skipped. The constructor still goes on to mark
  // the system ports.
  if (!window.CreateHidden()) return;
  window.ControlStartupCall();
  Sleep(kStartupCallPauseMs);
  window.DestroyWindow();
}

void CVirtualPortTable::MarkSystemPorts() {
  CRegistryKey key;
  if (key.Open(HKEY_LOCAL_MACHINE, SERIALCOMM_KEY, KEY_READ) != ERROR_SUCCESS) return;
  for (DWORD index = 0; index <= DWORD(kSerialCommLastIndex); ++index) {
    char name[kSerialCommBufferSize];
    char data[kSerialCommBufferSize];
    // Both sizes go in as capacity and come back as length, so they are set afresh for each value.
    DWORD nameSize = sizeof name;
    DWORD dataSize = sizeof data;
    DWORD type = 0;
    if (key.EnumValue(index, name, &nameSize, &type, reinterpret_cast<BYTE*>(data), &dataSize) != ERROR_SUCCESS)
      break;
    if (type != REG_SZ && type != REG_EXPAND_SZ) continue;
    // The length is passed along because registry text need not end with a null. A result of 3
    // marks m_ports[2], and a number outside 1 to 255 marks nothing.
    const int n = SerialCommPortNumber(data, int(dataSize));
    if (InRange(n)) m_ports[n - 1].state = PORTSTATE_SYSTEM;
  }
}

CString CVirtualPortTable::SectionName(int n) {
  CString section;
  section.Format(PORT_SECTION_PREFIX PORT_NAME_FORMAT, n);
  return section;
}

// The result of CreatePort is not used, so one port that fails does not stop the others, and its
// saved definition stays in the profile.
void CVirtualPortTable::LoadPorts() {
  for (int n = 1; n <= kVirtualPortCount; ++n) {
    CString hwAddress, ipAddress, tcpPort;
    int serverPort = 0, flags = 0;
    if (LoadPortDefinition(n, hwAddress, ipAddress, tcpPort, serverPort, flags))
      CreatePort(n, hwAddress, serverPort, ipAddress, tcpPort, flags, TRUE);
  }
}

// Start and RequestRemoval set busy on the caller's side before the port thread can act, so this
// loop cannot slip through before the step has begun. It has no time limit.
void CVirtualPortTable::WaitWhileBusy(CVirtualPortThread* thread) {
  // A thread that has ended clears nothing any more.
  while (thread->IsBusy() && !thread->HasEnded()) Sleep(kBusyPollMs);
}

bool CVirtualPortTable::RemoveThroughThread(CVirtualPortThread* thread) {
  // This first wait lets a creation still under way finish, for example after CreatePort without
  // wait. Only then is the removal message posted.
  WaitWhileBusy(thread);
  thread->RequestRemoval();
  WaitWhileBusy(thread);
  // The created flag has its final value before busy is cleared. A thread that ended some other
  // way has cleared it in ExitInstance.
  return !thread->IsCreated();
}

// The thread object holds the status window that the thread uses to its very end, so it must not
// be deleted earlier. Call this only once the port is gone: a thread that keeps its port goes on
// running, and the wait would not return.
void CVirtualPortTable::EndThread(CVirtualPortThread* thread) {
  thread->WaitForEnd();
  delete thread;
}

int CVirtualPortTable::CreatePort(int n, CString hwAddress, int serverPort, CString ipAddress, CString tcpPort,
                                  int flags, BOOL wait) {
  if (!InRange(n)) return PORTTABLE_FAILED;
  VirtualPortEntry& row = m_ports[n - 1];
  // Refuses system ports as well as defined ones.
  if (row.state != PORTSTATE_FREE) return PORTTABLE_FAILED;
  CString name;
  name.Format(PORT_NAME_FORMAT, n);

  auto* thread = new CVirtualPortThread;
  row.thread = thread;
  // The port thread reads these values without a lock, so they must be set before Start.
  thread->SetParameters(ipAddress, tcpPort, name, flags);
  if (!thread->Start()) {
    delete thread;
    row.thread = nullptr;
    return PORTTABLE_FAILED;
  }
  if (wait) {
    WaitWhileBusy(thread);
    if (!thread->IsCreated()) {
      // The port thread has shown its own message; it waits for its removal.
      RemoveThroughThread(thread);
      // With no port created, RemoveVirtualPort returns 0 and the thread posts its quit message,
      // so this wait comes to an end.
      EndThread(thread);
      row.thread = nullptr;
      return PORTTABLE_FAILED;
    }
  }
  // The row is filled only now, so a failed creation leaves it free. Without wait it counts as
  // defined once the thread runs, and only IsCreated tells later whether the port came up.
  row.hwAddress = hwAddress;
  row.flags = flags;
  row.name = name;
  row.state = PORTSTATE_DEFINED;
  row.tcpPort = tcpPort;
  row.serverPort = serverPort;
  row.ipAddress = ipAddress;
  return PORTTABLE_OK;
}

int CVirtualPortTable::DeletePort(int n) {
  if (!InRange(n) || m_ports[n - 1].state != PORTSTATE_DEFINED) return PORTTABLE_OK;
  VirtualPortEntry& row = m_ports[n - 1];
  if (row.thread) {
    if (!RemoveThroughThread(row.thread)) return PORTTABLE_FAILED;
    EndThread(row.thread);
  }
  // A fresh entry makes the row free and drops the pointer to the deleted thread. The saved
  // definition in the profile is not touched.
  row = VirtualPortEntry();
  return PORTTABLE_OK;
}

int CVirtualPortTable::FindOpenPort(CString hwAddress, int serverPort) {
  for (int n = 1; n <= kVirtualPortCount; ++n) {
    const VirtualPortEntry& row = m_ports[n - 1];
    // The null test must come before IsCreated, since free and system rows have no thread.
    if (row.hwAddress.Compare(hwAddress) == 0 && row.serverPort == serverPort && row.thread &&
        row.thread->IsCreated())
      return n;
  }
  return -1;
}

int CVirtualPortTable::GetPort(int n, CString& name, CString& hwAddress, int& serverPort, int& flags,
                               CString& tcpPort) {
  if (!InRange(n) || m_ports[n - 1].state != PORTSTATE_DEFINED) return PORTTABLE_FAILED;
  const VirtualPortEntry& row = m_ports[n - 1];
  name = row.name;
  hwAddress = row.hwAddress;
  serverPort = row.serverPort;
  flags = row.flags;
  tcpPort = row.tcpPort;
  return PORTTABLE_OK;
}

int CVirtualPortTable::GetPortState(int n) { return InRange(n) ? m_ports[n - 1].state : PORTSTATE_OUTSIDE; }

void CVirtualPortTable::ShowPortStatus(int n) {
  if (!InRange(n)) return;
  const VirtualPortEntry& row = m_ports[n - 1];
  // ShowStatus waits for the port thread, so this can hold the main thread for up to 5000 ms.
  if (row.state == PORTSTATE_DEFINED && row.thread && row.thread->IsCreated()) row.thread->ShowStatus();
}

void CVirtualPortTable::SavePort(int n) {
  if (!InRange(n) || m_ports[n - 1].state != PORTSTATE_DEFINED) return;
  const VirtualPortEntry& row = m_ports[n - 1];
  CWinApp* app = AfxGetApp();
  const CString section = SectionName(n);
  app->WriteProfileString(section, PORT_VALUE_HWADDR, row.hwAddress);
  app->WriteProfileString(section, PORT_VALUE_IPADDR, row.ipAddress);
  app->WriteProfileString(section, PORT_VALUE_TCPPORT, row.tcpPort);
  // LoadPortDefinition does not read this value back. It takes the number from the section's name.
  app->WriteProfileInt(section, PORT_VALUE_COMNUMBER, n);
  app->WriteProfileInt(section, PORT_VALUE_SERVERPORT, row.serverPort);
  app->WriteProfileInt(section, PORT_VALUE_FLAGS, row.flags);
}

BOOL CVirtualPortTable::LoadPortDefinition(int n, CString& hwAddress, CString& ipAddress, CString& tcpPort,
                                           int& serverPort, int& flags) {
  CWinApp* app = AfxGetApp();
  const CString section = SectionName(n);
  CString hw = app->GetProfileString(section, PORT_VALUE_HWADDR, "");
  CString ip, tcp;
  // Each text is read only if the one before it was found, so an empty tcp stands for any of the
  // three missing. With a hardware address but no IP address, tcp is never read, and the section
  // is deleted.
  if (!hw.IsEmpty()) ip = app->GetProfileString(section, PORT_VALUE_IPADDR, "");
  if (!ip.IsEmpty()) tcp = app->GetProfileString(section, PORT_VALUE_TCPPORT, "");
  if (tcp.IsEmpty()) {
    DeletePortKey(n);
    return FALSE;
  }
  // The out-parameters are set only once all three texts are there, so a caller's values survive a
  // FALSE.
  hwAddress = hw;
  ipAddress = ip;
  tcpPort = tcp;
  // A missing number counts as 0 and does not make the definition incomplete.
  serverPort = int(app->GetProfileInt(section, PORT_VALUE_SERVERPORT, 0));
  flags = int(app->GetProfileInt(section, PORT_VALUE_FLAGS, 0));
  return TRUE;
}

void CVirtualPortTable::DeletePortKey(int n) {
  // A null entry name makes WriteProfileString delete the whole section.
  AfxGetApp()->WriteProfileString(SectionName(n), nullptr, nullptr);
}

void CVirtualPortTable::CloseAllPorts() {
  // A port whose removal is refused keeps its row and thread, and the loop goes on with the next
  // one. Saved definitions stay for the next LoadPorts.
  for (int n = 1; n <= kVirtualPortCount; ++n) DeletePort(n);
}
