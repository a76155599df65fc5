// The view manager's rows: columns, one row per server port, the display filter, sorting,
// automatic widths, the remembered selection, finding one device and the saved column layout.
#include <winsock2.h>

#include "ViewManager.h"

#include <algorithm>
#include <cstring>

#include "CommonControls.h"
#include "DeviceColumns.h"
#include "DeviceList.h"
#include "DeviceRecord.h"
#include "IpDeviceRecord.h"
#include "Messages.h"
#include "Orvex32View.h"
#include "PleaseWaitDlg.h"
#include "TextMeasure.h"
#include "ViewNode.h"
#include "ViewRegistryNames.h"
#include "Wildcard.h"
#include "WinApp.h"
#include "views_res.h"

namespace {

// A row's item value packs two numbers: the record's index in the collection in the low 16 bits
// and the server port above it. An index therefore has to fit in 16 bits to leave the port
// untouched.
constexpr int kPortShift = 16;
constexpr LPARAM kIndexMask = 0xFFFF;
// Pixels added to a text's width: the first column holds the row's icon too.
constexpr int kFirstColumnPadding = 28;
constexpr int kColumnPadding = 12;
// The only view whose name hides configured servers.
constexpr char kUnconfiguredViewName[] = "Unconfigured Print Servers";
constexpr int kHeaderTextMax = 64;

// Index 5 at port 2 gives 0x20005, from which KeyIndex reads 5 and KeyPort reads 2. At port 0 the
// key equals the plain index.
LPARAM RowKey(int index, int port) { return static_cast<LPARAM>(index) | (static_cast<LPARAM>(port) << kPortShift); }
int KeyIndex(LPARAM key) { return static_cast<int>(key & kIndexMask); }
// The cast to an unsigned 32-bit value comes before the shift, so that no sign bits are drawn into
// the port.
int KeyPort(LPARAM key) { return static_cast<int>((static_cast<DWORD>(key) >> kPortShift) & kIndexMask); }

// A dotted address in host order; a text that does not parse is the highest address.
unsigned long AddressValue(const char* text) { return ntohl(inet_addr(text)); }

// strcmp promises only the sign of its result, not its size; reduced to -1, 0 or 1 it can be
// negated for a descending sort.
int Sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

bool HasText(const char* text) { return text != nullptr && *text != '\0'; }

}  // namespace

// The measuring object is made at the first text and kept for the ones that follow, until
// ReleaseMeasure. Without a list window the width is 0, so callers still get a usable number.
int CViewManager::TextWidth(const char* text) {
  if (m_pListView == nullptr || m_pListView->GetSafeHwnd() == nullptr) return 0;
  if (m_pMeasure == nullptr) m_pMeasure = new CTextMeasure(m_pListView->GetSafeHwnd());
  return m_pMeasure->Width(text);
}

// May be called at any time, also twice in a row: the pointer is cleared and the next TextWidth
// makes a new object.
void CViewManager::ReleaseMeasure() {
  delete m_pMeasure;
  m_pMeasure = nullptr;
}

// Turns the list's drawing off for a run of arriving records. The flag makes later calls in the
// same run do nothing, and it obliges somebody to call ShowHeldRows, or the list would stay
// frozen.
void CViewManager::HoldRows() {
  if (m_bRowsHeld || m_pListView == nullptr || m_pListView->GetSafeHwnd() == nullptr) return;
  ::SendMessageA(m_pListView->GetSafeHwnd(), WM_SETREDRAW, FALSE, 0);
  m_bRowsHeld = TRUE;
}

// The flag is cleared before the window is checked, so a list that is already gone does not leave
// the manager in the held state. Turning drawing on again does not paint what was missed, hence
// the full invalidate.
void CViewManager::ShowHeldRows() {
  if (!m_bRowsHeld) return;
  m_bRowsHeld = FALSE;
  if (m_pListView == nullptr || m_pListView->GetSafeHwnd() == nullptr) return;
  ::SendMessageA(m_pListView->GetSafeHwnd(), WM_SETREDRAW, TRUE, 0);
  ::InvalidateRect(m_pListView->GetSafeHwnd(), nullptr, TRUE);
}

