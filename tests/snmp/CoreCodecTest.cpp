// BER coder: value encodings, whole messages, malformed input and the SNMPv1 trap rewrite.
#include "CoderPaths.h"
#include "CoreTestSupport.h"

#include "BerCodec.h"

namespace {

// Encodes one value alone and gives its bytes.
Bytes EncodeValue(const smiVALUE& value, uint32_t* error = nullptr) {
  // The encoder fills the buffer from its end towards its front. The finished bytes therefore run
  // from e.position to the end of the buffer, not from its start.
  uint8_t buffer[SNMP_MAX_MESSAGE];
  BerEncoder e;
  BerEncoderInit(&e, buffer, sizeof buffer);
  BerPutValue(&e, &value);
  // Stored on success too, so a caller can reuse one variable. On failure the returned bytes are
  // empty and this number is the only sign of the cause.
  if (error) *error = e.error;
  if (e.error) return Bytes();
  return Bytes(e.position, buffer + sizeof buffer);
}

smiVALUE Signed(smiINT v) {
  smiVALUE x{};
  x.syntax = SNMP_SYNTAX_INT;
  x.value.sNumber = v;
  return x;
}
smiVALUE Unsigned(smiUINT32 syntax, smiUINT32 v) {
  smiVALUE x{};
  x.syntax = syntax;
  x.value.uNumber = v;
  return x;
}

// Integers are two's complement with no spare leading byte. 128 is 80 in hex, which alone would
// read as -128, so it becomes 00 80, while -129 becomes FF 7F. The unsigned types follow the same
// rule, so 4294967295 needs five content bytes.
TEST(BerEncoderTest, NumbersTakeTheFewestBytes) {
  struct Case {
    smiVALUE value;
    const char* bytes;
  } cases[] = {
      {Signed(0), "02 01 00"},
      {Signed(127), "02 01 7F"},
      {Signed(128), "02 02 00 80"},
      {Signed(-1), "02 01 FF"},
      {Signed(-128), "02 01 80"},
      {Signed(-129), "02 02 FF 7F"},
      {Signed(INT32_MIN), "02 04 80 00 00 00"},
      {Signed(INT32_MAX), "02 04 7F FF FF FF"},
      {Unsigned(SNMP_SYNTAX_CNTR32, 4294967295u), "41 05 00 FF FF FF FF"},
      {Unsigned(SNMP_SYNTAX_GAUGE32, 0), "42 01 00"},
      {Unsigned(SNMP_SYNTAX_TIMETICKS, 128), "43 02 00 80"},
      {Unsigned(SNMP_SYNTAX_UINT32, 65535), "47 03 00 FF FF"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ToHex(Hex(c.bytes)), ToHex(EncodeValue(c.value))) << c.bytes;
}

TEST(BerEncoderTest, Counter64UsesTheWholeValue) {
  smiVALUE v{};
  v.syntax = SNMP_SYNTAX_CNTR64;
  v.value.hNumber.hipart = 0x01000000;  // 2 to the power 56
  EXPECT_EQ("46 08 01 00 00 00 00 00 00 00", ToHex(EncodeValue(v)));
  // With all 64 bits set a leading zero is needed again, giving nine content bytes, the longest
  // form a 64-bit counter can take.
  v.value.hNumber.hipart = 0xFFFFFFFF;
  v.value.hNumber.lopart = 0xFFFFFFFF;
  EXPECT_EQ("46 09 00 FF FF FF FF FF FF FF FF", ToHex(EncodeValue(v)));
  // Zero still takes one content byte; an empty number is not valid.
  v.value.hNumber.hipart = 0;
  v.value.hNumber.lopart = 0;
  EXPECT_EQ("46 01 00", ToHex(EncodeValue(v)));
}

TEST(BerEncoderTest, OidsLengthsAndEmptyValues) {
  // The first two arcs share one number, 40 * 1 + 3 = 43, or 2B. 683 is 5 * 128 + 43, so it takes
  // two bytes, 85 2B, with the top bit set on all but the last byte.
  std::vector<smiUINT32> enterprise = {1, 3, 6, 1, 4, 1, 683};
  smiVALUE v{};
  v.syntax = SNMP_SYNTAX_OID;
  v.value.oid = OidOf(enterprise);
  EXPECT_EQ("06 07 2B 06 01 04 01 85 2B", ToHex(EncodeValue(v)));
  // Under arc 2 the shared number may exceed one byte: 80 + 100 = 180 = 128 + 52, written 81 34.
  // The largest 32-bit arc takes five bytes.
  std::vector<smiUINT32> big = {2, 100, 4294967295u};
  v.value.oid = OidOf(big);
  EXPECT_EQ("06 07 81 34 8F FF FF FF 7F", ToHex(EncodeValue(v)));

  // A single arc cannot form the shared first number, so the encoder reports an invalid OID.
  std::vector<smiUINT32> one = {1};
  v.value.oid = OidOf(one);
  uint32_t error = 0;
  EncodeValue(v, &error);
  EXPECT_EQ(static_cast<uint32_t>(SNMPAPI_OID_INVALID), error);

  // Lengths above 127 take the long form: 200 is 81 C8, one length byte after the marker, and 300
  // is 82 01 2C, two of them.
  Bytes data(300, 0xAB);
  smiVALUE s{};
  s.syntax = SNMP_SYNTAX_OCTETS;
  s.value.string.ptr = data.data();
  s.value.string.len = 200;
  EXPECT_EQ("04 81 C8 AB", ToHex(EncodeValue(s)).substr(0, 11));
  s.value.string.len = 300;
  EXPECT_EQ("04 82 01 2C AB", ToHex(EncodeValue(s)).substr(0, 14));
  // A null pointer is allowed as long as the length is zero.
  s.value.string.len = 0;
  s.value.string.ptr = nullptr;
  EXPECT_EQ("04 00", ToHex(EncodeValue(s)));

  // NULL and the three exception values carry no content, so each is a tag and a zero length, two
  // bytes in all.
  for (smiUINT32 syntax : {0x05u, 0x80u, 0x81u, 0x82u}) {
    smiVALUE n{};
    n.syntax = syntax;
    EXPECT_EQ(2u, EncodeValue(n).size()) << syntax;
  }
  // The encoder puts the count of unused bits, 00, in front of the data, so two data bytes give a
  // length of three.
  smiVALUE bits{};
  bits.syntax = SNMP_SYNTAX_BITS;
  uint8_t b[] = {0xA5, 0x5A};
  bits.value.string = {2, b};
  EXPECT_EQ("03 03 00 A5 5A", ToHex(EncodeValue(bits)));

  // A syntax the encoder does not know is refused and not written under its number.
  smiVALUE bad{};
  bad.syntax = 0x48;
  EncodeValue(bad, &error);
  EXPECT_EQ(static_cast<uint32_t>(SNMPAPI_MESSAGE_INVALID), error);
}

TEST(BerEncoderTest, BufferEndAndNestingAreGuarded) {
  uint8_t buffer[4];
  BerEncoder e;
  BerEncoderInit(&e, buffer, sizeof buffer);
  // Tag, length and four content bytes make six, two more than the buffer holds.
  BerPutInteger(&e, 0x02, 0x7FFFFFFF);  // needs six bytes
  EXPECT_EQ(static_cast<uint32_t>(SNMPAPI_OUTPUT_TRUNCATED), e.error);

  uint8_t big[64];
  BerEncoderInit(&e, big, sizeof big);
  // Exactly SNMP_MAX_NESTING elements may be open at once; the next BerOpen fails. BerEncoderInit
  // clears the error and the open elements between the parts of this test.
  for (int i = 0; i < SNMP_MAX_NESTING; ++i) BerOpen(&e);
  EXPECT_EQ(0u, e.error);
  BerOpen(&e);
  EXPECT_EQ(static_cast<uint32_t>(SNMPAPI_OTHER_ERROR), e.error);

  BerEncoderInit(&e, big, sizeof big);
  // Closing without an open element is an error. BerClose takes the tag because, writing
  // backwards, the header comes after the content.
  BerClose(&e, 0x30);
  EXPECT_EQ(static_cast<uint32_t>(SNMPAPI_OTHER_ERROR), e.error);

  BerEncoderInit(&e, big, sizeof big);
  BerOpen(&e);
  // The low five bits of 3F are all set, which in BER announces a tag of several bytes, and the
  // encoder writes single-byte tags.
  BerClose(&e, 0x3F);  // a tag that would need more bytes
  EXPECT_EQ(static_cast<uint32_t>(SNMPAPI_MESSAGE_INVALID), e.error);
}

// Base for tests that go through the library's public calls. Decode leaves its handles in context
// and pdu, which DecodedList and Name then read, so these two are meaningful only after a Decode
// that returned 1. Whoever decodes in a loop frees the handles.
class MessageTest : public SnmpLibraryTest {
 protected:
  // Decodes bytes; the result is the error number (1 for success) and the outputs are kept.
  uint32_t Decode(const Bytes& bytes) {
    smiOCTETS octets = {static_cast<smiUINT32>(bytes.size()), const_cast<uint8_t*>(bytes.data())};
    // Compared after a failure to show that each handle taken while decoding was given back.
    int before = UsedSlots();
    // Cleared first, so that a handle left over from an earlier decode cannot pass for output of
    // this one.
    context = pdu = 0;
    SNMPAPI_STATUS r = SnmpDecodeMsg(session, nullptr, nullptr, &context, &pdu, &octets);
    if (r) {
      // On success the library returns the number of bytes it was given, and that includes bytes
      // behind the end of the message.
      EXPECT_EQ(bytes.size(), r);
      return 1;
    }
    EXPECT_EQ(0u, context);
    EXPECT_EQ(0u, pdu);
    EXPECT_EQ(before, UsedSlots()) << "a failed decode keeps no handle";
    return SnmpGetLastError(session);
  }
  HSNMP_VBL DecodedList() {
    HSNMP_VBL vbl = 0;
    EXPECT_EQ(1u, SnmpGetPduData(pdu, nullptr, nullptr, nullptr, nullptr, &vbl));
    return vbl;
  }
  // Binding i of the decoded PDU, name as text; the value is copied to *value.
  std::string Name(uint32_t i, smiVALUE* value) {
    // Bindings count from 1. The name is a copy freed here, but memory behind *value belongs to
    // the caller, who frees it for strings and OIDs.
    smiOID name{};
    if (!SnmpGetVb(DecodedList(), i, &name, value)) return "<none>";
    std::string text = OidText(name);
    SnmpFreeDescriptor(SNMP_SYNTAX_OID, reinterpret_cast<smiLPOPAQUE>(&name));
    return text;
  }
  // Gives empty bytes when the encoding fails; the cause is then read with
  // SnmpGetLastError(session). The library's output buffer is copied before it is freed.
  Bytes Encode(HSNMP_PDU p, HSNMP_CONTEXT c) {
    HSNMP_ENTITY to = LoopbackEntity();
    smiOCTETS out{};
    SNMPAPI_STATUS n = SnmpEncodeMsg(session, 0, to, c, p, &out);
    Bytes bytes;
    if (n) bytes.assign(out.ptr, out.ptr + out.len);
    SnmpFreeDescriptor(SNMP_SYNTAX_OCTETS, &out);
    SnmpFreeEntity(to);
    return bytes;
  }

  HSNMP_CONTEXT context = 0;
  HSNMP_PDU pdu = 0;
};

TEST_F(MessageTest, GetRequestEncodesAsExpected) {
  // Nine arcs take eight bytes because the first two share one. From the inside out, the binding
  // is 10 + 2 = 12 bytes (0C), the list 14 (0E), the PDU 9 + 16 = 25 (19) and the message 3 + 8 +
  // 27 = 38 (26).
  std::vector<smiUINT32> ids = {1, 3, 6, 1, 2, 1, 1, 1, 0};
  smiOID name = OidOf(ids);
  smiVALUE null{};
  null.syntax = SNMP_SYNTAX_NULL;
  HSNMP_VBL vbl = SnmpCreateVbl(session, &name, &null);
  HSNMP_PDU p = SnmpCreatePdu(session, SNMP_PDU_GET, 1, 0, 0, vbl);
  HSNMP_CONTEXT c = Context("public");
  EXPECT_EQ("30 26 02 01 00 04 06 70 75 62 6C 69 63 A0 19 02 01 01 02 01 00 02 01 00 "
            "30 0E 30 0C 06 08 2B 06 01 02 01 01 01 00 05 00",
            ToHex(Encode(p, c)));
}

TEST_F(MessageTest, EveryValueKindSurvivesARoundTrip) {
  std::vector<smiUINT32> ids = {1, 3, 6, 1, 4, 1, 683, 1, 2, 3};
  std::vector<smiUINT32> oidValue = {1, 3, 6, 1, 4294967295u};
  uint8_t text[] = "print server";
  uint8_t ip[] = {127, 0, 0, 1};
  std::vector<smiVALUE> values;
  smiVALUE v{};
  // A negative number needing three content bytes, FE EE 90, so that sign extension is exercised
  // on the way back. The value is reset before each entry below, as its union would otherwise keep
  // old fields.
  v.syntax = SNMP_SYNTAX_INT; v.value.sNumber = -70000; values.push_back(v);
  v = {}; v.syntax = SNMP_SYNTAX_OCTETS; v.value.string = {12, text}; values.push_back(v);
  v = {}; v.syntax = SNMP_SYNTAX_OCTETS; values.push_back(v);
  v = {}; v.syntax = SNMP_SYNTAX_NULL; values.push_back(v);
  v = {}; v.syntax = SNMP_SYNTAX_OID; v.value.oid = OidOf(oidValue); values.push_back(v);
  v = {}; v.syntax = SNMP_SYNTAX_IPADDR; v.value.string = {4, ip}; values.push_back(v);
  v = {}; v.syntax = SNMP_SYNTAX_CNTR32; v.value.uNumber = 4000000000u; values.push_back(v);
  v = {}; v.syntax = SNMP_SYNTAX_GAUGE32; v.value.uNumber = 1; values.push_back(v);
  v = {}; v.syntax = SNMP_SYNTAX_TIMETICKS; v.value.uNumber = 123456; values.push_back(v);
  v = {}; v.syntax = SNMP_SYNTAX_OPAQUE; v.value.string = {3, text}; values.push_back(v);
  v = {}; v.syntax = SNMP_SYNTAX_NSAPADDR; v.value.string = {2, ip}; values.push_back(v);
  // The top bit of the high half is set, so this counter needs the leading zero byte.
  v = {}; v.syntax = SNMP_SYNTAX_CNTR64; v.value.hNumber = {0x80000000u, 5}; values.push_back(v);
  v = {}; v.syntax = SNMP_SYNTAX_UINT32; v.value.uNumber = 0x80; values.push_back(v);
  v = {}; v.syntax = SNMP_SYNTAX_BITS; v.value.string = {2, ip}; values.push_back(v);
  for (smiUINT32 s : {0x80u, 0x81u, 0x82u}) {
    v = {};
    v.syntax = s;
    values.push_back(v);
  }
  HSNMP_VBL vbl = SnmpCreateVbl(session, nullptr, nullptr);
  smiOID name = OidOf(ids);
  // Index 0 appends. The bindings all have the same name, so their position alone tells which
  // value is which.
  for (const smiVALUE& value : values) ASSERT_EQ(1u, SnmpSetVb(vbl, 0, &name, &value));
  // Request id, status and index all differ, so swapped fields would show in the checks below.
  HSNMP_PDU p = SnmpCreatePdu(session, SNMP_PDU_RESPONSE, 0x12345678, 2, 3, vbl);
  Bytes bytes = Encode(p, Context("private"));
  ASSERT_FALSE(bytes.empty());
  ASSERT_EQ(1u, Decode(bytes));

  smiUINT32 type = 0;
  smiINT32 requestId = 0;
  smiINT status = 0, index = 0;
  HSNMP_VBL got = 0;
  ASSERT_EQ(1u, SnmpGetPduData(pdu, &type, &requestId, &status, &index, &got));
  EXPECT_EQ(static_cast<smiUINT32>(SNMP_PDU_RESPONSE), type);
  EXPECT_EQ(0x12345678, requestId);
  EXPECT_EQ(2, status);
  EXPECT_EQ(3, index);
  ASSERT_EQ(values.size(), SnmpCountVbl(got));
  for (uint32_t i = 0; i < values.size(); ++i) {
    smiVALUE out{};
    EXPECT_EQ("1.3.6.1.4.1.683.1.2.3", Name(i + 1, &out));
    const smiVALUE& in = values[i];
    ASSERT_EQ(in.syntax, out.syntax) << i;
    // OIDs own memory too, but their length counts arcs and not bytes, so they are compared as
    // text in the next branch.
    if (SnmpSyntaxOwnsData(in.syntax) && in.syntax != SNMP_SYNTAX_OID) {
      EXPECT_EQ(ToHex(in.value.string.ptr, in.value.string.len),
                ToHex(out.value.string.ptr, out.value.string.len)) << i;
    } else if (in.syntax == SNMP_SYNTAX_OID) {
      EXPECT_EQ("1.3.6.1.4294967295", OidText(out.value.oid));
    } else if (in.syntax == SNMP_SYNTAX_CNTR64) {
      EXPECT_EQ(in.value.hNumber.hipart, out.value.hNumber.hipart);
      EXPECT_EQ(in.value.hNumber.lopart, out.value.hNumber.lopart);
    } else {
      // Signed integers are compared through the unsigned member, which has the same bits. For
      // NULL and the exception values both sides must be zero.
      EXPECT_EQ(in.value.uNumber, out.value.uNumber) << i;
    }
    // The string and OID descriptors start at the same place in the union, so this one address
    // serves whichever the value holds.
    SnmpFreeDescriptor(out.syntax, reinterpret_cast<smiLPOPAQUE>(&out.value.string));
  }
  smiOCTETS community{};
  ASSERT_EQ(1u, SnmpContextToStr(context, &community));
  EXPECT_EQ("private", std::string(reinterpret_cast<char*>(community.ptr), community.len));
  SnmpFreeDescriptor(SNMP_SYNTAX_OCTETS, &community);
}

TEST_F(MessageTest, MalformedMessagesGiveTheirErrorNumbers) {
  const Bytes good = Binding(Null());
  // One more than a list can hold: 32 bindings are the limit.
  Bytes bindings33;
  for (int i = 0; i < 33; ++i) bindings33 = Cat({bindings33, good});
  // Mostly, running out of bytes or exceeding a size gives SNMPAPI_OUTPUT_TRUNCATED, and a wrong
  // tag or structure gives SNMPAPI_MESSAGE_INVALID. In the sub-identifier case 90 starts with 16,
  // and four more groups of seven bits make it 2 to the power 32, one past the range. The huge
  // length claims 4294967295 bytes with three behind it, so the length must be compared with what
  // is left and not added to a pointer.
  struct Case {
    const char* what;
    Bytes bytes;
    uint32_t error;
  } cases[] = {
      {"empty", Bytes(), SNMPAPI_OUTPUT_TRUNCATED},
      {"version 1", Message(Pdu(0xA2, good), Int(1)), SNMPAPI_MESSAGE_INVALID},
      {"not a sequence", Tlv(0x31, Cat({Int(0), Str("public"), Pdu(0xA2, good)})),
       SNMPAPI_MESSAGE_INVALID},
      {"high tag number", Hex("3F 00"), SNMPAPI_MESSAGE_INVALID},
      {"33 bindings", Message(Pdu(0xA2, bindings33)), SNMPAPI_OUTPUT_TRUNCATED},
      {"PDU type A8", Message(Pdu(0xA8, good)), SNMPAPI_MESSAGE_INVALID},
      {"syntax 0x48", Message(Pdu(0xA2, Binding(Tlv(0x48, Bytes{1})))), SNMPAPI_MESSAGE_INVALID},
      {"integer 5 bytes from 01", Message(Pdu(0xA2, Binding(Hex("02 05 01 00 00 00 00")))),
       SNMPAPI_OUTPUT_TRUNCATED},
      {"empty integer", Message(Pdu(0xA2, Binding(Hex("02 00")))), SNMPAPI_OUTPUT_TRUNCATED},
      {"counter64 10 bytes", Message(Pdu(0xA2, Binding(Tlv(0x46, Bytes(10, 0))))),
       SNMPAPI_OUTPUT_TRUNCATED},
      {"NULL with content", Message(Pdu(0xA2, Binding(Hex("05 01 00")))), SNMPAPI_MESSAGE_INVALID},
      {"sub-identifier over 32 bits",
       Message(Pdu(0xA2, Binding(Hex("06 07 2B 90 80 80 80 80 00")))), SNMPAPI_OUTPUT_TRUNCATED},
      {"OID ends inside a number", Message(Pdu(0xA2, Binding(Hex("06 02 2B 86")))),
       SNMPAPI_OUTPUT_TRUNCATED},
      {"name is not an OID", Message(Pdu(0xA2, Tlv(0x30, Cat({Str("x"), Null()})))),
       SNMPAPI_MESSAGE_INVALID},
      {"length beyond the message", Hex("30 05 02 01 00"), SNMPAPI_OUTPUT_TRUNCATED},
      {"length bytes missing", Hex("30 82 01"), SNMPAPI_OUTPUT_TRUNCATED},
      {"huge length", Hex("30 84 FF FF FF FF 02 01 00"), SNMPAPI_OUTPUT_TRUNCATED},
      {"community of 257 bytes", Message(Pdu(0xA2, good), Int(0), std::string(257, 'c')),
       SNMPAPI_OUTPUT_TRUNCATED},
      {"element end mismatch", Message(Tlv(0xA2, Cat({Int(1), Int(0), Int(0),
                                                      Tlv(0x30, good), Int(5)}))),
       SNMPAPI_MESSAGE_INVALID},
      {"binding with extra value", Message(Pdu(0xA2, Tlv(0x30, Cat({SysDescrName(), Null(),
                                                                   Null()})))),
       SNMPAPI_MESSAGE_INVALID},
      {"indefinite list", Message(Tlv(0xA2, Cat({Int(1), Int(0), Int(0), Indefinite(0x30, good)}))),
       SNMPAPI_MESSAGE_INVALID},
      {"indefinite end not zero", Cat({Hex("30 80"), Int(0), Str("public"), Pdu(0xA2, good),
                                       Hex("00 01")}),
       SNMPAPI_MESSAGE_INVALID},
      {"indefinite end missing", Cat({Hex("30 80"), Int(0), Str("public"), Pdu(0xA2, good)}),
       SNMPAPI_OUTPUT_TRUNCATED},
      {"bit string of 8 unused bits", Message(Pdu(0xA2, Binding(Hex("03 02 08 FF")))),
       SNMPAPI_MESSAGE_INVALID},
      {"empty OID", Message(Pdu(0xA2, Binding(Hex("06 00")))), SNMPAPI_MESSAGE_INVALID},
  };
  // Decode also checks for each case that no handle came out and none was kept.
  for (const Case& c : cases) EXPECT_EQ(c.error, Decode(c.bytes)) << c.what;
}

TEST_F(MessageTest, EveryCutOfAGoodMessageFailsCleanly) {
  Bytes bindings;
  for (int i = 0; i < 4; ++i) bindings = Cat({bindings, Binding(Str("value"))});
  Bytes whole = Message(Pdu(0xA2, bindings));
  ASSERT_EQ(1u, Decode(whole));
  // The list is fetched through the PDU, so it has to be freed before the PDU is.
  SnmpFreeVbl(DecodedList());
  SnmpFreePdu(pdu);
  SnmpFreeContext(context);
  for (size_t n = 0; n < whole.size(); ++n) {
    // A copy of exactly n bytes, so that the sanitizer sees any read past its end.
    Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
    // Zero bytes up to one short of the whole are tried. No cut may succeed, because the outer
    // length always promises more than is there.
    EXPECT_NE(1u, Decode(cut)) << n;
  }
}

TEST_F(MessageTest, EverySingleByteChangeDecodesOrFailsCleanly) {
  Bytes whole = Message(Pdu(0xA2, Cat({Binding(Str("abc")), Binding(Hex("41 02 00 80")),
                                       Binding(Hex("06 03 2B 06 01"))})));
  // Values that change the meaning of a tag or length: 1F is a tag of several bytes, 7F the
  // longest short length, 80 an indefinite length, 81 and 84 long lengths, and A4 the SNMPv1 trap.
  // Inside a number, 80 and FF also flip the sign.
  const uint8_t changes[] = {0x00, 0x01, 0x1F, 0x30, 0x7F, 0x80, 0x81, 0x84, 0xA4, 0xFF};
  for (size_t i = 0; i < whole.size(); ++i) {
    for (uint8_t change : changes) {
      Bytes bytes = whole;
      bytes[i] = change;
      uint32_t result = Decode(bytes);
      // Many changes still leave a valid message, for example another letter in "abc". Otherwise
      // the result must be one of these three errors.
      EXPECT_TRUE(result == 1 || result == SNMPAPI_OUTPUT_TRUNCATED ||
                  result == SNMPAPI_MESSAGE_INVALID || result == SNMPAPI_OTHER_ERROR)
          << "byte " << i << " = " << int(change) << ": " << result;
      // The loop decodes often, so handles of successful rounds are freed or they would pile up.
      if (result == 1) {
        SnmpFreeVbl(DecodedList());
        SnmpFreePdu(pdu);
        SnmpFreeContext(context);
      }
    }
  }
}

TEST_F(MessageTest, AMessageLargerThanTheCoderBufferIsRefused) {
  std::vector<smiUINT32> ids = {1, 3, 6, 1, 2, 1, 1, 1, 0};
  smiOID name = OidOf(ids);
  Bytes text(100, 'x');
  smiVALUE v{};
  v.syntax = SNMP_SYNTAX_OCTETS;
  v.value.string = {static_cast<smiUINT32>(text.size()), text.data()};
  HSNMP_VBL vbl = SnmpCreateVbl(session, nullptr, nullptr);
  // Each binding takes 114 bytes: a 10-byte name, a 102-byte value and a 2-byte header. Twelve
  // make 1368 bytes and still fit with the message around them; the thirteenth brings 1482 and no
  // longer does.
  for (int i = 0; i < 12; ++i) ASSERT_EQ(1u, SnmpSetVb(vbl, 0, &name, &v));
  HSNMP_PDU p = SnmpCreatePdu(session, SNMP_PDU_SET, 0, 0, 0, vbl);
  HSNMP_CONTEXT c = Context("private");
  Bytes fits = Encode(p, c);
  ASSERT_GT(fits.size(), 1300u);
  // The PDU was created before this binding was added, yet the next encoding includes it: a PDU
  // refers to its list and takes no copy.
  ASSERT_EQ(1u, SnmpSetVb(vbl, 0, &name, &v));
  EXPECT_TRUE(Encode(p, c).empty());
  EXPECT_EQ(static_cast<uint32_t>(SNMPAPI_OUTPUT_TRUNCATED), SnmpGetLastError(session));
  // A PDU without a list is refused with an error of its own, not as a size problem.
  HSNMP_PDU noList = SnmpCreatePdu(session, SNMP_PDU_GET, 0, 0, 0, 0);
  EXPECT_TRUE(Encode(noList, c).empty());
  EXPECT_EQ(static_cast<uint32_t>(SNMPAPI_ALLOC_ERROR), SnmpGetLastError(session));
}

TEST_F(MessageTest, LenientFormsThatDecode) {
  // Forms that are unusual but accepted. Five integer bytes pass when the first is 00, since the
  // value still fits 32 bits, and a length below 128 may use the long form, such as 81 1C for 28.
  // Message, PDU and binding may have indefinite lengths, but the list around the bindings must
  // not, as the malformed cases show.
  struct Case {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"integer 5 bytes from 00", Message(Pdu(0xA2, Binding(Hex("02 05 00 FF FF FF FF"))))},
      {"trailing bytes", Cat({Message(Pdu(0xA2, Binding(Null()))), Hex("DE AD")})},
      {"indefinite message, PDU and binding",
       Indefinite(0x30, Cat({Int(0), Str("public"),
                             Indefinite(0xA2, Cat({Int(9), Int(0), Int(0),
                                                   Tlv(0x30, Indefinite(0x30, Cat({SysDescrName(),
                                                                                   Null()})))}))}))},
      {"long-form lengths", Hex("30 81 1C 02 81 01 00 04 00 A2 81 13 02 01 01 02 01 00 02 01 00 "
                                "30 81 07 30 05 06 01 2B 05 00")},
      {"no bindings", Message(Pdu(0xA2, Bytes()))},
      {"empty community", Message(Pdu(0xA2, Binding(Null())), Int(0), "")},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(1u, Decode(c.bytes)) << c.what;
    SnmpFreeVbl(DecodedList());
    SnmpFreePdu(pdu);
    SnmpFreeContext(context);
  }
}

TEST_F(MessageTest, LongOidsAndFirstArcs) {
  // Counts well past the usual OID size, to exercise names that need more room.
  for (size_t count : {65u, 129u, 700u}) {
    // This byte stands for the first two arcs, so the loop starts at 2. The values stay below 100
    // and take one byte each.
    Bytes content = {0x2B};
    for (size_t i = 2; i < count; ++i) content.push_back(static_cast<uint8_t>(i % 100));
    ASSERT_EQ(1u, Decode(Message(Pdu(0xA2, Tlv(0x30, Cat({Tlv(0x06, content), Null()}))))))
        << count;
    smiOID name{};
    smiVALUE value{};
    ASSERT_EQ(1u, SnmpGetVb(DecodedList(), 1, &name, &value));
    EXPECT_EQ(count, name.len);
    EXPECT_EQ(1u, name.ptr[0]);
    EXPECT_EQ(3u, name.ptr[1]);
    // The last arc follows from its index: with 700 arcs it is 699 % 100 = 99. A name cut short or
    // shifted would fail here.
    EXPECT_EQ((count - 1) % 100, name.ptr[count - 1]);
    SnmpFreeDescriptor(SNMP_SYNTAX_OID, reinterpret_cast<smiLPOPAQUE>(&name));
  }
  // The first number splits by range: below 40 gives 0.n, 40 to 79 gives 1.(n - 40), and from 80
  // on 2.(n - 80) without an upper limit. So 27 (39) is 0.39, 4F (79) is 1.39, 50 (80) is 2.0 and
  // 81 34 (180) is 2.100.
  struct Case {
    const char* content;
    const char* text;
  } arcs[] = {{"06 01 27", "0.39"}, {"06 01 28", "1.0"}, {"06 01 4F", "1.39"},
              {"06 01 50", "2.0"}, {"06 02 81 34", "2.100"}};
  for (const Case& c : arcs) {
    ASSERT_EQ(1u, Decode(Message(Pdu(0xA2, Tlv(0x30, Cat({Hex(c.content), Null()}))))));
    smiVALUE value{};
    EXPECT_EQ(c.text, Name(1, &value));
  }
}

// The one-pass reader and writer take the usual forms and leave the rest to the general
// ones: on good messages of every kind, on every cut of them and on every single byte changed
// the two must give the same records, error numbers and bytes.
TEST_F(MessageTest, OnePassAndGeneralCoderAgree) {
  // Becomes an OID of 700 arcs, whose content length needs two bytes in the long form.
  Bytes longName = {0x2B};
  for (int i = 2; i < 700; ++i) longName.push_back(static_cast<uint8_t>(i % 100));
  // Holds odd but decodable forms beside usual ones, such as 41 01 80, an unsigned counter whose
  // single byte has the sign bit set. The bindings stay below the limit of 32, so the message as a
  // whole decodes and the writers are compared too.
  const Bytes kinds = Cat({
      Binding(Hex("02 01 05")), Binding(Hex("02 04 80 00 00 00")), Binding(Hex("02 05 00 FF FF FF FF")),
      Binding(Hex("41 01 80")), Binding(Hex("42 05 00 FF FF FF FF")), Binding(Hex("43 03 01 02 03")),
      Binding(Hex("47 02 00 80")), Binding(Str("")), Binding(Str("print server")),
      Binding(Hex("40 04 7F 00 00 01")), Binding(Hex("44 02 AB CD")), Binding(Hex("45 01 09")),
      Binding(Hex("06 03 2B 06 01")), Binding(Hex("06 09 2B 06 01 04 01 85 2B 06 01")),
      Binding(Hex("06 06 2B 8F FF FF FF 7F")), Binding(Hex("46 09 00 FF FF FF FF FF FF FF FF")),
      Binding(Hex("80 00")), Binding(Hex("81 00")), Binding(Hex("82 00")),
  });
  // The SNMPv1 trap has its own layout: enterprise, agent address, generic and specific number,
  // time stamp and then the list, with no request id.
  const Bytes trap = Tlv(0xA4, Cat({Hex("06 07 2B 06 01 04 01 85 2B"), Hex("40 04 7F 00 00 01"),
                                    Int(6), Int(3), Hex("43 02 10 92"),
                                    Tlv(0x30, Binding(Hex("02 01 2A")))}));
  const Bytes messages[] = {
      Message(Pdu(0xA2, kinds)),
      Message(Pdu(0xA0, Cat({Binding(Null()), Binding(Null())})), Int(0), "private"),
      Message(Pdu(0xA3, Tlv(0x30, Cat({Tlv(0x06, longName), Str(std::string(300, 'x'))})))),
      Message(Pdu(0xA2, Binding(Str(std::string(200, 'y'))))),
      // Every part as long as it can be: long-form headers, four-byte numbers, 256 community bytes.
      Message(Tlv(0xA2, Cat({Hex("02 04 80 00 00 00"), Hex("02 04 7F FF FF FF"),
                             Hex("02 04 80 00 00 01"), Tlv(0x30, Binding(Str(std::string(280, 'z'))))})),
              Int(0), std::string(256, 'c')),
      Message(Pdu(0xA2, Cat({Binding(Null()), Binding(Hex("03 02 00 F0"))}))),
      Message(Pdu(0xA2, Bytes())),
      Message(trap),
      Hex("30 81 1C 02 81 01 00 04 00 A2 81 13 02 01 01 02 01 00 02 01 00 "
          "30 81 07 30 05 06 01 2B 05 00"),
      Indefinite(0x30, Cat({Int(0), Str("public"), Pdu(0xA2, Binding(Null()))})),
      Cat({Message(Pdu(0xA2, Binding(Null()))), Hex("DE AD")}),
  };
  const uint8_t changes[] = {0x00, 0x01, 0x1F, 0x30, 0x7F, 0x80, 0x81, 0x82, 0x84, 0xA4, 0xFF};
  for (const Bytes& whole : messages) {
    // Past its first bytes the long message repeats what the short ones show.
    const size_t changed = whole.size() < 400 ? whole.size() : 64;
    // The last argument makes the writers try each buffer size below the exact one, so both must
    // run out of room with the same error at every point.
    std::string diff = coder_paths::Compare(session, whole.data(), whole.size(), true);
    ASSERT_EQ("", diff) << ToHex(whole);
    // The cuts leave out the buffer sweep, since what matters here is that both readers stop with
    // the same error.
    for (size_t n = 0; n < whole.size(); ++n) {
      Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
      ASSERT_EQ("", coder_paths::Compare(session, cut.data(), cut.size())) << n;
    }
    for (size_t i = 0; i < changed; ++i) {
      for (uint8_t change : changes) {
        // A fresh copy each time, so that exactly one byte differs from the good message.
        Bytes bytes = whole;
        bytes[i] = change;
        ASSERT_EQ("", coder_paths::Compare(session, bytes.data(), bytes.size()))
            << "byte " << i << " = " << int(change) << " of " << ToHex(whole);
      }
    }
  }
}

// An SNMPv1 Trap as an agent sends it, built through the PDU record's trap fields.
class TrapTest : public MessageTest {
 protected:
  // Builds the trap and returns its bytes. Binding i has the name ending in i + 1 and the value i
  // + 100, so that tests can check the order after decoding.
  Bytes V1Trap(int32_t generic, int32_t specific, int bindings) {
    std::vector<smiUINT32> ids = {1, 3, 6, 1, 2, 1, 2, 2, 1, 1, 0};
    smiOID name = OidOf(ids);
    HSNMP_VBL vbl = SnmpCreateVbl(session, nullptr, nullptr);
    for (int i = 0; i < bindings; ++i) {
      // The name points into ids, so changing the last arc here changes the name for the next
      // SnmpSetVb, which has to take its own copy.
      ids.back() = static_cast<smiUINT32>(i + 1);
      smiVALUE v = Signed(i + 100);
      SnmpSetVb(vbl, 0, &name, &v);
    }
    HSNMP_PDU p = SnmpCreatePdu(session, SNMP_PDU_V1TRAP, 5, 0, 0, vbl);
    // SnmpCreatePdu has no parameters for the trap fields, so they are filled in directly in the
    // record behind the handle.
    auto* record = static_cast<SnmpPduRecord*>(SnmpHandleOfKind(p, SNMP_KIND_PDU));
    static const smiUINT32 enterprise[] = {1, 3, 6, 1, 4, 1, 683};
    record->trap.enterprise.len = 7;
    // The record keeps these pointers after this function returns, so both arrays are heap copies
    // and not pointers to the constants.
    record->trap.enterprise.ptr = static_cast<smiUINT32*>(malloc(sizeof enterprise));
    memcpy(record->trap.enterprise.ptr, enterprise, sizeof enterprise);
    record->trap.agentAddress.len = 4;
    record->trap.agentAddress.ptr = static_cast<smiLPBYTE>(malloc(4));
    memcpy(record->trap.agentAddress.ptr, "\x7F\x00\x00\x01", 4);
    record->trap.genericTrap = generic;
    record->trap.specificTrap = specific;
    // 4242 is 1092 in hex, which shows in the encoded bytes as 43 02 10 92.
    record->trap.timeStamp = 4242;
    return Encode(p, Context("traps"));
  }
  // Expects a trap that was just decoded. The rewrite puts the notification id in the second
  // binding, and the copied OID is freed here once it is text.
  std::string TrapOid() {
    smiVALUE value{};
    EXPECT_EQ("1.3.6.1.6.3.1.1.4.1.0", Name(2, &value));
    std::string text = OidText(value.value.oid);
    SnmpFreeDescriptor(SNMP_SYNTAX_OID, reinterpret_cast<smiLPOPAQUE>(&value.value.oid));
    return text;
  }
};

TEST_F(TrapTest, V1TrapEncodesWithItsTrapFields) {
  // Without bindings the list is still written, as 30 00. The request id 5 given to the PDU does
  // not appear, because this trap form has no field for it.
  Bytes bytes = V1Trap(3, 0, 0);
  EXPECT_EQ("30 27 02 01 00 04 05 74 72 61 70 73 A4 1B 06 07 2B 06 01 04 01 85 2B "
            "40 04 7F 00 00 01 02 01 03 02 01 00 43 02 10 92 30 00",
            ToHex(bytes));
}

TEST_F(TrapTest, GenericTrapsMapToTheirNotificationIds) {
  struct Case {
    int32_t generic;
    int32_t specific;
    const char* oid;
  } cases[] = {
      {0, 0, "1.3.6.1.6.3.1.1.5.1"}, {3, 0, "1.3.6.1.6.3.1.1.5.4"},
      {5, 9, "1.3.6.1.6.3.1.1.5.6"}, {7, 0, "1.3.6.1.6.3.1.1.5.0"},
      {-1, 0, "1.3.6.1.6.3.1.1.5.0"}, {6, 12, "1.3.6.1.4.1.683.0.12"},
  };
  // Generic numbers 0 to 5 map to the last arc generic + 1, so 3 gives 4, and the specific number
  // is ignored, as 5 with 9 shows. 6 gives the enterprise followed by 0 and the specific number.
  // Values outside that range, such as 7 and -1, end in 0.
  for (const Case& c : cases) {
    ASSERT_EQ(1u, Decode(V1Trap(c.generic, c.specific, 0))) << c.generic;
    EXPECT_EQ(c.oid, TrapOid()) << c.generic;
  }
}

TEST_F(TrapTest, RewrittenTrapKeepsTheBindingsInOrder) {
  ASSERT_EQ(1u, Decode(V1Trap(6, 12, 3)));
  smiUINT32 type = 0;
  smiINT32 requestId = 0;
  // Started at -1 because the expected value is 0, so an output left unset would show.
  smiINT status = -1, index = -1;
  HSNMP_VBL vbl = 0;
  ASSERT_EQ(1u, SnmpGetPduData(pdu, &type, &requestId, &status, &index, &vbl));
  EXPECT_EQ(static_cast<smiUINT32>(SNMP_PDU_TRAP), type);
  // The trap carries no request id, so the rewrite supplies 1.
  EXPECT_EQ(1, requestId);
  EXPECT_EQ(0, status);
  EXPECT_EQ(0, index);
  // Time stamp and notification id come first, then the three original bindings, then the
  // enterprise: 2 + 3 + 1 = 6.
  ASSERT_EQ(6u, SnmpCountVbl(vbl));
  smiVALUE value{};
  EXPECT_EQ("1.3.6.1.2.1.1.3.0", Name(1, &value));
  EXPECT_EQ(static_cast<smiUINT32>(SNMP_SYNTAX_TIMETICKS), value.syntax);
  EXPECT_EQ(4242u, value.value.uNumber);
  EXPECT_EQ("1.3.6.1.4.1.683.0.12", TrapOid());
  // The original bindings sit at positions 3 to 5, behind the two added in front.
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ("1.3.6.1.2.1.2.2.1.1." + std::to_string(i + 1), Name(3 + i, &value));
    EXPECT_EQ(static_cast<smiINT>(100 + i), value.value.sNumber);
  }
  EXPECT_EQ("1.3.6.1.6.3.1.1.4.3.0", Name(6, &value));
  EXPECT_EQ("1.3.6.1.4.1.683", OidText(value.value.oid));
  SnmpFreeDescriptor(SNMP_SYNTAX_OID, reinterpret_cast<smiLPOPAQUE>(&value.value.oid));
  auto* record = static_cast<SnmpPduRecord*>(SnmpHandleOfKind(pdu, SNMP_KIND_PDU));
  // The enterprise and the agent address must no longer hang on the record after the rewrite,
  // since the PDU is no longer an SNMPv1 trap.
  EXPECT_EQ(nullptr, record->trap.enterprise.ptr);
  EXPECT_EQ(nullptr, record->trap.agentAddress.ptr);
}

