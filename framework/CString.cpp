// CString members that need no platform: building, comparing, cutting, searching, formatting.
#include "CString.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Implements a byte string on top of std::string that forgives bad arguments: null text counts as
// empty, and indexes and counts out of range are clamped, ignored or answered with an empty
// result. Case folding and white space are fixed ASCII rules, so results don't depend on the
// locale. Editing members change the text in place, while the cutting ones return new strings.
// Direct writing goes through GetBuffer and must end with ReleaseBuffer, which sets the length
// again; until then the string may hold padding zeros that count towards its length.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
const char* Safe(const char* p) { return p ? p : ""; }

}  // namespace

CString::CString(const char* psz) : m_s(Safe(psz)) {}

// The text needs no terminator, because at most nLength bytes are read. It also stops at the first
// zero byte, so "abc" with a length of 10 gives 3 characters.
CString::CString(const char* pch, int nLength) {
  if (pch && nLength > 0) m_s.assign(pch, strnlen(pch, static_cast<size_t>(nLength)));
}

CString::CString(char ch, int nRepeat) {
  if (nRepeat > 0 && ch != '\0') m_s.assign(static_cast<size_t>(nRepeat), ch);
}

CString& CString::operator=(const char* psz) {
  m_s = Safe(psz);
  return *this;
}

CString& CString::operator=(char ch) {
  m_s.clear();
  if (ch) m_s.push_back(ch);
  return *this;
}

// Reading at the length itself gives '\0', so a loop may use that as its end test.
char CString::GetAt(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetLength()) return '\0';
  return m_s[static_cast<size_t>(nIndex)];
}

void CString::SetAt(int nIndex, char ch) {
  if (nIndex < 0 || nIndex >= GetLength()) return;
  m_s[static_cast<size_t>(nIndex)] = ch;
}

CString& CString::operator+=(const CString& s) {
  m_s += s.m_s;
  return *this;
}

CString& CString::operator+=(const char* psz) {
  m_s += Safe(psz);
  return *this;
}

CString& CString::operator+=(char ch) {
  if (ch) m_s.push_back(ch);
  return *this;
}

int CString::Compare(const char* psz) const { return std::strcmp(m_s.c_str(), Safe(psz)); }

// Letters are folded to lower case, which decides how they sort against the signs between 'Z' and
// 'a': "_" (95) comes before "A", compared as 97. Bytes are compared unsigned, so those from 128
// up sort after ASCII.
int CString::CompareNoCase(const char* psz) const {
  const unsigned char* a = reinterpret_cast<const unsigned char*>(m_s.c_str());
  const unsigned char* b = reinterpret_cast<const unsigned char*>(Safe(psz));
  for (;; ++a, ++b) {
    int ca = static_cast<unsigned char>(AsciiLower(static_cast<char>(*a)));
    int cb = static_cast<unsigned char>(AsciiLower(static_cast<char>(*b)));
    if (ca != cb) return ca - cb;
    // Both texts end here together. A shorter text differs at its terminator one line earlier, so
    // neither is read past its end.
    if (ca == 0) return 0;
  }
}

void CString::FormatV(const char* pszFormat, va_list args) {
  // The old text goes before the arguments are read, so no argument may point into this string.
  m_s.clear();
  if (!pszFormat) return;
  va_list copy;
  // The measuring pass uses up its argument list, so it gets a copy and the writing pass keeps the
  // original.
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, pszFormat, copy);
  va_end(copy);
  // A formatting error and an empty result both leave the string empty. Otherwise n excludes the
  // terminator: "%d" with 42 gives 2 and needs a buffer of 3.
  if (n <= 0) return;
  std::vector<char> buf(static_cast<size_t>(n) + 1);
  std::vsnprintf(buf.data(), buf.size(), pszFormat, args);
  m_s.assign(buf.data(), static_cast<size_t>(n));
}

void CString::Format(const char* pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  FormatV(pszFormat, args);
  va_end(args);
}

