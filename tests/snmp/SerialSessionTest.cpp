// SNMP over the serial cable through the library's message calls, with a scripted device.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "ScriptedSerialDevice.h"
#include "Snmp.h"

namespace {

// Runs whole SNMP exchanges through the library's public calls while a scripted device stands in
// for the COM ports. The fixture installs the device, starts the library, then opens a session and
// a community context; tests build PDUs, send them, queue answer frames and receive or query. The
// device keeps the bytes, log and notifications that the checks read. A port must be connected by
// a send before its answer is queued, because the handshake empties the port's input. On Windows,
// a last test goes to the system's own ports instead.
const smiUINT32 kNotifyMessage = 0x8161;
SnmpWindowHandle const kWindow = reinterpret_cast<SnmpWindowHandle>(0x7E57);

class SerialSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Installed before startup and the first send, so no call of the test can reach a real port.
    SnmpSerialSetSystem(&device);
    ASSERT_EQ(1u, SnmpStartup(nullptr, nullptr, nullptr, nullptr, nullptr));
    session = SnmpOpen(kWindow, kNotifyMessage);
    ASSERT_NE(0u, session);
    smiOCTETS community = {7, reinterpret_cast<smiLPBYTE>(const_cast<char*>("kestest"))};
    context = SnmpStrToContext(session, &community);
    ASSERT_NE(0u, context);
  }
  void TearDown() override {
    // The session goes first, while the device is still installed: closing a connected session
    // writes a disconnect frame and closes a port object that points into the device. A test that
    // closed the session itself sets it to 0 to skip this.
    if (session) SnmpClose(session);
    SnmpCleanup();
    SnmpSerialSetSystem(nullptr);
  }

  // Builds a PDU with one variable binding. A null text gives a NULL value, as a GET carries;
  // otherwise the value is an octet string of strlen(text) bytes, without the terminator.
  HSNMP_PDU Pdu(smiUINT32 type, smiINT32 id, const char* oidText, const char* text) {
    smiOID oid;
    EXPECT_NE(0u, SnmpStrToOid(oidText, &oid));
    smiVALUE value;
    memset(&value, 0, sizeof value);
    value.syntax = text ? SNMP_SYNTAX_OCTETS : SNMP_SYNTAX_NULL;
    if (text) {
      value.value.string.len = static_cast<smiUINT32>(strlen(text));
      value.value.string.ptr = reinterpret_cast<smiLPBYTE>(const_cast<char*>(text));
    }
    HSNMP_VBL vbl = SnmpCreateVbl(session, &oid, &value);
    // The OID's memory came from SnmpStrToOid and can be released here, since the binding list
    // holds its own copy.
    SnmpFreeDescriptor(SNMP_SYNTAX_OID, reinterpret_cast<smiLPOPAQUE>(&oid));
    return SnmpCreatePdu(session, type, id, 0, 0, vbl);
  }

  // Gives the encoded message without sending it, so that a test can compare it with what reached
  // the cable or play it back as the device's answer. The bytes are copied out before the
  // library's buffer is freed.
  std::vector<uint8_t> Encode(HSNMP_ENTITY to, HSNMP_PDU pdu) {
    smiOCTETS octets = {0, nullptr};
    EXPECT_NE(0u, SnmpEncodeMsg(session, 0, to, context, pdu, &octets));
    std::vector<uint8_t> bytes(octets.ptr, octets.ptr + octets.len);
    SnmpFreeDescriptor(SNMP_SYNTAX_OCTETS, &octets);
    return bytes;
  }

  std::vector<uint8_t> Frame(uint8_t type, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> frame(SNMP_SERIAL_HEADER_SIZE);
    SnmpSerialMakeHeader(frame.data(), type, static_cast<uint16_t>(payload.size()));
    frame.insert(frame.end(), payload.begin(), payload.end());
    return frame;
  }

  ScriptedSerialDevice device;
  HSNMP_SESSION session = 0;
  HSNMP_CONTEXT context = 0;
};

