// Reading COM numbers out of serial-port device-map values.
#include <gtest/gtest.h>

#include <cstring>

#include "SystemPorts.h"

namespace {

struct Case {
  const char* data;
  int number;
};

TEST(SerialCommPortNumber, ReadsUpToThreeCharactersFromTheFirstDigit) {
  const Case cases[] = {
      {"COM1", 1},
      {"COM255", 255},
      {"COM1000", 100},   // three characters from the first digit
      {"COM256", 256},    // the caller drops numbers above 255
      {"COM0", 0},
      {"xCOM7", 7},       // "COM" anywhere
      {"\\\\.\\COM12", 12},
      {"7COM", 7},        // the first digit anywhere, even before "COM"
      {"COM4a5", 4},      // leading digits only
      {"COM", -1},        // no digit
      {"com5", -1},       // case counts
      {"LPT1", -1},       // no "COM"
      {"", -1},
      {"CO", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.number, SerialCommPortNumber(c.data, int(std::strlen(c.data)) + 1)) << c.data;
}

TEST(SerialCommPortNumber, NeverReadsPastTheGivenLength) {
  const char data[] = {'C', 'O', 'M', '4', '2'};  // not terminated
  EXPECT_EQ(42, SerialCommPortNumber(data, 5));
  EXPECT_EQ(4, SerialCommPortNumber(data, 4));
  EXPECT_EQ(-1, SerialCommPortNumber(data, 3));
  EXPECT_EQ(-1, SerialCommPortNumber(data, 2));
  EXPECT_EQ(-1, SerialCommPortNumber(nullptr, 5));
  const char withNul[] = {'C', 'O', 'M', '\0', '9'};  // a NUL ends the text
  EXPECT_EQ(-1, SerialCommPortNumber(withNul, 5));
}

}  // namespace
