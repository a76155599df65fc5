// Ports first, then Windows Sockets: a link that still has its socket closes without an error.
#include "Shutdown.h"

#include "NetworkEnv.h"
#include "PleaseWaitDlg.h"
#include "VirtualPortTable.h"

void ShutDownPortsThenNetwork(CVirtualPortTable*& portTable, CPleaseWaitDlg*& waitWindow, int& networkStarted) {
  if (portTable) {
    portTable->CloseAllPorts();
    delete portTable;
    portTable = nullptr;
  }
  delete waitWindow;
  waitWindow = nullptr;
  if (networkStarted) {
    theNetworkEnv.Cleanup();
    networkStarted = 0;
  }
}
