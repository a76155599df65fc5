// The bus-reset tool's application: runs the dialog and ends with it.
#pragma once

#include "AfxWin.h"

class CTolvaneApp : public CWinApp {
 public:
  BOOL InitInstance() override;
};