// Drawing is given back first, so that the emptied list is visible. Forgetting the shown
// collection makes GetSelectedDevice return null until rows are filled in again.
void CViewManager::ClearRows() {
  ShowHeldRows();
  if (m_pListView != nullptr && m_pListView->GetSafeHwnd() != nullptr) m_pListView->GetListCtrl().DeleteAllItems();
  m_pShownCollection = nullptr;
}

// Gives -1 when the current collection has no record at that index or the record has no such port.
// A row kept out by the filter still gives 0, so 0 does not prove that a row was added.
int CViewManager::InsertDeviceRow(int index, BOOL select, BOOL ignoreFilter, int port) {
  CDeviceList* list = m_definition.GetCollection();
  CDeviceRecord* record = list != nullptr ? list->GetDevice(index) : nullptr;
  if (record == nullptr) return -1;
  return AddRow(record, index, port, select, ignoreFilter);
}

int CViewManager::AddDeviceRow(CDeviceRecord* record, int index, int port) {
  if (record == nullptr) return -1;
  return AddRow(record, index, port, FALSE, FALSE);
}

// Makes one row for one port of a record. Callers simply loop up to kMaxDevicePorts and rely on
// the -1 here to skip ports that the record does not have.
int CViewManager::AddRow(CDeviceRecord* record, int index, int port, BOOL select, BOOL ignoreFilter) {
  if (port < 0 || port >= record->GetPortCount()) return -1;
  // The port is chosen on the record itself, so this has to come before the fields are read for
  // the filter and the cells.
  record->SelectPort(port);

  if (!ignoreFilter) {
    const int filterColumn = m_definition.GetFilterColumn();
    if (filterColumn != kNoColumn) {
      const char* text = record->GetField(filterColumn);
      // A record without text in the filter column is left out before any pattern is tried, so
      // even a pattern that matches everything does not admit it.
      if (!HasText(text)) return 0;
      bool admitted = false;
      // TRUE starts at the first filter value and FALSE moves on to the next. The values are
      // alternatives: one match admits the row, and a filter column with no values admits nothing.
      for (LPCTSTR value = m_definition.GetNextFilterValue(TRUE); value != nullptr && !admitted;
           value = m_definition.GetNextFilterValue(FALSE)) {
        admitted = WildcardMatch(text, value) == kWildcardMatch;
      }
      if (!admitted) return 0;
    }
    if (GetCurrentViewName().Compare(kUnconfiguredViewName) == 0 && record->IsConfigured()) return 0;
  }
  if (m_pListView == nullptr || m_pListView->GetSafeHwnd() == nullptr) return 0;

  CListCtrl& ctrl = m_pListView->GetListCtrl();
  const int firstId = m_definition.GetColumn(0);
  const char* firstText = record->GetField(firstId);
  LVITEMA item = {};
  item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
  // The list puts a position past its end at the end: no item count asked per row.
  item.iItem = index;
  item.pszText = const_cast<LPSTR>(firstText != nullptr ? firstText : "");
  // Ports are counted from 0 in this function but from 1 in this call, so port 0 passes 1.
  item.iImage = record->GetErrorLevel(port + 1);
  // Sorting moves rows away from their insert position, so the key, not the row number, leads back
  // to the record and port.
  item.lParam = RowKey(index, port);
  const int row = ctrl.InsertItem(&item);
  if (row < 0) return 0;

  const BOOL autoWidths = IsAutoColumnWidths();
  for (int n = 0; n < CViewDefinition::kMaxColumns; ++n) {
    const int id = m_definition.GetColumn(n);
    if (id == kNoColumn) break;
    const char* text = record->GetField(id);
    // The first column got its text with the insert, and a new row's other cells are empty
    // already, so only cells with text cost a message.
    if (n > 0 && HasText(text)) {
      LVITEMA sub = {};
      sub.iSubItem = n;
      sub.pszText = const_cast<LPSTR>(text);
      ::SendMessageA(ctrl.m_hWnd, LVM_SETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&sub));
    }
    // Widths only grow here. A first-column text 100 pixels wide needs 128, any other column 112.
    // The first column's need is recorded even when automatic widths are off; SortAndSize applies
    // the collected widths to the control.
    if (n == 0 || autoWidths) {
      const int width = TextWidth(text);
      if (n == 0 && GetColumnAutoWidth(id) < width + kFirstColumnPadding) SetColumnAutoWidth(id, width + kFirstColumnPadding);
      if (autoWidths && GetColumnAutoWidth(id) < width + kColumnPadding) {
        SetColumnAutoWidth(id, width + kColumnPadding);
        SetColumnWidth(id, width + kColumnPadding);
      }
    }
  }
  if (select) m_pListView->SelectItem(row);
  return 0;
}