void CString::AppendFormat(const char* pszFormat, ...) {
  // Formatting into a separate string keeps this one intact, so its own text may be among the
  // arguments.
  CString tail;
  va_list args;
  va_start(args, pszFormat);
  tail.FormatV(pszFormat, args);
  va_end(args);
  m_s += tail.m_s;
}

CString CString::Left(int nCount) const {
  if (nCount <= 0) return CString();
  return CString(m_s.substr(0, static_cast<size_t>(nCount)));
}

CString CString::Mid(int nFirst) const { return Mid(nFirst, GetLength()); }

CString CString::Mid(int nFirst, int nCount) const {
  // A negative start moves to 0 without shortening the count: Mid(-2, 3) of "abcdef" is "abc". A
  // count past the end is cut by substr.
  if (nFirst < 0) nFirst = 0;
  if (nCount <= 0 || nFirst >= GetLength()) return CString();
  return CString(m_s.substr(static_cast<size_t>(nFirst), static_cast<size_t>(nCount)));
}

CString CString::Right(int nCount) const {
  if (nCount <= 0) return CString();
  // Also keeps the unsigned subtraction below from wrapping when more characters are asked for
  // than exist.
  if (nCount >= GetLength()) return *this;
  return CString(m_s.substr(m_s.size() - static_cast<size_t>(nCount)));
}

