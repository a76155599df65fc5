// Column renaming, string lists, model entries and view names of the settings import.
#include "LegacyImportRules.h"

namespace {

// Stateless text helpers for the settings import: they split the lists that the profile calls
// return, pick out model entries, rename columns and filter view names.
CString Trimmed(const CString& text) {
  CString t = text;
  t.TrimLeft();
  t.TrimRight();
  return t;
}

}  // namespace

CString ReplaceNameColumn(const CString& columns, const CString& nameColumn) {
  CString result;
  int start = 0;
  for (;;) {
    const int comma = columns.Find(',', start);
    const CString entry = comma < 0 ? columns.Mid(start) : columns.Mid(start, comma - start);
    // Only the comparison is trimmed: " Name ,Port Name" with "NW Name" becomes "NW Name,Port
    // Name", while unmatched entries keep their blanks.
    result += Trimmed(entry) == "Name" ? nameColumn : entry;
    if (comma < 0) break;
    result += ",";
    start = comma + 1;
  }
  return result;
}

std::vector<CString> SplitStringList(const char* data, size_t length) {
  std::vector<CString> out;
  size_t pos = 0;
  while (pos < length && data[pos] != '\0') {
    size_t end = pos;
    while (end < length && data[end] != '\0') ++end;
    out.push_back(CString(data + pos, static_cast<int>(end - pos)));
    pos = end + 1;
  }
  return out;
}

std::vector<std::pair<CString, CString>> TakeOemEntries(const std::vector<CString>& lines) {
  std::vector<std::pair<CString, CString>> entries;
  for (const CString& line : lines) {
    // The length test comes first so that GetAt stays in range; "A12=" passes with an empty value.
    if (line.GetLength() <= kOemKeyLength || line.GetAt(kOemKeyLength) != '=') break;
    entries.emplace_back(line.Left(kOemKeyLength), line.Mid(kOemKeyLength + 1));
  }
  return entries;
}

// A backslash would split the name into nested registry keys.
bool IsImportableViewName(const CString& name) { return !name.IsEmpty() && name.Find('\\') < 0; }
