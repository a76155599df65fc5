// The Columns page: offered and shown columns, moving them, the bold sort column, storing.
#include "ColumnsPage.h"

#include "CustomizeViewPropSheet.h"
#include "DeviceColumns.h"
#include "ErrorReport.h"
#include "Messages.h"
#include "ViewDefinition.h"
#include "ViewNode.h"
#include "ViewRegistryNames.h"
#include "sheet_res.h"

namespace {

// Moves columns between two offered lists, server and port, and the shown list, and picks the sort
// column. LoadFromView fills the controls from m_pDefinition, the button handlers work on the
// controls, and SaveToView writes the result back. The shown list and the sort box hold the same
// names in the same order, so one index serves both, and an insert or delete must be done in both.
// A shown entry carries in its item data the list it returns to. Changes of the sort choice go
// through SetSortChoice, which keeps member, box and bold entry in step.
constexpr int kTcpIpColumns[] = {COLUMN_SYSTEM_NAME,   COLUMN_IP_ADDRESS,     COLUMN_HW_ADDRESS,   COLUMN_SERIAL_NUMBER,
                                 COLUMN_SUBNET_MASK,   COLUMN_GATEWAY,        COLUMN_PRODUCT_TYPE, COLUMN_PRODUCT_NUMBER,
                                 COLUMN_DATECODE,      COLUMN_STATUS,         COLUMN_PORT_NAME,    COLUMN_VIRTUAL_PORT,
                                 COLUMN_PORT_NUMBER,   COLUMN_SSID,           COLUMN_WIRELESS_MODE, COLUMN_CURRENT_SSID,
                                 COLUMN_SECURITY,      COLUMN_SIGNAL_PERCENT, COLUMN_SIGNAL_DESCRIPTION,
                                 COLUMN_DATA_RATE,     COLUMN_LOCATION,       COLUMN_FIRMWARE};
constexpr int kNetWareColumns[] = {COLUMN_SYSTEM_NAME,   COLUMN_NW_NAME,        COLUMN_HW_ADDRESS,   COLUMN_SERIAL_NUMBER,
                                   COLUMN_PRODUCT_TYPE,  COLUMN_PRODUCT_NUMBER, COLUMN_DATECODE,     COLUMN_NETWORK_NUMBER,
                                   COLUMN_FILE_SERVER,   COLUMN_MODE,           COLUMN_STATUS,       COLUMN_PORT_NAME,
                                   COLUMN_PORT_STATUS,   COLUMN_PRINTER_ID,     COLUMN_VIRTUAL_PORT, COLUMN_PORT_NUMBER,
                                   COLUMN_SSID,          COLUMN_WIRELESS_MODE,  COLUMN_CURRENT_SSID, COLUMN_SECURITY,
                                   COLUMN_SIGNAL_PERCENT, COLUMN_SIGNAL_DESCRIPTION, COLUMN_DATA_RATE, COLUMN_LOCATION,
                                   COLUMN_FIRMWARE};

// Columns that, once shown, cannot be taken back.
bool IsRequiredColumn(int id) { return id == COLUMN_VIRTUAL_PORT || id == COLUMN_PORT_NUMBER; }

void ReportViewError(UINT code) { ReportError(code, kErrorClassView, 0, kErrorClassNone, TRUE); }

}  // namespace

int OfferedColumns(UINT viewType, int* ids, int capacity) {
  const int* table = nullptr;
  int count = 0;
  if (viewType == kViewTypeTcpIp) {
    table = kTcpIpColumns;
    count = static_cast<int>(sizeof kTcpIpColumns / sizeof kTcpIpColumns[0]);
  } else if (viewType == kViewTypeNetWare) {
    table = kNetWareColumns;
    count = static_cast<int>(sizeof kNetWareColumns / sizeof kNetWareColumns[0]);
  }
  // A smaller buffer cuts the list short: with room for 10 of the 22 TCP/IP columns, the first 10
  // are copied and 10 is returned.
  if (count > capacity) count = capacity;
  for (int i = 0; i < count; ++i) ids[i] = table[i];
  return count;
}

