// Tests of the TCP link against a plain socket peer on loopback: raw and RFC 2217 data, settings, errors.
#include "LinkHarness.h"

#include <cstdio>

using namespace linktest;

namespace {

const char* const kPeerIp = "127.0.92.1";

::testing::Environment* const winsock = ::testing::AddGlobalTestEnvironment(new WinsockEnvironment);

struct Linked {
  explicit Linked(bool rfc2217) : link(kPeerIp, listener.PortText(), rfc2217) {}
  // The application opens the port; the peer accepts.
  void Open() {
    link.OnPortOpenClose(TRUE);
    ASSERT_TRUE(link.IsConnected());
    peer = listener.Accept();
    ASSERT_TRUE(peer.Valid());
  }
  Listener listener{kPeerIp};
  TestLink link;
  PeerSocket peer;
};

Bytes Pattern(size_t n) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = uint8_t(i * 7 + 3);
  return b;
}

TEST(TcpLinkRaw, OpensSendsAndReceivesUnchanged) {
  Linked t(false);
  t.Open();
  EXPECT_EQ(t.link.status, (std::vector<std::string>{"Connecting...", "Open"}));
  EXPECT_TRUE(t.link.HasLog("*** Virtual port (COM7) opened ***"));
  EXPECT_TRUE(t.link.messages.empty());

  // 3000 bytes are read in three chunks and sent as they are.
  const Bytes out = Pattern(3000);
  t.link.AppWrites(out);
  EXPECT_EQ(t.link.readSizes, (std::vector<long>{1022, 1022, 956}));
  EXPECT_TRUE(t.link.HasLog("Port received 3000 byte(s)."));
  EXPECT_TRUE(t.link.HasLog("Port received 1978 byte(s)."));
  EXPECT_TRUE(t.link.HasLog("Port received 956 byte(s)."));
  EXPECT_EQ(t.peer.Receive(out.size()), out);
  EXPECT_EQ(t.link.TxCount(), 3000);

  // 0xFF passes unchanged both ways in raw mode.
  t.link.AppWrites({0x41, 0xFF, 0x42});
  EXPECT_EQ(t.peer.Receive(3), (Bytes{0x41, 0xFF, 0x42}));

  const Bytes in = Pattern(1000);
  t.peer.Send(in);
  ASSERT_TRUE(PumpUntil([&] { return t.link.AppBytes().size() >= in.size(); }));
  EXPECT_EQ(t.link.AppBytes(), in);
  EXPECT_EQ(t.link.RxCount(), 1000);
  int logged = 0;
  for (const std::string& line : t.link.log) {
    int n = 0;
    if (std::sscanf(line.c_str(), "Got %d byte(s) from remote device", &n) == 1) {
      EXPECT_LE(n, kLinkReceiveMax);
      logged += n;
    }
  }
  EXPECT_EQ(logged, 1000);
}

TEST(TcpLinkRaw, AReceiveTakesUpToTheServerDataBuffer) {
  Linked t(false);
  t.Open();
  // One send on loopback arrives as one segment: the reader takes it a buffer at a time.
  const Bytes in = Pattern(4 * kLinkBufferSize);
  t.peer.Send(in);
  ASSERT_TRUE(PumpUntil([&] { return t.link.AppBytes().size() >= in.size(); }));
  EXPECT_EQ(t.link.AppBytes(), in);
  int largest = 0, logged = 0;
  for (const std::string& line : t.link.log) {
    int n = 0;
    if (std::sscanf(line.c_str(), "Got %d byte(s) from remote device", &n) == 1) {
      largest = std::max(largest, n);
      logged += n;
    }
  }
  EXPECT_EQ(largest, kLinkBufferSize);
  EXPECT_EQ(logged, int(in.size()));
}

