// The bus-reset tool's application: runs the dialog and ends with it.
#ifndef KES_BUSRESET_TOLVANEAPP_H
#define KES_BUSRESET_TOLVANEAPP_H

#include "AfxWin.h"

class CTolvaneApp : public CWinApp {
 public:
  BOOL InitInstance() override;
};

#endif
