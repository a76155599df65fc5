// The program's own view services: the real TCP/IP collections, the Customize View sheet and the
// Select a View dialog.
#include <winsock2.h>

#include "ViewServices.h"

#include "CustomizeViewPropSheet.h"
#include "IpDeviceList.h"
#include "SelectViewDlg.h"

ViewServices ProgramViewServices() {
  ViewServices services;
  services.makeList = MakeIpDeviceList;
  services.freeList = FreeIpDeviceList;
  services.readExtendedInfo = nullptr;
  services.runSheet = RunCustomizeViewSheet;
  services.runSelectView = RunSelectViewDialog;
  services.setTimer = SetWindowTimer;
  return services;
}
