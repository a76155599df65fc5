// Broadcast and directed broadcast over a real link: discovery requests sent with our datagram
// functions to the limited and to the subnet's broadcast address reach every simulated server
// in the other namespace, and each answers from its own address.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "Datagram.h"
#include "DiscoveryDatagram.h"
#include "IpDeviceRecord.h"
#include "Messages.h"
#include "NetnsHarness.h"
#include "NetworkEnv.h"
#include "PleaseWaitDlg.h"
#include "WinApp.h"

using namespace netns_test;

namespace {

constexpr unsigned short kPort = DiscoveryWire::kDefaultPort;
constexpr int kServers = 6;
constexpr DWORD kRepliesMs = 20000;
// After the expected replies, how long the test listens for replies that must not come.
constexpr int kQuietMs = 1500;

class NetnsTestApp : public CWinApp {
 public:
  NetnsTestApp() : CWinApp("KesNetnsDatagramTest") {}
};
NetnsTestApp theTestApp;

// Four type-1 servers and two of type 3, all hearing both broadcast addresses.
std::string Config() {
  return "server 198.18.1.1\ntype 1\nhw 024B45710001\nname Bc\nmask 255.255.0.0\n"
         "group 255.255.255.255\ngroup 198.18.255.255\nrepeat 4\n"
         "server 198.18.1.5\ntype 3\nhw 024B45710005\nname Bc3\nserial S-0005\nmask 255.255.0.0\n"
         "group 255.255.255.255\ngroup 198.18.255.255\nrepeat 2\n";
}

struct BroadcastCase {
  const char* address;
  int listed;  // servers whose ids the request carries (the first ones)
};

class NetnsDatagram : public ::testing::TestWithParam<BroadcastCase> {
 protected:
  void SetUp() override {
    if (ServersNamespace().empty()) GTEST_SKIP() << "runs only in its own test network (netns_run.sh)";
    std::string why;
    ASSERT_TRUE(m_sim.Start("datagram", Config(), kPort, ServerAddress(0), &why)) << why;
    ASSERT_EQ(m_env.Initialize() & kNetworkUdp, kNetworkUdp);
  }
  void TearDown() override {
    m_sim.Stop();
    m_env.Cleanup();
  }

  NetnsSimulator m_sim;
  CNetworkEnv m_env;
};

TEST_P(NetnsDatagram, EveryUnlistedServerAnswersFromItsOwnAddress) {
  const BroadcastCase c = GetParam();
  CPleaseWaitDlg wait(nullptr, TRUE);
  SOCKET s = INVALID_SOCKET;
  ASSERT_EQ(CreateDatagramSocket(&s, wait.GetSafeHwnd()), 0);

  CDiscoveryIdList ids;
  for (int n = 0; n < c.listed; ++n) {
    const uint8_t id[DiscoveryWire::kServerIdSize] = {0x71, 0x00, static_cast<uint8_t>(1 + n)};
    ASSERT_TRUE(ids.Add(id));
  }
  uint8_t request[DiscoveryWire::kMaxRequestSize];
  const int length = BuildDiscoveryRequest(&ids, request, sizeof request);
  ASSERT_EQ(SendToDiscoveryPort(s, c.address, reinterpret_cast<const char*>(request), length), 0);

  const int expected = kServers - c.listed;
  std::map<std::string, std::string> replies;  // sender address -> datagram
  int datagrams = 0;
  const DWORD start = GetTickCount();
  bool quiet = false;
  while (!quiet && GetTickCount() - start < kRepliesMs) {
    char from[kDatagramAddressSize];
    char buffer[DiscoveryWire::kReplyBufferSize];
    int got;
    while ((got = ReceiveDatagram(s, from, buffer, sizeof buffer)) >= 0) {
      replies[from] = std::string(buffer, got);
      ++datagrams;
    }
    // Once every expected server was heard, one quiet period shows that no listed one answers.
    const int result = wait.WaitForMessage(WM_SOCKETNOTIFY, static_cast<int>(replies.size()) >= expected ? kQuietMs : 3000);
    ASSERT_NE(result, kWaitCancelled);
    quiet = result == kWaitTimedOut && static_cast<int>(replies.size()) >= expected;
  }
  CloseSocket(s);

  EXPECT_EQ(datagrams, expected) << "each server answers once";
  ASSERT_EQ(static_cast<int>(replies.size()), expected);
  for (int n = c.listed; n < kServers; ++n) {
    const std::string address = ServerAddress(n);
    ASSERT_EQ(replies.count(address), 1u) << address;
    const std::string& bytes = replies[address];
    CIpDeviceRecord record(&wait);
    ASSERT_EQ(record.ParseReply(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(bytes.size())), 0);
    EXPECT_STREQ(record.GetField(COLUMN_IP_ADDRESS), address.c_str());
    EXPECT_STREQ(record.GetField(COLUMN_SUBNET_MASK), "255.255.0.0");
    char hw[13];
    std::snprintf(hw, sizeof hw, "024B4571%04X", n + 1);
    EXPECT_STREQ(record.GetField(COLUMN_HW_ADDRESS), hw);
    EXPECT_EQ(static_cast<unsigned char>(bytes[3]), n < 4 ? 1 : 3);
    if (n >= 4) {
      EXPECT_STREQ(record.GetField(COLUMN_SERIAL_NUMBER), "S-0005");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Addresses, NetnsDatagram,
                         ::testing::Values(BroadcastCase{kLimitedBroadcast, 0}, BroadcastCase{kSubnetBroadcast, 0},
                                           BroadcastCase{kLimitedBroadcast, 2}, BroadcastCase{kSubnetBroadcast, 3}));

}  // namespace
