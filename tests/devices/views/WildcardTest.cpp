// Display-filter pattern match: the cases users meet with address and name filters.
#include "Wildcard.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct MatchCase {
  const char* text;
  const char* pattern;
  int result;
};

const MatchCase kMatchCases[] = {
    // Address prefixes: the star stands for the rest of the address.
    {"192.168.1.20", "192.168.*", kWildcardMatch},
    {"192.168.1.20", "192.168.1.*", kWildcardMatch},
    {"192.168.1.20", "192.168.1.", kWildcardNoMatch},
    // A star at the end needs a character.
    {"192.168.1.", "192.168.1.*", kWildcardNoMatch},
    {"AB", "AB*", kWildcardNoMatch},
    {"ABC", "AB*", kWildcardMatch},
    {"", "*", kWildcardNoMatch},
    {"", "", kWildcardMatch},
    {"A", "", kWildcardNoMatch},
    {"", "A", kWildcardNoMatch},
    // Leading and inner stars may stand for nothing.
    {"A", "*A", kWildcardMatch},
    {"AC", "A*C", kWildcardMatch},
    {"ABBBC", "A*C", kWildcardMatch},
    {"ABBBD", "A*C", kWildcardNoMatch},
    {"Printer-Lab", "*Lab", kWildcardMatch},
    {"LabPrinter", "*Lab", kWildcardNoMatch},
    // A character before the star is not used again after it.
    {"ABX", "AB*BX", kWildcardNoMatch},
    {"ABBX", "AB*BX", kWildcardMatch},
    {"ABCBX", "AB*BX", kWildcardMatch},
    // The star backtracks as far as it must.
    {"aXbXbXc", "a*b*c", kWildcardMatch},
    {"mississippi", "m*iss*ppi", kWildcardMatch},
    {"mississippi", "m*iss*x", kWildcardNoMatch},
    {"ABC", "A**", kWildcardMatch},
    {"AB", "A**", kWildcardMatch},
    // Letters without regard to case, other characters exactly.
    {"Sales Office", "sALES oFFICE", kWildcardMatch},
    {"sales-2", "SALES-*", kWildcardMatch},
    {"sales_2", "SALES-*", kWildcardNoMatch},
    {"Good", "good", kWildcardMatch},
    {"Good", "goo", kWildcardNoMatch},
};

TEST(WildcardMatch, TableOfCases) {
  for (const MatchCase& c : kMatchCases) {
    SCOPED_TRACE(std::string("text \"") + c.text + "\" pattern \"" + c.pattern + "\"");
    EXPECT_EQ(WildcardMatch(c.text, c.pattern), c.result);
  }
}

// Names of servers can be longer than any buffer a filter might keep; no part is cut off.
TEST(WildcardMatch, LongTextsAreComparedWhole) {
  const std::string head(200, 'x');
  EXPECT_EQ(WildcardMatch((head + "TAIL").c_str(), (head + "tail").c_str()), kWildcardMatch);
  EXPECT_EQ(WildcardMatch((head + "TAIL").c_str(), (head + "tale").c_str()), kWildcardNoMatch);
  EXPECT_EQ(WildcardMatch((head + "TAIL").c_str(), "*tail"), kWildcardMatch);
}

}  // namespace