TEST(TcpLinkRaw, CloseEventClosesAndKeepsCounters) {
  Linked t(false);
  t.Open();
  t.link.AppWrites({1, 2, 3});
  EXPECT_EQ(t.peer.Receive(3), (Bytes{1, 2, 3}));
  t.link.OnPortOpenClose(FALSE);
  EXPECT_FALSE(t.link.IsConnected());
  EXPECT_EQ(t.link.linkClosedCalls, 1);
  EXPECT_EQ(t.link.status.back(), "Closed");
  EXPECT_TRUE(t.link.HasLog("*** Virtual port (COM7) closed ***\r\n"));
  EXPECT_TRUE(t.peer.ReceiveEnd());
  EXPECT_EQ(t.link.TxCount(), 3);
  EXPECT_EQ(t.link.TelnetState(), TELNET_DATA);

  // A close while not connected still tells the control.
  t.link.OnPortOpenClose(FALSE);
  EXPECT_EQ(t.link.linkClosedCalls, 2);
  // Reopening gives a new link with fresh counters.
  t.Open();
  EXPECT_EQ(t.link.TxCount(), 0);
}

TEST(TcpLinkRaw, DataOfAClosedLinkNeverReachesTheNextOne) {
  Linked t(false);
  t.Open();
  t.peer.Send({0x51, 0x52});
  // Wait until the reader has handed the block over, without taking it.
  ASSERT_TRUE(WaitForQueued(WM_LINKDATA, WM_LINKDATA)) << "the reader handing the block over";
  t.link.OnPortOpenClose(FALSE);
  t.Open();
  ASSERT_TRUE(PumpUntil([&] { return !IsQueued(WM_LINKDATA, WM_LINKDATA); }));
  EXPECT_TRUE(t.link.toApp.empty());
  EXPECT_EQ(t.link.RxCount(), 0);
  t.peer.Send({0x53});
  ASSERT_TRUE(PumpUntil([&] { return !t.link.toApp.empty(); }));
  EXPECT_EQ(t.link.AppBytes(), Bytes{0x53});
}

TEST(TcpLinkRaw, FailureOfAnEarlierLinkLeavesTheCurrentOneOpen) {
  Linked t(false);
  t.Open();
  // What the reader of a link closed and reopened meanwhile would have left in the queue.
  PostMessageA(t.link.Window(), WM_LINKDATA, WPARAM(LINK_RECEIVE_FAILED), 0);
  ASSERT_TRUE(PumpUntil([&] { return !IsQueued(WM_LINKDATA, WM_LINKDATA); }));
  EXPECT_TRUE(t.link.IsConnected());
  EXPECT_TRUE(t.link.messages.empty());
  t.link.AppWrites({0x21});
  EXPECT_EQ(t.peer.Receive(1), Bytes{0x21});
}

TEST(TcpLinkRaw, PeerClosingClosesTheLink) {
  Linked t(false);
  t.Open();
  t.peer.Close();
  ASSERT_TRUE(PumpUntil([&] { return !t.link.messages.empty(); }));
  EXPECT_FALSE(t.link.IsConnected());
  EXPECT_EQ(t.link.status.back(), "Closed");
  ASSERT_EQ(t.link.messages.size(), 1u);
  const std::string& m = t.link.messages[0];
  EXPECT_EQ(m.rfind("Error (", 0), 0u) << m;
  EXPECT_NE(m.find(") communicating with remote server.\nVirtual port \"COM7\" closed. \nBefore attempting to use "
                   "this port again, \nbe sure to have your application 'Close' then re-open it."),
            std::string::npos)
      << m;
  // Data the application writes now is not read.
  t.link.fromApp.assign(5, 0x55);
  t.link.OnAppDataWritten(5);
  EXPECT_TRUE(t.link.readSizes.empty());
  EXPECT_EQ(t.link.linkClosedCalls, 0);
}

