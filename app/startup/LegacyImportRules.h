// The rules of importing an older version's settings files that need no file or registry: the
// column names, the model table entries and which view names can become registry keys.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "CString.h"

// The columns text with every entry that is exactly "Name" (blanks around it ignored) replaced
// by the protocol's name column; other entries, such as "Port Name", stay as they are.
CString ReplaceNameColumn(const CString& columns, const CString& nameColumn);

// The strings of a list of NUL-terminated strings that ends with an empty one (or at length).
std::vector<CString> SplitStringList(const char* data, size_t length);

// The model table entries of an "OEM" section's lines, in order, while a line has a
// three-character key and "="; the first line of another form ends them.
std::vector<std::pair<CString, CString>> TakeOemEntries(const std::vector<CString>& lines);
constexpr int kOemKeyLength = 3;

// Whether a view name of the file can be a key of the view tree: not empty, no "\".
bool IsImportableViewName(const CString& name);
