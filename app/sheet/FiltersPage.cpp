// The Filters page: build modes and search list, the display filter's column and values, and
// the leave check.
#include "FiltersPage.h"

#include <cstring>
#include <set>
#include <string>

#include "ColumnsPage.h"
#include "CustomizeViewPropSheet.h"
#include "DeviceColumns.h"
#include "DeviceList.h"
#include "DeviceRecord.h"
#include "ErrorReport.h"
#include "AddressEntryDlg.h"
#include "ViewDefinition.h"
#include "ViewNode.h"
#include "ViewRegistryNames.h"
#include "sheet_res.h"

namespace {

// Carries the search settings and the display filter of a view between its definition and the
// page's controls. Loading fills the controls and clears the change flags; the command handlers
// set those flags again, and storing writes the build modes and the search list back only where a
// flag is set. The filter column and its values are tied together: each change of column rebuilds
// the value controls, and storing compares the chosen column with the stored one. The definition
// has to be set before the dialog is created, since loading happens in its initialisation. Leaving
// the page is refused while no source of devices is chosen.
constexpr char kNoFilterEntry[] = "<No Filter>";
constexpr char kDefaultPort[] = "COM1";
constexpr char kAnyText[] = "*";
// Compared with the view's name exactly, capitals included. A view with one of these names gets
// local search switched on and its filter controls disabled.
constexpr const char* kSpecialViews[] = {"All Print Servers", "Unconfigured Print Servers"};

}  // namespace

// "Lab, room 2" becomes "Lab* room 2". Loading and storing both go through here, so a listed text
// is compared in the same form in which it was stored.
CString FilterValueOfText(const CString& text) {
  CString value(text);
  value.Replace(",", kAnyText);
  return value;
}

// A choice of -1 means that no entry is picked yet, which ChosenColumn turns into kNoColumn.
// m_bInitialised stays FALSE until the dialog exists, so that SaveToView does not touch controls
// that were never created.
CFiltersPage::CFiltersPage()
    : CPropertyPage(IDD_FILTERS_PAGE),
      m_bSearchLocal(0),
      m_bSpecify(0),
      m_nFilterColumnChoice(-1),
      m_strPort(kDefaultPort),
      m_pDefinition(nullptr),
      m_bInitialised(FALSE),
      m_bSearchLocalChanged(FALSE),
      m_bSpecifyChanged(FALSE),
      m_bSearchListChanged(FALSE),
      m_bValuesChanged(FALSE) {}

// The cast gives null when the page sits in another kind of sheet, and the page then acts as
// outside the wizard.
BOOL CFiltersPage::IsWizard() const {
  const CCustomizeViewPropSheet* sheet = dynamic_cast<CCustomizeViewPropSheet*>(GetSheet());
  return sheet != nullptr && sheet->IsWizard();
}

BOOL CFiltersPage::IsSpecialView() const {
  if (m_pDefinition == nullptr) return FALSE;
  for (const char* name : kSpecialViews) {
    if (m_pDefinition->GetName().Compare(name) == 0) return TRUE;
  }
  return FALSE;
}

// The first call attaches the control members, so none of them may be used before it.
// m_nFilterColumnChoice is a position in the box, not a column id; ChosenColumn translates it.
void CFiltersPage::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_FLT_PORT_LABEL, m_portLabel);
  DDX_Control(pDX, IDC_FLT_SPECIFY, m_specifyBox);
  DDX_Control(pDX, IDC_FLT_PORT, m_portBox);
  DDX_Control(pDX, IDC_FLT_FILTER_COLUMN, m_filterColumnBox);
  DDX_Control(pDX, IDC_FLT_VALUES_LIST, m_valuesList);
  DDX_Control(pDX, IDC_FLT_VALUE, m_valueEdit);
  DDX_Control(pDX, IDC_FLT_SEARCH_LOCAL, m_searchLocalBox);
  DDX_Control(pDX, IDC_FLT_DELETE, m_deleteButton);
  DDX_Control(pDX, IDC_FLT_ADD, m_addButton);
  DDX_Control(pDX, IDC_FLT_SEARCH_LIST, m_searchList);
  DDX_Check(pDX, IDC_FLT_SEARCH_LOCAL, m_bSearchLocal);
  DDX_Check(pDX, IDC_FLT_SPECIFY, m_bSpecify);
  DDX_CBIndex(pDX, IDC_FLT_FILTER_COLUMN, m_nFilterColumnChoice);
  DDX_CBString(pDX, IDC_FLT_PORT, m_strPort);
  DDX_Text(pDX, IDC_FLT_NOTES, m_strNotes);
}

