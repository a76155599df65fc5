// The library's one lock: every public call holds it around the process-wide tables.
//
// Who holds it: each public function that reaches a table takes it first thing (SnmpCallLock),
// so that calls from several threads run one after another and each behaves as when it is the
// only caller. A thread may take it again while it holds it, since public calls call each other
// (SnmpSendMsg encodes with SnmpEncodeMsg, SnmpCleanup closes with SnmpClose). Where a call
// waits on something outside the library (a serial port's reads and handshake, a host name
// look-up, posting the notification) it lets the lock go for the wait with SnmpLockReleased
// and touches no shared table meanwhile.
//
// The holds are therefore short (table look-ups, the coder, a socket call), and the coder's
// calls are short enough for the lock's own cost to show: taking it is one atomic exchange,
// letting it go one plain store, both inline. A thread that finds it held yields until it is
// free (SnmpLockWait).
#pragma once

#include <atomic>

// 1 while a thread holds the lock.
extern std::atomic<unsigned> g_snmpLockHeld;
// How deeply the calling thread holds the lock (0: not at all).
extern __thread unsigned g_snmpLockDepth;
void SnmpLockWait();  // takes the lock once the thread that holds it lets go

inline void SnmpLockTake() {
  if (g_snmpLockHeld.exchange(1, std::memory_order_acquire) != 0) SnmpLockWait();
}

inline void SnmpLockGive() { g_snmpLockHeld.store(0, std::memory_order_release); }

inline void SnmpLockEnter() {
  if (g_snmpLockDepth++ == 0) SnmpLockTake();
}

inline void SnmpLockLeave() {
  if (--g_snmpLockDepth == 0) SnmpLockGive();
}

class SnmpCallLock {
 public:
  SnmpCallLock() { SnmpLockEnter(); }
  ~SnmpCallLock() { SnmpLockLeave(); }
  SnmpCallLock(const SnmpCallLock&) = delete;
  SnmpCallLock& operator=(const SnmpCallLock&) = delete;
};

// Inside a public call: releases the lock however deeply the thread holds it, and takes it
// back at the same depth at the end of the scope.
class SnmpLockReleased {
 public:
  SnmpLockReleased() : m_depth(g_snmpLockDepth) {
    g_snmpLockDepth = 0;
    if (m_depth) SnmpLockGive();
  }
  ~SnmpLockReleased() {
    if (m_depth) SnmpLockTake();
    g_snmpLockDepth = m_depth;
  }
  SnmpLockReleased(const SnmpLockReleased&) = delete;
  SnmpLockReleased& operator=(const SnmpLockReleased&) = delete;

 private:
  unsigned m_depth;
};
