// Test helper under Wine: Windows Sockets started (version 1.1, as the network probe asks) for a
// test, a suite or a whole test program, and cleaned up once again.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

// One start of Windows Sockets; stopped by Stop or at the end of its life.
class WinsockSession {
 public:
  WinsockSession() = default;
  WinsockSession(const WinsockSession&) = delete;
  WinsockSession& operator=(const WinsockSession&) = delete;
  ~WinsockSession() { Stop(); }

  // True when Windows Sockets runs (started now or before by this object).
  bool Start() {
    if (!m_started) {
      WSADATA data;
      m_started = WSAStartup(MAKEWORD(1, 1), &data) == 0;
    }
    return m_started;
  }
  void Stop() {
    if (m_started) WSACleanup();
    m_started = false;
  }

 private:
  bool m_started = false;
};

// Windows Sockets for the whole test program:
//   ::testing::Environment* const winsock = ::testing::AddGlobalTestEnvironment(new WinsockEnvironment);
class WinsockEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { ASSERT_TRUE(m_session.Start()); }
  void TearDown() override { m_session.Stop(); }

 private:
  WinsockSession m_session;
};
