// Fuzz target: the filter match against a plain recursive matcher of the same rule, and the
// search-entry split, on any text.
#include "ViewSearchEntry.h"
#include "Wildcard.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool OnlyStars(const char* p) {
  while (*p == '*') ++p;
  return *p == '\0';
}

// The rule written out: a star stands for any run of characters, except that the stars that end
// the pattern need at least one.
bool Reference(const char* t, const char* p, int depth) {
  if (depth > 64) return false;  // inputs are kept short enough never to get here
  if (*p == '\0') return *t == '\0';
  if (*p == '*') {
    if (OnlyStars(p)) return *t != '\0';
    for (const char* k = t;; ++k) {
      if (Reference(k, p + 1, depth + 1)) return true;
      if (*k == '\0') return false;
    }
  }
  return *t != '\0' && Upper(*t) == Upper(*p) && Reference(t + 1, p + 1, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Text, a NUL, then the pattern; short, so that the reference stays quick.
  if (size > 40) return 0;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = input.find('\0');
  const std::string text = input.substr(0, nul);
  const std::string pattern = nul == std::string::npos ? std::string() : input.substr(nul + 1);
  const std::string cleanPattern = pattern.substr(0, pattern.find('\0'));
  std::size_t stars = 0;
  for (char c : cleanPattern) stars += c == '*';
  if (stars > 4) return 0;

  const int result = WildcardMatch(text.c_str(), cleanPattern.c_str());
  const int expected = Reference(text.c_str(), cleanPattern.c_str(), 0) ? kWildcardMatch : kWildcardNoMatch;
  if (result != expected) std::abort();

  const SearchEntryParts parts = ParseSearchEntry(text.c_str());
  if (parts.argumentStart + parts.argumentLength > text.size()) std::abort();
  return 0;
}
