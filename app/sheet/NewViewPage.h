// The New View page of the wizard: the new view's name and protocol; creates the view.
#pragma once

#include "AfxWin.h"

class CViewDefinition;
class CViewManager;
class CViewNode;

class CNewViewPage : public CPropertyPage {
 public:
  CNewViewPage();
  ~CNewViewPage() override = default;

  // parentFolder NULL: the view manager's root.
  void SetView(CViewDefinition* definition, CViewManager* manager, CViewNode* parentFolder);
  CViewNode* GetCreatedView() const { return m_pCreatedView; }
  BOOL CreateViewNode();

  BOOL OnSetActive() override;
  LRESULT OnWizardNext() override;
  BOOL OnWizardFinish() override;
  BOOL OnCommandHelp() override;

  // Where the protocols come from: the network probe's flags unless a test sets its own.
  static void SetNetworkFlagsSource(int (*source)());

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL HandleCommand(UINT nID, int nCode) override;

 private:
  void GiveDefaults(CViewNode* folder);
  CViewNode* FindOrMakeTcpIpFolder();

  CComboBox m_protocolBox;
  CEdit m_nameEdit;
  int m_bDefaults;
  CString m_strName;
  CViewManager* m_pManager;
  CViewNode* m_pCreatedView;
  CViewNode* m_pParentFolder;
  CViewDefinition* m_pDefinition;
};
