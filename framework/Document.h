// The document: data shown by views; a command target between the view and the frame.
#pragma once

#include <windows.h>

#include "Arrays.h"
#include "CString.h"
#include "CmdTarget.h"

class CView;

class CDocument : public CCmdTarget {
 public:
  CDocument() = default;
  ~CDocument() override;
  CDocument(const CDocument&) = delete;
  CDocument& operator=(const CDocument&) = delete;

  const CString& GetTitle() const { return m_strTitle; }
  virtual void SetTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle; }
  BOOL IsModified() const { return m_bModified; }
  void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

  // The views showing this document (not owned); a view adds itself when it is given the document.
  void AddView(CView* pView);
  void RemoveView(CView* pView);
  int GetViewCount() const { return m_viewList.GetSize(); }
  CView* GetView(int nIndex) const { return static_cast<CView*>(m_viewList.GetAt(nIndex)); }
  // Calls OnUpdate of every view but pSender.
  void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);

  virtual BOOL OnNewDocument() { m_bModified = FALSE; return TRUE; }

 private:
  CString m_strTitle;
  BOOL m_bModified = FALSE;
  CPtrArray m_viewList;
};
