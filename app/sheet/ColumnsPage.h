// The Columns page of the Customize View sheet: shown columns, their order, the sort column and
// the automatic widths choice.
#pragma once

#include "AfxWin.h"
#include "BoldItemListBox.h"

class CViewDefinition;

class CColumnsPage : public CPropertyPage {
 public:
  CColumnsPage();
  ~CColumnsPage() override = default;

  void SetView(CViewDefinition* definition) { m_pDefinition = definition; }
  void LoadFromView();
  void SaveToView();
  BOOL IsInitialised() const { return m_bInitialised; }

  BOOL OnSetActive() override;
  BOOL OnCommandHelp() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL HandleCommand(UINT nID, int nCode) override;

 private:
  // Where an entry of the shown list goes back to.
  enum EntryHome : DWORD_PTR { kHomeNone = 0, kHomeServer = 1, kHomePort = 2 };

  void OnAdd();
  void OnRemove();
  void OnMove(int step);
  void OnSortChange();
  void OnShownDoubleClick();
  void SetSortChoice(int index);
  CListBox& Home(DWORD_PTR home) { return home == kHomePort ? m_portList : m_serverList; }
  BOOL IsWizard() const;

  CListBox m_serverList;
  CListBox m_portList;
  CComboBox m_sortBox;
  CButton m_upButton;
  CButton m_downButton;
  CButton m_removeButton;
  CButton m_addButton;
  CBoldItemListBox m_shownList;
  int m_nSortChoice;
  int m_bAutoWidths;
  CViewDefinition* m_pDefinition;
  BOOL m_bChanged;
  BOOL m_bInitialised;
  CBitmap m_bmpDown;
  CBitmap m_bmpUp;
  CBitmap m_bmpRemove;
  CBitmap m_bmpAdd;
};

// The columns a view of this type offers, in id order (none for a type without a list).
int OfferedColumns(UINT viewType, int* ids, int capacity);
