// Process identity for the task records and handle slots in the native build.
#include <errno.h>
#include <signal.h>
#include <unistd.h>
#include "SnmpInternal.h"

// Every handle lookup asks for the id, so it is read from the system once.
uint32_t SnmpCurrentProcessId() {
  static const uint32_t self = static_cast<uint32_t>(getpid());
  return self;
}

bool SnmpIsProcessAlive(uint32_t processId) {
  if (processId == 0) return false;
  // Signal 0 tests for the process without touching it; EPERM still means it runs.
  return kill(static_cast<pid_t>(processId), 0) == 0 || errno == EPERM;
}
