// The bus reset request and the placement of the minimised window's icon.
#include "BusReset.h"

const wchar_t kVspControlDevice[] = L"\\\\.\\VSPControl";

const BusResetCalls& SystemBusResetCalls() {
  static const BusResetCalls calls = {::CreateFileW, ::DeviceIoControl, ::CloseHandle};
  return calls;
}

void ResetVirtualBus(const BusResetCalls& calls) {
  HANDLE device = calls.createFile(kVspControlDevice, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
  if (device == INVALID_HANDLE_VALUE) return;
  // With no OVERLAPPED structure passed, DeviceIoControl needs a valid pointer for the byte count,
  // even though no data comes back.
  DWORD returned = 0;
  calls.deviceIoControl(device, IOCTL_BUS_RESET, nullptr, 0, nullptr, 0, &returned, nullptr);
  calls.closeHandle(device);
}

POINT CenteredIconOrigin(const RECT& client, int cxIcon, int cyIcon) {
  POINT p;
  // An odd remainder rounds up: width 101 and icon 32 give (69 + 1) / 2 = 35. The result is
  // relative to the rectangle's corner.
  p.x = (client.right - client.left - cxIcon + 1) / 2;
  p.y = (client.bottom - client.top - cyIcon + 1) / 2;
  return p;
}
