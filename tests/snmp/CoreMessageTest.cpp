// Message calls end to end over the serial cable transport with a scripted device: send,
// receive and decode, trap rewrite on arrival, raw message, query, and the close frame.
#include "CoreTestSupport.h"

#include "ScriptedSerialDevice.h"

namespace {

// Each test starts with an open session, an entity for COM1, the community "public" and an unsent
// GET for 1.3.6.1.2.1.1.5.0. The handles made here are not freed by the tests one by one: closing
// the session or the library's clean-up has to release them.
class SnmpSerialMessageTest : public SnmpLibraryTest {
 protected:
  void SetUp() override {
    // The scripted device goes in before the library starts and comes out only after the clean-up
    // in TearDown, so a port still open at the end of a test is closed on the script.
    SnmpSerialSetSystem(&device);
    SnmpLibraryTest::SetUp();
    com1 = SnmpStrToEntity(session, "COM1");
    ASSERT_NE(0u, com1);
    community = Context("public");
    std::vector<smiUINT32> ids = {1, 3, 6, 1, 2, 1, 1, 5, 0};
    smiOID name = OidOf(ids);
    smiVALUE null{};
    null.syntax = SNMP_SYNTAX_NULL;
    list = SnmpCreateVbl(session, &name, &null);
    // Request id 0 leaves the choice to the library. The tests need the chosen id to be nonzero,
    // because a send returns the id on success and 0 on failure.
    request = SnmpCreatePdu(session, SNMP_PDU_GET, 0, 0, 0, list);
  }
  void TearDown() override {
    SnmpLibraryTest::TearDown();
    SnmpSerialSetSystem(nullptr);
  }
  ScriptedSerialDevice::Line& Com1() { return device.line("COM1"); }

