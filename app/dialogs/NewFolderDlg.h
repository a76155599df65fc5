// The "Create a New Folder" dialog: a folder's name, picture and parent; OK creates it.
#pragma once

#include "AfxWin.h"

class CViewManager;
class CViewNode;

class CNewFolderDlg : public CDialog {
 public:
  CNewFolderDlg(CViewManager* manager, CViewNode* initialParent, CWnd* pParent = nullptr);
  CViewNode* GetNewFolder() const { return m_pNewFolder; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CComboBoxEx m_pictureBox;
  CEdit m_nameEdit;
  CTreeCtrl m_parentTree;
  CString m_strName;
  CViewManager* m_pManager;
  CImageList m_imageList;
  CViewNode* m_pNewFolder;
  CViewNode* m_pInitialParent;
};
