// The document's list of views and their updates.
#include "Document.h"

#include "View.h"

// Keeps the view list and each view's back pointer in step: AddView sets the pointer, RemoveView
// and this destructor clear it. Views are not owned, so they may outlive the document.
CDocument::~CDocument() {
  for (int i = 0; i < m_viewList.GetSize(); i++) static_cast<CView*>(m_viewList[i])->m_pDocument = nullptr;
}

void CDocument::AddView(CView* pView) {
  if (!pView) return;
  for (int i = 0; i < m_viewList.GetSize(); i++)
    if (m_viewList[i] == pView) return;
  m_viewList.Add(pView);
  pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView) {
  for (int i = 0; i < m_viewList.GetSize(); i++) {
    if (m_viewList[i] == pView) {
      m_viewList.RemoveAt(i);
      pView->m_pDocument = nullptr;
      return;
    }
  }
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
  for (int i = 0; i < m_viewList.GetSize(); i++) {
    CView* pView = static_cast<CView*>(m_viewList[i]);
    // With a NULL sender every view in the list is updated.
    if (pView != pSender) pView->OnUpdate(pSender, lHint, pHint);
  }
}
