// The library's one lock (see SnmpLock.h): the wait of a thread that finds it held.
#include "SnmpLock.h"

#include <chrono>
#include <thread>

std::atomic<unsigned> g_snmpLockHeld{0};
__thread unsigned g_snmpLockDepth = 0;

namespace {
// A hold lasts microseconds, so the waiter first gives its time slice away and looks again;
// a hold that outlasts that many looks (a socket opened under Wine, a machine under load)
// is waited out a millisecond at a time instead of at the cost of a processor.
const unsigned kYieldingLooks = 1000;
const std::chrono::milliseconds kLongHoldStep(1);
}  // namespace

void SnmpLockWait() {
  for (unsigned looks = 0;; ++looks) {
    if (g_snmpLockHeld.load(std::memory_order_relaxed) == 0 &&
        g_snmpLockHeld.exchange(1, std::memory_order_acquire) == 0)
      return;
    if (looks < kYieldingLooks)
      std::this_thread::yield();
    else
      std::this_thread::sleep_for(kLongHoldStep);
  }
}
