// The settings of one view: columns, sort, display filter, build modes, search list, refresh.
#pragma once

#include "Afx.h"

class CDeviceList;
class CViewNode;

// A view's values as the registry stores them; what Load reads and hands to ApplyStored.
struct ViewStoredValues {
  CString filter;
  CString filterValue;
  CString sort;
  CString columns;
  CString colWidths;
  int refresh = 0;
  int netSearchBuild = 1;
  int listBuild = 0;
  CStringArray searchList;  // "dev0", "dev1", ... up to the first missing or empty one
};

// The value of each setting when the view's key lacks it.
ViewStoredValues StoredViewDefaults();

class CViewDefinition {
 public:
  // Shown columns at most, and the room for them and the end mark.
  static constexpr int kMaxColumns = 29;
  static constexpr int kColumnSlots = kMaxColumns + 1;

  CViewDefinition();
  ~CViewDefinition() = default;
  CViewDefinition(const CViewDefinition&) = delete;
  CViewDefinition& operator=(const CViewDefinition&) = delete;

  // Reads every value of node's view; FALSE when the view has no device collection (a view of
  // a protocol without one), in which case nothing is read and nothing is left to save.
  BOOL Load(CViewNode* node);
  // Writes the parts whose mark is set, then applies a pending icon or folder change.
  void Save();
  // Forgets the view: no node, no collection, no name, every value its default.
  void Reset();

  // Sets the column list and the catalogue widths from the two stored texts; sets no mark.
  void ParseColumns(LPCTSTR columns, LPCTSTR widths);
  // Writes both texts as "Columns" and "ColWidths" of the view at once; changes no field.
  void WriteColumnLayout(LPCTSTR columns, LPCTSTR widths);

  int GetColumn(int position) const;
  void SetColumn(int position, LPCTSTR name);
  BOOL HasColumn(int id) const;
  BOOL HasPortColumns() const;
  BOOL HasWirelessColumns() const;
  BOOL HasLocationColumn() const;
  BOOL HasFirmwareColumn() const;

  BOOL GetNetSearchBuild() const { return m_bNetSearchBuild; }
  BOOL GetListBuild() const { return m_bListBuild; }
  void SetNetSearchBuild(BOOL on);
  void SetListBuild(BOOL on);

  // first restarts at entry 0; null after the last entry.
  LPCTSTR GetNextSearchEntry(BOOL first);
  void AddSearchEntry(LPCTSTR entry, BOOL clearFirst);
  void ClearSearchList();

  void GetSort(int& column, BOOL* descending = nullptr) const;
  // The mark is set only for a new column; with writeNow "Sort" is written at once.
  void SetSort(int column, BOOL descending, BOOL writeNow);

  int GetFilterColumn() const { return m_nFilterColumn; }
  void SetFilterColumn(int column);
  LPCTSTR GetNextFilterValue(BOOL first);
  void AddFilterValue(LPCTSTR value, BOOL clearFirst);
  void ClearFilterValues();

  int GetRefresh() const { return m_nRefresh; }
  void SetRefresh(int seconds);

  const CString& GetName() const { return m_strName; }
  CViewNode* GetNode() const { return m_pNode; }
  CDeviceList* GetCollection() const { return m_pCollection; }

  // Something to save (the widths choice is not counted).
  BOOL IsModified() const;
  // The automatic widths choice changed and is not saved yet.
  BOOL IsWidthsModified() const { return m_bWidthsModified; }
  // Build modes, search list or refresh changed since the last Load, saved or not.
  BOOL IsBuildModified() const;

  void SetPendingMove(DWORD icons, CViewNode* parent);
  BOOL AutoColumnWidths(BOOL set, BOOL value);

  // The texts Save writes; also used where another part stores a definition's layout.
  CString ColumnsText() const;
  CString SortText() const;
  CString FilterValueText() const;

  // Takes over values read from the store (Load's reading steps) and clears every mark.
  void ApplyStored(const ViewStoredValues& stored);

 private:
  void ResetToDefaults();
  void ClearMarks();
  template <class Test>
  BOOL AnyShownColumn(Test test) const;

  CDeviceList* m_pCollection;
  int m_arrColumns[kColumnSlots];
  BOOL m_bColumnsModified;
  BOOL m_bNetSearchBuild;
  BOOL m_bListBuild;
  BOOL m_bBuildModesModified;
  CStringArray m_arrSearchList;
  BOOL m_bSearchListModified;
  int m_nSearchPosition;
  int m_nRefresh;
  BOOL m_bBuildModesChangedSinceLoad;
  BOOL m_bSearchListChangedSinceLoad;
  BOOL m_bRefreshChangedSinceLoad;
  BOOL m_bRefreshModified;
  int m_nSortColumn;
  BOOL m_bSortDescending;
  BOOL m_bSortModified;
  int m_nFilterColumn;
  BOOL m_bFilterModified;
  CStringArray m_arrFilterValues;
  int m_nFilterPosition;
  CString m_strName;
  CViewNode* m_pNode;
  BOOL m_bAutoColumnWidths;
  BOOL m_bWidthsModified;
  DWORD m_nPendingIcons;
  CViewNode* m_pPendingParent;
  BOOL m_bPendingMove;
};