BOOL CFiltersPage::OnInitDialog() {
  // The base call runs DoDataExchange and so attaches the controls that LoadFromView works on; it
  // has to come first.
  CPropertyPage::OnInitDialog();
  LoadFromView();
  return TRUE;
}

// Can run again on a living page to show another view: lists are emptied before they are filled,
// and edits not yet stored are dropped with their flags.
void CFiltersPage::LoadFromView() {
  m_bInitialised = TRUE;
  m_bSearchLocalChanged = m_bSpecifyChanged = m_bSearchListChanged = m_bValuesChanged = FALSE;
  m_searchLocalBox.ShowWindow(SW_SHOW);
  m_specifyBox.ShowWindow(SW_SHOW);
  // The port controls stay hidden, though DoDataExchange still carries the port text.
  m_portBox.ShowWindow(SW_HIDE);
  m_portLabel.ShowWindow(SW_HIDE);
  if (m_pDefinition == nullptr) return;

  m_bSearchLocal = m_pDefinition->GetNetSearchBuild() ? 1 : 0;
  m_bSpecify = m_pDefinition->GetListBuild() ? 1 : 0;
  m_addButton.EnableWindow(m_bSpecify);
  m_deleteButton.EnableWindow(m_bSpecify);
  const BOOL special = IsSpecialView();
  if (special) {
    // What the box shows is what is stored: these views always search the local network.
    m_bSearchLocal = 1;
    // Marked as changed, so that SaveToView writes the setting even if the user clicks nothing.
    m_bSearchLocalChanged = TRUE;
  }
  m_searchLocalBox.EnableWindow(!special);

  m_searchList.ResetContent();
  // TRUE starts the walk at the first entry, FALSE moves on, and null ends it.
  for (LPCTSTR entry = m_pDefinition->GetNextSearchEntry(TRUE); entry != nullptr;
       entry = m_pDefinition->GetNextSearchEntry(FALSE)) {
    m_searchList.AddString(entry);
  }

  m_filterColumnBox.ResetContent();
  const CViewNode* node = m_pDefinition->GetNode();
  int offered[kDeviceColumnCount];
  // Columns are offered for TCP/IP views only; a view of another type, or a definition without a
  // node, gets just the "<No Filter>" entry.
  const int count = node != nullptr && node->GetType() == kViewTypeTcpIp
                        ? OfferedColumns(kViewTypeTcpIp, offered, kDeviceColumnCount)
                        : 0;
  for (int i = 0; i < count; ++i) {
    const int entry = m_filterColumnBox.AddString(GetColumnName(offered[i]));
    // The column id is kept as item data, so an entry's position need not match the id.
    m_filterColumnBox.SetItemData(entry, static_cast<DWORD_PTR>(offered[i]));
  }
  const int noFilter = m_filterColumnBox.AddString(kNoFilterEntry);
  m_filterColumnBox.SetItemData(noFilter, kNoColumn);
  // "<No Filter>" is the starting choice; the loop below replaces it when the stored column is
  // among the entries.
  m_nFilterColumnChoice = noFilter;
  for (int i = 0; i < m_filterColumnBox.GetCount(); ++i) {
    if (static_cast<int>(m_filterColumnBox.GetItemData(i)) == m_pDefinition->GetFilterColumn()) {
      m_nFilterColumnChoice = i;
      break;
    }
  }
  // Has to come before ShowFilterValues, which reads the controls back into the members: the
  // values just loaded would otherwise be overwritten by what the controls held before.
  UpdateData(FALSE);
  ShowFilterValues();
  m_filterColumnBox.EnableWindow(!special);
  // Set after ShowFilterValues, because that call empties the notes or puts its own text there.
  // The second UpdateData then brings this note to the screen.
  m_strNotes = LoadText(IDS_DISPLAY_FILTER_NOTE);
  UpdateData(FALSE);
}

