// The single-document template: makes the one document, its frame and the frame's view.
#pragma once

#include <windows.h>

#include "CmdTarget.h"
#include "Frame.h"

class CDocument;

// Message shown when the frame or the document cannot be made.
const UINT AFX_IDP_FAILED_TO_CREATE_DOC = 0xF104;

class CSingleDocTemplate : public CCmdTarget {
 public:
  typedef CDocument* (*DocumentFactory)();
  typedef CFrameWnd* (*FrameFactory)();

  CSingleDocTemplate(UINT nIDResource, DocumentFactory newDocument, FrameFactory newFrame, AFX_VIEW_FACTORY newView)
      : m_nIDResource(nIDResource), m_newDocument(newDocument), m_newFrame(newFrame), m_newView(newView) {}
  ~CSingleDocTemplate() override;  // deletes the document
  CSingleDocTemplate(const CSingleDocTemplate&) = delete;
  CSingleDocTemplate& operator=(const CSingleDocTemplate&) = delete;

  // A new, empty document (lpszPathName must be NULL): made with its frame and view the first
  // time, reset with OnNewDocument afterwards. NULL, after the framework's message, on failure.
  virtual CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE);
  CDocument* GetDocument() const { return m_pDocument; }

  UINT m_nIDResource;

 private:
  DocumentFactory m_newDocument;
  FrameFactory m_newFrame;
  AFX_VIEW_FACTORY m_newView;
  CDocument* m_pDocument = nullptr;
};
