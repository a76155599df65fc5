// Search-list entry forms: the order in which they are tested and the argument of each.
#include "ViewSearchEntry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Splits entries into kind, argument and ttl with ParseSearchEntry and compares each result with a
// table row. A star is decisive wherever it stands, then the broadcast mark at the very end, then
// the words Multicast and File at the start in exactly that case. Whatever is left is an address
// that keeps its whole text.
struct EntryCase {
  const char* text;
  SearchEntryKind kind;
  const char* argument;
  // 0 for kinds other than Multicast and for a Multicast argument without a number; a number too
  // large for an int stops at 2147483647.
  int ttl;
};

const EntryCase kEntryCases[] = {
    {"192.168.1.*", SearchEntryKind::Range, "192.168.1.", 0},
    {"*", SearchEntryKind::Range, "", 0},
    // A star wins over every other form.
    {"File<C:\\a*.txt>", SearchEntryKind::Range, "File<C:\\a", 0},
    {"10.1.*<DB>", SearchEntryKind::Range, "10.1.", 0},
    {"10.1.2.255<DB>", SearchEntryKind::DirectedBroadcast, "10.1.2.255", 0},
    {"<DB>", SearchEntryKind::DirectedBroadcast, "", 0},
    // The broadcast mark counts only as the last four characters.
    {"10.1.2.255<DB> ", SearchEntryKind::Address, "10.1.2.255<DB> ", 0},
    {"Multicast<8>", SearchEntryKind::Multicast, "8", 8},
    {"Multicast<32>", SearchEntryKind::Multicast, "32", 32},
    {"Multicast<>", SearchEntryKind::Multicast, "", 0},
    {"Multicast<x>", SearchEntryKind::Multicast, "x", 0},
    {"Multicast<99999999999>", SearchEntryKind::Multicast, "99999999999", 2147483647},
    {"Multicast", SearchEntryKind::Multicast, "", 0},
    {"Multicast<", SearchEntryKind::Multicast, "", 0},
    {"Multicast<5<DB>", SearchEntryKind::DirectedBroadcast, "Multicast<5", 0},
    {"multicast<8>", SearchEntryKind::Address, "multicast<8>", 0},
    {"File<C:\\lists\\kvb_addr.txt>", SearchEntryKind::File, "C:\\lists\\kvb_addr.txt", 0},
    {"File<>", SearchEntryKind::File, "", 0},
    {"File", SearchEntryKind::File, "", 0},
    {"Files", SearchEntryKind::File, "", 0},
    {"file<a.txt>", SearchEntryKind::Address, "file<a.txt>", 0},
    {"192.168.1.20", SearchEntryKind::Address, "192.168.1.20", 0},
    {"", SearchEntryKind::Address, "", 0},
};

TEST(SearchEntry, FormsAndArguments) {
  for (const EntryCase& c : kEntryCases) {
    SCOPED_TRACE(std::string("entry \"") + c.text + "\"");
    const SearchEntryParts parts = ParseSearchEntry(c.text);
    EXPECT_EQ(parts.kind, c.kind);
    // The argument comes back as a start and a length within the entry: "Multicast<8>" gives 10
    // and 1, which picks out the 8.
    EXPECT_EQ(std::string(c.text + parts.argumentStart, parts.argumentLength), c.argument);
    EXPECT_EQ(parts.ttl, c.ttl);
  }
}

}  // namespace
