// The serial cable transport against a scripted device: handshake, framing, time-outs, ports.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "ScriptedSerialDevice.h"
#include "SnmpTransport.h"

namespace {

// Calls the serial transport's function table directly on a hand-made session record, with a
// scripted device in place of the ports. The record carries the state between calls: whether a
// port is connected, its name and its handle, which decide if a send or query needs a new
// handshake. Results are judged by the return code, by that record and by the device's log,
// counters and bytes. Several tests swap in a device of their own; the session must let go of its
// port before that device is destroyed, and the fixture's device is put back at the end.
const uint32_t kNotifyMessage = 0x8123;
SnmpWindowHandle const kWindow = reinterpret_cast<SnmpWindowHandle>(0x5150);

// Uses the same header builder as the transport, so comparing with it does not prove the layout.
// The hand-written bytes in ReceiveFailures and the length check on the longest message do: three
// mark bytes, the type, then the length, low byte first.
std::vector<uint8_t> Header(uint8_t type, uint16_t length) {
  uint8_t h[SNMP_SERIAL_HEADER_SIZE];
  SnmpSerialMakeHeader(h, type, length);
  return std::vector<uint8_t>(h, h + sizeof h);
}

class SerialTransportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SnmpSerialSetSystem(&device);
    ops = SnmpSerialTransportTable();
    memset(&session, 0, sizeof session);
    session.kind = SNMP_KIND_SESSION;
    session.window = kWindow;
    session.message = kNotifyMessage;
    // Zero is not the mark for "no port", and the fixture does not call Open, so the empty values
    // are set by hand after the memset.
    session.serialPort = SNMP_NO_PORT;
    session.udp.datagram = session.udp.trap = SNMP_NO_SOCKET;
    session.ipx.datagram = session.ipx.trap = SNMP_NO_SOCKET;
    com1 = Entity("COM1");
    com2 = Entity("COM2");
  }
  void TearDown() override {
    // Closes through the device before it is removed, since an open port object keeps a pointer to
    // it. With nothing connected this simply succeeds.
    ops->Close(&session);
    SnmpSerialSetSystem(nullptr);
  }

  SnmpEntityRecord Entity(const char* text) {
    SnmpEntityRecord e;
    memset(&e, 0, sizeof e);
    e.kind = SNMP_KIND_ENTITY;
    EXPECT_EQ(1u, ops->TextToEntity(text, &e)) << text;
    return e;
  }

  uint32_t Send(const SnmpEntityRecord& to, const std::vector<uint8_t>& message) {
    // The cast is needed because smiOCTETS has a non-const pointer.
    smiOCTETS octets = {static_cast<smiUINT32>(message.size()), const_cast<uint8_t*>(message.data())};
    return ops->Send(&session, &to, &octets);
  }

  // Receive into a 1408-byte buffer as the library does; the payload in *payload.
  uint32_t Receive(std::vector<uint8_t>* payload = nullptr) {
    std::vector<uint8_t> buffer(SNMP_MAX_MESSAGE);
    // The length goes in as the buffer's capacity and comes back as the payload's size.
    smiOCTETS octets = {SNMP_MAX_MESSAGE, buffer.data()};
    SnmpEntityRecord source, destination;
    memset(&source, 0, sizeof source);
    memset(&destination, 0, sizeof destination);
    uint32_t r = ops->Receive(&session, &source, &destination, &octets);
    // The transport leaves both entity records as they were; a frame on the cable carries no
    // addresses.
    EXPECT_EQ(0u, source.transport);
    EXPECT_EQ(0u, destination.transport);
    if (r == 1 && payload) payload->assign(buffer.begin(), buffer.begin() + octets.len);
    return r;
  }

  ScriptedSerialDevice device;
  const SnmpTransportOps* ops = nullptr;
  SnmpSessionRecord session;
  SnmpEntityRecord com1, com2;
  const std::vector<uint8_t> request = {0x30, 0x03, 0x02, 0x01, 0x00};
};

TEST(SerialEntityText, PortNames) {
  const SnmpTransportOps* ops = SnmpSerialTransportTable();
  // A name is "COM", exactly one further character and at most one colon, in upper case. "COM10"
  // is therefore refused with 3, while "COMx" passes although no such port need exist.
  struct Case {
    const char* text;
    uint32_t result;
    const char* port;
  } cases[] = {
      {"COM1", 1, "COM1"}, {"COM1:", 1, "COM1"}, {"COM9", 1, "COM9"}, {"COMx", 1, "COMx"},
      {"COM10", 3, ""},    {"COM", 3, ""},       {"com1", 3, ""},     {"COM1::", 3, ""},
      {"CON1", 3, ""},     {"", 3, ""},
  };
  for (const Case& c : cases) {
    SnmpEntityRecord e;
    memset(&e, 0, sizeof e);
    EXPECT_EQ(c.result, ops->TextToEntity(c.text, &e)) << c.text;
    // The transport number is set for refused names too, while the port name stays empty.
    EXPECT_EQ(2u, e.transport) << c.text;
    EXPECT_STREQ(c.port, e.serialPortName) << c.text;
  }
}

