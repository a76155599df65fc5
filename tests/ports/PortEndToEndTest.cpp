// A virtual port end to end: the table creates it, its port thread's status window hosts the
// stand-in control, the stand-in plays the application that opens the COM port, and the window's
// link carries the traffic and line settings to ser2net serving a pseudo-terminal, raw and RFC 2217.
// The peers are started by link_peers.sh (a CTest fixture); the far end of each terminal is a socket.
#include "LinkHarness.h"

#include <ole2.h>

#include <sstream>
#include <string>
#include <thread>

#include "PortTestApp.h"
#include "TerminalFarEnds.h"
#include "VirtualPortTable.h"
#include "VirtualPortTypes.h"
#include "VspStubFixture.h"
#include "WindowShot.h"
#include "ports_res.h"

using namespace linktest;

namespace {

// What link_peers.sh serves on its address: ser2net's raw, RFC 2217 and idle-dropping ports, the
// far ends of the raw and RFC 2217 terminals, and the settings probe of the RFC 2217 terminal.
const char* const kServerIp = KES_E2E_PEERS_IP;
const char* const kRawPort = "29100";
const char* const kIdlePort = "29101";
const char* const kRfcPort = "29200";
const char* const kNobodyPort = "29109";
constexpr unsigned short kRawFarEnd = 29301;
constexpr unsigned short kRfcFarEnd = 29311;
constexpr unsigned short kRfcSettingsProbe = 29312;

// Port numbers of this executable; the registry of the test prefix is shared, the stand-in's
// ports are per process.
constexpr int kRawNumber = 231;
constexpr int kRfcNumber = 232;
constexpr int kIdleNumber = 233;
constexpr int kNobodyNumber = 234;
constexpr int kHeldNumber = 235;
constexpr int kSlowNumber = 236;
constexpr int kSavedNumber = 237;
constexpr char kServerHw[] = "02:4B:45:E2:E0:01";
// Enough for three reads from the application (1022, 1022, 956) and many received blocks.
constexpr size_t kBulkSize = 3000;
// The big transfer: its size, the pieces written at once, and the offset of its port numbers.
constexpr size_t kBigTransferSize = 16 * 1024;
constexpr size_t kBigTransferPiece = 1500;
constexpr int kBigTransferOffset = 10;
// How the log shows ser2net's answer to the rate 65535 (value bytes FF doubled on the wire).
constexpr char kOddRateAnswer[] =
    "Received Telnet command from server:\r\n\t0xFF 0xFA 0x2C 0x65 0x00 0x00 0xFF 0xFF 0xFF 0xF0 ";

CPortTestApp theApp("KesPortE2ETest");
::testing::Environment* const winsock = ::testing::AddGlobalTestEnvironment(new WinsockEnvironment);
test_peers::TerminalFarEnds terminals(kServerIp, kRfcSettingsProbe);

std::string Name(int n) { return "COM" + std::to_string(n); }

std::string ItemText(HWND window, int id) {
  HWND item = GetDlgItem(window, id);
  std::string text(size_t(GetWindowTextLengthA(item)) + 1, '\0');
  text.resize(size_t(GetWindowTextA(item, &text[0], int(text.size()))));
  return text;
}

// Every byte value, repeated, so that bytes FF appear all through the bulk.
std::string Bulk() {
  std::string b(kBulkSize, '\0');
  for (size_t i = 0; i < kBulkSize; ++i) b[i] = char(uint8_t(i));
  return b;
}

size_t CountFF(const std::string& s) { return size_t(std::count(s.begin(), s.end(), '\xFF')); }

Bytes AsBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }
std::string AsText(const Bytes& b) { return std::string(b.begin(), b.end()); }

