// Process identity for the task records and handle slots, from Win32.
#include <windows.h>
#include "SnmpInternal.h"

namespace {
// Standard rights with query information: enough to read an exit code.
const DWORD kQueryAccess = 0xF0400;
}

uint32_t SnmpCurrentProcessId() { return GetCurrentProcessId(); }

bool SnmpIsProcessAlive(uint32_t processId) {
  if (processId == 0) return false;
  HANDLE process = OpenProcess(kQueryAccess, FALSE, processId);
  if (!process) return false;
  DWORD code = 0;
  BOOL ok = GetExitCodeProcess(process, &code);
  CloseHandle(process);
  return ok && code == STILL_ACTIVE;
}
