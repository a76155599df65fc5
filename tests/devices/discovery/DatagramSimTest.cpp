// The device search's road under Wine: discovery requests sent with our datagram functions to
// the print-server simulator, every reply type received through ReceiveDatagram while the
// "Please Wait" window's wait pumps the socket's notifications, then decoded.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "Datagram.h"
#include "DiscoveryDatagram.h"
#include "IpDeviceRecord.h"
#include "Messages.h"
#include "NetworkEnv.h"
#include "PleaseWaitDlg.h"
#include "SimulatorControl.h"
#include "WinApp.h"

namespace {

// A simulator with four servers on loopback addresses answers with reply types 1, 2, 3 and 9, the
// last one unknown to the decoder. The test sends the same request to each server, then alternates
// between draining the socket and waiting for its next notification until all four senders are
// heard or time runs out. Only then does it decode each reply with a fresh record and compare the
// fields with the configuration text.
constexpr unsigned short kPort = 4266;
constexpr DWORD kStartMs = 20000;
constexpr DWORD kRepliesMs = 20000;
const char* const kServers[] = {"127.0.66.1", "127.0.66.2", "127.0.66.3", "127.0.66.4"};
// The expectations in the test repeat these values, so change both together. For example,
// "port-entry 2 4 P1" has to come out as "Off-line: Paper Out" for the first port of the second
// server.
constexpr char kConfiguration[] =
    "server 127.0.66.1\ntype 1\nhw 024B45660001\nname Sim-One\nport-entry 1 1 P1\n"
    "server 127.0.66.2\ntype 2\nhw 024B45660002\nname Sim-Two\nproduct-type Basic Two\n"
    "port-entry 2 4 P1\nport-entry 1 1 P2\n"
    "server 127.0.66.3\ntype 3\nhw 024B45660003\nname Sim-Three\nserial S-0003\n"
    "get-community sim-get\n"
    "server 127.0.66.4\ntype 9\nhw 024B45660004\nname Sim-Odd\n";

class SimTestApp : public CWinApp {
 public:
  SimTestApp() : CWinApp("Kestrune") {}
};
SimTestApp theTestApp;

class DatagramSim : public ::testing::Test {
 protected:
  void SetUp() override {
    sim_control::SimulatorLaunch launch;
    launch.base = ScratchPath("devwin-sim");
    launch.config = kConfiguration;
    launch.port = kPort;
    launch.stopAddress = kServers[0];
    launch.lifetimeSeconds = 120;
    launch.readyMs = kStartMs;
    std::string why;
    ASSERT_TRUE(sim_.Start(launch, &why)) << why;
    ASSERT_EQ(env_.Initialize() & kNetworkUdp, kNetworkUdp);
    SetDiscoveryPort(kPort);
  }
  void TearDown() override {
    sim_.Stop();
    SetDiscoveryPort(DiscoveryWire::kDefaultPort);
    env_.Cleanup();
  }

  CNetworkEnv env_;
  sim_control::PrintSimulator sim_;
};

TEST_F(DatagramSim, EveryReplyTypeArrivesThroughTheWaitAndDecodes) {
  // This window receives the socket's notifications, so it must exist before the socket is created
  // and outlast it.
  CPleaseWaitDlg wait(nullptr, TRUE);
  SOCKET s = INVALID_SOCKET;
  ASSERT_EQ(CreateDatagramSocket(&s, wait.GetSafeHwnd()), 0);

  uint8_t request[DiscoveryWire::kMaxRequestSize];
  const int length = BuildDiscoveryRequest(nullptr, request, sizeof request);
  for (const char* server : kServers)
    ASSERT_EQ(SendToDiscoveryPort(s, server, reinterpret_cast<const char*>(request), length), 0);

  std::map<std::string, std::string> replies;
  const DWORD start = GetTickCount();
  // The map is keyed by sender, so a repeated reply from one server does not count towards the
  // four.
  while (replies.size() < 4 && GetTickCount() - start < kRepliesMs) {
    char from[kDatagramAddressSize];
    char buffer[DiscoveryWire::kReplyBufferSize];
    int got;
    // Reads until nothing is waiting, because several datagrams may have arrived by the time one
    // notification is handled.
    while ((got = ReceiveDatagram(s, from, buffer, sizeof buffer)) >= 0)
      replies[from] = std::string(buffer, got);
    // After the fourth reply no further notification is expected, and waiting would only cost up
    // to 3 seconds. A timeout is no failure here: the outer loop sends control back to the read
    // and checks the total time.
    if (replies.size() < 4) {
      ASSERT_NE(wait.WaitForMessage(WM_SOCKETNOTIFY, 3000), kWaitCancelled);
    }
  }
  CloseSocket(s);
  // Stopping here matters because operator[] below would quietly create an empty reply for an
  // absent server.
  ASSERT_EQ(replies.size(), 4u);

  auto decode = [&](const char* server, CIpDeviceRecord* record) {
    const std::string& bytes = replies[server];
    EXPECT_EQ(record->ParseReply(reinterpret_cast<const uint8_t*>(bytes.data()),
                                 static_cast<int>(bytes.size())),
              0);
  };
  {
    CIpDeviceRecord record(&wait);
    decode("127.0.66.1", &record);
    // Byte 3 of a reply carries its type, which must match the configured one.
    EXPECT_EQ(static_cast<unsigned char>(replies["127.0.66.1"][3]), 1);
    EXPECT_TRUE(record.HasReplied());
    EXPECT_STREQ(record.GetField(COLUMN_HW_ADDRESS), "024B45660001");
    EXPECT_STREQ(record.GetField(COLUMN_SYSTEM_NAME), "Sim-One");
    EXPECT_STREQ(record.GetField(COLUMN_IP_ADDRESS), "127.0.66.1");
    EXPECT_EQ(record.GetPortCount(), 1);
    EXPECT_EQ(record.GetOwner(), &wait);
  }
  {
    CIpDeviceRecord record(&wait);
    decode("127.0.66.2", &record);
    EXPECT_EQ(static_cast<unsigned char>(replies["127.0.66.2"][3]), 2);
    EXPECT_STREQ(record.GetField(COLUMN_SYSTEM_NAME), "Sim-Two");
    EXPECT_STREQ(record.GetField(COLUMN_PRODUCT_TYPE), "Basic Two");
    EXPECT_EQ(record.GetPortCount(), 2);
    EXPECT_STREQ(record.m_portStatus[0], "Off-line: Paper Out");
  }
  {
    CIpDeviceRecord record(&wait);
    decode("127.0.66.3", &record);
    EXPECT_EQ(static_cast<unsigned char>(replies["127.0.66.3"][3]), 3);
    EXPECT_STREQ(record.GetField(COLUMN_SYSTEM_NAME), "Sim-Three");
    EXPECT_STREQ(record.GetField(COLUMN_SERIAL_NUMBER), "S-0003");
    EXPECT_STREQ(record.m_getCommunity, "sim-get");
  }
  {
    // A reply of a type this program does not know.
    CIpDeviceRecord record(&wait);
    // The decode helper expects success, so this reply goes straight to DecodeReply, which must
    // refuse it.
    const std::string& bytes = replies["127.0.66.4"];
    EXPECT_EQ(static_cast<unsigned char>(bytes[3]), 9);
    EXPECT_EQ(record.DecodeReply(reinterpret_cast<const uint8_t*>(bytes.data()),
                                 static_cast<int>(bytes.size())),
              -1);
    record.SelectPort(-1);
    EXPECT_STREQ(record.GetField(COLUMN_STATUS), kBadFormatText);
  }
}

}  // namespace