// Works from the member, not from the box, so callers need an UpdateData(TRUE) first if the user
// may have changed the choice.
int CFiltersPage::ChosenColumn() const {
  if (m_nFilterColumnChoice < 0) return kNoColumn;
  return static_cast<int>(m_filterColumnBox.GetItemData(m_nFilterColumnChoice));
}

// Hides and empties the value controls first, then shows the one that suits the column's filter
// type: the edit for free text, the list for the others. With no filter column both stay hidden.
void CFiltersPage::ShowFilterValues() {
  m_valueEdit.ShowWindow(SW_HIDE);
  GetDlgItem(IDC_FLT_VALUE_LABEL)->ShowWindow(SW_HIDE);
  m_valuesList.ShowWindow(SW_HIDE);
  m_valuesList.ResetContent();
  // Fetches the column just picked. It also reads the old notes back, which is why they are
  // emptied after this call and not before.
  UpdateData(TRUE);
  m_strNotes.Empty();
  const int column = ChosenColumn();
  const DeviceColumnDef* def = GetColumnDef(column);
  if (def != nullptr && m_pDefinition != nullptr) {
    // The stored values belong to the stored column. For another column nothing is preselected,
    // even if a text happens to match.
    const BOOL current = column == m_pDefinition->GetFilterColumn();
    LPCTSTR first = m_pDefinition->GetNextFilterValue(TRUE);
    // The special views keep their display filter: its value controls are shut as well.
    const BOOL editable = !IsSpecialView();
    if (def->filterType == FILTER_FREE_TEXT) {
      m_valueEdit.ShowWindow(SW_SHOW);
      GetDlgItem(IDC_FLT_VALUE_LABEL)->ShowWindow(SW_SHOW);
      m_valueEdit.EnableWindow(editable);
      if (current && first != nullptr) {
        m_valueEdit.SetWindowText(first);
        // Text loaded from the definition is no edit by the user; with the mark cleared,
        // SaveToView leaves the stored value alone.
        m_valueEdit.SetModify(FALSE);
      } else {
        // A new column admits every device with a text in it, and storing takes that.
        m_valueEdit.SetWindowText(kAnyText);
        m_valueEdit.SetModify(TRUE);
      }
    } else {
      m_valuesList.ShowWindow(SW_SHOW);
      m_valuesList.EnableWindow(editable);
      if (def->filterType == FILTER_LISTED_VALUES) {
        // Keeps each text once: ten devices with the same text give one entry. The comparison
        // heeds capitals, so "Lab" and "LAB" are two entries.
        std::set<std::string> seen;
        CDeviceList* collection = m_pDefinition->GetCollection();
        const int records = collection != nullptr ? collection->GetSize() : 0;
        for (int r = 0; r < records; ++r) {
          CDeviceRecord* record = collection->GetDevice(r);
          if (record == nullptr) continue;
          // A port column has a text for each port of the server.
          const int selected = record->GetSelectedPort();
          // A record with four ports is read four times for a port column and once for other
          // columns. A record that reports no ports is still read once.
          const int ports = IsPortColumn(column) && record->GetPortCount() > 0 ? record->GetPortCount() : 1;
          for (int p = 0; p < ports; ++p) {
            if (IsPortColumn(column)) record->SelectPort(p);
            const char* text = record->GetField(column);
            if (text != nullptr && *text != '\0' && seen.insert(text).second) m_valuesList.AddString(text);
          }
          // GetField follows the selected port, and the loop has moved it. The record belongs to
          // the definition's collection, so its earlier selection is put back.
          if (IsPortColumn(column)) record->SelectPort(selected);
        }
        if (current) {
          for (int i = 0; i < m_valuesList.GetCount(); ++i) {
            CString entry;
            m_valuesList.GetText(i, entry);
            // The entry is compared in its stored form: a listed "A,B" matches the stored "A*B".
            const CString asValue = FilterValueOfText(entry);
            for (LPCTSTR v = first; v != nullptr; v = m_pDefinition->GetNextFilterValue(FALSE)) {
              if (asValue.Compare(v) == 0) {
                m_valuesList.SetSel(i, TRUE);
                break;
              }
            }
            // The inner loop leaves the walk somewhere in the middle or at its end, so it is
            // started again for the next entry.
            first = m_pDefinition->GetNextFilterValue(TRUE);
          }
        }
        if (m_valuesList.GetCount() == 0) m_strNotes = LoadText(IDS_VALUE_LIST_EMPTY);
      } else if (def->fixedValues != nullptr) {
        // The table of fixed values ends with an empty text, not with a null pointer; a table
        // without it would be read past its end.
        for (const char* const* v = def->fixedValues; **v != '\0'; ++v) m_valuesList.AddString(*v);
        if (current) {
          for (LPCTSTR v = first; v != nullptr; v = m_pDefinition->GetNextFilterValue(FALSE)) {
            // Only as many characters as the stored value has are compared, without regard to
            // capitals: a stored "act" selects the first entry that begins with "Act".
            const size_t length = strlen(v);
            for (int i = 0; i < m_valuesList.GetCount(); ++i) {
              CString entry;
              m_valuesList.GetText(i, entry);
              if (_strnicmp(entry, v, length) == 0) {
                m_valuesList.SetSel(i, TRUE);
                break;
              }
            }
          }
        }
      }
    }
  }
  UpdateData(FALSE);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE | RDW_ALLCHILDREN);
}

