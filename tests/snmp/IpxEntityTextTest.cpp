// IPX entity texts: network and node digits, separators, limits, and the text read back.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "SnmpTransport.h"

namespace {

// Checks that IPX entity texts become a 4-byte network and a 6-byte node and turn back into text,
// using the transport table's TextToEntity and EntityToText. Rows of text, result code and
// expected bytes go through FromText, which hands back the filled record for inspection. Code 1
// means success, 6 a refused text or an all-zero address, and 11 a buffer that is too small. The
// round trip works only with texts already in the output form: upper case, full width, '-' between
// the parts.
struct TextCase {
  const char* text;
  uint32_t result;
  std::vector<uint8_t> network;
  std::vector<uint8_t> node;
};

SnmpEntityRecord FromText(const char* text, uint32_t* result) {
  SnmpEntityRecord e;
  // Zeroed so that a refused text can be checked for leaving no partial address behind.
  memset(&e, 0, sizeof e);
  *result = SnmpTransportTable(SNMP_TRANSPORT_IPX)->TextToEntity(text, &e);
  return e;
}

TEST(IpxEntityText, TextToAddress) {
  const std::vector<uint8_t> zeroNet = {0, 0, 0, 0};
  const std::vector<uint8_t> zeroNode = {0, 0, 0, 0, 0, 0};
  const std::vector<uint8_t> node = {0x00, 0xC0, 0xF0, 0x12, 0x34, 0x56};
  // Digits pair up from the left and an odd last digit gets a low 0; a short network is then
  // filled with zero bytes in front. So "12345" gives 12 34 50, stored as 00 12 34 50, and "a"
  // gives 00 00 00 A0, not 0A.
  TextCase cases[] = {
      {"0000000a-00c0f0123456", 1, {0, 0, 0, 0x0A}, node},
      {"0000000A-00C0F0123456", 1, {0, 0, 0, 0x0A}, node},
      {"0000000a:00c0f0123456", 1, {0, 0, 0, 0x0A}, node},
      {"12345-00c0f0123456", 1, {0x00, 0x12, 0x34, 0x50}, node},  // odd: a 0 follows
      {"a-00c0f0123456", 1, {0, 0, 0, 0xA0}, node},
      {"0a-00c0f012345", 1, {0, 0, 0, 0x0A}, {0x00, 0xC0, 0xF0, 0x12, 0x34, 0x50}},
      {"-00c0f0123456", 1, zeroNet, node},                         // empty network
      {"ffffffff-ffffffffffff", 1, {0xFF, 0xFF, 0xFF, 0xFF}, std::vector<uint8_t>(6, 0xFF)},
      {"1-2", 6, zeroNet, zeroNode},                               // under 12 characters
      {"0000000a-00c0f01234567", 6, zeroNet, zeroNode},           // over 21
      {"00000000000a00c0f012", 6, zeroNet, zeroNode},             // no separator
      {"0000000g-00c0f0123456", 6, zeroNet, zeroNode},            // not hexadecimal
      {"0000000a-00c0f012345z", 6, zeroNet, zeroNode},
      {"123456789-00c0f01234", 6, zeroNet, zeroNode},             // 9 network digits
      {"1-00c0f01234567", 6, zeroNet, zeroNode},                   // 13 node digits
      {"1:2-00c0f0123456", 6, zeroNet, zeroNode},                  // '-' is the separator
      {"0000000a-00c0f0-23456", 6, zeroNet, zeroNode},
  };
  for (const TextCase& c : cases) {
    uint32_t result;
    SnmpEntityRecord e = FromText(c.text, &result);
    EXPECT_EQ(c.result, result) << c.text;
    // The transport number is set even when the text is refused.
    EXPECT_EQ(1u, e.transport) << c.text;
    EXPECT_EQ(c.network, std::vector<uint8_t>(e.ipx.network, e.ipx.network + 4)) << c.text;
    EXPECT_EQ(c.node, std::vector<uint8_t>(e.ipx.node, e.ipx.node + 6)) << c.text;
    if (result == 1) {
      EXPECT_EQ(0x90, e.ipx.socket[0]) << c.text;  // the agent socket, high byte first
      EXPECT_EQ(0x0F, e.ipx.socket[1]) << c.text;
    }
  }
}

TEST(IpxEntityText, AddressToText) {
  const SnmpTransportOps* ops = SnmpTransportTable(SNMP_TRANSPORT_IPX);
  uint32_t result;
  SnmpEntityRecord e = FromText("0000000a-00c0f0123456", &result);
  ASSERT_EQ(1u, result);
  char buffer[32];
  memset(buffer, 'x', sizeof buffer);
  // 22 is the exact need: 8 network digits, the separator, 12 node digits and the terminating NUL.
  EXPECT_EQ(1u, ops->EntityToText(&e, 22, buffer));
  EXPECT_STREQ("0000000A-00C0F0123456", buffer);
  EXPECT_EQ(0x78, buffer[22]);  // nothing written past the text
  memset(buffer, 'x', sizeof buffer);
  // One byte short writes nothing at all, unlike the serial transport, which fills what fits.
  EXPECT_EQ(11u, ops->EntityToText(&e, 21, buffer));
  EXPECT_EQ('x', buffer[0]);
  // The socket is not part of the text.
  e.ipx.socket[0] = e.ipx.socket[1] = 0;
  EXPECT_EQ(1u, ops->EntityToText(&e, sizeof buffer, buffer));
  EXPECT_STREQ("0000000A-00C0F0123456", buffer);
  SnmpEntityRecord zero;
  memset(&zero, 0, sizeof zero);
  zero.transport = SNMP_TRANSPORT_IPX;
  EXPECT_EQ(6u, ops->EntityToText(&zero, sizeof buffer, buffer));
  EXPECT_STREQ("00000000-000000000000", buffer);  // the text stays in the buffer
}

TEST(IpxEntityText, RoundTrip) {
  const char* texts[] = {"DEADBEEF-0123456789AB", "00000001-000000000001", "00012340-00C0F0123456"};
  for (const char* text : texts) {
    uint32_t result;
    SnmpEntityRecord e = FromText(text, &result);
    ASSERT_EQ(1u, result) << text;
    char buffer[22];
    ASSERT_EQ(1u, SnmpTransportTable(SNMP_TRANSPORT_IPX)->EntityToText(&e, sizeof buffer, buffer));
    EXPECT_STREQ(text, buffer);
  }
}

}  // namespace
