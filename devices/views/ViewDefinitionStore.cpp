// Reading a view's settings from its registry key and writing back the parts that changed.
#include "ViewDefinition.h"

#include "AfxWin.h"
#include "DeviceColumns.h"
#include "ViewCollection.h"
#include "ViewNode.h"
#include "ViewRegistryNames.h"

namespace {

CString SearchEntryName(int index) {
  CString name;
  name.Format(kViewValueSearchEntryFormat, index);
  return name;
}

}  // namespace

BOOL CViewDefinition::Load(CViewNode* node) {
  if (node == nullptr) return FALSE;
  // Node and name are taken before the collection is checked, so they refer to this view even when
  // FALSE is returned. Save then has a node but no mark set, and writes nothing.
  m_pNode = node;
  m_strName = node->GetName();
  if (node->GetCollection() == nullptr && node->GetType() == kViewTypeTcpIp) {
    // The node owns the new collection and frees it; m_pCollection below is only a borrowed
    // pointer. NewIpDeviceList may return null, and the check that follows then treats the view
    // like one without a collection.
    node->SetCollection(NewIpDeviceList());
  }
  if (node->GetCollection() == nullptr) {
    // Nothing of another view may stay behind to be saved into this one's key.
    m_pCollection = nullptr;
    ResetToDefaults();
    return FALSE;
  }
  m_pCollection = node->GetCollection();

  CString section;
  node->GetSection(section);
  CWinApp* app = AfxGetApp();
  const ViewStoredValues defaults = StoredViewDefaults();
  ViewStoredValues stored;
  stored.filter = app->GetProfileString(section, kViewValueFilter, defaults.filter);
  stored.filterValue = app->GetProfileString(section, kViewValueFilterValue, defaults.filterValue);
  stored.sort = app->GetProfileString(section, kViewValueSort, defaults.sort);
  stored.columns = app->GetProfileString(section, kViewValueColumns, defaults.columns);
  stored.colWidths = app->GetProfileString(section, kViewValueColWidths, defaults.colWidths);
  stored.refresh = static_cast<int>(app->GetProfileInt(section, kViewValueRefresh, defaults.refresh));
  stored.netSearchBuild =
      static_cast<int>(app->GetProfileInt(section, kViewValueNetSearchBuild, defaults.netSearchBuild));
  stored.listBuild = static_cast<int>(app->GetProfileInt(section, kViewValueListBuild, defaults.listBuild));
  for (int i = 0;; ++i) {
    const CString entry = app->GetProfileString(section, SearchEntryName(i), nullptr);
    if (entry.IsEmpty()) break;
    stored.searchList.Add(entry);
  }
  // ApplyStored also clears the marks, so a load throws away unsaved changes, including a pending
  // move.
  ApplyStored(stored);
  return TRUE;
}

