// The bus reset of the virtual serial port driver: one control code to its control device.
#pragma once

#include <windows.h>

// Device type 0x2A, function 2, buffered transfer, any access.
const DWORD IOCTL_BUS_RESET = 0x002A0008;
extern const wchar_t kVspControlDevice[];  // \\.\VSPControl

// The system calls the reset makes; tests put recording ones in their place.
struct BusResetCalls {
  HANDLE(WINAPI* createFile)(LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE);
  BOOL(WINAPI* deviceIoControl)(HANDLE, DWORD, LPVOID, DWORD, LPVOID, DWORD, LPDWORD, LPOVERLAPPED);
  BOOL(WINAPI* closeHandle)(HANDLE);
};

const BusResetCalls& SystemBusResetCalls();

// Opens the control device, sends IOCTL_BUS_RESET without buffers and closes it. A missing
// driver or a refused request is not reported: nothing is shown either way.
void ResetVirtualBus(const BusResetCalls& calls);

// Where the minimised window draws its icon: centred in the client area.
POINT CenteredIconOrigin(const RECT& client, int cxIcon, int cyIcon);
