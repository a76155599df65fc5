// The General page of the Customize View sheet: protocol, tree picture, folder and automatic
// refresh of the view; its store saves the definition.
#pragma once

#include "AfxWin.h"

class CViewDefinition;
class CViewManager;

class CGeneralPage : public CPropertyPage {
 public:
  CGeneralPage();
  ~CGeneralPage() override = default;

  void SetView(CViewDefinition* definition, CViewManager* manager) {
    m_pDefinition = definition;
    m_pManager = manager;
  }
  void LoadFromView();
  // FALSE when the minutes failed their check or the folder holds a name like the view's.
  BOOL SaveToView();
  BOOL IsInitialised() const { return m_bInitialised; }

  BOOL OnSetActive() override;
  BOOL OnCommandHelp() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL HandleCommand(UINT nID, int nCode) override;

 private:
  void OnNewFolder();
  void OnRefreshBox();
  BOOL IsWizard() const;

  CButton m_refreshBox;
  CEdit m_minutesEdit;
  CTreeCtrl m_locationTree;
  CComboBoxEx m_iconBox;
  int m_bRefresh;
  CString m_strProtocol;
  float m_fMinutes;
  BOOL m_bInitialised;
  CViewDefinition* m_pDefinition;
  CViewManager* m_pManager;
  CImageList m_imageList;
};

// Seconds of a refresh period given in minutes, cut to whole seconds.
int RefreshSecondsOfMinutes(float minutes);
