// Test helper for a view's settings: its search list as texts, and the checks of the settings of
// a view with nothing stored.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DeviceColumns.h"
#include "ViewDefinition.h"

inline std::vector<std::string> SearchList(CViewDefinition& d) {
  std::vector<std::string> entries;
  for (LPCTSTR e = d.GetNextSearchEntry(TRUE); e != nullptr; e = d.GetNextSearchEntry(FALSE)) entries.push_back(e);
  return entries;
}

// The defaults of a key without settings: the system name alone, sorted up by it, widths set by
// the contents, no filter, built by a network search without a list, no refresh, no search list.
inline void ExpectStoredDefaults(CViewDefinition& d) {
  EXPECT_EQ(d.GetColumn(0), COLUMN_SYSTEM_NAME);
  EXPECT_EQ(d.GetColumn(1), kNoColumn);
  EXPECT_TRUE(d.AutoColumnWidths(FALSE, FALSE));
  int sort = -1;
  BOOL descending = TRUE;
  d.GetSort(sort, &descending);
  EXPECT_EQ(sort, COLUMN_SYSTEM_NAME);
  EXPECT_FALSE(descending);
  EXPECT_EQ(d.GetFilterColumn(), kNoColumn);
  EXPECT_TRUE(d.GetNetSearchBuild());
  EXPECT_FALSE(d.GetListBuild());
  EXPECT_EQ(d.GetRefresh(), 0);
  EXPECT_TRUE(SearchList(d).empty());
}