bool Has(const std::vector<std::string>& words, const std::string& w) {
  return std::find(words.begin(), words.end(), w) != words.end();
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class PortEndToEnd : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    OleInitialize(nullptr);
    theApp.UseRegistry();
    theApp.ClearRegistry();
    PortMessages::Get().Install(IDOK);
    ASSERT_TRUE(stub.Load());
    table = new CVirtualPortTable;
  }
  static void RestoreAcceptLimit() { stub.SetAcceptLimit(-1); }
  static void TearDownTestSuite() {
    // Whatever a failed case left open is closed, so that every port goes and its thread ends.
    for (int n : {kRawNumber, kRfcNumber, kIdleNumber, kNobodyNumber, kHeldNumber, kSlowNumber, kSavedNumber,
                  kRawNumber + kBigTransferOffset, kRfcNumber + kBigTransferOffset}) {
      stub.AppOpen(Name(n).c_str(), FALSE);
    }
    if (table) table->CloseAllPorts();
    delete table;
    table = nullptr;
    theApp.ClearRegistry();
    OleUninitialize();
  }
  void SetUp() override { PortMessages::Get().Install(IDOK); }
  void TearDown() override {
    if (m_thread) CloseHandle(m_thread);
    m_thread = nullptr;
  }

  // Creates COM<n> through the table and finds its status window and its thread.
  void CreatePort(int n, const char* tcpPort, int flags) {
    m_name = Name(n);
    ASSERT_EQ(PORTTABLE_OK, table->CreatePort(n, kServerHw, n - kRawNumber, kServerIp, tcpPort, flags, TRUE));
    ASSERT_EQ(n, table->FindOpenPort(kServerHw, n - kRawNumber));
    window = FindWindowA("#32770", ("Creating Virtual Port: " + m_name).c_str());
    ASSERT_NE(nullptr, window);
    const DWORD threadId = GetWindowThreadProcessId(window, nullptr);
    ASSERT_NE(GetCurrentThreadId(), threadId);
    m_thread = OpenThread(SYNCHRONIZE, FALSE, threadId);
    ASSERT_NE(nullptr, m_thread);
    EXPECT_EQ(tcpPort, ItemText(window, IDC_PORT_TCP));
    EXPECT_EQ("Closed", ItemText(window, IDC_PORT_STATUS));
  }
  // Status view and logging on, as the user would set them.
  void ShowStatusWithLog(int n) {
    table->ShowPortStatus(n);
    ASSERT_TRUE(test_pump::PumpUntil([&] { return IsWindowVisible(window) != FALSE; }));
    SendMessageA(GetDlgItem(window, IDC_PORT_LOGGING), BM_CLICK, 0, 0);
    ASSERT_EQ(BST_CHECKED, IsDlgButtonChecked(window, IDC_PORT_LOGGING));
  }
  // Deletes the port; its window is gone, the control has given the port up, its thread ended.
  void DeletePort(int n) {
    ASSERT_EQ(PORTTABLE_OK, table->DeletePort(n));
    EXPECT_EQ(PORTSTATE_FREE, table->GetPortState(n));
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(stub.PortExists(m_name.c_str()));
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(m_thread, 0));
    EXPECT_EQ(-1, table->FindOpenPort(kServerHw, n - kRawNumber));
  }
  // Everything the host hands to the application until it has at least count bytes, or less
  // when the time ran out (the caller compares what came).
  [[nodiscard]] std::string AppReceives(size_t count) {
    std::string got;
    static_cast<void>(test_pump::PumpUntil([&] {
      got += stub.TakeAll(m_name.c_str());
      return got.size() >= count;
    }));
    return got;
  }
  [[nodiscard]] bool LogShows(const std::string& part) {
    return test_pump::PumpUntil([&] { return Contains(ItemText(window, IDC_PORT_LOG), part); });
  }
  std::string Messages() {
    std::string all;
    for (const std::string& t : PortMessages::Get().Texts()) all += t + "\n";
    return all;
  }

  static VspStub stub;
  static CVirtualPortTable* table;
  HWND window = nullptr;
  HANDLE m_thread = nullptr;
  std::string m_name;
};

VspStub PortEndToEnd::stub;
CVirtualPortTable* PortEndToEnd::table = nullptr;

struct LinkCase {
  const char* title;
  int number;
  const char* tcpPort;
  int flags;
  unsigned short farEnd;
};

class PortEndToEndLink : public PortEndToEnd, public ::testing::WithParamInterface<LinkCase> {};

