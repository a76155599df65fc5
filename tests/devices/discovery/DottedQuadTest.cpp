// The strict IPv4 text check: accepted forms, byte order, and each refusal code.
#include "DottedQuad.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct DottedQuadCase {
  const char* text;
  int code;
  unsigned char bytes[4];  // memory order of the result, when accepted
};

const DottedQuadCase kCases[] = {
    {"192.168.1.20", 0, {0xC0, 0xA8, 0x01, 0x14}},
    {"001.002.003.004", 0, {1, 2, 3, 4}},
    {"255.255.255.255", 0, {255, 255, 255, 255}},
    {"0.0.0.0", 0, {0, 0, 0, 0}},
    {"10.0.0.1", 0, {10, 0, 0, 1}},
    {"0001.002.003.04", 0, {1, 2, 3, 4}},
    // Too long: refused before the dots are counted.
    {"0001.002.003.004", kDottedQuadBadPart, {}},
    {"1.2.3.4.5.6.7.8.9", kDottedQuadBadPart, {}},
    // Wrong number of dots.
    {"1.2.3", kDottedQuadBadDots, {}},
    {"1.2.3.4.5", kDottedQuadBadDots, {}},
    {"", kDottedQuadBadDots, {}},
    {"1234", kDottedQuadBadDots, {}},
    // Empty parts, non-digits, out of range.
    {"1.2..4", kDottedQuadBadPart, {}},
    {"...", kDottedQuadBadPart, {}},
    {"1.2.3.", kDottedQuadBadPart, {}},
    {".1.2.3", kDottedQuadBadPart, {}},
    {"1.2.3.x", kDottedQuadBadPart, {}},
    {"1.2.3.256", kDottedQuadBadPart, {}},
    {"1.2.3.+4", kDottedQuadBadPart, {}},
    {"1.2.3.-4", kDottedQuadBadPart, {}},
    {" 1.2.3.4", kDottedQuadBadPart, {}},
    {"1.2 .3.4", kDottedQuadBadPart, {}},
    {"1.2.3.4 ", kDottedQuadBadPart, {}},
    {"1.2.3.0x1", kDottedQuadBadPart, {}},
    {"999999999.1.1.1", kDottedQuadBadPart, {}},
    {"1.1.1.999999999", kDottedQuadBadPart, {}},
};

TEST(DottedQuad, TableOfCases) {
  for (const DottedQuadCase& c : kCases) {
    SCOPED_TRACE(std::string("text \"") + c.text + "\"");
    std::uint32_t result = 0xDEADBEEF;
    EXPECT_EQ(ParseDottedQuad(c.text, &result), c.code);
    if (c.code == 0) {
      unsigned char bytes[4];
      std::memcpy(bytes, &result, sizeof bytes);
      EXPECT_EQ(0, std::memcmp(bytes, c.bytes, sizeof bytes));
    }
  }
}

TEST(DottedQuad, DecimalParts) {
  EXPECT_EQ(ParseDecimal("0"), 0);
  EXPECT_EQ(ParseDecimal("255"), 255);
  EXPECT_EQ(ParseDecimal("000000007"), 7);
  EXPECT_EQ(ParseDecimal(""), kDecimalInvalid);
  EXPECT_EQ(ParseDecimal("12a"), kDecimalInvalid);
  EXPECT_EQ(ParseDecimal("-1"), kDecimalInvalid);
  EXPECT_EQ(ParseDecimal(" 1"), kDecimalInvalid);
  // A run of digits too long for 32 bits stays a positive, out-of-range value.
  EXPECT_GT(ParseDecimal("99999999999999999999"), 255);
}

}  // namespace
