// The UDP transport on loopback (a datagram echo at port 161) with window notification, and the IPX transport's refusal here.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "Snmp.h"
#include "SnmpTransport.h"
#include "WindowMessageWaiter.h"
#include "WinsockFixture.h"

namespace {

// These tests call the transport through its function table, on a session record they fill in by
// hand, and read the record's socket fields to see what each call opened or closed. A readable
// socket posts kNotifyMessage to a hidden window; the waiter picks it up, and Receive then takes
// the datagram. Winsock is started once for the UDP suite, while each test gets a fresh record and
// window. The IPX tests expect a refusal, first from the table itself and then through the
// library's public calls.
const UINT kNotifyMessage = WM_USER + 0x161;
const char kAgentAddress[] = "127.0.161.2";  // the datagram echo of udp_echo.sh
const char kTrapSender[] = "127.0.161.3";
const DWORD kWaitMs = 10000;

// Wine binds a socket to an interface address as "any address on that interface", so a
// Wine peer's datagrams may leave from the interface's first address instead of its own.
bool IsLoopbackSender(const std::string& text, const char* peer) {
  return text == peer || text == "127.0.0.1";
}

// A plain Windows socket that sends traps or holds the trap port.
class Peer {
 public:
  // Port 0 lets the system choose one. The result of bind is kept rather than checked here,
  // because whether a port can be taken is what some tests want to know through bound().
  Peer(const char* address, u_short port) {
    m_socket = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local = Address(address, port);
    m_bound = bind(m_socket, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0;
  }
  // Closing the socket frees its port, so how long a Peer lives decides how long the port is held.
  ~Peer() { closesocket(m_socket); }
  bool bound() const { return m_bound; }

  // inet_addr already returns network byte order, so only the port goes through htons.
  static sockaddr_in Address(const char* address, u_short port) {
    sockaddr_in a;
    memset(&a, 0, sizeof a);
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = inet_addr(address);
    return a;
  }

  void SendTo(const sockaddr_in& to, const std::string& data) {
    sendto(m_socket, data.data(), static_cast<int>(data.size()), 0,
           reinterpret_cast<const sockaddr*>(&to), sizeof to);
  }

 private:
  SOCKET m_socket;
  bool m_bound;
};

// Prepares a session record as a caller of the transport would, with the window to notify, no open
// sockets and the echo as the agent.
class UdpTransportTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { winsock.Start(); }
  static void TearDownTestSuite() { winsock.Stop(); }
  static inline WinsockSession winsock;

  void SetUp() override {
    ops = SnmpTransportTable(SNMP_TRANSPORT_UDP);
    memset(&session, 0, sizeof session);
    session.kind = SNMP_KIND_SESSION;
    session.window = waiter.window();
    session.message = kNotifyMessage;
    session.serialPort = SNMP_NO_PORT;
    // Closed sockets are marked with SNMP_NO_SOCKET, the value the tests compare against, so the
    // zeroed fields are set explicitly.
    session.udp.datagram = session.udp.trap = SNMP_NO_SOCKET;
    session.ipx.datagram = session.ipx.trap = SNMP_NO_SOCKET;
    memset(&agent, 0, sizeof agent);
    ASSERT_EQ(1u, ops->TextToEntity(kAgentAddress, &agent));
  }
  // Runs after every test, so Close must also accept a session that is already closed, as after
  // CloseReleasesBothSockets.
  void TearDown() override { ops->Close(&session); }

  uint32_t Send(const std::string& data) {
    smiOCTETS octets = {static_cast<smiUINT32>(data.size()),
                        reinterpret_cast<smiLPBYTE>(const_cast<char*>(data.data()))};
    return ops->Send(&session, &agent, &octets);
  }

  // Receive as the library does, into the 1408-byte buffer; the datagram in *data.
  uint32_t Receive(std::string* data, SnmpEntityRecord* source) {
    std::vector<uint8_t> buffer(SNMP_MAX_MESSAGE);
    // The length is the buffer's capacity on the way in and the datagram's size on the way out.
    smiOCTETS octets = {SNMP_MAX_MESSAGE, buffer.data()};
    SnmpEntityRecord destination;
    // Both records are filled with a nonzero pattern, so a field that the transport fails to write
    // shows up in the checks.
    memset(source, 0xEE, sizeof *source);
    memset(&destination, 0xEE, sizeof destination);
    uint32_t r = ops->Receive(&session, source, &destination, &octets);
    if (r == 1) {
      data->assign(reinterpret_cast<char*>(buffer.data()), octets.len);
      EXPECT_EQ(0u, destination.transport);
      EXPECT_EQ(0, memcmp(destination.ipv4, "\0\0\0\0", 4));
    }
    return r;
  }

