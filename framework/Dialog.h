// Dialogs from resource templates, modal (the framework's own loop) or modeless, with data
// exchange between controls and plain fields.
#pragma once

#include <windows.h>

#include "CString.h"
#include "Wnd.h"

class CDialog;

// The window that a modal window or message box of this thread is to be owned by: the
// top-level window of pParent (NULL: the main window, when this thread runs it), then the last
// popup it activated (a dialog over it). NULL when there is none.
HWND AfxFindModalOwner(CWnd* pParent);
// The popup of a top-level window that a modal window goes over: its last active popup while
// that is shown and enabled, else the window itself.
HWND AfxActivePopupOf(HWND hTop);
// The framework's modal loop: runs this thread's messages while keepRunning(pModal) holds, each
// through the thread's PreTranslateMessage (the modal window's when the thread has no object).
// With hIdleOwner, that window hears WM_ENTERIDLE whenever the queue is empty. FALSE when the
// program is ending: the quit is posted again for the outer loop.
BOOL AfxRunModalLoop(CWnd* pModal, BOOL (*keepRunning)(CWnd* pModal), HWND hIdleOwner);

// One pass of data exchange. The first failure is kept: the control gets the focus, the user
// is told why, and the rest of the pass does nothing.
class CDataExchange {
 public:
  CDataExchange(CDialog* pDlgWnd, BOOL bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}
  HWND PrepareCtrl(int nIDC);  // NULL (and a failure) when the dialog has no such control
  void Fail(LPCTSTR lpszMessage = nullptr);  // message NULL: fail without telling
  BOOL m_bSaveAndValidate;  // TRUE: controls to fields
  CDialog* m_pDlgWnd;
  BOOL m_bFail = FALSE;
  HWND m_hWndLastControl = nullptr;
};

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value);
void DDX_Text(CDataExchange* pDX, int nIDC, float& value);
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);  // nIDC: first button of the group
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
void DDV_MinMaxFloat(CDataExchange* pDX, float value, float minVal, float maxVal);

class CDialog : public CWnd {
 public:
  CDialog() = default;
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);

  // Runs the dialog in the framework's modal loop: the owner is disabled meanwhile, the loop
  // ends with EndDialog. Returns the EndDialog result, -1 when the window was not created.
  virtual INT_PTR DoModal();
  // Modeless: the window stays until DestroyWindow. Visible when the template says so.
  BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  // Modal: ends the loop with nResult. Modeless: hides the window.
  void EndDialog(int nResult);

  virtual BOOL OnInitDialog();  // data exchange into the controls; TRUE: default focus
  virtual void OnOK();          // data exchange out of the controls, then EndDialog(IDOK)
  virtual void OnCancel();      // EndDialog(IDCANCEL)
  virtual void DoDataExchange(CDataExchange* pDX);
  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL HandleCommand(UINT nID, int nCode) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  void NextDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
  void PrevDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
  void GotoDlgCtrl(CWnd* pWndCtrl) { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, (WPARAM)AfxGetSafeHwnd(pWndCtrl), 1); }
  void SetDefID(UINT nID) { ::SendMessageA(m_hWnd, DM_SETDEFID, nID, 0); }
  DWORD GetDefID() const { return static_cast<DWORD>(::SendMessageA(m_hWnd, DM_GETDEFID, 0, 0)); }
  BOOL IsModal() const { return m_bModal; }

  LPCTSTR m_lpszTemplateName = nullptr;
  UINT m_nIDHelp = 0;
  CWnd* m_pParentWnd = nullptr;

 protected:
  BOOL CreateFromTemplate(HWND hWndOwner);

  BOOL m_bModal = FALSE;
  BOOL m_bModalRunning = FALSE;
  int m_nModalResult = -1;
};

// The dialog procedure of every framework dialog; messages reach the object through its window
// procedure first, so this only answers the dialog manager.
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
