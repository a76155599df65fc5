// A view's settings in memory: column list, marks, lists, and the texts they are stored as.
#include "ViewDefinition.h"

#include <climits>

#include "DeviceColumns.h"
#include "ViewRegistryNames.h"

namespace {

// Splits text at every comma; the piece after the last comma is kept when it is not empty or keepEmptyLast is set.
template <class Piece>
void SplitAtCommas(LPCTSTR text, bool keepEmptyLast, Piece piece) {
  // Empty pieces between commas are passed on, so positions in two parallel lists stay matched.
  // "a,,b," gives a, an empty piece and b, plus a final empty piece only with keepEmptyLast; an
  // empty text gives one empty piece with it and none without.
  const CString all(text);
  int start = 0;
  for (;;) {
    const int comma = all.Find(kViewListSeparator, start);
    if (comma < 0) break;
    piece(all.Mid(start, comma - start));
    start = comma + 1;
  }
  const CString last = all.Mid(start);
  if (keepEmptyLast || !last.IsEmpty()) piece(last);
}

// Leading decimal digits after optional blanks, as a width; 0 when there are none.
int LeadingNumber(const CString& text) {
  int i = 0;
  while (text[i] == ' ' || text[i] == '\t') ++i;
  // The wide type holds the step before the clamp: value is at most INT_MAX when the next digit
  // comes, and ten times that plus 9 still fits. "120px" gives 120 and "-5" gives 0.
  long long value = 0;
  for (; text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > INT_MAX) return INT_MAX;
  }
  return static_cast<int>(value);
}

// Widths of 0 and 1 are what an automatic or hidden column leaves behind; they set nothing.
constexpr int kMinStoredWidth = 2;

}  // namespace

// The texts not set here stay empty, and ApplyStored gives that a meaning: no filter values, the
// system name as the only column, and automatic widths.
ViewStoredValues StoredViewDefaults() {
  ViewStoredValues values;
  values.filter = kViewDefaultFilter;
  values.sort = CString(kViewSortAscending) + GetColumnName(COLUMN_SYSTEM_NAME);
  values.refresh = kViewDefaultRefresh;
  values.netSearchBuild = kViewDefaultNetSearchBuild;
  values.listBuild = kViewDefaultListBuild;
  return values;
}

// Until Load supplies a node, Save and WriteColumnLayout return without writing, and the setters
// change only the fields.
CViewDefinition::CViewDefinition() : m_pCollection(nullptr), m_pNode(nullptr) { ResetToDefaults(); }

void CViewDefinition::Reset() {
  m_pNode = nullptr;
  m_pCollection = nullptr;
  m_strName.Empty();
  ResetToDefaults();
}

// This state differs from that of a view whose key is empty: three columns and no automatic widths
// here, one column and automatic widths there. Node, name and collection are left alone, so Load
// sets those itself.
void CViewDefinition::ResetToDefaults() {
  for (int& id : m_arrColumns) id = kNoColumn;
  m_arrColumns[0] = COLUMN_SYSTEM_NAME;
  m_arrColumns[1] = COLUMN_NW_NAME;
  m_arrColumns[2] = COLUMN_IP_ADDRESS;
  m_bNetSearchBuild = TRUE;
  m_bListBuild = FALSE;
  m_arrSearchList.RemoveAll();
  m_nSearchPosition = 0;
  m_nRefresh = kViewDefaultRefresh;
  m_nSortColumn = COLUMN_SYSTEM_NAME;
  m_bSortDescending = FALSE;
  m_nFilterColumn = kNoColumn;
  m_arrFilterValues.RemoveAll();
  m_nFilterPosition = 0;
  m_bAutoColumnWidths = FALSE;
  m_nPendingIcons = 0;
  m_pPendingParent = nullptr;
  ClearMarks();
}

// Save clears the "Modified" marks one by one as it writes, but the "ChangedSinceLoad" marks are
// cleared only here. That is why IsBuildModified can stay true after a save.
void CViewDefinition::ClearMarks() {
  m_bColumnsModified = FALSE;
  m_bBuildModesModified = FALSE;
  m_bSearchListModified = FALSE;
  m_bBuildModesChangedSinceLoad = FALSE;
  m_bSearchListChangedSinceLoad = FALSE;
  m_bRefreshChangedSinceLoad = FALSE;
  m_bRefreshModified = FALSE;
  m_bSortModified = FALSE;
  m_bFilterModified = FALSE;
  m_bWidthsModified = FALSE;
  m_bPendingMove = FALSE;
}