void CViewDefinition::Save() {
  if (m_pNode == nullptr) return;
  CString section;
  // The path is worked out once, from the node's present place in the tree. The writes below rely
  // on it, which holds only while the move comes last.
  m_pNode->GetSection(section);
  CWinApp* app = AfxGetApp();

  if (m_bColumnsModified) {
    app->WriteProfileString(section, kViewValueColumns, ColumnsText());
    m_bColumnsModified = FALSE;
  }
  if (m_bBuildModesModified) {
    // Both modes share one mark, so a change to either rewrites the two values together.
    app->WriteProfileInt(section, kViewValueNetSearchBuild, m_bNetSearchBuild);
    app->WriteProfileInt(section, kViewValueListBuild, m_bListBuild);
    m_bBuildModesModified = FALSE;
  }
  if (m_bSearchListModified) {
    // The index is shared by both loops, so the cleanup starts right behind the last entry
    // written. If a list of four shrinks to two, entries 0 and 1 are written, 2 and 3 are deleted,
    // and the loop stops at 4.
    int i = 0;
    for (; i < m_arrSearchList.GetSize(); ++i) {
      app->WriteProfileString(section, SearchEntryName(i), m_arrSearchList.GetAt(i));
    }
    // Entries left from a longer list go, up to the first gap (where reading stops anyway).
    for (; !app->GetProfileString(section, SearchEntryName(i), nullptr).IsEmpty(); ++i) {
      // Writing a null text deletes the value. If that is refused, the cleanup stops there.
      if (!app->WriteProfileString(section, SearchEntryName(i), nullptr)) break;
    }
    m_bSearchListModified = FALSE;
  }
  if (m_bWidthsModified) {
    app->WriteProfileString(section, kViewValueColWidths, m_bAutoColumnWidths ? kViewWidthsAuto : kViewWidthsOff);
    m_bWidthsModified = FALSE;
  }
  if (m_bRefreshModified) {
    app->WriteProfileInt(section, kViewValueRefresh, m_nRefresh);
    m_bRefreshModified = FALSE;
  }
  if (m_bSortModified) {
    app->WriteProfileString(section, kViewValueSort, SortText());
    m_bSortModified = FALSE;
  }
  if (m_bFilterModified) {
    if (m_nFilterColumn == kNoColumn) {
      // Deleting both values, instead of writing a name for "no filter", lets the next Load fall
      // back on the defaults.
      app->WriteProfileString(section, kViewValueFilter, nullptr);
      app->WriteProfileString(section, kViewValueFilterValue, nullptr);
    } else {
      app->WriteProfileString(section, kViewValueFilter, GetColumnName(m_nFilterColumn));
      app->WriteProfileString(section, kViewValueFilterValue, FilterValueText());
    }
    m_bFilterModified = FALSE;
  }
  // Last, so that every value above, written under the old path, travels with the key.
  if (m_bPendingMove) {
    m_pNode->SetIcons(m_nPendingIcons);
    // A null or unchanged parent means that only the icon was to change. SetIcons runs before
    // MoveTo so that its value is written under the old path and is copied along.
    if (m_pPendingParent != nullptr && m_pPendingParent != m_pNode->GetParent()) {
      m_pNode->MoveTo(m_pPendingParent);
    }
    m_bPendingMove = FALSE;
  }
}

// The marks stay as they are, so a column change still pending makes a later Save write
// ColumnsText over the text stored here.
void CViewDefinition::WriteColumnLayout(LPCTSTR columns, LPCTSTR widths) {
  if (m_pNode == nullptr) return;
  CString section;
  m_pNode->GetSection(section);
  CWinApp* app = AfxGetApp();
  app->WriteProfileString(section, kViewValueColumns, columns);
  app->WriteProfileString(section, kViewValueColWidths, widths);
}

void CViewDefinition::SetSort(int column, BOOL descending, BOOL writeNow) {
  // A new direction for the same column sets no mark and reaches the registry only through
  // writeNow or a save caused by something else. Writing at once does not clear the mark either,
  // so Save may write the same text again.
  if (column != m_nSortColumn) m_bSortModified = TRUE;
  m_nSortColumn = column;
  m_bSortDescending = descending ? TRUE : FALSE;
  if (writeNow && m_pNode != nullptr) {
    CString section;
    m_pNode->GetSection(section);
    AfxGetApp()->WriteProfileString(section, kViewValueSort, SortText());
  }
}

void CViewDefinition::SetPendingMove(DWORD icons, CViewNode* parent) {
  m_nPendingIcons = icons;
  m_pPendingParent = parent;
  if (m_pNode == nullptr) return;
  // The node keeps only the index bits of its icons, so the request is masked before the
  // comparison. m_nPendingIcons keeps the full number, which SetIcons later writes unmasked.
  if (static_cast<DWORD>(m_pNode->GetIcons()) != (icons & kViewIconIndexMask) || m_pNode->GetParent() != parent) {
    m_bPendingMove = TRUE;
  }
}