CColumnsPage::CColumnsPage()
    : CPropertyPage(IDD_COLUMNS_PAGE),
      m_nSortChoice(-1),
      m_bAutoWidths(0),
      m_pDefinition(nullptr),
      m_bChanged(FALSE),
      m_bInitialised(FALSE) {}

BOOL CColumnsPage::IsWizard() const {
  const CCustomizeViewPropSheet* sheet = dynamic_cast<CCustomizeViewPropSheet*>(GetSheet());
  return sheet != nullptr && sheet->IsWizard();
}

void CColumnsPage::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_COL_SERVER_LIST, m_serverList);
  DDX_Control(pDX, IDC_COL_PORT_LIST, m_portList);
  DDX_Control(pDX, IDC_COL_SORT, m_sortBox);
  DDX_Control(pDX, IDC_COL_UP, m_upButton);
  DDX_Control(pDX, IDC_COL_DOWN, m_downButton);
  DDX_Control(pDX, IDC_COL_REMOVE, m_removeButton);
  DDX_Control(pDX, IDC_COL_ADD, m_addButton);
  DDX_Control(pDX, IDC_COL_SHOWN_LIST, m_shownList);
  DDX_CBIndex(pDX, IDC_COL_SORT, m_nSortChoice);
  DDX_Check(pDX, IDC_COL_AUTO_WIDTHS, m_bAutoWidths);
}

BOOL CColumnsPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  m_bmpDown.LoadMappedBitmap(IDB_COL_DOWN);
  m_bmpUp.LoadMappedBitmap(IDB_COL_UP);
  m_bmpRemove.LoadMappedBitmap(IDB_COL_REMOVE);
  m_bmpAdd.LoadMappedBitmap(IDB_COL_ADD);
  // The bitmaps are members because a button does not take them over; they must live as long as
  // the buttons show them.
  m_downButton.SetBitmap(m_bmpDown);
  m_upButton.SetBitmap(m_bmpUp);
  m_removeButton.SetBitmap(m_bmpRemove);
  m_addButton.SetBitmap(m_bmpAdd);
  // Has to follow the base call above, which attaches the control members through DoDataExchange.
  LoadFromView();
  return TRUE;
}

void CColumnsPage::LoadFromView() {
  m_bChanged = FALSE;
  // Set even when there is no definition, so this flag means that the controls exist; SaveToView
  // tests the pointer separately.
  m_bInitialised = TRUE;
  m_nSortChoice = -1;
  m_shownList.SetBoldText("");
  m_serverList.ResetContent();
  m_portList.ResetContent();
  m_shownList.ResetContent();
  m_sortBox.ResetContent();
  if (m_pDefinition == nullptr) return;
  m_bAutoWidths = m_pDefinition->AutoColumnWidths(FALSE, FALSE) ? 1 : 0;

  const CViewNode* node = m_pDefinition->GetNode();
  int offered[kDeviceColumnCount];
  const int count = OfferedColumns(node != nullptr ? node->GetType() : 0, offered, kDeviceColumnCount);
  for (int i = 0; i < count; ++i) {
    // A column already in the view goes to the shown list alone, so no name is both offered and
    // shown.
    if (m_pDefinition->HasColumn(offered[i])) continue;
    (IsPortColumn(offered[i]) ? m_portList : m_serverList).AddString(GetColumnName(offered[i]));
  }

  int sortColumn = kNoColumn;
  m_pDefinition->GetSort(sortColumn);
  for (int position = 0; position < CViewDefinition::kMaxColumns; ++position) {
    const int id = m_pDefinition->GetColumn(position);
    if (id == kNoColumn) break;
    const char* name = GetColumnName(id);
    m_sortBox.AddString(name);
    const int entry = m_shownList.AddString(name);
    // Required columns get kHomeNone, the value on which OnRemove refuses.
    const DWORD_PTR home = IsRequiredColumn(id) ? kHomeNone : IsPortColumn(id) ? kHomePort : kHomeServer;
    m_shownList.SetItemData(entry, home);
    if (id == sortColumn) {
      m_shownList.SetBoldText(name);
      m_nSortChoice = position;
    }
  }
  if (m_serverList.GetCount() > 0) m_serverList.SetCurSel(0);
  // Comes after the box is filled, since the index in m_nSortChoice can be selected once its entry
  // exists.
  UpdateData(FALSE);
}