TEST(TcpLinkRaw, ConnectFailureLeavesThePortClosed) {
  std::string freePort;
  {
    Listener gone(kPeerIp);
    freePort = gone.PortText();
  }
  TestLink link(kPeerIp, freePort, false);
  link.OnPortOpenClose(TRUE);
  EXPECT_FALSE(link.IsConnected());
  ASSERT_EQ(link.messages.size(), 1u);
  EXPECT_EQ(link.messages[0],
            "Unable to open virtual port \"COM7\".\nEnsure that the server is powered on and is on line.");
  EXPECT_EQ(link.status, (std::vector<std::string>{"Connecting...", "Closed"}));
  link.fromApp.assign(4, 0x11);
  link.OnAppDataWritten(4);
  EXPECT_TRUE(link.readSizes.empty());

  // Texts that name no address or no TCP port fail the same way; a port number is not wrapped.
  Listener wrapped(kPeerIp);
  const std::string wrappedText = std::to_string(wrapped.Port() + 65536);
  const struct {
    const char* ip;
    std::string port;
  } bad[] = {{"not an address", "9100"}, {kPeerIp, ""}, {kPeerIp, "0"}, {kPeerIp, "x9100"}, {kPeerIp, wrappedText}};
  for (const auto& b : bad) {
    TestLink badLink(b.ip, b.port, false);
    EXPECT_EQ(badLink.Connect(), LINK_CONNECT_FAILED) << b.ip << " " << b.port;
    EXPECT_FALSE(badLink.IsConnected());
  }
  // A text that begins with the number is read as that number.
  TestLink trailing(kPeerIp, wrapped.PortText() + " ", false);
  EXPECT_EQ(trailing.Connect(), 0);
}

TEST(TcpLinkRaw, OpenIgnoredWhilePrimingAndPortNotCreated) {
  Listener listener(kPeerIp);
  TestLink link(kPeerIp, listener.PortText(), false);
  link.priming = true;
  link.OnPortOpenClose(TRUE);
  link.OnPortOpenClose(FALSE);
  EXPECT_FALSE(link.IsConnected());
  EXPECT_TRUE(link.status.empty());
  EXPECT_EQ(link.linkClosedCalls, 0);

  link.priming = false;
  link.created = false;
  EXPECT_EQ(link.Connect(), LINK_NOT_CREATED);
  EXPECT_TRUE(link.status.empty());
}

TEST(TcpLinkRaw, ApplicationTakingServerDataSlowlyOrNever) {
  Linked t(false);
  t.Open();
  // Ten bytes at a time: everything arrives, with a pause after every short take.
  t.link.takeLimit = 10;
  t.peer.Send(Pattern(100));
  ASSERT_TRUE(PumpUntil([&] { return t.link.AppBytes().size() >= 100; }));
  EXPECT_EQ(t.link.AppBytes(), Pattern(100));
  EXPECT_GT(t.link.sleeps, 0);
  EXPECT_TRUE(t.link.messages.empty());

  // Nothing taken: the block is given up after 100 stalls, the link goes on.
  t.link.takeLimit = 0;
  t.link.sleeps = 0;
  t.peer.Send({0x61});
  ASSERT_TRUE(PumpUntil([&] { return !t.link.messages.empty(); }));
  EXPECT_EQ(t.link.messages[0], "Error (ffffff9c) processing data received from remote device");
  EXPECT_EQ(t.link.sleeps, kLinkMaxStalls - 1);
  EXPECT_TRUE(t.link.IsConnected());
  t.link.takeLimit = -1;
  t.peer.Send({0x62});
  ASSERT_TRUE(PumpUntil([&] { return t.link.AppBytes().size() >= 101; }));
  EXPECT_EQ(t.link.AppBytes().back(), 0x62);
}

