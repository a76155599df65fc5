// The single-document template: document, frame with its view, and the first update.
#include "DocTemplate.h"

#include "Document.h"
#include "WinApp.h"

// Builds the single document interface on demand: the first OpenDocumentFile makes document, frame
// and view together, later calls only reset the same document. The template owns the document and
// deletes it here, while the frame deletes itself with its window.
CSingleDocTemplate::~CSingleDocTemplate() { delete m_pDocument; }

namespace {
void ReportFailedDocument() {
  CString text;
  if (!text.LoadString(AFX_IDP_FAILED_TO_CREATE_DOC)) text = "Failed to create empty document.";
  AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}
}  // namespace

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible) {
  if (lpszPathName) return nullptr;  // documents are never opened from files here
  if (m_pDocument) {
    if (!m_pDocument->OnNewDocument()) return nullptr;
    return m_pDocument;
  }
  // A missing document factory falls back to a plain CDocument, but a missing frame factory counts
  // as failure.
  CDocument* pDoc = m_newDocument ? m_newDocument() : new CDocument;
  CFrameWnd* pFrame = m_newFrame ? m_newFrame() : nullptr;
  if (!pDoc || !pFrame) {
    delete pDoc;
    delete pFrame;
    ReportFailedDocument();
    return nullptr;
  }
  CCreateContext context;
  context.m_pNewView = m_newView;
  context.m_pCurrentDoc = pDoc;
  context.m_pCurrentFrame = pFrame;
  if (!pFrame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) {
    delete pFrame;  // its window, if any, is already gone
    delete pDoc;
    ReportFailedDocument();
    return nullptr;
  }
  // Set only after LoadFrame succeeds, so the failure branch above can delete the frame itself
  // without a double delete.
  pFrame->m_bAutoDelete = TRUE;
  m_pDocument = pDoc;
  if (pDoc->GetTitle().IsEmpty()) pDoc->SetTitle("Untitled");
  CWinApp* pApp = AfxGetApp();
  if (pApp && !pApp->m_pMainWnd) pApp->m_pMainWnd = pFrame;
  if (!pDoc->OnNewDocument()) {
    // Destroying the window also deletes the frame, so pFrame must not be used afterwards.
    pFrame->DestroyWindow();
    m_pDocument = nullptr;
    delete pDoc;
    return nullptr;
  }
  pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
  return pDoc;
}
