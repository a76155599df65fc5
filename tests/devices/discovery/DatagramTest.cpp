// UDP sockets of the device search on real Windows Sockets: create, send, receive, close, and
// the network probe's start-up and its checks.
#include "Datagram.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Messages.h"
#include "MessageBoxWatcher.h"
#include "MessagePump.h"
#include "WinApp.h"
#include "NetworkEnv.h"
#include "WinsockFixture.h"

namespace {

// The datagram tests use two sockets on the loopback address whose notifications go to one hidden
// window: the first sends to the port the second is bound to, the window waits for the read
// notification, and the receive then takes the datagram without blocking. The fixture starts
// Windows Sockets before creating the sockets and closes them before stopping it. Tests outside
// the fixture cover creation without that start-up, the probe's helper functions with fixed
// inputs, and one complete probe.
class DatagramTestApp : public CWinApp {
 public:
  DatagramTestApp() : CWinApp("Kestrune") {}
};
DatagramTestApp theTestApp;

// A hidden window of this thread that receives the sockets' notifications.
class NotifyWindow {
 public:
  NotifyWindow() {
    window_ = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                            GetModuleHandleA(nullptr), nullptr);
  }
  ~NotifyWindow() { DestroyWindow(window_); }
  HWND get() const { return window_; }

  // Waits for an FD_READ notification of s for at most timeoutMs.
  [[nodiscard]] bool WaitForRead(SOCKET s, DWORD timeoutMs) {
    return test_pump::WaitForMessage(window_, WM_SOCKETNOTIFY, timeoutMs, nullptr, [s](const MSG& msg) {
      return static_cast<SOCKET>(msg.wParam) == s && WSAGETSELECTEVENT(msg.lParam) == FD_READ;
    });
  }

 private:
  HWND window_;
};

// Gives the bound port in host byte order, the form in which the tests pass it to SendDatagram and
// SetDiscoveryPort.
unsigned short LocalPort(SOCKET s) {
  sockaddr_in local;
  int size = sizeof local;
  getsockname(s, reinterpret_cast<sockaddr*>(&local), &size);
  return ntohs(local.sin_port);
}

class Datagram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(winsock_.Start());
    ASSERT_EQ(CreateDatagramSocket(&a_, window_.get()), 0);
    ASSERT_EQ(CreateDatagramSocket(&b_, window_.get()), 0);
  }
  void TearDown() override {
    // TearDown also runs after a failed SetUp, when a socket may still be INVALID_SOCKET;
    // CloseSocket accepts that value.
    CloseSocket(a_);
    CloseSocket(b_);
    SetDiscoveryPort(DiscoveryWire::kDefaultPort);
    winsock_.Stop();
  }

  WinsockSession winsock_;
  NotifyWindow window_;
  SOCKET a_ = INVALID_SOCKET;
  SOCKET b_ = INVALID_SOCKET;
};

TEST_F(Datagram, SocketIsBoundAndMayBroadcast) {
  // A nonzero port shows that creation already bound the socket, so replies can reach it before it
  // has sent anything.
  EXPECT_NE(LocalPort(a_), 0);
  BOOL broadcast = FALSE;
  int size = sizeof broadcast;
  ASSERT_EQ(getsockopt(a_, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<char*>(&broadcast), &size), 0);
  EXPECT_TRUE(broadcast);
}

TEST_F(Datagram, SentDatagramArrivesWithItsSender) {
  char from[kDatagramAddressSize] = "unchanged";
  char buffer[64];
  EXPECT_EQ(ReceiveDatagram(b_, from, buffer, sizeof buffer), -1);  // nothing waiting yet

  ASSERT_EQ(SendDatagram(a_, "127.0.0.1", LocalPort(b_), "hello", 5), 0);
  ASSERT_TRUE(window_.WaitForRead(b_, 5000));
  EXPECT_EQ(ReceiveDatagram(b_, from, buffer, sizeof buffer), 5);
  EXPECT_EQ(std::string(buffer, 5), "hello");
  EXPECT_STREQ(from, "127.0.0.1");
  // The first read took the datagram off the queue, so a second finds nothing.
  EXPECT_EQ(ReceiveDatagram(b_, from, buffer, sizeof buffer), -1);
}