TEST_F(SerialSessionTest, RequestAndAnswerOverTheCable) {
  HSNMP_ENTITY port = SnmpStrToEntity(session, "COM1:");
  ASSERT_NE(0u, port);
  char text[8];
  // The colon of "COM1:" is accepted on input but not kept, so both spellings name the same port.
  ASSERT_EQ(1u, SnmpEntityToStr(port, sizeof text, text));
  EXPECT_STREQ("COM1", text);
  HSNMP_PDU get = Pdu(SNMP_PDU_GET, 501, "1.3.6.1.2.1.1.5.0", nullptr);
  std::vector<uint8_t> request = Encode(port, get);
  // A successful send returns the PDU's request id, not 1, which is why the tests pick ids such as
  // 501 that no error code here uses.
  ASSERT_EQ(501u, SnmpSendMsg(session, 0, port, context, get));
  EXPECT_EQ(Frame(0x00, request), device.line("COM1").output);
  EXPECT_EQ(1, device.notifications);  // posted by the send itself
  EXPECT_EQ(kWindow, device.notifiedWindow);
  EXPECT_EQ(kNotifyMessage, device.notifiedMessage);

  // Queued only after the send: bytes put there earlier would be lost when the handshake purges
  // the input.
  HSNMP_PDU answer = Pdu(SNMP_PDU_RESPONSE, 501, "1.3.6.1.2.1.1.5.0", "kes-agent");
  std::vector<uint8_t> response = Encode(port, answer);
  device.Answer("COM1", 0x00, response);
  HSNMP_ENTITY src = 0, dst = 0;
  HSNMP_CONTEXT ctx = 0;
  HSNMP_PDU pdu = 0;
  // Receiving also returns the request id, here taken from the decoded response.
  ASSERT_EQ(501u, SnmpRecvMsg(session, &src, &dst, &ctx, &pdu)) << SnmpGetLastError(session);
  smiUINT32 type;
  HSNMP_VBL vbl = 0;
  ASSERT_EQ(1u, SnmpGetPduData(pdu, &type, nullptr, nullptr, nullptr, &vbl));
  EXPECT_EQ(SNMP_PDU_RESPONSE, type);
  smiOID name;
  smiVALUE value;
  ASSERT_EQ(1u, SnmpGetVb(vbl, 1, &name, &value));
  EXPECT_EQ("kes-agent", std::string(reinterpret_cast<char*>(value.value.string.ptr), value.value.string.len));
  SnmpFreeDescriptor(SNMP_SYNTAX_OID, reinterpret_cast<smiLPOPAQUE>(&name));
  SnmpFreeDescriptor(SNMP_SYNTAX_OCTETS, &value.value.string);
  uint8_t raw[SNMP_MAX_MESSAGE];
  smiUINT32 rawLength = 0;
  ASSERT_EQ(1u, SnmpGetRawMessage(raw, &rawLength));
  // The raw message is the payload alone, without the serial header.
  EXPECT_EQ(response, std::vector<uint8_t>(raw, raw + rawLength));

  // Closing the session says goodbye to the device.
  device.line("COM1").output.clear();
  EXPECT_EQ(1u, SnmpClose(session));
  // Keeps TearDown from closing the same session again.
  session = 0;
  EXPECT_EQ(Frame(0xFF, {}), device.line("COM1").output);
}