// The whole road of one port: create, open, data both ways with every byte value, line settings,
// counters in the status window, close, reopen (the server's one connection was given back),
// close, delete.
TEST_P(PortEndToEndLink, TrafficAndSettingsRunFromTheApplicationToTheTerminalAndBack) {
  const LinkCase& c = GetParam();
  const bool rfc = (c.flags & PORTFLAG_RFC2217) != 0;
  PeerSocket& terminal = terminals.FarEnd(c.farEnd);
  ASSERT_TRUE(terminal.Valid()) << "the terminal's far end behind ser2net taking a connection";
  CreatePort(c.number, c.tcpPort, c.flags);
  EXPECT_EQ(rfc ? BST_CHECKED : BST_UNCHECKED, IsDlgButtonChecked(window, IDC_PORT_RFC2217));
  ShowStatusWithLog(c.number);
  const char* name = m_name.c_str();

  ASSERT_TRUE(stub.AppOpen(name, TRUE));
  ASSERT_EQ("Open", ItemText(window, IDC_PORT_STATUS)) << Messages();
  EXPECT_TRUE(LogShows("*** Virtual port (" + m_name + ") opened ***"));
  // ser2net's own negotiation is logged, never handed to the application.
  if (rfc) {
    EXPECT_TRUE(LogShows("Received Telnet command from server:\r\n\t0xFF "));
  }

  const std::string bulk = Bulk();
  ASSERT_TRUE(stub.AppWrite(name, bulk.data(), long(bulk.size())));
  EXPECT_EQ(bulk, AsText(terminal.Receive(bulk.size())));
  EXPECT_TRUE(LogShows("Port received 3000 byte(s).\r\nPort received 1978 byte(s).\r\nPort received 956 byte(s)."));
  terminal.Send(AsBytes(bulk));
  EXPECT_EQ(bulk, AppReceives(bulk.size()));
  // A run of bytes FF (in RFC 2217 mode pairs on the wire, cut anywhere by the received blocks).
  const std::string run = "A" + std::string(999, '\xFF');
  terminal.Send(AsBytes(run));
  EXPECT_EQ(run, AppReceives(run.size()));

  // In RFC 2217 mode bytes FF are doubled on the wire both ways, and the counters count the wire.
  const size_t txWire = bulk.size() + (rfc ? CountFF(bulk) : 0);
  const size_t rxData = bulk.size() + run.size() + (rfc ? CountFF(bulk) + CountFF(run) : 0);
  EXPECT_TRUE(test_pump::PumpUntil([&] { return ItemText(window, IDC_PORT_TX) == std::to_string(txWire); }))
      << ItemText(window, IDC_PORT_TX);
  EXPECT_TRUE(test_pump::PumpUntil([&] {
    const long rx = std::atol(ItemText(window, IDC_PORT_RX).c_str());
    return rfc ? rx >= long(rxData) : rx == long(rxData);
  })) << ItemText(window, IDC_PORT_RX);

  // The application's line settings: 19200 baud, two stop bits, even parity, 7 data bits,
  // hardware flow control.
  if (rfc) {
    // A rate with value bytes FF: doubled inside the command both ways, the answer one command.
    const long odd = 65535;
    ASSERT_TRUE(stub.Fire(name, VSPORT_EV_BAUDRATE, &odd, 1));
    EXPECT_TRUE(LogShows(kOddRateAnswer)) << ItemText(window, IDC_PORT_LOG);
  }
  const long rate = 19200;
  const long line[3] = {2, 2, 7};
  const long flow[4] = {0x09, 0x80, 0, 0};
  ASSERT_TRUE(stub.Fire(name, VSPORT_EV_BAUDRATE, &rate, 1));
  ASSERT_TRUE(stub.Fire(name, VSPORT_EV_LINECONTROL, line, 3));
  ASSERT_TRUE(stub.Fire(name, VSPORT_EV_HANDFLOW, flow, 4));
  EXPECT_TRUE(LogShows("Baudrate  modified (19200)"));
  EXPECT_TRUE(LogShows("Line control changed:\r\n   StopBits: 2 Parity: 2 WrdLen: 7"));
  if (rfc) {
    // The server confirms each; the pseudo-terminal shows what it can hold (a pty always keeps 8
    // data bits without parity, so those two are seen in the answers only).
    const std::string answer = "Received Telnet command from server:\r\n\t";
    for (const char* confirm : {"0xFF 0xFA 0x2C 0x65 0x00 0x00 0x4B 0x00 0xFF 0xF0 ", "0xFF 0xFA 0x2C 0x68 0x02 0xFF 0xF0 ",
                                "0xFF 0xFA 0x2C 0x67 0x03 0xFF 0xF0 ", "0xFF 0xFA 0x2C 0x66 0x07 0xFF 0xF0 ",
                                "0xFF 0xFA 0x2C 0x69 0x03 0xFF 0xF0 "}) {
      EXPECT_TRUE(LogShows(answer + confirm)) << confirm;
    }
    // Nothing else was taken into the answer to the odd rate.
    EXPECT_TRUE(Contains(ItemText(window, IDC_PORT_LOG), std::string(kOddRateAnswer) + "\r\n"));
    const std::vector<std::string> settings = terminals.LineSettings();
    EXPECT_TRUE(Has(settings, "19200"));
    EXPECT_TRUE(Has(settings, "cstopb"));
    EXPECT_TRUE(Has(settings, "crtscts"));
  }
  // Nothing of the settings reached the application as data.
  EXPECT_EQ("", stub.TakeAll(name));
  Shot(window, rfc ? "port_e2e_rfc2217.png" : "port_e2e_raw.png");

  // The application closes the port: the link closes, the control hears it.
  ASSERT_TRUE(stub.AppOpen(name, FALSE));
  EXPECT_EQ("Closed", ItemText(window, IDC_PORT_STATUS));
  EXPECT_EQ(1, stub.CallCount(name, VSPORT_LINKCLOSED));
  EXPECT_TRUE(LogShows("*** Virtual port (" + m_name + ") closed ***\r\n"));
  // Counters keep their values after the link closed.
  EXPECT_EQ(std::to_string(txWire), ItemText(window, IDC_PORT_TX));

  // Opened again, the server takes the new connection (it serves one at a time), counting anew.
  ASSERT_TRUE(stub.AppOpen(name, TRUE));
  ASSERT_EQ("Open", ItemText(window, IDC_PORT_STATUS)) << Messages();
  const std::string again("\xFF" "again", 6);
  ASSERT_TRUE(stub.AppWrite(name, again.data(), long(again.size())));
  EXPECT_EQ(again, AsText(terminal.Receive(again.size())));
  terminal.Send(AsBytes("back\xFF"));
  EXPECT_EQ("back\xFF", AppReceives(5));
  EXPECT_TRUE(test_pump::PumpUntil([&] { return ItemText(window, IDC_PORT_TX) == (rfc ? "7" : "6"); }));
  ASSERT_TRUE(stub.AppOpen(name, FALSE));

  DeletePort(c.number);
  EXPECT_EQ("", Messages());
}

