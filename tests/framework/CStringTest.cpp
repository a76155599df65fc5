// String edge cases: clamped cuts, searches with starts, trimming, buffers, formatting, compare.
#include <gtest/gtest.h>

#include <cstring>

#include "Afx.h"

// Checks strings as values: each test builds small texts, cuts, searches, edits or formats them,
// and compares the result with a literal. Out-of-range positions, negative counts and null
// pointers are ordinary inputs here with defined results, mostly an empty string, a NUL, -1 or no
// change. Within a test the same string is often edited step by step, so the order of the lines
// matters.
TEST(CString, BuildsFromPointerCountAndChar) {
  EXPECT_EQ(CString(static_cast<const char*>(nullptr)), "");
  EXPECT_EQ(CString("abcdef", 3), "abc");
  EXPECT_EQ(CString("ab", 10), "ab");  // stops at the terminator
  EXPECT_EQ(CString("ab", -1), "");
  EXPECT_EQ(CString('x', 3), "xxx");
  EXPECT_EQ(CString('x'), "x");
  CString s;
  EXPECT_TRUE(s.IsEmpty());
  s = "hello";
  EXPECT_EQ(s.GetLength(), 5);
  s = 'q';
  EXPECT_EQ(s, "q");
  s.Empty();
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_STREQ(static_cast<LPCTSTR>(s), "");
}

