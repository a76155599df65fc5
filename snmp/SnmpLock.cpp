// The library's one lock (see SnmpLock.h). The mutex is constant-initialised, so that a call
// from another file's static constructor finds it ready.
#include "SnmpLock.h"

std::mutex g_snmpLock;
__thread unsigned g_snmpLockDepth = 0;