// Index -1 clears the choice: text stays empty and DrawItem then draws no entry bold. The list is
// invalidated because SetBoldText just stores the text.
void CColumnsPage::SetSortChoice(int index) {
  m_nSortChoice = index;
  m_sortBox.SetCurSel(index);
  CString text;
  if (index >= 0) m_sortBox.GetLBText(index, text);
  m_shownList.SetBoldText(text);
  m_shownList.Invalidate();
}

void CColumnsPage::OnAdd() {
  UpdateData(TRUE);
  CListBox* source = nullptr;
  DWORD_PTR home = kHomeServer;
  // HandleCommand clears one list's selection when the other gets the focus, so normally one
  // source is selected; the server list is looked at first.
  if (m_serverList.GetCurSel() >= 0) {
    source = &m_serverList;
  } else if (m_portList.GetCurSel() >= 0) {
    source = &m_portList;
    home = kHomePort;
  }
  if (source == nullptr) {
    ReportViewError(IDS_NO_COLUMN_SELECTED);
    return;
  }
  if (home == kHomePort && !IsWizard()) {
    // Posted, not sent, so the main window handles it after this handler has returned.
    if (CWnd* main = AfxGetMainWnd()) ::PostMessageA(main->GetSafeHwnd(), WM_APP_SHOWBYPORT, 0, 0);
  }
  const int old = source->GetCurSel();
  CString text;
  source->GetText(old, text);
  source->DeleteString(static_cast<UINT>(old));

  // New columns go above the selected entry, or to the end without a selection.
  int at = m_shownList.GetCurSel();
  if (at < 0) at = m_shownList.GetCount();
  const int id = FindColumn(text);
  const int entry = m_shownList.InsertString(at, text);
  m_shownList.SetItemData(entry, IsRequiredColumn(id) ? kHomeNone : home);
  // Same position as in the shown list. With the sort at index 2, inserting at 1 makes it 3,
  // inserting at 3 leaves it at 2, and -1 stays -1.
  m_sortBox.InsertString(at, text);
  // The sort choice stays on its column, which moved down when the new one went before it.
  SetSortChoice(m_nSortChoice >= at ? m_nSortChoice + 1 : m_nSortChoice);

  const int remaining = source->GetCount();
  // The next entry takes the place of the moved one, so repeated clicks add a run of columns;
  // after the last of 4 is taken, index 3 becomes 2.
  if (remaining > 0) source->SetCurSel(old < remaining ? old : remaining - 1);
  m_bChanged = TRUE;
}

void CColumnsPage::OnRemove() {
  UpdateData(TRUE);
  // The view must keep at least one column, which also gives SetSortChoice(0) below a valid entry.
  if (m_shownList.GetCount() < 2) {
    ReportViewError(IDS_ONE_COLUMN_REQUIRED);
    return;
  }
  const int at = m_shownList.GetCurSel();
  if (at < 0) {
    ReportViewError(IDS_NO_COLUMN_SELECTED);
    return;
  }
  const DWORD_PTR home = m_shownList.GetItemData(at);
  if (home == kHomeNone) {
    AfxMessageBox(IDS_REQUIRED_COLUMN);
    return;
  }
  CString text;
  m_shownList.GetText(at, text);
  m_shownList.DeleteString(static_cast<UINT>(at));
  m_sortBox.DeleteString(static_cast<UINT>(at));
  Home(home).AddString(text);
  const int remaining = m_shownList.GetCount();
  m_shownList.SetCurSel(at < remaining ? at : remaining - 1);
  // Removing the sort column makes the first remaining one the sort; otherwise a choice below the
  // gap moves up, so 3 becomes 2 when entry 1 goes.
  if (m_nSortChoice == at) {
    SetSortChoice(0);
  } else {
    SetSortChoice(m_nSortChoice > at ? m_nSortChoice - 1 : m_nSortChoice);
  }
  m_bChanged = TRUE;
}

