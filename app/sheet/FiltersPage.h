// The Filters page of the Customize View sheet: how the list is built (local search, search
// list) and which devices it shows (the display filter).
#pragma once

#include "AfxWin.h"

class CViewDefinition;

class CFiltersPage : public CPropertyPage {
 public:
  CFiltersPage();
  ~CFiltersPage() override = default;

  void SetView(CViewDefinition* definition) { m_pDefinition = definition; }
  void LoadFromView();
  void SaveToView();
  void ShowFilterValues();
  BOOL IsInitialised() const { return m_bInitialised; }

  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  LRESULT OnWizardNext() override { return CPropertyPage::OnWizardNext(); }
  BOOL OnCommandHelp() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL HandleCommand(UINT nID, int nCode) override;

 private:
  void OnAdd();
  void OnDelete();
  void OnSpecify();
  int ChosenColumn() const;
  BOOL IsSpecialView() const;
  BOOL IsWizard() const;

  CStatic m_portLabel;
  CButton m_specifyBox;
  CComboBox m_portBox;
  CComboBox m_filterColumnBox;
  CListBox m_valuesList;
  CEdit m_valueEdit;
  CButton m_searchLocalBox;
  CButton m_deleteButton;
  CButton m_addButton;
  CListBox m_searchList;
  int m_bSearchLocal;
  int m_bSpecify;
  int m_nFilterColumnChoice;
  CString m_strPort;
  CString m_strNotes;
  CViewDefinition* m_pDefinition;
  BOOL m_bInitialised;
  BOOL m_bSearchLocalChanged;
  BOOL m_bSpecifyChanged;
  BOOL m_bSearchListChanged;
  BOOL m_bValuesChanged;
};

// A display-filter value for a listed text: its commas, which the stored list would split at,
// become "*", which matches them again.
CString FilterValueOfText(const CString& text);