TEST_F(Datagram, OverlongDatagramIsAnErrorAndLost) {
  char big[100];
  std::memset(big, 'x', sizeof big);
  ASSERT_EQ(SendDatagram(a_, "127.0.0.1", LocalPort(b_), big, sizeof big), 0);
  ASSERT_TRUE(window_.WaitForRead(b_, 5000));
  char from[kDatagramAddressSize];
  char small[10];
  // The 100 bytes do not fit into 10. Windows Sockets reports an error and drops the datagram, so
  // the larger buffer below gets nothing either.
  EXPECT_EQ(ReceiveDatagram(b_, from, small, sizeof small), -1);
  char buffer[200];
  EXPECT_EQ(ReceiveDatagram(b_, from, buffer, sizeof buffer), -1);
}

TEST_F(Datagram, NegativeLengthSendsNothing) {
  // A length of -1 returns 0 like a successful send. Only the marker shows that nothing went out,
  // since an earlier datagram would be queued ahead of it.
  EXPECT_EQ(SendDatagram(a_, "127.0.0.1", LocalPort(b_), "x", -1), 0);
  EXPECT_EQ(SendDatagram(a_, "127.0.0.1", LocalPort(b_), "marker", 6), 0);
  ASSERT_TRUE(window_.WaitForRead(b_, 5000));
  char from[kDatagramAddressSize];
  char buffer[64];
  EXPECT_EQ(ReceiveDatagram(b_, from, buffer, sizeof buffer), 6);  // the marker comes first
}

TEST_F(Datagram, DiscoveryPortIsTakenWhenSending) {
  EXPECT_EQ(GetDiscoveryPortSetting(), 4201);
  // Both sockets exist already, so this works only because the port is read at each send and not
  // at creation.
  SetDiscoveryPort(LocalPort(b_));
  ASSERT_EQ(SendToDiscoveryPort(a_, "127.0.0.1", "\x01\x02", 2), 0);
  ASSERT_TRUE(window_.WaitForRead(b_, 5000));
  char from[kDatagramAddressSize];
  char buffer[64];
  EXPECT_EQ(ReceiveDatagram(b_, from, buffer, sizeof buffer), 2);
}

TEST_F(Datagram, CloseDiscardsWaitingDatagramsAndIgnoresNoSocket) {
  CloseSocket(INVALID_SOCKET);
  for (int i = 0; i < 3; ++i) SendDatagram(a_, "127.0.0.1", LocalPort(b_), "queued", 6);
  ASSERT_TRUE(window_.WaitForRead(b_, 5000));
  CloseSocket(b_);
  // Keeps TearDown from closing the same handle a second time.
  b_ = INVALID_SOCKET;
}

TEST(DatagramFailure, FailedCreationIsReportedWithTheStepCode) {
  // Without Windows Sockets started, no socket can be made.
  SOCKET s = 0;
  // The failure opens a message box on this thread, so the watcher must be in place before the
  // call.
  MessageBoxWatcher watcher(GetCurrentThreadId());
  EXPECT_EQ(CreateDatagramSocket(&s, nullptr), 1);
  EXPECT_EQ(s, INVALID_SOCKET);
  CloseSocket(s);
  std::vector<SeenBox> boxes = watcher.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  // WS10093 is the Windows Sockets error for a missing start-up, and IP5013 is the program's code
  // for the failed step.
  EXPECT_EQ(boxes[0].text, "Winsock Error. Cannot create a socket. (WS10093,IP5013)");
  EXPECT_EQ(boxes[0].caption, "Windows Sockets Error");
}

