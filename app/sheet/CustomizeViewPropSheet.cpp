// The Customize View sheet: its pages by mode, the modify sheet's view name box, switching to
// another view, and what OK and Finish store and save.
#include "CustomizeViewPropSheet.h"

#include "ViewManager.h"
#include "ViewNode.h"
#include "sheet_res.h"
#include "views_res.h"

namespace {

// Modify mode's layout, in pixels of the sheet's client area.
constexpr int kExtraHeight = 55;
constexpr int kButtonShiftX = -5;
constexpr int kTabShiftY = 50;
constexpr RECT kLabelRect = {10, 15, 80, 35};
constexpr RECT kNameBoxRect = {80, 10, 280, 150};
constexpr int kLineTop = 45;
constexpr int kLineBottom = 47;

// Moves a child by an offset: its screen rectangle is mapped to the parent's client area, which
// SetWindowPos expects. A child at (10, 200) with offsets -5 and 55 ends at (5, 255).
void MoveChild(HWND parent, HWND child, int dx, int dy) {
  if (child == nullptr) return;
  RECT rc;
  ::GetWindowRect(child, &rc);
  ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rc), 2);
  ::SetWindowPos(child, nullptr, rc.left + dx, rc.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

ViewSheetOutcome RunCustomizeViewSheet(CViewManager* manager, CWnd* owner, int mode, CViewNode* parentFolder) {
  CCustomizeViewPropSheet sheet(manager, IDS_MODIFY_VIEW_CAPTION, owner, mode, parentFolder);
  if (sheet.IsWizard()) sheet.SetWizardMode();
  ViewSheetOutcome outcome;
  const INT_PTR result = sheet.DoModal();
  // Anything but OK or Finish, a failed DoModal included, is reported as IDCANCEL.
  outcome.result = result == IDOK || result == static_cast<INT_PTR>(ID_WIZFINISH) ? static_cast<int>(result) : IDCANCEL;
  // The results are read while the sheet still exists, as the working definition is part of it.
  outcome.newView = sheet.GetNewView();
  outcome.viewSaved = sheet.IsViewSaved();
  outcome.workingNode = sheet.GetWorkingDefinition().GetNode();
  outcome.workingName = sheet.GetWorkingDefinition().GetName();
  return outcome;
}

CCustomizeViewPropSheet::CCustomizeViewPropSheet(CViewManager* manager, UINT captionId, CWnd* parent, int mode,
                                                 CViewNode* parentFolder)
    : CPropertySheet(captionId, parent),
      m_pManager(manager),
      m_bWizard(mode == kSheetModeFirstView || mode == kSheetModeNewView),
      m_bRebuildNeeded(FALSE) {
  EnableHelpButton();
  if (m_bWizard) {
    if (mode == kSheetModeFirstView) AddPage(&m_welcomePage);
    m_newViewPage.SetView(&m_definition, manager, parentFolder);
    AddPage(&m_newViewPage);
  } else if (manager != nullptr && manager->GetCurrentNode() != nullptr) {
    // Modify mode starts from the manager's current view; without one, and in the wizard, nothing
    // is loaded here.
    m_definition.Load(manager->GetCurrentNode());
  }
  // The pages get the address of one working definition, so what one page stores the others can
  // read; it must live as long as they use it.
  m_filtersPage.SetView(&m_definition);
  m_columnsPage.SetView(&m_definition);
  m_generalPage.SetView(&m_definition, manager);
  AddPage(&m_filtersPage);
  AddPage(&m_columnsPage);
  AddPage(&m_generalPage);
  if (!m_bWizard) {
    if (mode == kSheetPageFilters) {
      SetActivePage(&m_filtersPage);
    } else if (mode == kSheetPageGeneral) {
      SetActivePage(&m_generalPage);
    } else {
      SetActivePage(&m_columnsPage);
    }
  }
}

BOOL CCustomizeViewPropSheet::OnInitDialog() {
  CPropertySheet::OnInitDialog();
  if (m_bWizard) return TRUE;

  RECT sheet;
  GetWindowRect(&sheet);
  SetWindowPos(nullptr, 0, 0, sheet.right - sheet.left, sheet.bottom - sheet.top + kExtraHeight,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  CenterWindow();

  if (HWND apply = ::GetDlgItem(m_hWnd, kApplyButton)) ::ShowWindow(apply, SW_HIDE);
  for (int id : {IDOK, IDCANCEL, IDHELP}) MoveChild(m_hWnd, ::GetDlgItem(m_hWnd, id), kButtonShiftX, kExtraHeight);
  CWnd* tab = GetTabControl();
  MoveChild(m_hWnd, tab->GetSafeHwnd(), 0, kTabShiftY);
  CPropertyPage* page = GetActivePage();
  MoveChild(m_hWnd, page->GetSafeHwnd(), 0, kTabShiftY);

  RECT pageRect = {0, kLineTop, 0, kLineBottom};
  if (page != nullptr && page->m_hWnd != nullptr) {
    RECT rc;
    page->GetWindowRect(&rc);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
    // The line takes its left and right ends from the page; with no page window it has zero width.
    pageRect.left = rc.left;
    pageRect.right = rc.right;
  }
  // Controls created in code start with the system font, so they are given the sheet's own.
  m_hFont = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
  m_line.Create("", WS_CHILD | WS_VISIBLE | SS_ETCHEDHORZ, pageRect, this);
  CString label("View Name:");
  m_viewNameLabel.Create(label, WS_CHILD | WS_VISIBLE, kLabelRect, this);
  m_viewNameBox.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, kNameBoxRect, this,
                       IDC_SHEET_VIEW_NAME);
  for (CWnd* w : {static_cast<CWnd*>(&m_viewNameLabel), static_cast<CWnd*>(&m_viewNameBox)})
    ::SendMessageA(w->m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(m_hFont), TRUE);
  if (m_pManager != nullptr) m_pManager->FillViewNames(&m_viewNameBox, nullptr);
  SelectWorkingName();
  return TRUE;
}

// Matches by the node stored as item data, not by name. Without a match the selection stays as it
// was.
void CCustomizeViewPropSheet::SelectWorkingName() {
  for (int i = 0; i < m_viewNameBox.GetCount(); ++i) {
    if (m_viewNameBox.GetItemDataPtr(i) == m_definition.GetNode()) {
      m_viewNameBox.SetCurSel(i);
      return;
    }
  }
}

BOOL CCustomizeViewPropSheet::StoreShownPages() {
  if (m_filtersPage.IsInitialised()) m_filtersPage.SaveToView();
  if (m_columnsPage.IsInitialised()) m_columnsPage.SaveToView();
  // The General page can refuse, and it comes last, so by then the other two may already have
  // written to m_definition.
  if (m_generalPage.IsInitialised() && !m_generalPage.SaveToView()) return FALSE;
  return TRUE;
}

void CCustomizeViewPropSheet::ReloadShownPages() {
  if (m_filtersPage.IsInitialised()) m_filtersPage.LoadFromView();
  if (m_columnsPage.IsInitialised()) m_columnsPage.LoadFromView();
  if (m_generalPage.IsInitialised()) m_generalPage.LoadFromView();
}

void CCustomizeViewPropSheet::OnViewNameChange() {
  const int choice = m_viewNameBox.GetCurSel();
  CViewNode* chosen = choice >= 0 ? static_cast<CViewNode*>(m_viewNameBox.GetItemDataPtr(choice)) : nullptr;
  if (chosen == nullptr || chosen == m_definition.GetNode()) return;
  // The page in front checks first, then every shown page stores; a refusal keeps this view.
  CPropertyPage* active = GetActivePage();
  if ((active != nullptr && !active->OnKillActive()) || !StoreShownPages()) {
    // The box already shows the new name when the change is reported, so a refusal has to set it
    // back.
    SelectWorkingName();
    return;
  }
  // Asked after StoreShownPages, so that edits still in the controls count too. Any answer but Yes
  // goes on to load the chosen view without saving.
  if (m_definition.IsModified() || m_definition.IsWidthsModified()) {
    CString question, caption;
    question.LoadString(IDS_SAVE_SETTINGS_QUESTION);
    caption.LoadString(IDS_CUSTOMIZE_VIEW);
    if (::MessageBoxA(m_hWnd, question, caption, MB_YESNO | MB_ICONQUESTION) == IDYES) m_definition.Save();
  }
  m_definition.Load(chosen);
  // Must follow Load, since the pages read from m_definition.
  ReloadShownPages();
}

BOOL CCustomizeViewPropSheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (id == IDC_SHEET_VIEW_NAME && code == CBN_SELCHANGE) {
    OnViewNameChange();
    return TRUE;
  }
  if ((id == IDOK || id == ID_WIZFINISH) && code == BN_CLICKED) {
    // The page in front checks before anything is stored; a refusal keeps the sheet on it.
    CPropertyPage* active = GetActivePage();
    // Returning TRUE without calling the base keeps the sheet open.
    if (active != nullptr && !active->OnKillActive()) return TRUE;
    if (!StoreShownPages()) return TRUE;
    if (!m_bWizard) {
      if (m_definition.IsBuildModified()) m_bRebuildNeeded = TRUE;
      m_definition.Save();
    }
  }
  // OK and Finish go on to the base to close the sheet; in the wizard the shown pages have been
  // stored by now, but Save is not called here.
  return CPropertySheet::OnCommand(wParam, lParam);
}
