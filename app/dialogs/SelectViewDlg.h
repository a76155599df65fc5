// The "Select a View" dialog: every folder and view; creating a view, deleting a view or an
// empty folder.
#pragma once

#include "AfxWin.h"

class CViewManager;
class CViewNode;

class CSelectViewDlg : public CDialog {
 public:
  CSelectViewDlg(CViewManager* manager, CWnd* pParent = nullptr);

  // Why the node cannot be deleted (a string id), or 0 when it can.
  UINT DeleteRefusal(const CViewNode* node) const;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL HandleCommand(UINT nID, int nCode) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnNew();
  void OnDelete();
  void OnSelChanged();
  void ShowHelp();
  CViewNode* SelectedNode() const;

  CButton m_deleteButton;
  CTreeCtrl m_tree;
  CString m_strText;
  CViewNode* m_pChosenView;
  CViewManager* m_pManager;
  CImageList m_imageList;
  CPtrArray m_views;
};

// Runs the dialog modally for the view manager (its SelectViewDialogRunner).
void RunSelectViewDialog(CViewManager* manager, CWnd* owner);