void CViewDefinition::ApplyStored(const ViewStoredValues& stored) {
  m_arrSearchList.RemoveAll();
  m_nSearchPosition = 0;
  m_arrFilterValues.RemoveAll();
  m_nFilterPosition = 0;

  // A name that is no column, "No Filter" among them, means no filter.
  m_nFilterColumn = FindColumn(stored.filter);
  SplitAtCommas(stored.filterValue, false, [this](const CString& v) { m_arrFilterValues.Add(v); });

  // The first character is the direction, whatever it is; the rest names the column.
  m_bSortDescending = stored.sort[0] == kViewSortDescending;
  m_nSortColumn = FindColumn(stored.sort.Mid(1));

  // This must be settled before ParseColumns runs, because ParseColumns reads the flag to decide
  // whether the stored widths are used at all.
  m_bAutoColumnWidths = stored.colWidths.IsEmpty() || stored.colWidths == kViewWidthsAuto;
  for (int& id : m_arrColumns) id = kNoColumn;
  m_arrColumns[0] = COLUMN_SYSTEM_NAME;
  if (!stored.columns.IsEmpty()) ParseColumns(stored.columns, stored.colWidths);

  m_nRefresh = stored.refresh;
  m_bNetSearchBuild = stored.netSearchBuild != 0;
  m_bListBuild = stored.listBuild != 0;
  for (int i = 0; i < stored.searchList.GetSize(); ++i) {
    if (stored.searchList.GetAt(i).IsEmpty()) break;
    m_arrSearchList.Add(stored.searchList.GetAt(i));
  }
  ClearMarks();
}

void CViewDefinition::ParseColumns(LPCTSTR columns, LPCTSTR widths) {
  // The ids are kept apart from m_arrColumns so that widths match the stored names by position.
  // For "X,bad,Y" with widths "80,90,100", where only bad is unknown, the shown list ends after X,
  // yet X gets 80 and Y gets 100.
  int ids[kMaxColumns];
  int count = 0;
  SplitAtCommas(columns, true, [&](const CString& name) {
    if (count < kMaxColumns) ids[count++] = FindColumn(name);
  });
  for (int i = 0; i < count; ++i) m_arrColumns[i] = ids[i];
  // count is at most kMaxColumns, 29, so the end mark lands at worst in the last of the 30 slots.
  // Names past the limit are dropped.
  m_arrColumns[count] = kNoColumn;

  if (m_bAutoColumnWidths) return;
  int k = 0;
  SplitAtCommas(widths, true, [&](const CString& width) {
    if (k < count && ids[k] != kNoColumn) {
      const int pixels = LeadingNumber(width);
      if (pixels >= kMinStoredWidth) SetColumnWidth(ids[k], pixels);
    }
    // Counted for skipped widths as well; otherwise a blank or an unknown column would shift the
    // widths after it.
    ++k;
  });
}

int CViewDefinition::GetColumn(int position) const {
  if (position < 0 || position >= kMaxColumns) return kNoColumn;
  // The walk from the start is needed because slots behind the end mark can hold old ids. After
  // SetColumn(1, ...) on a list of five, slot 2 is the mark while slots 3 and 4 keep their former
  // columns.
  for (int i = 0; i <= position; ++i) {
    if (m_arrColumns[i] == kNoColumn) return kNoColumn;
  }
  return m_arrColumns[position];
}

void CViewDefinition::SetColumn(int position, LPCTSTR name) {
  if (position < 0 || position >= kMaxColumns) return;
  m_arrColumns[position] = FindColumn(name);
  // Setting a column cuts off what followed it, so a list has to be filled in ascending order from
  // position 0. The highest position is 28, which leaves slot 29 for the mark.
  m_arrColumns[position + 1] = kNoColumn;
  m_bColumnsModified = TRUE;
}

template <class Test>
BOOL CViewDefinition::AnyShownColumn(Test test) const {
  for (int i = 0; i < kMaxColumns && m_arrColumns[i] != kNoColumn; ++i) {
    if (test(m_arrColumns[i])) return TRUE;
  }
  return FALSE;
}

BOOL CViewDefinition::HasColumn(int id) const {
  return AnyShownColumn([id](int shown) { return shown == id; });
}
BOOL CViewDefinition::HasPortColumns() const { return AnyShownColumn(IsPortColumn); }
BOOL CViewDefinition::HasWirelessColumns() const { return AnyShownColumn(IsWirelessColumn); }
BOOL CViewDefinition::HasLocationColumn() const { return AnyShownColumn(IsLocationColumn); }
BOOL CViewDefinition::HasFirmwareColumn() const { return AnyShownColumn(IsFirmwareColumn); }

void CViewDefinition::SetNetSearchBuild(BOOL on) {
  // A BOOL may arrive as any nonzero number. Without this step a 2 would differ from a stored TRUE
  // and set the marks although nothing changed.
  on = on ? TRUE : FALSE;
  if (on == m_bNetSearchBuild) return;
  m_bNetSearchBuild = on;
  m_bBuildModesModified = TRUE;
  m_bBuildModesChangedSinceLoad = TRUE;
}