// Both ways at once, more than any buffer holds: every byte arrives, in order, once.
TEST_P(PortEndToEndLink, ABigTransferBothWaysAtOnceArrivesWhole) {
  const LinkCase& c = GetParam();
  PeerSocket& terminal = terminals.FarEnd(c.farEnd);
  ASSERT_TRUE(terminal.Valid()) << "the terminal's far end behind ser2net taking a connection";
  const int n = c.number + kBigTransferOffset;
  CreatePort(n, c.tcpPort, c.flags);
  const char* name = m_name.c_str();
  ASSERT_TRUE(stub.AppOpen(name, TRUE));
  ASSERT_EQ("Open", ItemText(window, IDC_PORT_STATUS)) << Messages();

  std::string up(kBigTransferSize, '\0'), down(kBigTransferSize, '\0');
  for (size_t i = 0; i < kBigTransferSize; ++i) {
    up[i] = char(uint8_t(i * 7 + i / 256));
    down[i] = char(uint8_t(i * 13 + i / 512));
  }
  Bytes atTerminal;
  std::thread sender([&] {
    const Bytes all = AsBytes(down);
    for (size_t done = 0; done < all.size(); done += kBigTransferPiece) {
      const int piece = int(std::min(kBigTransferPiece, all.size() - done));
      if (send(terminal.Handle(), reinterpret_cast<const char*>(all.data() + done), piece, 0) != piece) return;
    }
  });
  std::thread reader([&] { atTerminal = terminal.Receive(up.size()); });
  for (size_t done = 0; done < up.size(); done += kBigTransferPiece) {
    const size_t piece = std::min(kBigTransferPiece, up.size() - done);
    ASSERT_TRUE(stub.AppWrite(name, up.data() + done, long(piece)));
  }
  const std::string atApp = AppReceives(down.size());
  sender.join();
  reader.join();
  EXPECT_TRUE(atApp == down) << atApp.size();
  EXPECT_TRUE(AsText(atTerminal) == up) << atTerminal.size();

  ASSERT_TRUE(stub.AppOpen(name, FALSE));
  DeletePort(n);
  EXPECT_EQ("", Messages());
}

INSTANTIATE_TEST_SUITE_P(Modes, PortEndToEndLink,
                         ::testing::Values(LinkCase{"Raw", kRawNumber, kRawPort, 0, kRawFarEnd},
                                           LinkCase{"Rfc2217", kRfcNumber, kRfcPort,
                                                    PORTFLAG_RFC2217 | PORTFLAG_STRICTBAUD, kRfcFarEnd}),
                         [](const ::testing::TestParamInfo<LinkCase>& info) { return info.param.title; });