// Does nothing for a page that was never shown. The change flags stay set afterwards, so storing
// again without a reload writes the same settings once more.
void CFiltersPage::SaveToView() {
  if (!m_bInitialised || m_pDefinition == nullptr) return;
  UpdateData(TRUE);
  if (m_bSearchLocalChanged) m_pDefinition->SetNetSearchBuild(m_bSearchLocal != 0);
  if (m_bSpecifyChanged) m_pDefinition->SetListBuild(m_bSpecify != 0);
  if (m_bSearchListChanged) {
    // The list is rewritten as a whole from the box: one call with TRUE to begin, then one with
    // FALSE for each entry in the order shown.
    m_pDefinition->AddSearchEntry(nullptr, TRUE);
    for (int i = 0; i < m_searchList.GetCount(); ++i) {
      CString entry;
      m_searchList.GetText(i, entry);
      m_pDefinition->AddSearchEntry(entry, FALSE);
    }
  }
  const int column = ChosenColumn();
  // Worked out before SetFilterColumn, after which the two would be equal. A changed column forces
  // its values to be written even if no selection was touched, so the old column's values do not
  // stay with it.
  const BOOL columnChanged = column != m_pDefinition->GetFilterColumn();
  m_pDefinition->SetFilterColumn(column);
  const DeviceColumnDef* def = GetColumnDef(column);
  if (def == nullptr) {
    m_pDefinition->ClearFilterValues();
  } else if (def->filterType == FILTER_FREE_TEXT) {
    // An untouched text keeps the stored value. For a newly chosen column ShowFilterValues has set
    // the mark, so its "*" is stored without any typing.
    if (m_valueEdit.GetModify()) {
      CString text;
      m_valueEdit.GetWindowText(text);
      m_pDefinition->AddFilterValue(text, TRUE);
    }
  } else if (m_bValuesChanged || columnChanged) {
    // The values selected now, all of them; none selected leaves the column without a value.
    m_pDefinition->AddFilterValue(nullptr, TRUE);
    for (int i = 0; i < m_valuesList.GetCount(); ++i) {
      // GetSel gives 0 for an unselected entry and a negative number on error; both are passed
      // over.
      if (m_valuesList.GetSel(i) <= 0) continue;
      CString entry;
      m_valuesList.GetText(i, entry);
      m_pDefinition->AddFilterValue(FilterValueOfText(entry), FALSE);
    }
  }
}

