// The program's one view manager: made at start-up, bound to the frame, deleted at the end.
#include <winsock2.h>

#include "ViewHookup.h"

#include "CustomizeViewPropSheet.h"
#include "IpDeviceList.h"
#include "MainFrame.h"
#include "SearchRecordServices.h"
#include "SelectViewDlg.h"
#include "ViewManager.h"

namespace {

CViewManager* g_viewManager = nullptr;

}  // namespace

int LoadViewTree(CMainFrame* frame, CVirtualPortTable* portTable) {
  // TCP/IP views search with the real device collections; their records are asked again and
  // read over SNMP by the real services (without them a record has neither).
  RegisterIpDeviceLists();
  InstallSearchRecordServices(nullptr);
  InstallCustomizeViewSheet();
  InstallSelectViewDialog();
  if (g_viewManager == nullptr) g_viewManager = new CViewManager;
  g_viewManager->SetPortTable(portTable);
  return g_viewManager->LoadViews(frame) == kLoadViewsDone ? 0 : 1;
}

void AttachViewManager(CMainFrame* frame) {
  if (frame != nullptr && g_viewManager != nullptr) frame->AttachViewManager(g_viewManager);
}

void ReleaseViewTree() {
  delete g_viewManager;
  g_viewManager = nullptr;
}