// The server drops the connection (this port of ser2net after two idle seconds): the user is told,
// the window shows the link closed, and the application's data waits until it reopens the port.
TEST_F(PortEndToEnd, TheServerClosingTheConnectionClosesTheLink) {
  CreatePort(kIdleNumber, kIdlePort, 0);
  ShowStatusWithLog(kIdleNumber);
  const char* name = m_name.c_str();
  ASSERT_TRUE(stub.AppOpen(name, TRUE));
  ASSERT_EQ("Open", ItemText(window, IDC_PORT_STATUS)) << Messages();
  ASSERT_TRUE(test_pump::PumpUntil([] { return !PortMessages::Get().Texts().empty(); }, 30000));
  const std::string text = PortMessages::Get().Texts()[0];
  EXPECT_TRUE(Contains(text, "communicating with remote server.\nVirtual port \"" + m_name + "\" closed.")) << text;
  EXPECT_EQ("Closed", ItemText(window, IDC_PORT_STATUS));
  EXPECT_TRUE(LogShows("*** Virtual port (" + m_name + ") closed ***"));

  const long reads = stub.CallCount(name, VSPORT_READFROMAPP);
  ASSERT_TRUE(stub.AppWrite(name, "late", 4));
  EXPECT_EQ(reads, stub.CallCount(name, VSPORT_READFROMAPP));
  ASSERT_TRUE(stub.AppOpen(name, FALSE));
  EXPECT_EQ(1, stub.CallCount(name, VSPORT_LINKCLOSED));
  DeletePort(kIdleNumber);
}

// Nobody listens at the port's server port: the user is told, the application keeps its open
// port, and its data is not read.
TEST_F(PortEndToEnd, AServerThatDoesNotAnswerLeavesThePortOpenWithoutALink) {
  CreatePort(kNobodyNumber, kNobodyPort, 0);
  const char* name = m_name.c_str();
  ASSERT_TRUE(stub.AppOpen(name, TRUE));
  ASSERT_EQ(1u, PortMessages::Get().Texts().size());
  EXPECT_EQ("Unable to open virtual port \"" + m_name + "\".\nEnsure that the server is powered on and is on line.",
            PortMessages::Get().Texts()[0]);
  EXPECT_EQ("Closed", ItemText(window, IDC_PORT_STATUS));
  ASSERT_TRUE(stub.AppWrite(name, "x", 1));
  EXPECT_EQ(0, stub.CallCount(name, VSPORT_READFROMAPP));
  ASSERT_TRUE(stub.AppOpen(name, FALSE));
  DeletePort(kNobodyNumber);
}

// Deleting a port that an application holds open is refused, and closes the link (the server's
// connection is free again); the port goes once the application has closed it.
TEST_F(PortEndToEnd, DeletingAPortHeldOpenClosesItsLinkAndKeepsThePort) {
  PeerSocket& terminal = terminals.FarEnd(kRawFarEnd);
  ASSERT_TRUE(terminal.Valid()) << "the terminal's far end behind ser2net taking a connection";
  CreatePort(kHeldNumber, kRawPort, 0);
  const char* name = m_name.c_str();
  ASSERT_TRUE(stub.AppOpen(name, TRUE));
  ASSERT_EQ("Open", ItemText(window, IDC_PORT_STATUS)) << Messages();

  EXPECT_EQ(PORTTABLE_FAILED, table->DeletePort(kHeldNumber));
  EXPECT_EQ(PORTSTATE_DEFINED, table->GetPortState(kHeldNumber));
  EXPECT_EQ(kHeldNumber, table->FindOpenPort(kServerHw, kHeldNumber - kRawNumber));
  EXPECT_TRUE(IsWindow(window));
  EXPECT_EQ("Closed", ItemText(window, IDC_PORT_STATUS));
  table->CloseAllPorts();
  EXPECT_EQ(PORTSTATE_DEFINED, table->GetPortState(kHeldNumber));

  // The application reopens: the server's one connection was given back, data flows again.
  ASSERT_TRUE(stub.AppOpen(name, FALSE));
  ASSERT_TRUE(stub.AppOpen(name, TRUE));
  ASSERT_EQ("Open", ItemText(window, IDC_PORT_STATUS)) << Messages();
  ASSERT_TRUE(stub.AppWrite(name, "held", 4));
  EXPECT_EQ("held", AsText(terminal.Receive(4)));
  terminal.Send(AsBytes("ok"));
  EXPECT_EQ("ok", AppReceives(2));

  ASSERT_TRUE(stub.AppOpen(name, FALSE));
  DeletePort(kHeldNumber);
  EXPECT_EQ("", Messages());
}

