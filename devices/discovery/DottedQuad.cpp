// Strict dotted IPv4 parser for addresses that users type.
#include "DottedQuad.h"

#include <cstring>

namespace {
constexpr std::size_t kMaxDottedQuadLength = 15;
}

int ParseDecimal(const char* text) {
  if (text[0] == '\0') return kDecimalInvalid;
  // An accepted part never has more than 9 digits (see ParseDottedQuad), so plain
  // arithmetic is enough there; longer runs are kept from overflowing and refused anyway.
  long long value = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return kDecimalInvalid;
    if (value <= 0x7FFFFFFF) value = value * 10 + (*p - '0');
  }
  return value > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(value);
}

int ParseDottedQuad(const char* text, std::uint32_t* result) {
  const std::size_t length = std::strlen(text);
  if (length > kMaxDottedQuadLength) return kDottedQuadBadPart;

  char copy[kMaxDottedQuadLength + 1];
  std::memcpy(copy, text, length + 1);
  const char* parts[4] = {copy, nullptr, nullptr, nullptr};
  int dots = 0;
  for (std::size_t i = 0; i < length; ++i) {
    if (copy[i] != '.') continue;
    copy[i] = '\0';
    if (dots < 3) parts[dots + 1] = &copy[i + 1];
    ++dots;
  }
  if (dots != 3) return kDottedQuadBadDots;

  *result = 0;
  for (int part = 3; part >= 0; --part) {
    const int value = ParseDecimal(parts[part]);
    if (value < 0 || value > 255) return kDottedQuadBadPart;
    *result = (*result << 8) + static_cast<std::uint32_t>(value);
  }
  return 0;
}
