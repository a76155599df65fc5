// Splits a search-list entry into its form and argument without reading past the text.
#include "ViewSearchEntry.h"

#include <climits>
#include <cstring>

namespace {

constexpr char kRangeStar = '*';
constexpr char kBroadcastSuffix[] = "<DB>";
constexpr char kMulticastPrefix[] = "Multicast";
constexpr char kFilePrefix[] = "File";
// "Multicast<" and "File<" come before the argument, ">" after it.
constexpr std::size_t kMulticastHead = sizeof kMulticastPrefix;  // the prefix and "<"
constexpr std::size_t kFileHead = sizeof kFilePrefix;            // the prefix and "<"
constexpr std::size_t kTail = 1;

bool StartsWith(const char* text, std::size_t length, const char* prefix) {
  const std::size_t n = std::strlen(prefix);
  return length >= n && std::memcmp(text, prefix, n) == 0;
}

// The argument between a head of fixed length and the closing character; empty when the
// text is too short to hold both.
void Between(std::size_t length, std::size_t head, SearchEntryParts* parts) {
  if (length >= head + kTail) {
    parts->argumentStart = head;
    parts->argumentLength = length - head - kTail;
  } else {
    parts->argumentStart = length;
    parts->argumentLength = 0;
  }
}

// Leading decimal digits as a number, 0 when there are none; saturates instead of overflowing.
int LeadingDecimal(const char* text, std::size_t length) {
  long long value = 0;
  for (std::size_t i = 0; i < length && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > INT_MAX) return INT_MAX;
  }
  return static_cast<int>(value);
}

}  // namespace

SearchEntryParts ParseSearchEntry(const char* text) {
  const std::size_t length = std::strlen(text);
  SearchEntryParts parts{SearchEntryKind::Address, 0, length, 0};

  if (const char* star = std::strchr(text, kRangeStar)) {
    parts.kind = SearchEntryKind::Range;
    parts.argumentLength = static_cast<std::size_t>(star - text);
    return parts;
  }
  const std::size_t suffix = sizeof kBroadcastSuffix - 1;
  if (length >= suffix && std::memcmp(text + length - suffix, kBroadcastSuffix, suffix) == 0) {
    parts.kind = SearchEntryKind::DirectedBroadcast;
    parts.argumentLength = length - suffix;
    return parts;
  }
  if (StartsWith(text, length, kMulticastPrefix)) {
    parts.kind = SearchEntryKind::Multicast;
    Between(length, kMulticastHead, &parts);
    parts.ttl = LeadingDecimal(text + parts.argumentStart, parts.argumentLength);
    return parts;
  }
  if (StartsWith(text, length, kFilePrefix)) {
    parts.kind = SearchEntryKind::File;
    Between(length, kFileHead, &parts);
    return parts;
  }
  return parts;
}