  ScriptedSerialDevice device;
  HSNMP_ENTITY com1 = 0;
  HSNMP_CONTEXT community = 0;
  HSNMP_VBL list = 0;
  HSNMP_PDU request = 0;
};

TEST_F(SnmpSerialMessageTest, SendFramesTheEncodedRequest) {
  smiINT32 id = 0;
  ASSERT_EQ(1u, SnmpGetPduData(request, nullptr, &id, nullptr, nullptr, nullptr));
  EXPECT_EQ(static_cast<SNMPAPI_STATUS>(id), SnmpSendMsg(session, 0, com1, community, request));
  smiOCTETS encoded{};
  ASSERT_NE(0u, SnmpEncodeMsg(session, 0, com1, community, request, &encoded));
  // The frame is three fixed bytes, a type byte (00 for a message), a two-byte length with the low
  // byte first, then the message. The high length byte is written as plain 0, which holds only
  // while the encoded request stays under 256 bytes.
  Bytes expected = Cat({Hex("2E 2C 3A 00"), Bytes{static_cast<uint8_t>(encoded.len), 0},
                        Bytes(encoded.ptr, encoded.ptr + encoded.len)});
  SnmpFreeDescriptor(SNMP_SYNTAX_OCTETS, &encoded);
  EXPECT_EQ(ToHex(expected), ToHex(Com1().output));
  EXPECT_EQ(1, device.notifications);
}

TEST_F(SnmpSerialMessageTest, ReceiveGivesTheAnswerAndItsParts) {
  ASSERT_NE(0u, SnmpSendMsg(session, 0, com1, community, request));
  // Id 0x42 and community "answers" differ from those of the request, so the checks below can pass
  // only with values decoded from the received bytes.
  Bytes answer = Message(Pdu(0xA2, Binding(Str("printer room")), 0x42), Int(0), "answers");
  device.Answer("COM1", SNMP_SERIAL_FRAME_MESSAGE, answer);
  HSNMP_ENTITY src = 0, dst = 0;
  HSNMP_CONTEXT ctx = 0;
  HSNMP_PDU pdu = 0;
  ASSERT_EQ(0x42u, SnmpRecvMsg(session, &src, &dst, &ctx, &pdu));
  ASSERT_NE(0u, src);
  ASSERT_NE(0u, dst);
  auto* source = static_cast<SnmpEntityRecord*>(SnmpHandleOfKind(src, SNMP_KIND_ENTITY));
  EXPECT_EQ(0u, source->transport);  // a serial answer carries no address
  EXPECT_EQ(0u, source->ipv4[0] | source->ipv4[3]);
  smiOCTETS text{};
  ASSERT_EQ(1u, SnmpContextToStr(ctx, &text));
  EXPECT_EQ("answers", std::string(reinterpret_cast<char*>(text.ptr), text.len));
  SnmpFreeDescriptor(SNMP_SYNTAX_OCTETS, &text);
  smiUINT32 type = 0;
  HSNMP_VBL vbl = 0;
  ASSERT_EQ(1u, SnmpGetPduData(pdu, &type, nullptr, nullptr, nullptr, &vbl));
  EXPECT_EQ(static_cast<smiUINT32>(SNMP_PDU_RESPONSE), type);
  EXPECT_EQ(1u, SnmpCountVbl(vbl));

  uint8_t raw[SNMP_MAX_MESSAGE];
  smiUINT32 length = 0;
  ASSERT_EQ(1u, SnmpGetRawMessage(raw, &length));
  EXPECT_EQ(ToHex(answer), ToHex(raw, length));
}

TEST_F(SnmpSerialMessageTest, AV1TrapArrivesRewritten) {
  ASSERT_NE(0u, SnmpSendMsg(session, 0, com1, community, request));
  // The enterprise is 1.3.6.1.4.1.683, its last part packed as 85 2B: 5 * 128 + 43 = 683. Generic
  // trap 6 means enterprise specific, so the specific number 12 identifies the trap; the time
  // stamp is 5 and the binding list is empty.
  Bytes trap = Message(Tlv(0xA4, Cat({Hex("06 07 2B 06 01 04 01 85 2B"), Hex("40 04 7F 00 00 01"),
                                      Int(6), Int(12), Hex("43 01 05"), Tlv(0x30, Bytes())})));
  device.Answer("COM1", SNMP_SERIAL_FRAME_MESSAGE, trap);
  HSNMP_ENTITY src = 0, dst = 0;
  HSNMP_CONTEXT ctx = 0;
  HSNMP_PDU pdu = 0;
  // A version 1 trap carries no request id, so success is reported as 1.
  ASSERT_EQ(1u, SnmpRecvMsg(session, &src, &dst, &ctx, &pdu));
  smiUINT32 type = 0;
  HSNMP_VBL vbl = 0;
  ASSERT_EQ(1u, SnmpGetPduData(pdu, &type, nullptr, nullptr, nullptr, &vbl));
  EXPECT_EQ(static_cast<smiUINT32>(SNMP_PDU_TRAP), type);
  // The trap brought no bindings, so all three come from the rewrite. Positions count from 1, and
  // the second holds the trap's identity: enterprise, then 0, then the specific number, which
  // gives 683.0.12.
  ASSERT_EQ(3u, SnmpCountVbl(vbl));
  smiOID name{};
  smiVALUE value{};
  ASSERT_EQ(1u, SnmpGetVb(vbl, 2, &name, &value));
  EXPECT_EQ("1.3.6.1.4.1.683.0.12", OidText(value.value.oid));
  SnmpFreeDescriptor(SNMP_SYNTAX_OID, reinterpret_cast<smiLPOPAQUE>(&name));
  SnmpFreeDescriptor(SNMP_SYNTAX_OID, reinterpret_cast<smiLPOPAQUE>(&value.value.oid));
}

TEST_F(SnmpSerialMessageTest, FailedReceivesReleaseWhatTheyMade) {
  ASSERT_NE(0u, SnmpSendMsg(session, 0, com1, community, request));
  struct Case {
    const char* what;
    Bytes payload;
    uint32_t error;
  } cases[] = {
      {"garbage", Hex("01 02 03"), SNMPAPI_OUTPUT_TRUNCATED},
      {"version 1", Message(Pdu(0xA2, Binding(Null())), Int(1)), SNMPAPI_OUTPUT_TRUNCATED},
      {"empty message", Bytes(), SNMPAPI_OUTPUT_TRUNCATED},
  };
  for (const Case& c : cases) {
    device.Answer("COM1", SNMP_SERIAL_FRAME_MESSAGE, c.payload);
    // Counted just before the receive, so any difference afterwards is an object the failed call
    // left behind.
    int before = UsedSlots();
    // The outputs start at 9 so that the zero sum below proves the call cleared them; left
    // untouched they would add up to 36.
    HSNMP_ENTITY src = 9, dst = 9;
    HSNMP_CONTEXT ctx = 9;
    HSNMP_PDU pdu = 9;
    EXPECT_EQ(0u, SnmpRecvMsg(session, &src, &dst, &ctx, &pdu)) << c.what;
    EXPECT_EQ(c.error, SnmpGetLastError(session)) << c.what;
    EXPECT_EQ(0u, src + dst + ctx + pdu) << c.what;
    EXPECT_EQ(before, UsedSlots()) << c.what;
  }
  // Nothing arrives: the transport's time-out number is the call's.
  HSNMP_ENTITY src = 0, dst = 0;
  HSNMP_CONTEXT ctx = 0;
  HSNMP_PDU pdu = 0;
  // This also needs the failed receives above to have used up their frames, since leftover bytes
  // would be read here instead of a time-out.
  EXPECT_EQ(0u, SnmpRecvMsg(session, &src, &dst, &ctx, &pdu));
  EXPECT_EQ(static_cast<uint32_t>(SNMPAPI_TL_TIMEOUT), SnmpGetLastError(session));
}

TEST_F(SnmpSerialMessageTest, CloseSendsTheDisconnectFrame) {
  ASSERT_NE(0u, SnmpSendMsg(session, 0, com1, community, request));
  // Drops the request's frame, so that what remains is written by the close alone: type FF with
  // length 0.
  Com1().output.clear();
  EXPECT_EQ(1u, SnmpClose(session));
  EXPECT_EQ("2E 2C 3A FF 00 00", ToHex(Com1().output));
  EXPECT_EQ(0, UsedSlots());
}

TEST_F(SnmpSerialMessageTest, ACloseThatFailsIsReported) {
  ASSERT_NE(0u, SnmpSendMsg(session, 0, com1, community, request));
  Com1().closeFails = true;
  EXPECT_EQ(0u, SnmpClose(session));
  // The session is gone even though its close failed, so the error is read with handle 0 instead
  // of the session's handle.
  EXPECT_EQ(static_cast<uint32_t>(SNMPAPI_TL_NOT_AVAILABLE), SnmpGetLastError(0));
  EXPECT_EQ(0, UsedSlots());
}

TEST_F(SnmpSerialMessageTest, AFailedSendIsRecorded) {
  // The connection handshake waits for the device to answer with a break; without one the send
  // fails, and the session stays open to hold the error.
  Com1().answersBreak = false;
  EXPECT_EQ(0u, SnmpSendMsg(session, 0, com1, community, request));
  EXPECT_EQ(static_cast<uint32_t>(SNMPAPI_TL_UNDELIVERABLE), SnmpGetLastError(session));
}

TEST_F(SnmpSerialMessageTest, QueryPassesTheTransportsResult) {
  // Connect first: the handshake purges whatever the device sent before it.
  ASSERT_NE(0u, SnmpSendMsg(session, 0, com1, community, request));
  device.Answer("COM1", SNMP_SERIAL_FRAME_QUERY, Hex("11 22 33"));
  uint8_t data[16] = {};
  EXPECT_EQ(1u, SnmpSerialQuery(session, com1, data, sizeof data));
  // The query returns 1 for success, not a byte count, so the test compares just the three bytes
  // it queued.
  EXPECT_EQ("11 22 33", ToHex(data, 3));
  // A live handle of the wrong kind must be refused, not just a zero or freed one.
  EXPECT_EQ(0u, SnmpSerialQuery(session, session, data, sizeof data));
  EXPECT_EQ(static_cast<uint32_t>(SNMPAPI_ENTITY_INVALID), SnmpGetLastError(0));
}

}  // namespace