TEST(CString, CutsAreClampedToTheString) {
  const CString s("abcdef");
  // A negative start becomes 0 without shortening the count: -2 with 3 gives "abc", not "a". A
  // count beyond the end takes what remains, so 4 with 10 gives "ef".
  struct Case { int first, count; const char* mid; } cases[] = {
      {0, 3, "abc"}, {2, 2, "cd"}, {4, 10, "ef"}, {6, 1, ""}, {10, 1, ""}, {-2, 3, "abc"}, {1, 0, ""}, {1, -1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(s.Mid(c.first, c.count), c.mid) << c.first << "," << c.count;
  EXPECT_EQ(s.Mid(3), "def");
  EXPECT_EQ(s.Mid(-1), "abcdef");
  EXPECT_EQ(s.Left(2), "ab");
  EXPECT_EQ(s.Left(-1), "");
  EXPECT_EQ(s.Left(99), "abcdef");
  EXPECT_EQ(s.Right(2), "ef");
  EXPECT_EQ(s.Right(0), "");
  EXPECT_EQ(s.Right(99), "abcdef");
}

TEST(CString, FindsWithStartsAndFromTheEnd) {
  const CString s("a.b.c");
  EXPECT_EQ(s.Find('.'), 1);
  // The start is inclusive and the result still counts from the beginning of the text: from 2 the
  // dot at 1 is skipped and the one at 3 is found.
  EXPECT_EQ(s.Find('.', 2), 3);
  EXPECT_EQ(s.Find('.', 4), -1);
  EXPECT_EQ(s.Find('.', 99), -1);
  EXPECT_EQ(s.Find('.', -5), 1);
  EXPECT_EQ(s.Find('z'), -1);
  EXPECT_EQ(s.Find("b.c"), 2);
  EXPECT_EQ(s.Find("b.c", 3), -1);
  EXPECT_EQ(s.Find(""), 0);
  EXPECT_EQ(s.Find("c", 5), -1);
  EXPECT_EQ(s.ReverseFind('.'), 3);
  EXPECT_EQ(s.ReverseFind('x'), -1);
  // The earliest position in the text wins, not the order of the set: b stands at 2, before c at
  // 4.
  EXPECT_EQ(s.FindOneOf("cb"), 2);
  EXPECT_EQ(CString().Find('a'), -1);
}

TEST(CString, IndexesOutsideAreHarmless) {
  CString s("ab");
  EXPECT_EQ(s.GetAt(1), 'b');
  EXPECT_EQ(s[0], 'a');
  EXPECT_EQ(s.GetAt(2), '\0');
  EXPECT_EQ(s.GetAt(-1), '\0');
  size_t at = 1;
  // Cut down to 32 bits this index would be 0 and read 'a', so the NUL below shows that the full
  // width is checked.
  unsigned long long far = 1ull << 40;
  EXPECT_EQ(s[at], 'b');
  EXPECT_EQ(s[far], '\0');
  EXPECT_EQ(s[-1], '\0');
  s.SetAt(0, 'X');
  s.SetAt(5, 'Y');
  s.SetAt(-1, 'Y');
  EXPECT_EQ(s, "Xb");
}

TEST(CString, TrimsCasesAndEdits) {
  CString s(" \t x y \r\n");
  s.TrimLeft();
  EXPECT_EQ(s, "x y \r\n");
  s.TrimRight();
  EXPECT_EQ(s, "x y");
  CString z("000120");
  z.TrimLeft('0');
  EXPECT_EQ(z, "120");
  // The argument is a set of characters, not a suffix: "120" loses the 0, then the 2, and stops at
  // the 1.
  z.TrimRight("02");
  EXPECT_EQ(z, "1");
  CString all("    ");
  all.TrimRight();
  EXPECT_TRUE(all.IsEmpty());
  CString u("MiXed 1");
  u.MakeUpper();
  EXPECT_EQ(u, "MIXED 1");
  u.MakeLower();
  EXPECT_EQ(u, "mixed 1");
  CString r("a-b-c");
  // The inserted dashes are not searched again, so two matches give two replacements and leave
  // four dashes for the removal below.
  EXPECT_EQ(r.Replace("-", "--"), 2);
  EXPECT_EQ(r, "a--b--c");
  EXPECT_EQ(r.Remove('-'), 4);
  EXPECT_EQ(r, "abc");
  r.Insert(1, "XY");
  r.Insert(99, '!');
  EXPECT_EQ(r, "aXYbc!");
  r.Delete(1, 2);
  r.Delete(99, 2);
  EXPECT_EQ(r, "abc!");
}

TEST(CString, ComparesAndConcatenates) {
  CString a("abc"), b("ABD");
  EXPECT_LT(a.Compare("abd"), 0);
  EXPECT_EQ(a.Compare("abc"), 0);
  // A null pointer compares like an empty string, which sorts before any text.
  EXPECT_GT(a.Compare(nullptr), 0);
  EXPECT_EQ(a.CompareNoCase("ABC"), 0);
  EXPECT_LT(a.CompareNoCase(b), 0);
  EXPECT_TRUE(a == "abc");
  EXPECT_TRUE("abc" == a);
  EXPECT_TRUE(a != b);
  EXPECT_TRUE(b < a);  // upper case sorts first
  CString c = a + "-" + b + '!';
  EXPECT_EQ(c, "abc-ABD!");
  c += 'x';
  c += CString("y");
  c += static_cast<const char*>(nullptr);
  EXPECT_EQ(c, "abc-ABD!xy");
  EXPECT_EQ('<' + a, "<abc");
}

TEST(CString, FormatsLongTexts) {
  CString s;
  s.Format("%s=%d (%04X)", "port", 42, 0xBEEFu);
  EXPECT_EQ(s, "port=42 (BEEF)");
  // The 5000 characters plus two brackets must come out whole, so formatting cannot rely on a
  // small fixed buffer.
  std::string big(5000, 'z');
  s.Format("[%s]", big.c_str());
  EXPECT_EQ(s.GetLength(), 5002);
  s.AppendFormat("%c", '#');
  EXPECT_EQ(s.Right(2), "]#");
  s.Format("%s", "");
  EXPECT_TRUE(s.IsEmpty());
}

TEST(CString, BuffersKeepTheTextAndFixTheLength) {
  CString s("abc");
  char* p = s.GetBuffer(10);
  EXPECT_STREQ(p, "abc");
  std::strcpy(p, "hello");
  s.ReleaseBuffer();
  EXPECT_EQ(s, "hello");
  EXPECT_EQ(s.GetLength(), 5);
  p = s.GetBuffer(0);
  // Releasing without a length measures up to the first NUL, so this write shortens "hello" to
  // "he".
  p[2] = '\0';
  s.ReleaseBuffer();
  EXPECT_EQ(s, "he");
  p = s.GetBufferSetLength(4);
  // These four bytes bring no terminator of their own, so the release names the length, and 3 of
  // them are kept.
  std::memcpy(p, "wxyz", 4);
  s.ReleaseBuffer(3);
  EXPECT_EQ(s, "wxy");
  s.GetBuffer(8);
  s.ReleaseBuffer(99);  // beyond the buffer: up to the first NUL
  EXPECT_EQ(s, "wxy");
}
