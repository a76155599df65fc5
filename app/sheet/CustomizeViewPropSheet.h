// The Customize View sheet: the new-view wizard (modes 0 and 1) and the Modify View sheet on the
// current view (3; 2 opens at General, others at Columns). It edits a working definition of its
// own and tells its caller whether the list must be rebuilt.
#pragma once

#include "AfxWin.h"
#include "ColumnsPage.h"
#include "FiltersPage.h"
#include "GeneralPage.h"
#include "NewViewPage.h"
#include "ViewDefinition.h"
#include "ViewManager.h"
#include "ViewWelcome.h"

class CViewNode;

class CCustomizeViewPropSheet : public CPropertySheet {
 public:
  // The sheet's Apply button, which modify mode hides.
  static constexpr UINT kApplyButton = 0x3021;

  CCustomizeViewPropSheet(CViewManager* manager, UINT captionId, CWnd* parent, int mode,
                          CViewNode* parentFolder);
  ~CCustomizeViewPropSheet() override = default;

  CViewNode* GetNewView() const { return m_newViewPage.GetCreatedView(); }
  BOOL IsViewSaved() const { return m_bRebuildNeeded; }
  BOOL IsWizard() const { return m_bWizard; }
  // The view the working definition holds (modify: the one the sheet ended on).
  CViewDefinition& GetWorkingDefinition() { return m_definition; }

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void OnViewNameChange();
  // The shown pages store, Filters, Columns, then General; FALSE when General refused.
  BOOL StoreShownPages();
  void ReloadShownPages();
  void SelectWorkingName();

  CStatic m_viewNameLabel;
  CComboBox m_viewNameBox;
  CStatic m_line;
  CColumnsPage m_columnsPage;
  CFiltersPage m_filtersPage;
  CGeneralPage m_generalPage;
  CViewWelcome m_welcomePage;
  CNewViewPage m_newViewPage;
  CViewDefinition m_definition;
  CViewManager* m_pManager;
  BOOL m_bWizard;
  BOOL m_bRebuildNeeded;
  HFONT m_hFont = nullptr;
};

// Runs the sheet for the view manager (its ViewSheetRunner).
ViewSheetOutcome RunCustomizeViewSheet(CViewManager* manager, CWnd* owner, int mode, CViewNode* parentFolder);
