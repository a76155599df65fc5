// The library's one lock: every public call holds it around the process-wide tables.
//
// Who holds it: each public function takes it first thing (SnmpCallLock), so that calls from
// several threads run one after another and each behaves as when it is the only caller. A
// thread may take it again while it holds it, since public calls call each other (SnmpSendMsg
// encodes with SnmpEncodeMsg, SnmpCleanup closes with SnmpClose). Where a call waits on
// something outside the library (a serial port's reads and handshake, a host name look-up,
// posting the notification) it lets the lock go for the wait with SnmpLockReleased and
// touches no shared table meanwhile.
#pragma once

#include <mutex>

// The mutex, and how deeply the calling thread holds it (0: not at all). Inline, because the
// codec's calls are short enough for a call per lock to show.
extern std::mutex g_snmpLock;
extern __thread unsigned g_snmpLockDepth;

inline void SnmpLockEnter() {
  if (g_snmpLockDepth++ == 0) g_snmpLock.lock();
}

inline void SnmpLockLeave() {
  if (--g_snmpLockDepth == 0) g_snmpLock.unlock();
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
    if (m_depth) g_snmpLock.unlock();
  }
  ~SnmpLockReleased() {
    if (m_depth) g_snmpLock.lock();
    g_snmpLockDepth = m_depth;
  }
  SnmpLockReleased(const SnmpLockReleased&) = delete;
  SnmpLockReleased& operator=(const SnmpLockReleased&) = delete;

 private:
  unsigned m_depth;
};