// Changes only the list box and its flag; the definition gets the entry when the page is stored.
// Views that are not TCP/IP are ignored.
void CFiltersPage::OnAdd() {
  const CViewNode* node = m_pDefinition != nullptr ? m_pDefinition->GetNode() : nullptr;
  if (node == nullptr || node->GetType() != kViewTypeTcpIp) return;
  CSpecifyDeviceDlg dlg(this);
  if (dlg.DoModal() != IDOK) return;
  m_searchList.AddString(dlg.m_value);
  m_bSearchListChanged = TRUE;
}

void CFiltersPage::OnDelete() {
  const int at = m_searchList.GetCurSel();
  // GetCurSel gives a negative number when nothing is selected, which must not reach DeleteString.
  if (at < 0) {
    ReportError(IDS_NO_ADDRESS_SELECTED, kErrorClassView, 0, kErrorClassNone, TRUE);
    return;
  }
  m_searchList.DeleteString(static_cast<UINT>(at));
  m_bSearchListChanged = TRUE;
}

void CFiltersPage::OnSpecify() {
  m_bSpecifyChanged = TRUE;
  // Brings the new state of the check box into m_bSpecify, on which the two buttons below depend.
  UpdateData(TRUE);
  m_addButton.EnableWindow(m_bSpecify);
  m_deleteButton.EnableWindow(m_bSpecify);
}

BOOL CFiltersPage::HandleCommand(UINT nID, int nCode) {
  switch (nID) {
    case IDC_FLT_ADD:
      if (nCode != BN_CLICKED) break;
      OnAdd();
      return TRUE;
    case IDC_FLT_DELETE:
      if (nCode != BN_CLICKED) break;
      OnDelete();
      return TRUE;
    case IDC_FLT_SPECIFY:
      if (nCode != BN_CLICKED) break;
      OnSpecify();
      return TRUE;
    case IDC_FLT_SEARCH_LOCAL:
      if (nCode != BN_CLICKED) break;
      m_bSearchLocalChanged = TRUE;
      return TRUE;
    case IDC_FLT_FILTER_COLUMN:
      if (nCode != CBN_SELCHANGE) break;
      // The definition still holds the old column at this point, so a different pick is treated as
      // new and starts without the stored values.
      ShowFilterValues();
      return TRUE;
    case IDC_FLT_VALUES_LIST:
      if (nCode != LBN_SELCHANGE) break;
      // Without this mark or a new column, SaveToView keeps the stored values. A value that no
      // device shows at present thus survives a visit in which the list is not touched.
      m_bValuesChanged = TRUE;
      return TRUE;
    default:
      break;
  }
  return CPropertyPage::HandleCommand(nID, nCode);
}

// Refuses when both build modes are off, and when the search list is the only source but is empty.
// With local search on, an empty list passes. Returning FALSE keeps the page active.
BOOL CFiltersPage::OnKillActive() {
  UpdateData(TRUE);
  UINT refusal = 0;
  if (!m_bSearchLocal && !m_bSpecify) {
    refusal = IDS_NO_SEARCH_FILTERS;
  } else if (!m_bSearchLocal && m_bSpecify && m_searchList.GetCount() == 0) {
    refusal = IDS_NO_DEVICES_SPECIFIED;
  }
  if (refusal != 0) {
    AfxMessageBox(refusal);
    GotoDlgCtrl(&m_addButton);
    return FALSE;
  }
  return CPropertyPage::OnKillActive();
}

BOOL CFiltersPage::OnSetActive() {
  if (IsWizard()) GetSheet()->SetWizardButtons(PSWIZB_NEXT);
  return CPropertyPage::OnSetActive();
}

BOOL CFiltersPage::OnCommandHelp() {
  if (CWinApp* app = AfxGetApp()) app->WinHelp(IsWizard() ? HELP_FILTERS_WIZARD : HELP_FILTERS_MODIFY, HELP_CONTEXT);
  return TRUE;
}