int CString::Find(char ch, int nStart) const {
  if (nStart < 0) nStart = 0;
  if (nStart >= GetLength() || ch == '\0') return -1;
  size_t p = m_s.find(ch, static_cast<size_t>(nStart));
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::Find(const char* pszSub, int nStart) const {
  if (nStart < 0) nStart = 0;
  // Unlike the search for a character, a start equal to the length is allowed, so an empty pszSub
  // is found there: in "abc" from 3 the result is 3.
  if (nStart > GetLength() || !pszSub) return -1;
  size_t p = m_s.find(pszSub, static_cast<size_t>(nStart));
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::FindOneOf(const char* pszCharSet) const {
  if (!pszCharSet || !*pszCharSet) return -1;
  size_t p = m_s.find_first_of(pszCharSet);
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::ReverseFind(char ch) const {
  if (ch == '\0') return -1;
  size_t p = m_s.rfind(ch);
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

void CString::MakeUpper() {
  for (char& c : m_s) c = AsciiUpper(c);
}

void CString::MakeLower() {
  for (char& c : m_s) c = AsciiLower(c);
}

void CString::MakeReverse() { m_s.assign(m_s.rbegin(), m_s.rend()); }

CString& CString::TrimLeft() {
  size_t i = 0;
  while (i < m_s.size() && IsSpace(m_s[i])) ++i;
  m_s.erase(0, i);
  return *this;
}

CString& CString::TrimLeft(char chTarget) {
  size_t i = 0;
  while (i < m_s.size() && m_s[i] == chTarget) ++i;
  m_s.erase(0, i);
  return *this;
}

CString& CString::TrimLeft(const char* pszTargets) {
  if (!pszTargets || !*pszTargets) return *this;
  size_t i = m_s.find_first_not_of(pszTargets);
  // No position found means every character is a target, so the whole text goes.
  m_s.erase(0, i == std::string::npos ? m_s.size() : i);
  return *this;
}

CString& CString::TrimRight() {
  size_t n = m_s.size();
  while (n > 0 && IsSpace(m_s[n - 1])) --n;
  m_s.resize(n);
  return *this;
}

CString& CString::TrimRight(char chTarget) {
  size_t n = m_s.size();
  while (n > 0 && m_s[n - 1] == chTarget) --n;
  m_s.resize(n);
  return *this;
}

CString& CString::TrimRight(const char* pszTargets) {
  if (!pszTargets || !*pszTargets) return *this;
  size_t i = m_s.find_last_not_of(pszTargets);
  // For "ab--" and "-" the last kept index is 1, so the new length is 2. Nothing to keep gives
  // length 0.
  m_s.resize(i == std::string::npos ? 0 : i + 1);
  return *this;
}

int CString::Replace(char chOld, char chNew) {
  int n = 0;
  for (char& c : m_s) {
    if (c == chOld) {
      c = chNew;
      ++n;
    }
  }
  return n;
}

int CString::Replace(const char* pszOld, const char* pszNew) {
  if (!pszOld || !*pszOld) return 0;
  // Both texts are copied first because they may point into this string, whose buffer changes
  // during the loop.
  std::string from(pszOld), to(Safe(pszNew));
  int n = 0;
  size_t pos = 0;
  while ((pos = m_s.find(from, pos)) != std::string::npos) {
    m_s.replace(pos, from.size(), to);
    // Skips the inserted text, or replacing "a" with "aa" would never end. "aba" becomes "aabaa"
    // with a count of 2.
    pos += to.size();
    ++n;
  }
  return n;
}

int CString::Remove(char ch) {
  size_t before = m_s.size();
  std::string kept;
  kept.reserve(before);
  for (char c : m_s)
    if (c != ch) kept.push_back(c);
  m_s.swap(kept);
  return static_cast<int>(before - m_s.size());
}

int CString::Insert(int nIndex, char ch) {
  // A '\0' turns into an empty text here, so it inserts nothing.
  char s[2] = {ch, '\0'};
  return Insert(nIndex, s);
}

int CString::Insert(int nIndex, const char* psz) {
  if (nIndex < 0) nIndex = 0;
  if (nIndex > GetLength()) nIndex = GetLength();
  m_s.insert(static_cast<size_t>(nIndex), Safe(psz));
  return GetLength();
}

int CString::Delete(int nIndex, int nCount) {
  if (nIndex < 0) nIndex = 0;
  // The count applies from the clamped start, so Delete(-1, 2) removes the first two characters;
  // erase stops at the end by itself.
  if (nCount > 0 && nIndex < GetLength()) m_s.erase(static_cast<size_t>(nIndex), static_cast<size_t>(nCount));
  return GetLength();
}

// Grows the string when needed but never shortens it, and keeps the present text. The pointer
// holds until the string is next changed.
char* CString::GetBuffer(int nMinBufLength) {
  if (nMinBufLength > GetLength()) {
    size_t old = m_s.size();
    m_s.resize(static_cast<size_t>(nMinBufLength));
    // The caller may read up to the old end; keep the tail zeroed so ReleaseBuffer(-1) stops there.
    std::memset(&m_s[old], 0, m_s.size() - old);
  }
  return &m_s[0];
}

char* CString::GetBufferSetLength(int nNewLength) {
  if (nNewLength < 0) nNewLength = 0;
  m_s.resize(static_cast<size_t>(nNewLength));
  return &m_s[0];
}

void CString::ReleaseBuffer(int nNewLength) {
  // A negative or too large length means "up to the first zero byte": after GetBuffer(10) and
  // writing "hello", -1 gives 5. A length in range is used as given, without looking for a zero.
  if (nNewLength < 0 || nNewLength > GetLength()) nNewLength = static_cast<int>(strnlen(m_s.c_str(), m_s.size()));
  m_s.resize(static_cast<size_t>(nNewLength));
}

CString operator+(const CString& a, const CString& b) { return CString(a.str() + b.str()); }
CString operator+(const CString& a, const char* b) { CString r(a); r += b; return r; }
CString operator+(const char* a, const CString& b) { CString r(a); r += b; return r; }
CString operator+(const CString& a, char b) { CString r(a); r += b; return r; }
CString operator+(char a, const CString& b) { CString r(a); r += b; return r; }

// Compares the full stored length, while the overloads taking plain text stop at the first zero
// byte. The two can differ while a GetBuffer tail is still in place.
bool operator==(const CString& a, const CString& b) { return a.str() == b.str(); }
bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
bool operator!=(const CString& a, const CString& b) { return !(a == b); }
bool operator!=(const CString& a, const char* b) { return !(a == b); }
bool operator!=(const char* a, const CString& b) { return !(a == b); }
bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
bool operator<(const CString& a, const char* b) { return a.Compare(b) < 0; }
// The operands are swapped to use the member Compare, so the sign test turns round as well.
bool operator<(const char* a, const CString& b) { return b.Compare(a) > 0; }
bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }
