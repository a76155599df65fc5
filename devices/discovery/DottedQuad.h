// Strict check of a typed IPv4 address: exactly four decimal parts of 0 to 255.
#pragma once

#include <cstdint>

// Returned by ParseDecimal for an empty text or one with a non-digit.
constexpr int kDecimalInvalid = 3334;
// Returned by ParseDottedQuad for a text that is too long or a part that is out of range.
constexpr int kDottedQuadBadPart = 3329;
// Returned by ParseDottedQuad when the text does not hold exactly three dots.
constexpr int kDottedQuadBadDots = 3333;

// Decimal value of a text of digits 0-9 only, or kDecimalInvalid.
int ParseDecimal(const char* text);

// Parses "a.b.c.d"; on success returns 0 and stores the address in network byte order
// (the first part in the lowest-addressed byte).
int ParseDottedQuad(const char* text, std::uint32_t* result);
