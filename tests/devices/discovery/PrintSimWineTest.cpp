// Under Wine: the simulator started as a Linux process, its replies received through Winsock and decoded.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "DiscoveryDatagram.h"
#include "IpDeviceRecord.h"
#include "SimulatorControl.h"
#include "WinsockFixture.h"

namespace {

// Differs from the ports in PrintSimTest.cpp, so both suites can run at the same time.
constexpr int kPort = 4265;
constexpr DWORD kWaitMs = 20000;
// The first server has a serial of its own; the second has none, so its serial must be derived
// from its hardware address.
constexpr char kConfiguration[] =
    "server 127.0.63.201\ntype 3\nhw 024B450A0B0C\nname Wine Hall\nserial W-1\n"
    "get-community wine-get\nport-entry 2 3 LPT1\n"
    "server 127.0.63.202\ntype 2\nhw 024B450A0B0D\n";

class WinePrintSim : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_winsock.Start());
    ASSERT_TRUE(m_sim.Start(Launch(), &m_why)) << m_why;
    m_socket = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_NE(m_socket, INVALID_SOCKET);
    sockaddr_in at = {};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(m_socket, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
  }
  void TearDown() override {
    if (m_socket != INVALID_SOCKET) closesocket(m_socket);
    m_sim.Stop();
    m_winsock.Stop();
  }
  static sim_control::SimulatorLaunch Launch() {
    sim_control::SimulatorLaunch launch;
    launch.base = ScratchPath("printsim-wine");
    launch.config = kConfiguration;
    launch.port = kPort;
    launch.stopAddress = "127.0.63.201";
    launch.lifetimeSeconds = 120;
    launch.readyMs = kWaitMs;
    return launch;
  }
  void SendTo(const char* address, const char* bytes, int length) {
    sockaddr_in to = {};
    to.sin_family = AF_INET;
    to.sin_port = htons(kPort);
    to.sin_addr.s_addr = inet_addr(address);
    sendto(m_socket, bytes, length, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  }
  int Receive(char* buffer, int size, std::string* from) {
    fd_set read;
    FD_ZERO(&read);
    FD_SET(m_socket, &read);
    timeval wait = {static_cast<long>(kWaitMs / 1000), 0};
    if (select(0, &read, nullptr, nullptr, &wait) != 1) return -1;
    sockaddr_in sender = {};
    int length = sizeof sender;
    const int n = recvfrom(m_socket, buffer, size, 0, reinterpret_cast<sockaddr*>(&sender), &length);
    *from = inet_ntoa(sender.sin_addr);
    return n;
  }

  WinsockSession m_winsock;
  sim_control::PrintSimulator m_sim;
  std::string m_why;
  SOCKET m_socket = INVALID_SOCKET;
};

TEST_F(WinePrintSim, RepliesArriveThroughWinsockAndDecode) {
  uint8_t request[DiscoveryWire::kMaxRequestSize];
  const int length = BuildDiscoveryRequest(nullptr, request, sizeof request);
  SendTo("127.0.63.201", reinterpret_cast<const char*>(request), length);
  char buffer[DiscoveryWire::kReplyBufferSize];
  std::string from;
  const int n = Receive(buffer, sizeof buffer, &from);
  ASSERT_GT(n, 0);
  EXPECT_EQ(from, "127.0.63.201");
  CIpDeviceRecord record(nullptr);
  EXPECT_EQ(record.ParseReply(reinterpret_cast<const uint8_t*>(buffer), n), 0);
  EXPECT_TRUE(record.HasReplied());
  EXPECT_TRUE(record.IsConfigured());
  EXPECT_STREQ(record.GetField(COLUMN_HW_ADDRESS), "024B450A0B0C");
  EXPECT_STREQ(record.GetField(COLUMN_SYSTEM_NAME), "Wine Hall");
  EXPECT_STREQ(record.GetField(COLUMN_SERIAL_NUMBER), "W-1");
  EXPECT_STREQ(record.GetField(COLUMN_IP_ADDRESS), "127.0.63.201");
  EXPECT_STREQ(record.m_getCommunity, "wine-get");
  // From "port-entry 2 3": off-line, with toner low as the condition.
  EXPECT_STREQ(record.m_portStatus[0], "Off-line: Toner Low");

  // The id list of the next round keeps the first server silent; the second still answers.
  CDiscoveryIdList ids;
  uint8_t id[3];
  // The id is taken from the reply just received, as the next request needs it. buffer and n must
  // still hold that first reply here; the second Receive overwrites the buffer.
  ASSERT_TRUE(GetReplyServerId(reinterpret_cast<const uint8_t*>(buffer), n, id));
  ids.Add(id);
  const int withIds = BuildDiscoveryRequest(&ids, request, sizeof request);
  SendTo("127.0.63.201", reinterpret_cast<const char*>(request), withIds);
  // Both servers get the same bytes. The listed one is asked first, so if it answered, its reply
  // would most likely be received first and fail the address check below.
  SendTo("127.0.63.202", reinterpret_cast<const char*>(request), withIds);
  const int m = Receive(buffer, sizeof buffer, &from);
  ASSERT_GT(m, 0);
  EXPECT_EQ(from, "127.0.63.202");
  CIpDeviceRecord second(nullptr);
  second.ParseReply(reinterpret_cast<const uint8_t*>(buffer), m);
  // The last three bytes 0A 0B 0D are 0x0A0B0D: 655360 + 2816 + 13 = 658189.
  EXPECT_STREQ(second.GetField(COLUMN_SERIAL_NUMBER), "658189");
}

}  // namespace
