// What the view manager runs and the views search with: the program's own parts, or a test's
// stand-ins for the outside world. The application object installs them in one place, before it
// loads the view tree (COrvex32App::InstallViewServices).
#pragma once

#include "SearchRecordServices.h"
#include "ViewCollection.h"
#include "ViewManager.h"

struct ViewServices {
  // The device collections of TCP/IP views and their search.
  DeviceListMaker makeList = nullptr;
  DeviceListDeleter freeList = nullptr;
  // How a record's extended values are read; NULL: over SNMP by the request layer.
  CSearchRecordServices::ExtendedInfoReader readExtendedInfo = nullptr;
  // The Customize View sheet and wizard, and the Select a View dialog.
  ViewSheetRunner runSheet = nullptr;
  SelectViewDialogRunner runSelectView = nullptr;
  // The main window's refresh timer; NULL: the system's.
  WindowTimerSetter setTimer = nullptr;
};

// The program's own: the real collections, records asked again and read over SNMP, the sheet,
// the dialog and the system's timer.
ViewServices ProgramViewServices();
