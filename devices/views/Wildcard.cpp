// Greedy star match with one remembered star, the filter rule that stored views rely on.
#include "Wildcard.h"

namespace {

// ASCII upper case only, so the result does not depend on the thread's locale.
char UpperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

int WildcardMatch(const char* text, const char* pattern) {
  const char* t = text;
  const char* p = pattern;
  const char* afterStar = nullptr;  // pattern position just after the last star met
  const char* starText = nullptr;   // text position at which that star was met

  while (*t != '\0') {
    if (*p == '*') {
      afterStar = ++p;
      starText = t;
      continue;
    }
    if (*p != '\0' && UpperAscii(*p) == UpperAscii(*t)) {
      ++p;
      ++t;
      continue;
    }
    if (afterStar == nullptr) return kWildcardNoMatch;
    // Let the star take one more character and try the rest of the pattern again.
    t = ++starText;
    p = afterStar;
  }
  // A star still left here would have to stand for nothing at the end: that is no match.
  return *p == '\0' ? kWildcardMatch : kWildcardNoMatch;
}
