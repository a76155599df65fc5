// Messages captured from net-snmp's tools and agent decode in our coder, and the requests and
// answers encode again to exactly net-snmp's bytes.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "Snmp.h"

namespace {

// Runs captured SNMP messages through the library's decoder and checks the result in two ways: by
// encoding it again and comparing bytes, and by comparing the bindings as text. Seed loads a
// capture, Decode turns it into a context and a PDU, and Bindings flattens the PDU into strings
// that the tests compare with literals. Nothing is sent, so the session has no window, and the
// agent entity serves only as the destination the encoder is given. A capture that cannot be
// opened gives an empty vector.
std::vector<uint8_t> Seed(const std::string& name) {
#ifdef _WIN32
  // The directory follows the drive letter directly, so KES_SNMP_SEEDS has to start with a slash
  // to be taken from the drive's root.
  std::string path = std::string("Z:") + KES_SNMP_SEEDS + "/" + name;
#else
  std::string path = std::string(KES_SNMP_SEEDS) + "/" + name;
#endif
  std::vector<uint8_t> bytes;
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return bytes;
  // An int, not a char, so that the byte 0xFF stays distinct from EOF and does not end the read
  // early.
  int c;
  while ((c = fgetc(f)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
  fclose(f);
  return bytes;
}

std::string OidText(const smiOID& oid) {
  std::string text;
  for (smiUINT32 i = 0; i < oid.len; ++i) text += (i ? "." : "") + std::to_string(oid.ptr[i]);
  return text;
}

class SnmpWireCodecTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(1u, SnmpStartup(nullptr, nullptr, nullptr, nullptr, nullptr));
    session = SnmpOpen(nullptr, 0);
    agent = SnmpStrToEntity(session, "127.0.161.9");
    ASSERT_NE(0u, agent);
  }
  void TearDown() override {
    SnmpClose(session);
    SnmpCleanup();
  }

  // The caller owns the context and PDU handles. The octets point straight into the vector, which
  // has to live through the call; a temporary from Seed does, since it lasts to the end of the
  // full expression.
  bool Decode(const std::vector<uint8_t>& bytes, HSNMP_CONTEXT* context, HSNMP_PDU* pdu) {
    smiOCTETS octets = {static_cast<smiUINT32>(bytes.size()), const_cast<uint8_t*>(bytes.data())};
    HSNMP_ENTITY src = 0, dst = 0;
    return SnmpDecodeMsg(session, &src, &dst, context, pdu, &octets) != 0;
  }

  // "name = syntax:value" per binding.
  std::vector<std::string> Bindings(HSNMP_PDU pdu) {
    std::vector<std::string> out;
    smiUINT32 type;
    smiINT32 id;
    smiINT status, index;
    HSNMP_VBL vbl = 0;
    SnmpGetPduData(pdu, &type, &id, &status, &index, &vbl);
    for (smiUINT32 i = 1; i <= SnmpCountVbl(vbl); ++i) {
      smiOID name;
      smiVALUE v;
      if (!SnmpGetVb(vbl, i, &name, &v)) continue;
      std::string value;
      // Only INTEGER is read as signed; the default case takes the remaining numeric types as
      // unsigned, so a counter of 4294967295 keeps its value.
      switch (v.syntax) {
        case SNMP_SYNTAX_INT: value = std::to_string(v.value.sNumber); break;
        case SNMP_SYNTAX_OCTETS:
          value = std::string(reinterpret_cast<char*>(v.value.string.ptr), v.value.string.len);
          break;
        case SNMP_SYNTAX_OID: value = OidText(v.value.oid); break;
        case SNMP_SYNTAX_NULL: value = "null"; break;
        default: value = std::to_string(v.value.uNumber); break;
      }
      // The syntax number is part of the text, so a value that arrives with the wrong type fails
      // even if it prints the same: 2:7 is an integer, 65:7 a counter.
      out.push_back(OidText(name) + " = " + std::to_string(v.syntax) + ":" + value);
      SnmpFreeDescriptor(SNMP_SYNTAX_OID, reinterpret_cast<smiLPOPAQUE>(&name));
      SnmpFreeDescriptor(v.syntax, &v.value.string);
    }
    return out;
  }

  HSNMP_SESSION session = 0;
  HSNMP_ENTITY agent = 0;
};

// BER allows more than one encoding of the same content, such as short and long lengths, so equal
// bytes also test the encoder's choices. Trap captures have no place in this list, because
// decoding rewrites them into another form.
TEST_F(SnmpWireCodecTest, RequestsAndAnswersEncodeToNetSnmpsBytes) {
  const char* const seeds[] = {"get-one-request.ber",     "get-one-response.ber",
                               "get-seven-request.ber",   "get-seven-response.ber",
                               "get-missing-request.ber", "get-missing-nosuchname.ber",
                               "getnext-request.ber",     "getnext-response.ber",
                               "set-request.ber",         "set-nosuchname.ber"};
  for (const char* name : seeds) {
    std::vector<uint8_t> theirs = Seed(name);
    // Tells a missing capture apart from one that fails to decode.
    ASSERT_FALSE(theirs.empty()) << name;
    HSNMP_CONTEXT context = 0;
    HSNMP_PDU pdu = 0;
    ASSERT_TRUE(Decode(theirs, &context, &pdu)) << name << ": " << SnmpGetLastError(0);
    smiOCTETS ours = {0, nullptr};
    ASSERT_NE(0u, SnmpEncodeMsg(session, 0, agent, context, pdu, &ours)) << name;
    // Copies the encoded bytes into a vector for the comparison, before the descriptor is freed
    // below.
    EXPECT_EQ(theirs, std::vector<uint8_t>(ours.ptr, ours.ptr + ours.len)) << name;
    SnmpFreeDescriptor(SNMP_SYNTAX_OCTETS, &ours);
    HSNMP_VBL vbl = 0;
    // Null pointers skip the fields that are not wanted. The binding list comes back as a handle
    // of its own and is freed separately from the PDU.
    SnmpGetPduData(pdu, nullptr, nullptr, nullptr, nullptr, &vbl);
    SnmpFreeVbl(vbl);
    SnmpFreePdu(pdu);
    SnmpFreeContext(context);
  }
}

TEST_F(SnmpWireCodecTest, AgentsAnswerDecodes) {
  HSNMP_CONTEXT context = 0;
  HSNMP_PDU pdu = 0;
  ASSERT_TRUE(Decode(Seed("get-seven-response.ber"), &context, &pdu));
  smiUINT32 type;
  smiINT32 id;
  smiINT status, index;
  ASSERT_EQ(1u, SnmpGetPduData(pdu, &type, &id, &status, &index, nullptr));
  EXPECT_EQ(SNMP_PDU_RESPONSE, type);
  // The id is fixed by the capture, so it can be compared with a constant.
  EXPECT_EQ(0x737F20B1, id);
  EXPECT_EQ(0, status);
  std::vector<std::string> bindings = Bindings(pdu);
  ASSERT_EQ(7u, bindings.size());
  EXPECT_EQ("1.3.6.1.2.1.1.5.0 = 4:kes-agent", bindings[0]);
  EXPECT_EQ("1.3.6.1.2.1.1.6.0 = 4:Rack 7, Room 161", bindings[1]);
  // -129 is just outside the range of one signed byte, so it takes two content bytes and tests the
  // sign extension.
  EXPECT_EQ("1.3.6.1.4.1.683.6.1.0 = 2:-129", bindings[2]);
  // The largest 32-bit value needs a leading zero byte in BER to stay positive, which makes five
  // content bytes.
  EXPECT_EQ("1.3.6.1.4.1.683.6.2.0 = 65:4294967295", bindings[3]);
  EXPECT_EQ("1.3.6.1.4.1.683.6.3.0 = 6:1.3.6.1.4.1.683.1.9", bindings[4]);
  EXPECT_EQ("1.3.6.1.4.1.683.6.5.0 = 67:123456", bindings[5]);
  // The agent's uptime depends on the moment of capture, so only the name and type are checked;
  // find returning 0 means the text starts with them.
  EXPECT_EQ(0u, bindings[6].find("1.3.6.1.2.1.1.3.0 = 67:"));
  SnmpFreeContext(context);
}

TEST_F(SnmpWireCodecTest, NoSuchNameAnswerDecodes) {
  HSNMP_CONTEXT context = 0;
  HSNMP_PDU pdu = 0;
  ASSERT_TRUE(Decode(Seed("get-missing-nosuchname.ber"), &context, &pdu));
  smiINT status, index;
  ASSERT_EQ(1u, SnmpGetPduData(pdu, nullptr, nullptr, &status, &index, nullptr));
  EXPECT_EQ(SNMP_ERROR_NOSUCHNAME, status);
  // The index counts from 1 and this request had a single binding.
  EXPECT_EQ(1, index);
  std::vector<std::string> bindings = Bindings(pdu);
  ASSERT_EQ(1u, bindings.size());
  EXPECT_EQ("1.3.6.1.4.1.683.9.9.0 = 5:null", bindings[0]);
}

// Each expected list starts with uptime and trap OID and ends with the enterprise, with the trap's
// own variables in between. Linkup has one variable and so four bindings, enterprise has two and
// so five, coldstart none and so three.
TEST_F(SnmpWireCodecTest, VersionOneTrapsFromSnmptrapAreRewritten) {
  struct Case {
    const char* seed;
    std::vector<std::string> bindings;
  } cases[] = {
      {"trap-v1-linkup.ber",
       {"1.3.6.1.2.1.1.3.0 = 67:4321", "1.3.6.1.6.3.1.1.4.1.0 = 6:1.3.6.1.6.3.1.1.5.4",
        "1.3.6.1.2.1.2.2.1.1.7 = 2:7", "1.3.6.1.6.3.1.1.4.3.0 = 6:1.3.6.1.4.1.683"}},
      {"trap-v1-enterprise.ber",
       {"1.3.6.1.2.1.1.3.0 = 67:98765", "1.3.6.1.6.3.1.1.4.1.0 = 6:1.3.6.1.4.1.683.0.12",
        "1.3.6.1.4.1.683.6.1.0 = 4:paper out", "1.3.6.1.4.1.683.6.2.0 = 65:17",
        "1.3.6.1.6.3.1.1.4.3.0 = 6:1.3.6.1.4.1.683"}},
      {"trap-v1-coldstart.ber",
       {"1.3.6.1.2.1.1.3.0 = 67:1", "1.3.6.1.6.3.1.1.4.1.0 = 6:1.3.6.1.6.3.1.1.5.1",
        "1.3.6.1.6.3.1.1.4.3.0 = 6:1.3.6.1.4.1.683"}},
  };
  for (const Case& c : cases) {
    HSNMP_CONTEXT context = 0;
    HSNMP_PDU pdu = 0;
    ASSERT_TRUE(Decode(Seed(c.seed), &context, &pdu)) << c.seed;
    smiUINT32 type;
    smiINT32 id;
    ASSERT_EQ(1u, SnmpGetPduData(pdu, &type, &id, nullptr, nullptr, nullptr));
    EXPECT_EQ(SNMP_PDU_TRAP, type) << c.seed;
    // Every trap gets id 1, even when several are decoded in one session, because the version-1
    // format carries none.
    EXPECT_EQ(1, id) << c.seed;
    EXPECT_EQ(c.bindings, Bindings(pdu)) << c.seed;
    smiOCTETS community;
    ASSERT_EQ(1u, SnmpContextToStr(context, &community));
    EXPECT_EQ("kestrap", std::string(reinterpret_cast<char*>(community.ptr), community.len));
    SnmpFreeDescriptor(SNMP_SYNTAX_OCTETS, &community);
    SnmpFreeContext(context);
  }
}

}  // namespace