TEST(TcpLinkRaw, LoggedOnlyEventsWriteTheirLines) {
  Linked t(false);
  t.Open();
  t.link.OnDtrChanged(1);
  t.link.OnRtsChanged(0);
  t.link.OnRing();
  t.link.OnTimeoutsChanged(1, 2, 3, 4, 0x10);
  t.link.OnLineControlChanged(0, 0, 8);
  t.link.OnHandFlowChanged(1, 0x40, 0x100, 0x200);
  t.link.OnSpecialCharsChanged(0x1A, 0, 0, 0, 0x11, 0x13);
  t.link.OnBaudRateChanged(9600);
  t.link.OnWaitMaskChanged(0x1FB);
  t.link.OnBreakChanged(1);
  const std::vector<std::string> want = {
      "DTR line set (On)",
      "RTS line set (Off)",
      "Ring event occurred",
      "Serial timeouts modified:\r\n   RdInt: 0x00000001 RdMul: 0x00000002 RdCon: 0x00000003 WrMul: 0x00000004 "
      "WrCon: 0x00000010",
      "Line control changed:\r\n   StopBits: 0 Parity: 0 WrdLen: 8",
      "Flow control params changed:\r\n   Hand: 0x00000001 Repl: 0x00000040 XON lim:0x00000100 XOFF lim: 0x00000200",
      "Special characters set:\r\n   EOF: 0x0000001A ERR: 0x00000000 BRK: 0x00000000 EVN: 0x00000000 XON: "
      "0x00000011 XOFF 0x00000013",
      "Baudrate  modified (9600)",
      "Event mask: 0x1FB",
      "Break is\"ON\"",
  };
  ASSERT_GE(t.link.log.size(), want.size());
  EXPECT_EQ(std::vector<std::string>(t.link.log.end() - want.size(), t.link.log.end()), want);

  // Raw mode sends no settings; with logging off nothing is logged.
  t.link.logging = false;
  const size_t lines = t.link.log.size();
  t.link.OnDtrChanged(0);
  t.link.OnBaudRateChanged(1200);
  EXPECT_EQ(t.link.log.size(), lines);
  t.link.AppWrites({0x7A});
  EXPECT_EQ(t.peer.Receive(1), Bytes{0x7A});
}

TEST(TcpLinkRfc2217, AnnouncesOptionsAndEscapesData) {
  Linked t(true);
  t.Open();
  EXPECT_EQ(t.peer.Receive(6), (Bytes{0xFF, 0xFB, 0x00, 0xFF, 0xFB, 0x2C}));

  t.link.AppWrites({0x41, 0xFF, 0x42});
  EXPECT_EQ(t.peer.Receive(4), (Bytes{0x41, 0xFF, 0xFF, 0x42}));
  EXPECT_EQ(t.link.TxCount(), 4);

  // A second open event announces again and changes nothing else.
  t.link.OnPortOpenClose(TRUE);
  EXPECT_EQ(t.peer.Receive(6), (Bytes{0xFF, 0xFB, 0x00, 0xFF, 0xFB, 0x2C}));
  EXPECT_EQ(t.link.TxCount(), 4);
  EXPECT_TRUE(t.link.IsConnected());
  EXPECT_TRUE(t.link.messages.empty());
}

TEST(TcpLinkRfc2217, LineSettingsGoOutAsComPortCommands) {
  Linked t(true);
  t.Open();
  EXPECT_EQ(t.peer.Receive(6).size(), 6u);
  t.link.OnBaudRateChanged(115200);
  EXPECT_EQ(t.peer.Receive(10), (Bytes{0xFF, 0xFA, 0x2C, 0x01, 0x00, 0x01, 0xC2, 0x00, 0xFF, 0xF0}));
  t.link.OnBaudRateChanged(65535);
  EXPECT_EQ(t.peer.Receive(12), (Bytes{0xFF, 0xFA, 0x2C, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xF0}));
  t.link.OnLineControlChanged(1, 2, 7);
  EXPECT_EQ(t.peer.Receive(21), (Bytes{0xFF, 0xFA, 0x2C, 0x04, 0x03, 0xFF, 0xF0, 0xFF, 0xFA, 0x2C, 0x03, 0x03, 0xFF,
                                       0xF0, 0xFF, 0xFA, 0x2C, 0x02, 0x07, 0xFF, 0xF0}));
  // No stop size for an unknown stop-bits value; parity and data size still go.
  t.link.OnLineControlChanged(7, 0, 8);
  EXPECT_EQ(t.peer.Receive(14),
            (Bytes{0xFF, 0xFA, 0x2C, 0x03, 0x01, 0xFF, 0xF0, 0xFF, 0xFA, 0x2C, 0x02, 0x08, 0xFF, 0xF0}));
  // Flow control: replace 41 sends nothing, so the next thing seen is the hardware setting.
  t.link.OnHandFlowChanged(0x01, 0x41, 0, 0);
  t.link.OnHandFlowChanged(0x09, 0x80, 0, 0);
  EXPECT_EQ(t.peer.Receive(7), (Bytes{0xFF, 0xFA, 0x2C, 0x05, 0x03, 0xFF, 0xF0}));
  EXPECT_EQ(t.link.TxCount(), 0);
}