TEST(SerialEntityText, BackToText) {
  const SnmpTransportOps* ops = SnmpSerialTransportTable();
  SnmpEntityRecord e;
  memset(&e, 0, sizeof e);
  ASSERT_EQ(1u, ops->TextToEntity("COM3:", &e));
  char buffer[8];
  memset(buffer, 'x', sizeof buffer);
  // Five bytes hold the four characters and the NUL.
  EXPECT_EQ(1u, ops->EntityToText(&e, 5, buffer));
  EXPECT_STREQ("COM3", buffer);
  memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(11u, ops->EntityToText(&e, 4, buffer));
  // With room for four, the name is cut before its NUL, so the buffer must not be read as a string
  // after an 11.
  EXPECT_EQ(0, memcmp(buffer, "COM3x", 5));  // as much as fits, nothing beyond size
  EXPECT_EQ(11u, ops->EntityToText(&e, 0, buffer));
}

TEST_F(SerialTransportTest, FirstSendWakesThePortWithBreaksAndSendsAFrame) {
  ASSERT_EQ(1u, Send(com1, request));
  std::vector<std::string> expected = {"open COM1 overlapped", "close COM1", "open COM1 plain"};
  // The overlapped port serves only to wait for the device's break; the data goes through a
  // second, plain open.
  EXPECT_EQ(expected, device.log);
  ScriptedSerialDevice::Line& l = device.line("COM1");
  EXPECT_EQ(3, l.breaks);
  // One purge drops whatever came in during the handshake, so that the first receive starts at a
  // frame's beginning.
  EXPECT_EQ(1, l.purges);
  // 3 breaks of 20 + 20 ms, three polls of 100 ms, 200 ms settling.
  EXPECT_EQ(120u + 300u + 200u, device.sleptMs);
  std::vector<uint8_t> frame = Header(0x00, 5);
  frame.insert(frame.end(), request.begin(), request.end());
  EXPECT_EQ(frame, l.output);
  EXPECT_EQ(1u, session.serialConnected);
  EXPECT_STREQ("COM1", session.serialPortName);
  EXPECT_EQ(1, device.notifications);
  EXPECT_EQ(kWindow, device.notifiedWindow);
  EXPECT_EQ(kNotifyMessage, device.notifiedMessage);
}

TEST_F(SerialTransportTest, SecondSendToTheSamePortMakesNoNewHandshake) {
  ASSERT_EQ(1u, Send(com1, request));
  ASSERT_EQ(1u, Send(com1, request));
  EXPECT_EQ(2, device.line("COM1").opens_);  // overlapped and plain, once
  EXPECT_EQ(3, device.line("COM1").breaks);
  // Two whole frames of 6 header bytes and 5 payload bytes, 22 bytes in all.
  EXPECT_EQ(2u * (SNMP_SERIAL_HEADER_SIZE + request.size()), device.line("COM1").output.size());
  EXPECT_EQ(2, device.notifications);
}

TEST_F(SerialTransportTest, SendToAnotherPortClosesTheFirstWithoutDisconnect) {
  ASSERT_EQ(1u, Send(com1, request));
  // Remembered to show that switching ports writes no disconnect frame to the old one, although
  // closing the session does.
  size_t written = device.line("COM1").output.size();
  device.log.clear();
  ASSERT_EQ(1u, Send(com2, request));
  std::vector<std::string> expected = {"close COM1", "open COM2 overlapped", "close COM2",
                                       "open COM2 plain"};
  EXPECT_EQ(expected, device.log);
  EXPECT_EQ(written, device.line("COM1").output.size());
  EXPECT_EQ(3, device.line("COM2").breaks);
  EXPECT_STREQ("COM2", session.serialPortName);
}

