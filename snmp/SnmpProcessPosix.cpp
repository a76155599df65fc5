// Process identity for the task records and handle slots in the native build.
#include <errno.h>
#include <signal.h>
#include <unistd.h>
#include "SnmpInternal.h"

namespace {
// Every handle lookup asks for the id, so it is read from the system once, at load time.
const uint32_t g_self = static_cast<uint32_t>(getpid());
}  // namespace

uint32_t SnmpCurrentProcessId() { return g_self; }

bool SnmpIsProcessAlive(uint32_t processId) {
  if (processId == 0) return false;
  // Signal 0 tests for the process without touching it; EPERM still means it runs.
  return kill(static_cast<pid_t>(processId), 0) == 0 || errno == EPERM;
}
