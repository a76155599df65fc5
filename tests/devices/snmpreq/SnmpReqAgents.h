// Test helper: where the request-layer tests find the agents that snmpreq_agent.sh starts, and
// the start of Winsock and of the SNMP library that those tests share.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "SnmpRequest.h"
#include "WinsockFixture.h"

// net-snmp's agent.
inline const char* AgentAddress() {
  const char* a = getenv("KES_SNMPREQ_AGENT");
  return a ? a : "127.0.201.1";
}
// The scripted agent: its behaviour is chosen by the community.
inline const char* ScriptedAddress() {
  const char* a = getenv("KES_SNMPREQ_SCRIPTED");
  return a ? a : "127.0.201.2";
}
// Port 161 there is held by the scripted agent, which reads and never answers.
constexpr char kSilentAddress[] = "127.0.201.4";
constexpr char kCommunity[] = "kesreq";

// Once per test suite, under ASSERT_NO_FATAL_FAILURE.
inline void StartRequestLibraries() {
  static WinsockSession winsock;
  winsock.Start();
  smiUINT32 major, minor, level, translate, retransmit;
  ASSERT_NE(SnmpStartup(&major, &minor, &level, &translate, &retransmit), 0u);
}