void CColumnsPage::OnMove(int step) {
  UpdateData(TRUE);
  const int at = m_shownList.GetCurSel();
  const int other = at + step;
  // The test on at is needed on its own: without a selection at is -1, and a step of +1 would give
  // 0, a valid index.
  if (at < 0 || other < 0 || other >= m_shownList.GetCount()) return;
  // The lower of the two entries goes above the upper one, in both lists.
  const int upper = step < 0 ? other : at;
  // From index 2, a step of -1 gives upper 1 and lower 2, a step of +1 gives upper 2 and lower 3;
  // either way the entry at lower is inserted again at upper.
  const int lower = upper + 1;
  CString text;
  m_shownList.GetText(lower, text);
  // Item data is lost with DeleteString, so it is saved and set again.
  const DWORD_PTR home = m_shownList.GetItemData(lower);
  m_shownList.DeleteString(static_cast<UINT>(lower));
  const int entry = m_shownList.InsertString(upper, text);
  m_shownList.SetItemData(entry, home);
  m_sortBox.DeleteString(static_cast<UINT>(lower));
  m_sortBox.InsertString(upper, text);
  m_shownList.SetCurSel(other);
  int choice = m_nSortChoice;
  if (choice == upper) {
    choice = lower;
  } else if (choice == lower) {
    choice = upper;
  }
  SetSortChoice(choice);
  m_bChanged = TRUE;
}

void CColumnsPage::OnSortChange() {
  UpdateData(TRUE);
  SetSortChoice(m_nSortChoice);
  m_shownList.UpdateWindow();
}

void CColumnsPage::OnShownDoubleClick() {
  const int at = m_shownList.GetCurSel();
  if (at < 0) return;
  SetSortChoice(at);
  m_shownList.UpdateWindow();
}

void CColumnsPage::SaveToView() {
  // A page never opened has no controls to read, so its part of the definition is left alone.
  if (!m_bInitialised || m_pDefinition == nullptr) return;
  UpdateData(TRUE);
  // Columns and widths are stored even without a sort choice; the sort then stays as stored.
  if (m_bChanged) {
    const int count = m_shownList.GetCount();
    for (int i = 0; i < count && i < CViewDefinition::kMaxColumns; ++i) {
      CString text;
      m_shownList.GetText(i, text);
      m_pDefinition->SetColumn(i, text);
    }
  }
  if (m_nSortChoice >= 0) {
    CString text;
    m_sortBox.GetLBText(m_nSortChoice, text);
    m_pDefinition->SetSort(FindColumn(text), FALSE, FALSE);
  }
  m_pDefinition->AutoColumnWidths(TRUE, m_bAutoWidths != 0);
}

BOOL CColumnsPage::HandleCommand(UINT nID, int nCode) {
  switch (nID) {
    case IDC_COL_ADD:
      if (nCode != BN_CLICKED) break;
      OnAdd();
      return TRUE;
    case IDC_COL_REMOVE:
      if (nCode != BN_CLICKED) break;
      OnRemove();
      return TRUE;
    case IDC_COL_UP:
      if (nCode != BN_CLICKED) break;
      OnMove(-1);
      return TRUE;
    case IDC_COL_DOWN:
      if (nCode != BN_CLICKED) break;
      OnMove(+1);
      return TRUE;
    case IDC_COL_SORT:
      if (nCode != CBN_SELCHANGE) break;
      OnSortChange();
      return TRUE;
    case IDC_COL_SERVER_LIST:
      if (nCode != LBN_SETFOCUS) break;
      m_portList.SetCurSel(-1);
      return TRUE;
    case IDC_COL_PORT_LIST:
      if (nCode != LBN_SETFOCUS) break;
      m_serverList.SetCurSel(-1);
      return TRUE;
    case IDC_COL_SHOWN_LIST:
      if (nCode != LBN_DBLCLK) break;
      OnShownDoubleClick();
      return TRUE;
    default:
      break;
  }
  return CPropertyPage::HandleCommand(nID, nCode);
}

BOOL CColumnsPage::OnSetActive() {
  // The buttons belong to the sheet and are shared by its pages, so they are set whenever this
  // page comes up.
  if (IsWizard()) GetSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
  return CPropertyPage::OnSetActive();
}

BOOL CColumnsPage::OnCommandHelp() {
  if (CWinApp* app = AfxGetApp()) app->WinHelp(IsWizard() ? HELP_COLUMNS_WIZARD : HELP_COLUMNS_MODIFY, HELP_CONTEXT);
  return TRUE;
}