  // Waits until a datagram is received (a notification may be left over from one that a
  // send dropped); false after kWaitMs.
  [[nodiscard]] bool ReceiveNext(std::string* data) {
    // Unsigned subtraction gives the right elapsed time even when the tick count wraps: from
    // 0xFFFFFFF0 to 0x10 is 32 ms.
    DWORD start = GetTickCount();
    SnmpEntityRecord source;
    while (GetTickCount() - start < kWaitMs) {
      if (!waiter.Wait(kWaitMs - (GetTickCount() - start))) return false;
      // Any result other than 1, such as 8 for a leftover notification with nothing behind it,
      // goes back to waiting for the time that is left.
      if (Receive(data, &source) == 1) return true;
    }
    return false;
  }

  std::string SourceText(const SnmpEntityRecord& source) {
    char text[32] = "";
    ops->EntityToText(&source, sizeof text, text);
    return text;
  }

  WindowMessageWaiter waiter{kNotifyMessage};
  const SnmpTransportOps* ops = nullptr;
  SnmpSessionRecord session;
  SnmpEntityRecord agent;
};

TEST_F(UdpTransportTest, RequestGoesToPort161AndTheAnswerIsNotified) {
  ASSERT_EQ(1u, Send("request-1"));
  // Nothing called Open, so Send itself must have opened the transport. The trap socket stays
  // closed until Register asks for it.
  EXPECT_EQ(1u, session.udpOpen);
  EXPECT_EQ(SNMP_NO_SOCKET, session.udp.trap);
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  ASSERT_TRUE(waiter.Wait(kWaitMs, &wParam, &lParam));
  // The notification carries the socket in wParam and the event and error code in lParam, so a
  // window serving both sockets can tell which one is readable.
  EXPECT_EQ(session.udp.datagram, static_cast<uintptr_t>(wParam));
  EXPECT_EQ(FD_READ, WSAGETSELECTEVENT(lParam));
  EXPECT_EQ(0, WSAGETSELECTERROR(lParam));
  std::string data;
  SnmpEntityRecord source;
  ASSERT_EQ(1u, Receive(&data, &source));
  EXPECT_EQ("request-1", data);  // the echo at port 161 sent it back
  EXPECT_EQ(0u, source.transport);
  EXPECT_EQ(kAgentAddress, SourceText(source));
  // 8 is the result when there is nothing to deliver, as opposed to a datagram (1).
  EXPECT_EQ(8u, Receive(&data, &source));  // nothing more
}

TEST_F(UdpTransportTest, SecondSendDropsTheWaitingAnswer) {
  ASSERT_EQ(1u, Send("first"));
  ASSERT_TRUE(waiter.Wait(kWaitMs));  // its answer waits now
  ASSERT_EQ(1u, Send("second"));
  std::string data;
  // A single Wait could return on a notification left from the first answer, so ReceiveNext is
  // used to wait until a datagram is really there.
  ASSERT_TRUE(ReceiveNext(&data));
  EXPECT_EQ("second", data);
  SnmpEntityRecord source;
  // Nothing else is queued, which shows that the first answer was discarded and not just
  // overtaken.
  EXPECT_EQ(8u, Receive(&data, &source));
}

TEST_F(UdpTransportTest, DatagramLargerThanTheBufferIsNotReceived) {
  // One byte over the limit: with the 1408-byte buffer, 1409 bytes come back from the echo and are
  // reported as 8, not as a shortened message.
  ASSERT_EQ(1u, Send(std::string(SNMP_MAX_MESSAGE + 1, 'x')));
  ASSERT_TRUE(waiter.Wait(kWaitMs));
  std::string data;
  SnmpEntityRecord source;
  EXPECT_EQ(8u, Receive(&data, &source));
  ASSERT_EQ(1u, Send(std::string(SNMP_MAX_MESSAGE, 'y')));  // exactly full is fine
  ASSERT_TRUE(ReceiveNext(&data));
  EXPECT_EQ(std::string(SNMP_MAX_MESSAGE, 'y'), data);
}

TEST_F(UdpTransportTest, ReceiveBeforeAnythingArrivedGivesNoop) {
  // Opened explicitly so that there is a socket to read; the 8 below then means an empty queue.
  ASSERT_EQ(1u, ops->Open(&session));
  std::string data;
  SnmpEntityRecord source;
  EXPECT_EQ(8u, Receive(&data, &source));
}

TEST_F(UdpTransportTest, TrapSocketOnPort162) {
  ASSERT_EQ(1u, ops->Register(&session, 1));
  EXPECT_EQ(1u, session.udpOpen);  // register opens the transport
  ASSERT_NE(SNMP_NO_SOCKET, session.udp.trap);
  uintptr_t trap = session.udp.trap;
  ASSERT_EQ(1u, ops->Register(&session, 1));  // a second one keeps the socket
  EXPECT_EQ(trap, session.udp.trap);
  {
    // The inner block closes the sender before the trap port is tested again. Its own port is
    // chosen by the system and does not matter.
    Peer sender(kTrapSender, 0);
    ASSERT_TRUE(sender.bound());
    sender.SendTo(Peer::Address("127.0.0.1", SNMP_UDP_TRAP_PORT), "trap-1");
    WPARAM wParam = 0;
    ASSERT_TRUE(waiter.Wait(kWaitMs, &wParam));
    // The trap must be announced on the trap socket, not on the one used for requests.
    EXPECT_EQ(trap, static_cast<uintptr_t>(wParam));
    std::string data;
    SnmpEntityRecord source;
    ASSERT_EQ(1u, Receive(&data, &source));
    EXPECT_EQ("trap-1", data);
    EXPECT_TRUE(IsLoopbackSender(SourceText(source), kTrapSender)) << SourceText(source);
  }
  ASSERT_EQ(1u, ops->Register(&session, 0));
  EXPECT_EQ(SNMP_NO_SOCKET, session.udp.trap);
  // Unregistering gives up only the trap socket; the transport itself stays open for requests.
  EXPECT_EQ(1u, session.udpOpen);
  // The port is free again.
  Peer again("0.0.0.0", SNMP_UDP_TRAP_PORT);
  // The bind can succeed only if the transport has really released port 162.
  EXPECT_TRUE(again.bound());
}

TEST_F(UdpTransportTest, TrapPortTakenGivesNotAvailable) {
  // Takes the port on every address first, so that the transport's own bind must fail.
  Peer holder("0.0.0.0", SNMP_UDP_TRAP_PORT);
  ASSERT_TRUE(holder.bound());
  EXPECT_EQ(102u, ops->Register(&session, 1));
  // A failed registration must leave the field marked as closed, or a later Close would act on a
  // socket that was never obtained.
  EXPECT_EQ(SNMP_NO_SOCKET, session.udp.trap);
}

TEST_F(UdpTransportTest, CloseReleasesBothSockets) {
  // Register opens the request socket as well as the trap socket, so this one call gives Close
  // both to release.
  ASSERT_EQ(1u, ops->Register(&session, 1));
  EXPECT_EQ(1u, ops->Close(&session));
  EXPECT_EQ(SNMP_NO_SOCKET, session.udp.datagram);
  EXPECT_EQ(SNMP_NO_SOCKET, session.udp.trap);
  Peer again("0.0.0.0", SNMP_UDP_TRAP_PORT);
  EXPECT_TRUE(again.bound());
}

TEST_F(UdpTransportTest, EntityTexts) {
  SnmpEntityRecord e;
  memset(&e, 0, sizeof e);
  ASSERT_EQ(1u, ops->TextToEntity("192.0.0.192", &e));
  EXPECT_EQ(0u, e.transport);
  // Compared as raw bytes in network order. The address contains zero bytes, so a string
  // comparison would stop early.
  EXPECT_EQ(0, memcmp(e.ipv4, "\xC0\x00\x00\xC0", 4));
  memset(&e, 0, sizeof e);
  ASSERT_EQ(1u, ops->TextToEntity("localhost", &e));  // not an address: looked up by name
  EXPECT_EQ(0, memcmp(e.ipv4, "\x7F\x00\x00\x01", 4));
  char text[16];
  memset(text, 'x', sizeof text);
  // The size must include the terminator: nine characters need 10 bytes. With 9 the call returns
  // 11 and must leave the buffer untouched, as the next check shows.
  EXPECT_EQ(11u, ops->EntityToText(&e, 9, text));  // "127.0.0.1" needs 10 bytes
  EXPECT_EQ('x', text[0]);
  EXPECT_EQ(1u, ops->EntityToText(&e, 10, text));
  EXPECT_STREQ("127.0.0.1", text);
  memset(&e, 0, sizeof e);
  // An all-zero address is reported with 6, yet its text is still written.
  EXPECT_EQ(6u, ops->EntityToText(&e, sizeof text, text));
  EXPECT_STREQ("0.0.0.0", text);
}

TEST(IpxTransport, NoIpxStackHere) {
  WindowMessageWaiter waiter(kNotifyMessage);
  SnmpSessionRecord session;
  memset(&session, 0, sizeof session);
  session.window = waiter.window();
  session.message = kNotifyMessage;
  session.udp.datagram = session.udp.trap = SNMP_NO_SOCKET;
  session.ipx.datagram = session.ipx.trap = SNMP_NO_SOCKET;
  const SnmpTransportOps* ops = SnmpTransportTable(SNMP_TRANSPORT_IPX);
  SnmpEntityRecord agent;
  memset(&agent, 0, sizeof agent);
  // Reading the address text needs no IPX stack, so this succeeds although the calls that need a
  // socket return 100.
  ASSERT_EQ(1u, ops->TextToEntity("0000000a-00c0f0123456", &agent));
  uint8_t message[] = {0x30, 0x00};
  smiOCTETS octets = {sizeof message, message};
  EXPECT_EQ(100u, ops->Send(&session, &agent, &octets));
  EXPECT_EQ(100u, ops->Register(&session, 1));
  EXPECT_EQ(100u, ops->Open(&session));
  // After three refused calls the record must still describe a closed transport.
  EXPECT_EQ(0u, session.ipxOpen);
  EXPECT_EQ(SNMP_NO_SOCKET, session.ipx.datagram);
  EXPECT_EQ(1u, ops->Close(&session));
  EXPECT_EQ(1u, ops->Register(&session, 0));  // nothing open: nothing to do
}

TEST(IpxTransport, ThroughTheLibrary) {
  WindowMessageWaiter waiter(kNotifyMessage);
  ASSERT_EQ(1u, SnmpStartup(nullptr, nullptr, nullptr, nullptr, nullptr));
  HSNMP_SESSION session = SnmpOpen(waiter.window(), kNotifyMessage);
  HSNMP_ENTITY agent = SnmpStrToEntity(session, "0000000a:00c0f0123456");
  ASSERT_NE(0u, agent);
  // Exactly enough: 8 digits, a dash, 12 digits and the terminator make 22.
  char text[22];
  ASSERT_EQ(1u, SnmpEntityToStr(agent, sizeof text, text));
  // A colon and lower-case digits are accepted on input, but the text comes back with a dash and
  // in upper case.
  EXPECT_STREQ("0000000A-00C0F0123456", text);
  EXPECT_EQ(0u, SnmpStrToEntity(session, "kes-print-server"));  // no '.', not COM: IPX text
  EXPECT_EQ(6u, SnmpGetLastError(session));
  smiOCTETS community = {6, reinterpret_cast<smiLPBYTE>(const_cast<char*>("public"))};
  HSNMP_CONTEXT context = SnmpStrToContext(session, &community);
  HSNMP_PDU pdu = SnmpCreatePdu(session, SNMP_PDU_GET, 3, 0, 0, SnmpCreateVbl(session, nullptr, nullptr));
  // The public call reports failure as 0, and the transport's own code, 100, is then read with
  // SnmpGetLastError.
  EXPECT_EQ(0u, SnmpSendMsg(session, 0, agent, context, pdu));
  EXPECT_EQ(100u, SnmpGetLastError(session));
  EXPECT_EQ(0u, SnmpRegister(session, agent, 0, 0, nullptr, SNMPAPI_ON));
  EXPECT_EQ(100u, SnmpGetLastError(session));
  EXPECT_EQ(1u, SnmpClose(session));
  SnmpCleanup();
}

}  // namespace