TEST(TcpLinkRfc2217, ServerCommandsAreTakenOutAndLogged) {
  Linked t(true);
  t.Open();
  t.peer.Send({0x41, 0xFF, 0xFF, 0x42, 0xFF, 0xFB, 0x01, 0xFF, 0x43});
  ASSERT_TRUE(PumpUntil([&] { return t.link.AppBytes().size() >= 5; }));
  EXPECT_EQ(t.link.toApp, (std::vector<Bytes>{{0x41}, {0xFF}, {0x42}, {0xFF, 0x43}}));
  EXPECT_TRUE(t.link.HasLog("Received Telnet command from server:\r\n\t0xFF 0xFB 0x01 "));

  // A sub-negotiation cut between two blocks is completed from the second.
  t.peer.Send({0xFF, 0xFA});
  ASSERT_TRUE(PumpUntil([&] { return t.link.RxCount() >= 11; }));
  EXPECT_EQ(t.link.TelnetState(), TELNET_SUBNEG);
  t.peer.Send({0x2C, 0x6A, 0x03, 0xFF, 0xFF, 0x00, 0xFF, 0xF0, 0x44});
  ASSERT_TRUE(PumpUntil([&] { return t.link.AppBytes().size() >= 6; }));
  EXPECT_TRUE(t.link.HasLog("Received Telnet command from server:\r\n\t0xFF 0xFA 0x2C 0x6A 0x03 0xFF 0x00 0xFF 0xF0 "));
  EXPECT_EQ(t.link.AppBytes().back(), 0x44);
  EXPECT_EQ(t.link.RxCount(), 20);

  // Closing resets the receive machine.
  t.peer.Send({0xFF, 0xFA, 0x2C});
  ASSERT_TRUE(PumpUntil([&] { return t.link.RxCount() >= 23; }));
  t.link.OnPortOpenClose(FALSE);
  EXPECT_EQ(t.link.TelnetState(), TELNET_DATA);
  EXPECT_EQ(t.link.TelnetCommandLength(), 0);
}

TEST(TcpLinkRfc2217, DataWaitsForASlowApplication) {
  Linked t(true);
  t.Open();
  t.link.refuseNext = 5;
  t.peer.Send({0x41, 0xFF, 0xFF, 0x42});
  ASSERT_TRUE(PumpUntil([&] { return t.link.AppBytes().size() >= 3; }));
  EXPECT_EQ(t.link.AppBytes(), (Bytes{0x41, 0xFF, 0x42}));
  EXPECT_EQ(t.link.sleeps, 5);
  EXPECT_TRUE(t.link.messages.empty());

  // Nothing taken at all: the block is given up after 100 stalls, the link goes on.
  t.link.takeLimit = 0;
  t.link.toApp.clear();
  t.peer.Send({0x31});
  ASSERT_TRUE(PumpUntil([&] { return !t.link.messages.empty(); }));
  EXPECT_EQ(t.link.messages[0], "Error (ffffff9c) processing data received from remote device");
  EXPECT_TRUE(t.link.toApp.empty());
  t.link.takeLimit = -1;
  t.peer.Send({0x32, 0xFF, 0xFF, 0x33});
  ASSERT_TRUE(PumpUntil([&] { return t.link.AppBytes().size() >= 3; }));
  EXPECT_EQ(t.link.AppBytes(), (Bytes{0x32, 0xFF, 0x33}));
}

}  // namespace