TEST_F(SerialSessionTest, FailuresAreRecorded) {
  HSNMP_ENTITY com1 = SnmpStrToEntity(session, "COM1");
  HSNMP_ENTITY com2 = SnmpStrToEntity(session, "COM2");
  HSNMP_PDU get = Pdu(SNMP_PDU_GET, 7, "1.3.6.1.2.1.1.5.0", nullptr);
  device.line("COM2").answersBreak = false;
  EXPECT_EQ(0u, SnmpSendMsg(session, 0, com2, context, get));
  EXPECT_EQ(104u, SnmpGetLastError(session));
  // COM1 has to connect here, or the receives below would have no open port to read from.
  ASSERT_EQ(7u, SnmpSendMsg(session, 0, com1, context, get));
  // A time-out (nothing came), an error frame, an oversize answer.
  HSNMP_ENTITY src, dst;
  HSNMP_CONTEXT ctx;
  HSNMP_PDU pdu;
  EXPECT_EQ(0u, SnmpRecvMsg(session, &src, &dst, &ctx, &pdu));
  EXPECT_EQ(108u, SnmpGetLastError(session));
  // The PDU handle was never initialised, so this shows that a failed receive sets it to 0.
  EXPECT_EQ(0u, pdu);
  device.Answer("COM1", 0xFE, {});
  EXPECT_EQ(0u, SnmpRecvMsg(session, &src, &dst, &ctx, &pdu));
  EXPECT_EQ(199u, SnmpGetLastError(session));
  device.Answer("COM1", 0x00, std::vector<uint8_t>(100, 0), 2000);
  // The header states 2000 bytes, over the 1408 limit, so the frame is refused on its length alone
  // and the 100 bytes that did come are purged.
  EXPECT_EQ(0u, SnmpRecvMsg(session, &src, &dst, &ctx, &pdu));
  EXPECT_EQ(109u, SnmpGetLastError(session));
  EXPECT_TRUE(device.line("COM1").input.empty());
  // A frame whose payload is no message.
  device.Answer("COM1", 0x00, {0x30, 0x03, 0x02, 0x01, 0x01});
  // The frame itself is sound: its 5 bytes are a BER sequence holding just the integer 1. The
  // failure therefore comes from decoding the message, not from the transport.
  EXPECT_EQ(0u, SnmpRecvMsg(session, &src, &dst, &ctx, &pdu));
  EXPECT_EQ(11u, SnmpGetLastError(session));
  // Traps never come over the cable.
  EXPECT_EQ(0u, SnmpRegister(session, com1, 0, 0, nullptr, SNMPAPI_ON));
  EXPECT_EQ(101u, SnmpGetLastError(session));
}

TEST_F(SerialSessionTest, QueryAndPortSwitch) {
  HSNMP_ENTITY com1 = SnmpStrToEntity(session, "COM1");
  HSNMP_ENTITY com3 = SnmpStrToEntity(session, "COM3");
  HSNMP_PDU get = Pdu(SNMP_PDU_GET, 9, "1.3.6.1.2.1.1.5.0", nullptr);
  ASSERT_EQ(9u, SnmpSendMsg(session, 0, com1, context, get));
  device.Answer("COM1", 0x01, {'K', 'E', 'S'});
  uint8_t buffer[8] = {0};
  EXPECT_EQ(1u, SnmpSerialQuery(session, com1, buffer, sizeof buffer));
  EXPECT_EQ(0, memcmp(buffer, "KES", 3));
  device.log.clear();
  ASSERT_EQ(9u, SnmpSendMsg(session, 0, com3, context, get));
  // The old port closes before the new one opens, and the new one opens twice: overlapped for the
  // handshake, then plain for the data.
  std::vector<std::string> expected = {"close COM1", "open COM3 overlapped", "close COM3",
                                       "open COM3 plain"};
  EXPECT_EQ(expected, device.log);
  // The query's error number comes back unchanged, not as a failure.
  device.Answer("COM3", 0x01, {'A', 'B', 'C'});
  // Three bytes do not fit the 2-byte buffer. The caller gets 109 as the return value itself,
  // where a failed send or receive returns 0 and leaves the number to SnmpGetLastError.
  EXPECT_EQ(109u, SnmpSerialQuery(session, com3, buffer, 2));
}

}  // namespace

#ifdef _WIN32
namespace {

// The COM ports of the system itself: a port that does not exist fails the send at once.
TEST(SerialWin32Port, MissingPortIsUndeliverable) {
  SnmpSerialSetSystem(nullptr);
  ASSERT_EQ(1u, SnmpStartup(nullptr, nullptr, nullptr, nullptr, nullptr));
  HSNMP_SESSION session = SnmpOpen(nullptr, 0);
  // "COMZ" passes the name check, which takes any one character after "COM", so the failure has to
  // come from opening the port.
  HSNMP_ENTITY port = SnmpStrToEntity(session, "COMZ");
  ASSERT_NE(0u, port);
  smiOCTETS community = {1, reinterpret_cast<smiLPBYTE>(const_cast<char*>("x"))};
  HSNMP_CONTEXT context = SnmpStrToContext(session, &community);
  HSNMP_PDU pdu = SnmpCreatePdu(session, SNMP_PDU_GET, 5, 0, 0, SnmpCreateVbl(session, nullptr, nullptr));
  EXPECT_EQ(0u, SnmpSendMsg(session, 0, port, context, pdu));
  EXPECT_EQ(104u, SnmpGetLastError(session));
  EXPECT_EQ(1u, SnmpClose(session));
  SnmpCleanup();
}

}  // namespace
#endif