TEST_F(SerialTransportTest, HandshakeFailuresGiveUndeliverable) {
  // The time slept shows how far each handshake got. The breaks take 120 ms; a silent device is
  // then polled every 100 ms for 6000 ms, whereas a failed or wrong event ends the wait at the
  // third poll, after 300 ms. A failed reopen comes after the further 200 ms of settling, and a
  // missing port fails before any sleep.
  struct Case {
    const char* what;
    void (*script)(ScriptedSerialDevice::Line&);
    uint32_t sleptMs;
  } cases[] = {
      {"no answer", [](ScriptedSerialDevice::Line& l) { l.answersBreak = false; }, 120 + 6000},
      {"line error only",
       [](ScriptedSerialDevice::Line& l) { l.events = SNMP_SERIAL_EVENT_ERROR; }, 120 + 300},
      {"wait fails", [](ScriptedSerialDevice::Line& l) { l.answer = SNMP_SERIAL_WAIT_FAILED; },
       120 + 300},
      {"port missing", [](ScriptedSerialDevice::Line& l) { l.opens = false; }, 0},
      {"reopen fails", [](ScriptedSerialDevice::Line& l) { l.reopens = false; }, 120 + 300 + 200},
  };
  for (const Case& c : cases) {
    // A new device for each case starts the counters at zero. The session can be reused because
    // every failure must leave it unconnected.
    ScriptedSerialDevice fresh;
    SnmpSerialSetSystem(&fresh);
    c.script(fresh.line("COM1"));
    EXPECT_EQ(104u, Send(com1, request)) << c.what;
    EXPECT_EQ(c.sleptMs, fresh.sleptMs) << c.what;
    // Holds in each case: 0 and 0 for the missing port, 1 and 1 for the others, the failed reopen
    // included.
    EXPECT_EQ(fresh.line("COM1").opens_, fresh.line("COM1").closes) << c.what;  // nothing left open
    EXPECT_EQ(0u, session.serialConnected) << c.what;
    EXPECT_EQ(SNMP_NO_PORT, session.serialPort) << c.what;
    EXPECT_TRUE(fresh.line("COM1").output.empty()) << c.what;
    EXPECT_EQ(0, fresh.notifications) << c.what;
  }
  SnmpSerialSetSystem(&device);
}

TEST_F(SerialTransportTest, FailedSwitchLeavesNothingToDisconnect) {
  ASSERT_EQ(1u, Send(com1, request));
  device.line("COM2").answersBreak = false;
  EXPECT_EQ(104u, Send(com2, request));
  // COM1 was already closed when COM2's handshake failed, so the session ends with neither port
  // and the Close below has nothing to send.
  EXPECT_EQ(0u, session.serialConnected);
  device.log.clear();
  EXPECT_EQ(1u, ops->Close(&session));
  EXPECT_TRUE(device.log.empty());
}

TEST_F(SerialTransportTest, LongestMessageStatesItsLengthLowByteFirst) {
  std::vector<uint8_t> message(SNMP_MAX_MESSAGE, 0xA5);
  ASSERT_EQ(1u, Send(com1, message));
  const std::vector<uint8_t>& out = device.line("COM1").output;
  ASSERT_EQ(SNMP_SERIAL_HEADER_SIZE + message.size(), out.size());
  EXPECT_EQ(Header(0x00, 1408), std::vector<uint8_t>(out.begin(), out.begin() + 6));
  // 1408 is 0x0580: 0x80 goes first, then 0x05.
  EXPECT_EQ(0x80, out[4]);
  EXPECT_EQ(0x05, out[5]);
}

TEST_F(SerialTransportTest, WriteFailuresGiveOtherError) {
  // The handshake makes no Write calls, so write 0 is the header and write 1 the payload.
  for (int which : {0, 1}) {  // header, then payload
    for (bool shortWrite : {false, true}) {
      ScriptedSerialDevice fresh;
      SnmpSerialSetSystem(&fresh);
      ops->Close(&session);
      ScriptedSerialDevice::Line& l = fresh.line("COM1");
      (shortWrite ? l.writeShortAt : l.writeFailAt) = which;
      EXPECT_EQ(199u, Send(com1, request)) << which << shortWrite;
      EXPECT_EQ(0, fresh.notifications);
      // Releases whatever the failed send left open while this device still exists; it is
      // destroyed at the end of each pass.
      ops->Close(&session);
    }
  }
  SnmpSerialSetSystem(&device);
}

TEST_F(SerialTransportTest, ReceiveReadsOneMessageFrame) {
  // Connects first, since a receive reads from the port that a send opened.
  ASSERT_EQ(1u, Send(com1, request));
  std::vector<uint8_t> answer = {0x30, 0x02, 0x05, 0x00};
  device.Answer("COM1", 0x00, answer);
  std::vector<uint8_t> got;
  ASSERT_EQ(1u, Receive(&got));
  EXPECT_EQ(answer, got);
  EXPECT_TRUE(device.line("COM1").input.empty());
}

