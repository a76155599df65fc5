// The document of the single-document template: it holds no data and stores nothing.
#pragma once

#include "Document.h"

class COrvex32Doc : public CDocument {
 public:
  BOOL OnNewDocument() override { return CDocument::OnNewDocument(); }
};