TEST_F(TrapTest, TrapWithTooManyBindingsForTheRewriteFails) {
  // 30 bindings plus the three the rewrite adds exceed one list.
  Bytes tooMany = V1Trap(2, 0, 30);
  // The encoding has to succeed, so that the failure below comes from the rewrite during decoding:
  // 30 + 3 = 33 is over the limit of 32, while 29 + 3 = 32 just fits.
  ASSERT_FALSE(tooMany.empty());
  EXPECT_EQ(static_cast<uint32_t>(SNMPAPI_OUTPUT_TRUNCATED), Decode(tooMany));
  EXPECT_EQ(1u, Decode(V1Trap(2, 0, 29)));
}

TEST_F(TrapTest, TrapPduWithoutTrapFieldsIsRefused) {
  HSNMP_VBL vbl = SnmpCreateVbl(session, nullptr, nullptr);
  // Unlike V1Trap, this leaves the enterprise and agent address unset, and the encoder must notice
  // that before it reads them.
  HSNMP_PDU p = SnmpCreatePdu(session, SNMP_PDU_V1TRAP, 5, 0, 0, vbl);
  EXPECT_TRUE(Encode(p, Context("traps")).empty());
  EXPECT_EQ(static_cast<uint32_t>(SNMPAPI_PDU_INVALID), SnmpGetLastError(session));
}

}  // namespace