// Rebuilds the list's columns from the definition, which ends at the first kNoColumn. It has to
// run before rows are added, because AddRow writes its n-th text into the n-th column.
void CViewManager::CreateColumns() {
  if (m_pListView == nullptr || m_pListView->GetSafeHwnd() == nullptr) return;
  CListCtrl& ctrl = m_pListView->GetListCtrl();
  // Every column of the list goes, last first, also any that the list held before this manager.
  for (int n = std::max(m_nColumnCount, m_pListView->GetHeader().GetItemCount()) - 1; n >= 0; --n) ctrl.DeleteColumn(n);
  m_nColumnCount = 0;
  const BOOL autoWidths = IsAutoColumnWidths();
  for (int n = 0; n < CViewDefinition::kMaxColumns; ++n) {
    const int id = m_definition.GetColumn(n);
    if (id == kNoColumn) break;
    if (ctrl.InsertColumn(n, GetColumnName(id), LVCFMT_LEFT, GetColumnWidth(id)) < 0) break;
    // Restarts the automatic width from the caption, dropping what earlier rows needed. A caption
    // of 40 pixels gives 52; a later cell of 60 in a column after the first raises it to 72.
    if (autoWidths) SetColumnAutoWidth(id, TextWidth(GetColumnName(id)) + kColumnPadding);
    ++m_nColumnCount;
  }
  int sortId = 0;
  BOOL descending = FALSE;
  m_definition.GetSort(sortId, &descending);
  m_pListView->FindColumn(GetColumnName(sortId), descending);
}

// Closes a fill or a finished build: held rows are shown, then sorted, and the widths gathered by
// AddRow are applied once instead of at every row.
void CViewManager::SortAndSize() {
  ShowHeldRows();
  if (m_pListView == nullptr || m_pListView->GetSafeHwnd() == nullptr) return;
  CListCtrl& ctrl = m_pListView->GetListCtrl();
  SortRows();
  if (IsAutoColumnWidths()) {
    for (int n = 0; n < m_nColumnCount; ++n) ctrl.SetColumnWidth(n, GetColumnAutoWidth(m_definition.GetColumn(n)));
  }
  ::InvalidateRect(ctrl.m_hWnd, nullptr, TRUE);
  ReleaseMeasure();
}

// The callback is static, so the manager travels along as the sort parameter; through it
// CompareRows reaches the definition and its collection.
void CViewManager::SortRows() {
  if (m_pListView == nullptr || m_pListView->GetSafeHwnd() == nullptr) return;
  m_pListView->GetListCtrl().SortItems(&CViewManager::CompareRows, reinterpret_cast<LPARAM>(this));
}

