// The device collection of a view: taking records once per hardware address, and waiting for its search to end.
#include "DeviceList.h"

#include <cstring>

#include "DeviceRecord.h"
#include "Messages.h"
#include "PleaseWaitDlg.h"

namespace {

// The class of every dialog window, message boxes included.
constexpr char kDialogClass[] = "#32770";

BOOL CALLBACK CloseBox(HWND window, LPARAM) {
  char name[sizeof kDialogClass + 1] = "";
  if (::GetClassNameA(window, name, sizeof name) > 0 && lstrcmpA(name, kDialogClass) == 0 && ::IsWindowVisible(window))
    ::PostMessageA(window, WM_COMMAND, IDOK, 0);
  return TRUE;
}

// Dispatches what makes this thread's windows paint (and what other threads send them), but no
// input or command: the stop that waits must not start anything new.
void DispatchPaint(int most) {
  MSG msg;
  for (int n = 0; n < most && ::PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE); ++n)
    ::DispatchMessageA(&msg);
}

}  // namespace

CDeviceList::CDeviceList()
    : m_busy(FALSE), m_definition(nullptr), m_waitWindow(nullptr), m_kind(kDeviceListKindNone), m_searchThreadId(0) {
  LoadColumnNames();
  m_waitWindow = new CPleaseWaitDlg(AfxGetMainWnd(), TRUE);
}

CDeviceList::~CDeviceList() {
  if (m_busy.load()) WaitUntilIdle();
  RemoveAllDevices();
  delete m_waitWindow;
}

void CDeviceList::RemoveAllDevices() {
  for (int i = GetSize() - 1; i >= 0; --i) {
    CDeviceRecord* record = static_cast<CDeviceRecord*>(GetAt(i));
    RemoveAt(i);
    delete record;
  }
}

int CDeviceList::AddUniqueDevice(CDeviceRecord* record) {
  if (record == nullptr) return -1;
  const char* address = record->GetField(COLUMN_HW_ADDRESS);
  for (int i = 0; i < GetSize(); ++i) {
    const CDeviceRecord* held = static_cast<const CDeviceRecord*>(GetAt(i));
    if (held == nullptr || !held->HasReplied()) continue;
    const char* heldAddress = held->GetField(COLUMN_HW_ADDRESS);
    if (address != nullptr && heldAddress != nullptr && std::strcmp(address, heldAddress) == 0) {
      delete record;
      return -1;
    }
  }
  return Add(record);
}

CDeviceRecord* CDeviceList::GetDevice(int index) const {
  if (index < 0 || index >= GetSize()) return nullptr;
  return static_cast<CDeviceRecord*>(GetAt(index));
}

void CDeviceList::WaitUntilIdle() {
  // The search thread's waits forget a Cancel that falls between two of them, so it is
  // repeated until the thread has ended. An error box of the thread waits for a user who has
  // asked for the search to stop (often for the program to end): it is closed, or the stop would
  // last as long as the box stays open.
  const DWORD start = ::GetTickCount();
  DWORD nextCancel = kIdleCancelEveryMs;
  while (m_busy.load()) {
    if (m_searchThreadId != 0) ::EnumThreadWindows(m_searchThreadId, CloseBox, 0);
    DispatchPaint(kIdlePaintsPerPoll);
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, kIdlePollMs, QS_PAINT | QS_SENDMESSAGE);
    if (::GetTickCount() - start >= nextCancel) {
      nextCancel += kIdleCancelEveryMs;
      if (m_waitWindow->GetSafeHwnd()) ::SendMessageA(m_waitWindow->GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0);
    }
  }
  // Records and the end of the build that the thread posted are handled before going on.
  while (m_waitWindow->WaitForMessage(kIdleDrainMessage, kIdleDrainMs) != kWaitTimedOut) {
  }
}
