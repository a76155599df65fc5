// The device collection of a view: taking records once per hardware address, and waiting for its search to end.
#include "DeviceList.h"

#include <cstring>

#include "DeviceRecord.h"
#include "Messages.h"
#include "PleaseWaitDlg.h"

CDeviceList::CDeviceList()
    : m_busy(FALSE), m_definition(nullptr), m_waitWindow(nullptr), m_kind(kDeviceListKindNone) {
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
  // repeated until the thread has ended.
  int polls = 0;
  while (m_busy.load()) {
    Sleep(kIdlePollMs);
    if (++polls % kIdlePollsPerCancel == 0 && m_waitWindow->GetSafeHwnd())
      ::SendMessageA(m_waitWindow->GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0);
  }
  // Records and the end of the build that the thread posted are handled before going on.
  while (m_waitWindow->WaitForMessage(kIdleDrainMessage, kIdleDrainMs) != kWaitTimedOut) {
  }
}