void CViewDefinition::SetListBuild(BOOL on) {
  on = on ? TRUE : FALSE;
  if (on == m_bListBuild) return;
  m_bListBuild = on;
  m_bBuildModesModified = TRUE;
  m_bBuildModesChangedSinceLoad = TRUE;
}

// The position is kept in the object, so two walks cannot overlap. The returned pointer belongs to
// the list's own string and must not be used after the list changes.
LPCTSTR CViewDefinition::GetNextSearchEntry(BOOL first) {
  if (first) m_nSearchPosition = 0;
  if (m_nSearchPosition >= m_arrSearchList.GetSize()) return nullptr;
  return m_arrSearchList.ElementAt(m_nSearchPosition++);
}

// A null entry with clearFirst is the way to empty the list and have that saved, since
// ClearSearchList alone sets no mark. With clearFirst, entry must not point into this list,
// because clearing comes first.
void CViewDefinition::AddSearchEntry(LPCTSTR entry, BOOL clearFirst) {
  if (clearFirst) ClearSearchList();
  if (entry != nullptr) m_arrSearchList.Add(entry);
  m_bSearchListModified = TRUE;
  m_bSearchListChangedSinceLoad = TRUE;
}

void CViewDefinition::ClearSearchList() {
  m_arrSearchList.RemoveAll();
  m_nSearchPosition = 0;
}

void CViewDefinition::GetSort(int& column, BOOL* descending) const {
  column = m_nSortColumn;
  if (descending != nullptr) *descending = m_bSortDescending;
}

void CViewDefinition::SetFilterColumn(int column) {
  // An unchanged column sets no mark. A new one leaves the values in place, so those of the old
  // column apply until they are cleared or replaced.
  if (column == m_nFilterColumn) return;
  m_nFilterColumn = column;
  m_bFilterModified = TRUE;
}

LPCTSTR CViewDefinition::GetNextFilterValue(BOOL first) {
  if (first) m_nFilterPosition = 0;
  if (m_nFilterPosition >= m_arrFilterValues.GetSize()) return nullptr;
  return m_arrFilterValues.ElementAt(m_nFilterPosition++);
}

// As with the search list, a null value with clearFirst empties the values and marks the filter
// for saving, which ClearFilterValues alone does not.
void CViewDefinition::AddFilterValue(LPCTSTR value, BOOL clearFirst) {
  if (clearFirst) ClearFilterValues();
  if (value != nullptr) m_arrFilterValues.Add(value);
  m_bFilterModified = TRUE;
}

void CViewDefinition::ClearFilterValues() {
  m_arrFilterValues.RemoveAll();
  m_nFilterPosition = 0;
}

void CViewDefinition::SetRefresh(int seconds) {
  if (seconds == m_nRefresh) return;
  m_nRefresh = seconds;
  m_bRefreshModified = TRUE;
  m_bRefreshChangedSinceLoad = TRUE;
}

BOOL CViewDefinition::IsModified() const {
  return m_bColumnsModified || m_bBuildModesModified || m_bSearchListModified || m_bRefreshModified ||
         m_bSortModified || m_bFilterModified || m_bPendingMove;
}

BOOL CViewDefinition::IsBuildModified() const {
  return m_bBuildModesChangedSinceLoad || m_bSearchListChangedSinceLoad || m_bRefreshChangedSinceLoad;
}

BOOL CViewDefinition::AutoColumnWidths(BOOL set, BOOL value) {
  if (set) {
    value = value ? TRUE : FALSE;
    // Without set this is a plain query and value is ignored. Switching the choice and switching
    // it back leaves the mark on, because the comparison is with the current state and not with
    // the saved one.
    if (value != m_bAutoColumnWidths) m_bWidthsModified = TRUE;
    m_bAutoColumnWidths = value;
  }
  return m_bAutoColumnWidths;
}

CString CViewDefinition::ColumnsText() const {
  CString text;
  // The inverse of ParseColumns: names in shown order up to the end mark. An empty list gives an
  // empty text, which ApplyStored reads back as the system name column alone.
  for (int i = 0; i < kMaxColumns && m_arrColumns[i] != kNoColumn; ++i) {
    if (i > 0) text += kViewListSeparator;
    text += GetColumnName(m_arrColumns[i]);
  }
  return text;
}

CString CViewDefinition::SortText() const {
  CString text(m_bSortDescending ? kViewSortDescending : kViewSortAscending);
  text += GetColumnName(m_nSortColumn);
  return text;
}

CString CViewDefinition::FilterValueText() const {
  CString text;
  for (int i = 0; i < m_arrFilterValues.GetSize(); ++i) {
    if (i > 0) text += kViewListSeparator;
    text += m_arrFilterValues.GetAt(i);
  }
  return text;
}
