// Tests of the TCP link against ser2net serving pseudo-terminals, raw and telnet RFC 2217, on loopback.
// The peers are started by link_peers.sh (a CTest fixture); the far end of each terminal is a socket.
#include "LinkHarness.h"
#include "TerminalFarEnds.h"

#include <sstream>

using namespace linktest;

namespace {

// The addresses and ports that link_peers.sh sets up.
const char* const kServerIp = "127.0.92.2";
const char* const kRawPort = "29100";
const char* const kRfcPort = "29200";
const char* const kIdlePort = "29101";
constexpr unsigned short kRawFarEnd = 29301;
constexpr unsigned short kRfcFarEnd = 29311;
constexpr unsigned short kRfcSettingsProbe = 29312;

::testing::Environment* const winsock = ::testing::AddGlobalTestEnvironment(new WinsockEnvironment);
test_peers::TerminalFarEnds terminals(kServerIp, kRfcSettingsProbe);

Bytes AllByteValues() {
  Bytes b(256);
  for (int i = 0; i < 256; ++i) b[size_t(i)] = uint8_t(i);
  return b;
}

bool Has(const std::vector<std::string>& words, const std::string& w) {
  return std::find(words.begin(), words.end(), w) != words.end();
}

bool LogHasPrefix(const TestLink& link, const std::string& prefix) {
  for (const std::string& line : link.log) {
    if (line.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

TEST(TcpLinkSer2net, RawDataBothWays) {
  PeerSocket& terminal = terminals.FarEnd(kRawFarEnd);
  ASSERT_TRUE(terminal.Valid()) << "the terminal's far end behind ser2net taking a connection";
  TestLink link(kServerIp, kRawPort, false);
  link.OnPortOpenClose(TRUE);
  ASSERT_TRUE(link.IsConnected()) << (link.messages.empty() ? "" : link.messages[0]);

  const Bytes all = AllByteValues();
  link.AppWrites(all);
  EXPECT_EQ(terminal.Receive(all.size()), all);

  terminal.Send(all);
  ASSERT_TRUE(PumpUntil([&] { return link.AppBytes().size() >= all.size(); }));
  EXPECT_EQ(link.AppBytes(), all);
  EXPECT_EQ(link.RxCount(), 256);
  EXPECT_EQ(link.TxCount(), 256);

  link.OnPortOpenClose(FALSE);
  EXPECT_EQ(link.linkClosedCalls, 1);
  EXPECT_TRUE(link.messages.empty());
}

TEST(TcpLinkSer2net, Rfc2217DataAndLineSettings) {
  PeerSocket& terminal = terminals.FarEnd(kRfcFarEnd);
  ASSERT_TRUE(terminal.Valid()) << "the terminal's far end behind ser2net taking a connection";
  TestLink link(kServerIp, kRfcPort, true);
  link.OnPortOpenClose(TRUE);
  ASSERT_TRUE(link.IsConnected()) << (link.messages.empty() ? "" : link.messages[0]);

  // The server's own negotiation is logged, never passed on.
  ASSERT_TRUE(PumpUntil([&] { return LogHasPrefix(link, "Received Telnet command from server:"); }));

  // Data bytes FF are doubled on the wire and arrive once at the terminal, both ways.
  const Bytes all = AllByteValues();
  link.AppWrites(all);
  EXPECT_EQ(terminal.Receive(all.size()), all);
  EXPECT_EQ(link.TxCount(), 257);
  terminal.Send(all);
  ASSERT_TRUE(PumpUntil([&] { return link.AppBytes().size() >= all.size(); }));
  EXPECT_EQ(link.AppBytes(), all);

  // The application's settings reach the terminal; the server confirms each.
  link.OnBaudRateChanged(19200);
  link.OnLineControlChanged(2, 2, 7);
  link.OnHandFlowChanged(0x09, 0x80, 0, 0);
  const std::string answer = "Received Telnet command from server:\r\n\t";
  ASSERT_TRUE(PumpUntil([&] {
    return link.HasLog(answer + "0xFF 0xFA 0x2C 0x65 0x00 0x00 0x4B 0x00 0xFF 0xF0 ") &&
           link.HasLog(answer + "0xFF 0xFA 0x2C 0x68 0x02 0xFF 0xF0 ") &&
           link.HasLog(answer + "0xFF 0xFA 0x2C 0x67 0x03 0xFF 0xF0 ") &&
           link.HasLog(answer + "0xFF 0xFA 0x2C 0x66 0x07 0xFF 0xF0 ") &&
           link.HasLog(answer + "0xFF 0xFA 0x2C 0x69 0x03 0xFF 0xF0 ");
  })) << "server answers missing";
  const std::vector<std::string> settings = terminals.LineSettings();
  // A pseudo-terminal always keeps 8 data bits without parity, so those two are seen only in the
  // server's answers above.
  EXPECT_TRUE(Has(settings, "19200")) << "speed";
  EXPECT_TRUE(Has(settings, "cstopb"));
  EXPECT_TRUE(Has(settings, "crtscts"));

  // And back: 115200, 8 data bits, no parity, one stop bit, no flow control.
  link.OnBaudRateChanged(115200);
  link.OnLineControlChanged(0, 0, 8);
  link.OnHandFlowChanged(0x01, 0x40, 0, 0);
  ASSERT_TRUE(PumpUntil([&] {
    return link.HasLog(answer + "0xFF 0xFA 0x2C 0x66 0x08 0xFF 0xF0 ") &&
           link.HasLog(answer + "0xFF 0xFA 0x2C 0x69 0x01 0xFF 0xF0 ");
  }));
  const std::vector<std::string> back = terminals.LineSettings();
  EXPECT_TRUE(Has(back, "115200"));
  ASSERT_TRUE(PumpUntil([&] { return link.HasLog(answer + "0xFF 0xFA 0x2C 0x67 0x01 0xFF 0xF0 "); }));
  EXPECT_TRUE(Has(back, "-cstopb"));
  EXPECT_TRUE(Has(back, "-crtscts"));

  link.OnPortOpenClose(FALSE);
  EXPECT_TRUE(link.messages.empty()) << link.messages[0];
}

TEST(TcpLinkSer2net, ServerClosingTheConnection) {
  // This port's server drops a connection after two idle seconds.
  TestLink link(kServerIp, kIdlePort, false);
  link.OnPortOpenClose(TRUE);
  ASSERT_TRUE(link.IsConnected());
  ASSERT_TRUE(PumpUntil([&] { return !link.messages.empty(); }, 30000));
  EXPECT_FALSE(link.IsConnected());
  EXPECT_EQ(link.status.back(), "Closed");
  EXPECT_NE(link.messages[0].find("communicating with remote server."), std::string::npos) << link.messages[0];
  // Until the application reopens the port, its data is not read.
  link.fromApp.assign(3, 0x20);
  link.OnAppDataWritten(3);
  EXPECT_TRUE(link.readSizes.empty());
}

}  // namespace
