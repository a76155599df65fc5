// The framework's ANSI text string: a value type with the familiar member set, over std::string.
#pragma once

#include <cstdarg>
#include <string>
#include <type_traits>

#include "AfxTypes.h"

#if defined(__MINGW32__)
#define KES_PRINTF_FORMAT(f, a) __attribute__((format(gnu_printf, f, a)))
#elif defined(__GNUC__)
#define KES_PRINTF_FORMAT(f, a) __attribute__((format(printf, f, a)))
#else
#define KES_PRINTF_FORMAT(f, a)
#endif

class CString {
 public:
  CString() = default;
  CString(const char* psz);  // NULL gives the empty string
  CString(const char* pch, int nLength);  // at most nLength chars, stops at a NUL
  CString(char ch, int nRepeat = 1);
  CString(const std::string& s) : m_s(s) {}
  CString(const CString&) = default;
  CString(CString&&) = default;
  CString& operator=(const CString&) = default;
  CString& operator=(CString&&) = default;
  CString& operator=(const char* psz);
  CString& operator=(char ch);

  int GetLength() const { return static_cast<int>(m_s.size()); }
  BOOL IsEmpty() const { return m_s.empty(); }
  void Empty() { m_s.clear(); }

  // Out of range: GetAt gives '\0' and SetAt does nothing.
  char GetAt(int nIndex) const;
  void SetAt(int nIndex, char ch);
  // Any integer type, so that s[i] never meets the pointer conversion half-way.
  template <class Index, class = typename std::enable_if<std::is_integral<Index>::value>::type>
  char operator[](Index nIndex) const {
    return (nIndex < 0 || static_cast<unsigned long long>(nIndex) >= m_s.size()) ? '\0' : m_s[static_cast<size_t>(nIndex)];
  }

  operator LPCTSTR() const { return m_s.c_str(); }
  LPCTSTR GetString() const { return m_s.c_str(); }
  const std::string& str() const { return m_s; }

  CString& operator+=(const CString& s);
  CString& operator+=(const char* psz);
  CString& operator+=(char ch);

  int Compare(const char* psz) const;        // <0, 0, >0 like strcmp
  int CompareNoCase(const char* psz) const;  // ASCII case folded

  // printf-style; a format that fails leaves the string empty.
  void Format(const char* pszFormat, ...) KES_PRINTF_FORMAT(2, 3);
  void FormatV(const char* pszFormat, va_list args);
  void AppendFormat(const char* pszFormat, ...) KES_PRINTF_FORMAT(2, 3);

  // Counts and starts are clamped to the string, as the callers expect.
  CString Left(int nCount) const;
  CString Mid(int nFirst) const;
  CString Mid(int nFirst, int nCount) const;
  CString Right(int nCount) const;

  // -1 when not found or nStart is past the end.
  int Find(char ch, int nStart = 0) const;
  int Find(const char* pszSub, int nStart = 0) const;
  int FindOneOf(const char* pszCharSet) const;
  int ReverseFind(char ch) const;

  void MakeUpper();
  void MakeLower();
  void MakeReverse();
  CString& TrimLeft();  // white space
  CString& TrimLeft(char chTarget);
  CString& TrimLeft(const char* pszTargets);
  CString& TrimRight();
  CString& TrimRight(char chTarget);
  CString& TrimRight(const char* pszTargets);
  CString& Trim() { TrimRight(); return TrimLeft(); }

  int Replace(char chOld, char chNew);
  int Replace(const char* pszOld, const char* pszNew);
  int Remove(char ch);
  int Insert(int nIndex, char ch);
  int Insert(int nIndex, const char* psz);
  int Delete(int nIndex, int nCount = 1);

  // A writable buffer of at least nMinBufLength chars plus the terminator; the length is fixed
  // again by ReleaseBuffer (-1: up to the first NUL, within the buffer).
  char* GetBuffer(int nMinBufLength = 0);
  char* GetBufferSetLength(int nNewLength);
  void ReleaseBuffer(int nNewLength = -1);

#ifdef _WIN32
  // From the string table of the resource module; FALSE (and empty) when the id is missing.
  // <windows.h> maps LoadString to LoadStringA; both names exist so every file links alike.
#pragma push_macro("LoadString")
#undef LoadString
  BOOL LoadString(UINT nID);
  BOOL LoadStringA(UINT nID) { return LoadString(nID); }
#pragma pop_macro("LoadString")
  // The format text comes from the string table.
  void Format(UINT nFormatID, ...);
#endif

 private:
  std::string m_s;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, const char* b);
CString operator+(const char* a, const CString& b);
CString operator+(const CString& a, char b);
CString operator+(char a, const CString& b);

bool operator==(const CString& a, const CString& b);
bool operator==(const CString& a, const char* b);
bool operator==(const char* a, const CString& b);
bool operator!=(const CString& a, const CString& b);
bool operator!=(const CString& a, const char* b);
bool operator!=(const char* a, const CString& b);
bool operator<(const CString& a, const CString& b);
bool operator<(const CString& a, const char* b);
bool operator<(const char* a, const CString& b);
bool operator>(const CString& a, const CString& b);
bool operator<=(const CString& a, const CString& b);
bool operator>=(const CString& a, const CString& b);

#ifdef _WIN32
// The string-table text of id, empty when the id is missing.
CString LoadText(UINT id);
#endif
