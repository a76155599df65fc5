// Pattern match of the display filters: letters without regard to case, "*" for a run of characters.
#pragma once

// Result of WildcardMatch when the text fits the pattern.
constexpr int kWildcardMatch = 0;
// Result of WildcardMatch when it does not.
constexpr int kWildcardNoMatch = 1;

// Compares text with pattern; "*" in the pattern stands for any run of characters. A star
// in the middle or at the start may stand for nothing, but a star that ends the pattern needs
// at least one character, so "1.2.3.*" does not take "1.2.3." and an empty text only matches
// an empty pattern. Safe on any thread; texts of any length.
int WildcardMatch(const char* text, const char* pattern);
