// The forms of a view's search-list entries and what each one names.
#pragma once

#include <cstddef>

enum class SearchEntryKind {
  Range,              // contains "*": the text before the first star is an address prefix
  DirectedBroadcast,  // ends with "<DB>": broadcast to the address before it
  Multicast,          // starts with "Multicast", written "Multicast<ttl>"
  File,               // starts with "File", written "File<path>"
  Address,            // anything else: one device address
};

// What a search step needs from an entry. The argument is a piece of the entry text:
// the range prefix, the broadcast address, the file path, or for an address the whole text.
struct SearchEntryParts {
  SearchEntryKind kind;
  std::size_t argumentStart;
  std::size_t argumentLength;
  int ttl;  // multicast time to live; 0 when the entry holds no number
};

// Sorts an entry into its form, testing the forms in the order above (case counts).
SearchEntryParts ParseSearchEntry(const char* text);