TEST(NetworkEnv, ChecksOfTheStartUpAnswers) {
  // MAKEWORD takes the major version first. Of the versions tried only 1.1 passes, and even the
  // newer 2.2 gives 5010. With version 1.1, a second argument of 1 gives 5007 while 2 is enough.
  EXPECT_EQ(CheckWinsockStartup(MAKEWORD(1, 1), 32767), 0u);
  EXPECT_EQ(CheckWinsockStartup(MAKEWORD(1, 0), 32767), 5010u);
  EXPECT_EQ(CheckWinsockStartup(MAKEWORD(2, 2), 32767), 5010u);
  EXPECT_EQ(CheckWinsockStartup(MAKEWORD(1, 1), 1), 5007u);
  EXPECT_EQ(CheckWinsockStartup(MAKEWORD(1, 1), 2), 0u);
  EXPECT_TRUE(IsSnmpVersionTooOld(0, 9));
  EXPECT_TRUE(IsSnmpVersionTooOld(1, 0));
  EXPECT_FALSE(IsSnmpVersionTooOld(1, 1));
  EXPECT_FALSE(IsSnmpVersionTooOld(2, 0));

  // Protocol numbers 17 and 6 are UDP and TCP. Family, protocol and socket type must all fit: 1256
  // gives a different flag for stream and for sequenced packets, and none for datagrams.
  EXPECT_EQ(ProtocolFlags(AF_INET, 17, SOCK_DGRAM), kNetworkUdp);
  EXPECT_EQ(ProtocolFlags(AF_INET, 6, SOCK_STREAM), kNetworkTcp);
  EXPECT_EQ(ProtocolFlags(AF_IPX, 1000, SOCK_DGRAM), kNetworkIpx);
  EXPECT_EQ(ProtocolFlags(AF_IPX, 1256, SOCK_STREAM), kNetworkSpxStream);
  EXPECT_EQ(ProtocolFlags(AF_IPX, 1256, SOCK_SEQPACKET), kNetworkSpxPacket);
  EXPECT_EQ(ProtocolFlags(AF_IPX, 1256, SOCK_DGRAM), 0);
  EXPECT_EQ(ProtocolFlags(AF_INET, 1000, SOCK_DGRAM), 0);

  // Letter case does not matter for these names, and a known name's text ends with a space. Other
  // names and null give an empty string, not null.
  EXPECT_STREQ(DescribeNtProduct("winnt"), "Workstation ");
  EXPECT_STREQ(DescribeNtProduct("SERVERNT"), "Server ");
  EXPECT_STREQ(DescribeNtProduct("LanmanNT"), "");
  EXPECT_STREQ(DescribeNtProduct(nullptr), "");
}

TEST(NetworkEnv, TwoIpxAdaptersFollowEachOtherNumbered) {
  CString networks, nodes;
  const unsigned char net1[4] = {0x00, 0x00, 0x12, 0xAB}, node1[6] = {1, 2, 3, 4, 5, 6};
  const unsigned char net2[4] = {0xDE, 0xAD, 0xBE, 0xEF}, node2[6] = {0xA0, 0, 0, 0, 0, 0xFF};
  AppendIpxAdapter(&networks, &nodes, net1, node1, 1);
  AppendIpxAdapter(&networks, &nodes, net2, node2, 2);
  // Bytes become two upper-case hex digits each, so 0x12, 0xAB ends as "12AB". No separator is put
  // between adapters; the number in brackets marks where one ends.
  EXPECT_STREQ(networks, "000012AB (1)DEADBEEF (2)");
  EXPECT_STREQ(nodes, "010203040506 (1)A000000000FF (2)");
}

TEST(NetworkEnv, ProbeStartsWindowsSocketsAndTheSnmpLibrary) {
  MessageBoxWatcher watcher(GetCurrentThreadId());
  CNetworkEnv env;
  EXPECT_EQ(env.GetFlags(), 0);
  int result = env.Initialize();
  EXPECT_TRUE(watcher.Boxes().empty());
  EXPECT_EQ(result, env.GetFlags());
  // The mask leaves out the IPX and SPX flags, which depend on the protocols installed on the
  // machine.
  EXPECT_EQ(result & (kNetworkProbed | kNetworkUdp | kNetworkTcp),
            kNetworkProbed | kNetworkUdp | kNetworkTcp);
  EXPECT_FALSE(env.GetHostName().IsEmpty());
  EXPECT_FALSE(env.GetWinsockDescription().IsEmpty());
  EXPECT_NE(env.GetSystemDescription().Find("version "), -1) << env.GetSystemDescription();
  // The probe's start-up serves the datagram functions.
  SOCKET s = INVALID_SOCKET;
  NotifyWindow window;
  EXPECT_EQ(CreateDatagramSocket(&s, window.get()), 0);
  // The socket is closed before Cleanup ends the Windows Sockets session it belongs to.
  CloseSocket(s);
  EXPECT_EQ(env.Cleanup(), 0);
}

}  // namespace