TEST_F(SerialTransportTest, ReceiveFailures) {
  // Missing bytes, in header or payload, count as a time-out (108). A wrong mark or a type that is
  // neither message nor error gives 0. Stated lengths are read low byte first: D0 07 is 2000 and
  // 81 05 is 1409, both over the 1408-byte buffer, and only these two cases purge the input.
  struct Case {
    const char* what;
    std::vector<uint8_t> input;
    bool readFails;
    uint32_t result;
    bool purged;
  } cases[] = {
      {"nothing came", {}, false, 108, false},
      {"short header", {'.', ',', ':', 0x00}, false, 108, false},
      {"short payload", {'.', ',', ':', 0x00, 4, 0, 0x30, 0x02}, false, 108, false},
      {"read fails", {}, true, 199, false},
      {"error frame", {'.', ',', ':', 0xFE, 4, 0, 1, 2, 3, 4}, false, 199, false},
      {"no mark", {'.', ';', ':', 0x00, 1, 0, 0x30}, false, 0, false},
      {"query frame", {'.', ',', ':', 0x01, 1, 0, 0x30}, false, 0, false},
      {"disconnect frame", {'.', ',', ':', 0xFF, 0, 0}, false, 0, false},
      {"2000 bytes stated", {'.', ',', ':', 0x00, 0xD0, 0x07, 0x30, 0x82}, false, 109, true},
      {"1409 bytes stated", {'.', ',', ':', 0x00, 0x81, 0x05, 0x30}, false, 109, true},
  };
  ASSERT_EQ(1u, Send(com1, request));
  for (const Case& c : cases) {
    ScriptedSerialDevice::Line& l = device.line("COM1");
    // Replaces the input, so bytes left unread by one case cannot shift the frame of the next.
    l.input.assign(c.input.begin(), c.input.end());
    l.readFails = c.readFails;
    int purges = l.purges;
    EXPECT_EQ(c.result, Receive()) << c.what;
    EXPECT_EQ(c.purged ? purges + 1 : purges, l.purges) << c.what;
    if (c.purged) {
      EXPECT_TRUE(l.input.empty()) << c.what;
    }
    l.readFails = false;
  }
}

TEST_F(SerialTransportTest, ExactlyFullBufferIsAccepted) {
  ASSERT_EQ(1u, Send(com1, request));
  // 1408 bytes is the largest payload accepted; one more gives 109 in the table above.
  device.Answer("COM1", 0x00, std::vector<uint8_t>(SNMP_MAX_MESSAGE, 0x11));
  std::vector<uint8_t> got;
  ASSERT_EQ(1u, Receive(&got));
  EXPECT_EQ(size_t(SNMP_MAX_MESSAGE), got.size());
}

TEST_F(SerialTransportTest, CloseSendsDisconnectAndClosesThePort) {
  ASSERT_EQ(1u, Send(com1, request));
  // Clears the request so that only what Close writes is compared.
  device.line("COM1").output.clear();
  EXPECT_EQ(1u, ops->Close(&session));
  EXPECT_EQ(Header(0xFF, 0), device.line("COM1").output);
  EXPECT_EQ(2, device.line("COM1").closes);  // the handshake's port and the plain one
  EXPECT_EQ(0u, session.serialConnected);
  EXPECT_STREQ("", session.serialPortName);
  EXPECT_EQ(SNMP_NO_PORT, session.serialPort);
  EXPECT_EQ(1u, ops->Close(&session));  // nothing left: success
}

TEST_F(SerialTransportTest, CloseFailures) {
  for (int failure = 0; failure < 3; ++failure) {
    ScriptedSerialDevice fresh;
    SnmpSerialSetSystem(&fresh);
    // Each pass needs a new connection, which works only because the Close before it reset the
    // session even though it reported failure.
    ASSERT_EQ(1u, Send(com1, request));
    ScriptedSerialDevice::Line& l = fresh.line("COM1");
    // The counter is the index of the next write. After the request's header and payload it stands
    // at 2, so the disconnect frame is the one that fails.
    if (failure == 0) l.writeFailAt = l.writes;
    if (failure == 1) l.writeShortAt = l.writes;
    if (failure == 2) l.closeFails = true;
    EXPECT_EQ(102u, ops->Close(&session)) << failure;
    EXPECT_EQ(2, l.closes) << failure;  // the port is closed whatever failed
    EXPECT_EQ(SNMP_NO_PORT, session.serialPort);
    EXPECT_EQ(0u, session.serialConnected);
  }
  SnmpSerialSetSystem(&device);
}