// The list passes the two rows' item values, not their positions. Records are looked up again at
// each comparison in the definition's collection, so the rows must have been filled from that same
// collection.
int CALLBACK CViewManager::CompareRows(LPARAM key1, LPARAM key2, LPARAM sortParam) {
  CViewManager* self = reinterpret_cast<CViewManager*>(sortParam);
  if (self == nullptr) return 0;
  CViewDefinition& def = self->m_definition;
  int id = 0;
  BOOL descending = FALSE;
  def.GetSort(id, &descending);
  CDeviceList* list = def.GetCollection();
  CDeviceRecord* r1 = list != nullptr ? list->GetDevice(KeyIndex(key1)) : nullptr;
  CDeviceRecord* r2 = list != nullptr ? list->GetDevice(KeyIndex(key2)) : nullptr;
  if (IsPortColumn(id)) {
    if (r1 != nullptr) r1->SelectPort(KeyPort(key1));
    if (r2 != nullptr) r2->SelectPort(KeyPort(key2));
  }
  const char* t1 = r1 != nullptr ? r1->GetField(id) : nullptr;
  const char* t2 = r2 != nullptr ? r2->GetField(id) : nullptr;
  int result = 0;
  if (t1 == nullptr || t2 == nullptr) {
    // Both missing are equal, so the tie rules below give them an order.
    if (t2 == nullptr && t1 != nullptr) return 1;
    // These two returns skip the descending switch at the end, so a row whose text is missing
    // stands before the others in either direction. An empty text is not missing and is compared
    // normally.
    if (t1 == nullptr && t2 != nullptr) return -1;
  } else if (GetColumnDef(id) != nullptr && GetColumnDef(id)->addressSort) {
    const unsigned long a1 = AddressValue(t1);
    const unsigned long a2 = AddressValue(t2);
    result = a1 < a2 ? -1 : (a1 > a2 ? 1 : 0);
  } else {
    result = Sign(std::strcmp(t1, t2));
  }
  if (result == 0) {
    // For this range of columns equal texts fall back to the key, in ascending order even when the
    // sort is descending. The port is the high part, so index 5 at port 0 (key 5) precedes index 2
    // at port 1 (key 65538).
    if (id >= COLUMN_SYSTEM_NAME && id <= COLUMN_SERIAL_NUMBER) {
      const LONG k1 = static_cast<LONG>(key1);
      const LONG k2 = static_cast<LONG>(key2);
      return k1 < k2 ? -1 : (k1 > k2 ? 1 : 0);
    }
    return 0;
  }
  return descending ? -result : result;
}

// Only the order changes: rows keep their item values, and neither a search nor a refill is
// started.
void CViewManager::SortByColumn(LPCTSTR columnName, BOOL descending) {
  RememberSelection();
  m_definition.SetSort(CDeviceList::FindColumn(columnName), descending, TRUE);
  SortRows();
}

// Besides finding the record, this leaves it switched to the row's port and stores the device and
// port that ReselectDevice later looks for. With no usable selection it returns null and keeps
// what was remembered before.
CDeviceRecord* CViewManager::GetSelectedDevice() {
  if (m_pListView == nullptr || m_pListView->GetSafeHwnd() == nullptr) return nullptr;
  const int row = m_pListView->GetSelectedIndex();
  if (row < 0) return nullptr;
  CDeviceList* list = m_pShownCollection;
  // A key is only an index, so in another view's collection it would lead to an unrelated record.
  // Rows are trusted only while the collection they came from is still the current one.
  if (list == nullptr || list != m_definition.GetCollection()) return nullptr;
  const LPARAM key = static_cast<LPARAM>(m_pListView->GetListCtrl().GetItemData(row));
  CDeviceRecord* record = list->GetDevice(KeyIndex(key));
  if (record == nullptr) return nullptr;
  record->SelectPort(KeyPort(key));
  // The hardware address is kept instead of the index, because a new search can put the same
  // device at another index.
  m_strRememberedDevice = record->GetField(COLUMN_HW_ADDRESS);
  m_nRememberedPort = KeyPort(key);
  return record;
}

// Gives -1 when no row has the key, as for a row that the filter kept out. The caller must have
// checked that the list window exists.
int CViewManager::RowIndexOfKey(LPARAM key) const {
  // The list's own search for the first row with that item value: one call, not one per row.
  LVFINDINFOA find = {};
  find.flags = LVFI_PARAM;
  find.lParam = key;
  return static_cast<int>(::SendMessageA(m_pListView->GetListCtrl().m_hWnd, LVM_FINDITEMA, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(&find)));
}