// An application that reads slowly gets every byte; one that reads nothing loses the block that
// waits for it (the user is told), and the link goes on with the next one.
TEST_F(PortEndToEnd, AnApplicationThatStopsReadingLosesOneBlockAndTheLinkGoesOn) {
  PeerSocket& terminal = terminals.FarEnd(kRawFarEnd);
  ASSERT_TRUE(terminal.Valid()) << "the terminal's far end behind ser2net taking a connection";
  CreatePort(kSlowNumber, kRawPort, 0);
  const char* name = m_name.c_str();
  ASSERT_TRUE(stub.AppOpen(name, TRUE));
  ASSERT_EQ("Open", ItemText(window, IDC_PORT_STATUS)) << Messages();

  struct Restore {
    ~Restore() { RestoreAcceptLimit(); }
  } restore;
  stub.SetAcceptLimit(7);
  const std::string slow = "forty bytes for an application that is slow";
  terminal.Send(AsBytes(slow));
  EXPECT_EQ(slow, AppReceives(slow.size()));

  stub.SetAcceptLimit(0);
  terminal.Send(AsBytes("lost"));
  ASSERT_TRUE(test_pump::PumpUntil([] { return !PortMessages::Get().Texts().empty(); }, 60000));
  EXPECT_EQ("Error (ffffff9c) processing data received from remote device", PortMessages::Get().Texts()[0]);
  EXPECT_EQ("Open", ItemText(window, IDC_PORT_STATUS));
  stub.SetAcceptLimit(-1);
  terminal.Send(AsBytes("next"));
  EXPECT_EQ("next", AppReceives(4));
  ASSERT_TRUE(stub.AppWrite(name, "still", 5));
  EXPECT_EQ("still", AsText(terminal.Receive(5)));

  ASSERT_TRUE(stub.AppOpen(name, FALSE));
  DeletePort(kSlowNumber);
}

// A port added as the Ports command does (no wait) and saved, closed at exit, and created again
// from its saved definition at the next start, links as before.
TEST_F(PortEndToEnd, ASavedPortIsCreatedAgainAtStartAndLinks) {
  PeerSocket& terminal = terminals.FarEnd(kRfcFarEnd);
  ASSERT_TRUE(terminal.Valid()) << "the terminal's far end behind ser2net taking a connection";
  const int serverPort = kSavedNumber - kRawNumber;
  const int flags = PORTFLAG_RFC2217 | PORTFLAG_AUTOSTART;
  ASSERT_EQ(PORTTABLE_OK, table->CreatePort(kSavedNumber, kServerHw, serverPort, kServerIp, kRfcPort, flags, FALSE));
  table->SavePort(kSavedNumber);
  table->CloseAllPorts();
  ASSERT_EQ(PORTSTATE_FREE, table->GetPortState(kSavedNumber));

  table->LoadPorts();
  ASSERT_EQ(kSavedNumber, table->FindOpenPort(kServerHw, serverPort));
  m_name = Name(kSavedNumber);
  window = FindWindowA("#32770", ("Creating Virtual Port: " + m_name).c_str());
  ASSERT_NE(nullptr, window);
  m_thread = OpenThread(SYNCHRONIZE, FALSE, GetWindowThreadProcessId(window, nullptr));
  EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(window, IDC_PORT_RFC2217));
  const char* name = m_name.c_str();
  ASSERT_TRUE(stub.AppOpen(name, TRUE));
  ASSERT_EQ("Open", ItemText(window, IDC_PORT_STATUS)) << Messages();
  ASSERT_TRUE(stub.AppWrite(name, "\xFFsaved", 6));
  EXPECT_EQ("\xFFsaved", AsText(terminal.Receive(6)));
  terminal.Send(AsBytes("\xFFloaded"));
  EXPECT_EQ("\xFFloaded", AppReceives(7));
  ASSERT_TRUE(stub.AppOpen(name, FALSE));

  DeletePort(kSavedNumber);
  table->DeletePortKey(kSavedNumber);
  CString hw, ip, tcp;
  int port = 0, saved = 0;
  EXPECT_FALSE(table->LoadPortDefinition(kSavedNumber, hw, ip, tcp, port, saved));
  EXPECT_EQ("", Messages());
}

}  // namespace