TEST_F(SerialTransportTest, QueryAsksWithAnEmptyQueryFrame) {
  std::vector<uint8_t> data = {'M', 'o', 'd', 'e', 'l', ' ', '7'};
  // Connected first, so that the answer is not lost to the handshake's purge.
  ASSERT_EQ(1u, Send(com1, request));
  // Drops the request's bytes, leaving only the query frame to compare.
  device.line("COM1").output.clear();
  device.Answer("COM1", 0x01, data);
  uint8_t buffer[16];
  // Query reports no length to its caller, so a zeroed buffer is what marks where the answer ends.
  memset(buffer, 0, sizeof buffer);
  EXPECT_EQ(1u, ops->Query(&session, &com1, buffer, sizeof buffer));
  EXPECT_EQ(Header(0x01, 0), device.line("COM1").output);
  EXPECT_EQ(0, memcmp(buffer, data.data(), data.size()));
}

TEST_F(SerialTransportTest, QueryFailures) {
  ASSERT_EQ(1u, Send(com1, request));
  uint8_t buffer[8];
  ScriptedSerialDevice::Line& l = device.line("COM1");
  device.Answer("COM1", 0x00, {1, 2});
  // A message frame is no answer to a query, and the payload it leaves unread has to be cleared
  // before the next step.
  EXPECT_EQ(0u, ops->Query(&session, &com1, buffer, sizeof buffer));
  l.input.clear();
  device.Answer("COM1", 0xFE, {});
  EXPECT_EQ(0u, ops->Query(&session, &com1, buffer, sizeof buffer));
  l.input.clear();
  device.Answer("COM1", 0x01, std::vector<uint8_t>(9, 7));
  // Nine bytes for an 8-byte buffer: refused, and the input purged. That is why the next query
  // finds nothing and times out with 108.
  EXPECT_EQ(109u, ops->Query(&session, &com1, buffer, sizeof buffer));
  EXPECT_TRUE(l.input.empty());
  EXPECT_EQ(108u, ops->Query(&session, &com1, buffer, sizeof buffer));
  device.Answer("COM1", 0x01, {1, 2, 3}, 5);
  // Five bytes stated but three present also counts as a time-out.
  EXPECT_EQ(108u, ops->Query(&session, &com1, buffer, sizeof buffer));
  l.writeFailAt = l.writes;
  // A failed write gives 104 here, where Send gives 199 for the same fault.
  EXPECT_EQ(104u, ops->Query(&session, &com1, buffer, sizeof buffer));
  ScriptedSerialDevice silent;
  silent.line("COM2").answersBreak = false;
  SnmpSerialSetSystem(&silent);
  // Asking another port makes the session drop COM1 and try a handshake with COM2. Its failure
  // leaves no port open, so TearDown does not touch this local device after it is gone.
  EXPECT_EQ(104u, ops->Query(&session, &com2, buffer, sizeof buffer));
  SnmpSerialSetSystem(&device);
}

TEST_F(SerialTransportTest, NoTrapsOverTheCable) {
  // Both switching traps on and switching them off are refused.
  EXPECT_EQ(101u, ops->Register(&session, 1));
  EXPECT_EQ(101u, ops->Register(&session, 0));
}

TEST_F(SerialTransportTest, StartupCleanupAndOpen) {
  EXPECT_EQ(1u, ops->Startup());
  EXPECT_EQ(1u, ops->Cleanup());
  // Stale values, so that the checks below show Open itself resetting the port and its name.
  session.serialPort = 0;
  strcpy(session.serialPortName, "COM4");
  EXPECT_EQ(1u, ops->Open(&session));
  EXPECT_EQ(SNMP_NO_PORT, session.serialPort);
  EXPECT_STREQ("", session.serialPortName);
}

TEST(SerialTransportTable, ServesSlotsZeroToEightAndQuery) {
  const SnmpTransportOps* ops = SnmpTransportTable(SNMP_TRANSPORT_SERIAL);
  ASSERT_NE(nullptr, ops);
  // The general lookup must give the very same table, not a copy.
  EXPECT_EQ(SnmpSerialTransportTable(), ops);
  EXPECT_TRUE(ops->Startup && ops->Cleanup && ops->Open && ops->Close && ops->Send &&
              ops->Receive && ops->Register && ops->TextToEntity && ops->EntityToText &&
              ops->Query);
  // Slots without a function are null, so a caller can test for them.
  for (void* slot : ops->unused) EXPECT_EQ(nullptr, slot);
  // A number past the serial transport's 2 gives no table, and callers have to allow for null.
  EXPECT_EQ(nullptr, SnmpTransportTable(3));
}

}  // namespace