// Returns TRUE only when the remembered device was found and selected. Otherwise it selects the
// first row and returns FALSE.
BOOL CViewManager::ReselectDevice() {
  if (m_pListView == nullptr || m_pListView->GetSafeHwnd() == nullptr) return FALSE;
  CDeviceList* list = m_definition.GetCollection();
  if (!m_strRememberedDevice.IsEmpty() && list != nullptr) {
    const int index = list->FindOrQuery(m_strRememberedDevice);
    if (index >= 0) {
      // Without port columns the device is looked for at port 0, whatever port was remembered.
      const int port = HasPortColumns() ? m_nRememberedPort : 0;
      const int row = RowIndexOfKey(RowKey(index, port));
      if (row >= 0) {
        m_pListView->SelectItem(row);
        m_pListView->GetListCtrl().EnsureVisible(row, FALSE);
        return TRUE;
      }
    }
  }
  m_pListView->SelectItem(0);
  return FALSE;
}

void CViewManager::RefreshSelectedDevice(CPleaseWaitDlg* wait) {
  // Has to come before Refresh, which clears the rows: this call reads the selection and remembers
  // it for the end of the build. With nothing selected the query is skipped but the rebuild still
  // runs.
  CDeviceRecord* record = GetSelectedDevice();
  if (wait != nullptr) {
    wait->Show(FrameWnd(), FrameWnd());
    CString text;
    text.LoadString(IDS_REBUILDING_CONFIGURATION);
    wait->SetStatusText(text, FALSE);
  }
  if (record != nullptr) record->Query(nullptr);
  if (wait != nullptr) wait->Hide();
  Refresh();
}

// Returns -1 when there is no collection or text, or when the lookup fails. A device that was
// found gives 0 even if it has no row and add is off.
int CViewManager::FindOrAddDevice(LPCTSTR text, BOOL add, int port) {
  ShowHeldRows();  // the row it selects is shown at once, also during a build
  CDeviceList* list = m_definition.GetCollection();
  if (list == nullptr || text == nullptr) return -1;
  const int index = list->FindOrQuery(text);
  if (index == kFindNone || index < kFindQueried) return -1;
  // This result carries no index for a single row, so the whole list is filled again from the
  // collection.
  if (index == kFindQueried) {
    FillList();
    return 0;
  }
  if (m_pListView == nullptr || m_pListView->GetSafeHwnd() == nullptr) return 0;
  const int row = RowIndexOfKey(RowKey(index, port));
  if (row >= 0) {
    m_pListView->SelectItem(row);
    return 0;
  }
  if (add) {
    if (m_pListView->GetItemCount() == 0) CreateColumns();
    // Without this GetSelectedDevice would refuse the new row after ClearRows had forgotten the
    // collection.
    m_pShownCollection = list;
    if (HasPortColumns()) {
      // The filter is ignored, since a device asked for directly should appear even in a view that
      // would hide it. Rows are added for all its ports, but only the requested one is selected.
      for (int p = 0; p < kMaxDevicePorts; ++p) InsertDeviceRow(index, p == port, TRUE, p);
    } else {
      InsertDeviceRow(index, TRUE, TRUE, 0);
    }
  }
  return 0;
}

void CViewManager::SetShowPorts(BOOL on) {
  // Remembered before the columns and rows go, because FillList ends by selecting that device
  // again.
  RememberSelection();
  m_bShowPorts = on;
  CreateColumns();
  FillList();
  if (IsAutoColumnWidths()) SortAndSize();
}

// Refills the rows from records already in the collection, without a search. Drawing is off during
// the loop, so a long list is painted once.
void CViewManager::FillList() {
  CDeviceList* list = m_definition.GetCollection();
  if (m_pListView == nullptr || m_pListView->GetSafeHwnd() == nullptr) return;
  CListCtrl& ctrl = m_pListView->GetListCtrl();
  ::SendMessageA(ctrl.m_hWnd, WM_SETREDRAW, FALSE, 0);
  m_bRowsHeld = FALSE;  // given back below
  ctrl.DeleteAllItems();
  m_pShownCollection = list;
  if (list != nullptr) {
    for (int index = 0; index < list->GetSize(); ++index) {
      for (int port = 0; port < kMaxDevicePorts; ++port) InsertDeviceRow(index, FALSE, FALSE, port);
    }
  }
  ::SendMessageA(ctrl.m_hWnd, WM_SETREDRAW, TRUE, 0);
  // Sorting comes before reselecting, so that the selected row is scrolled into view at its final
  // position.
  SortAndSize();
  ReselectDevice();
  SendStatusLevel();
}

// Reports the highest error level among the rows in the list, never less than 1: rows with 1, 3
// and 2 send 3. Records that the filter hid do not count, and a view without the status column
// sends 1.
void CViewManager::SendStatusLevel() {
  int level = 1;
  CDeviceList* list = m_definition.GetCollection();
  if (m_definition.HasColumn(COLUMN_STATUS) && list != nullptr && m_pListView != nullptr &&
      m_pListView->GetSafeHwnd() != nullptr) {
    CListCtrl& ctrl = m_pListView->GetListCtrl();
    const int count = ctrl.GetItemCount();
    for (int row = 0; row < count; ++row) {
      const CDeviceRecord* record = list->GetDevice(KeyIndex(static_cast<LPARAM>(ctrl.GetItemData(row))));
      if (record == nullptr) continue;
      const int rowLevel = record->GetErrorLevel(0);
      if (rowLevel > level) level = rowLevel;
    }
  }
  SendToFrame(WM_APP_STATUSLEVEL, static_cast<WPARAM>(level), 0);
}

// Saves the columns as the user sees them, from left to right. CreateColumns keeps the column
// count within kMaxColumns, which is also the size of the order array.
void CViewManager::SaveColumnLayout(BOOL noRefill) {
  if (m_pListView == nullptr || m_pListView->GetSafeHwnd() == nullptr || m_nColumnCount <= 0) return;
  CHeaderCtrl& header = m_pListView->GetHeader();
  int order[CViewDefinition::kMaxColumns];
  const int count = m_nColumnCount;
  // Each entry names the column shown at that position. If the third of three columns is dragged
  // to the front, the array holds 2, 0, 1 and that column's name is written first.
  if (!header.GetOrderArray(order, count)) {
    for (int i = 0; i < count; ++i) order[i] = i;
  }
  bool reordered = false;
  for (int i = 0; i < count; ++i) reordered = reordered || order[i] != i;
  const BOOL autoWidths = IsAutoColumnWidths();
  CString columns;
  CString widths;
  for (int i = 0; i < count; ++i) {
    const CString name = header.GetItemText(order[i], kHeaderTextMax);
    if (i > 0) columns += ',';
    columns += name;
    if (!autoWidths) {
      // Written as shown, so that a saved layout loads back at the same widths (a first width
      // stored with an allowance on top would grow at every save).
      const int width = header.GetItemWidth(order[i]);
      if (i > 0) widths += ',';
      widths.AppendFormat("%d", width);
      SetColumnWidth(CDeviceList::FindColumn(name), width);
    }
  }
  // Automatic widths are saved as one marker in place of the list of pixel widths.
  if (autoWidths) widths = kViewWidthsAuto;
  m_definition.WriteColumnLayout(columns, widths);
  // The definition in memory takes the same two strings that were just written. This must precede
  // CreateColumns below, which reads its columns from there.
  m_definition.ParseColumns(columns, widths);
  // After a move the definition's column order is the header's: the columns are made again with
  // the rows (whichever header moved), so that every row, and every row added later, sits under
  // its own header and automatic widths size the column they were measured for.
  if (!noRefill || reordered) {
    RememberSelection();
    CreateColumns();
    FillList();
  }
}
