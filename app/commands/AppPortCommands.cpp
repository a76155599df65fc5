// COrvex32App's virtual-port commands: add or delete the port of the selected server port, its
// status window, and deleting a port chosen by number.
#include <winsock2.h>

#include "AddVirtualPortDlg.h"
#include "NewPortSettings.h"
#include "DeleteVirtualPortDlg.h"
#include "DeviceRecord.h"
#include "ErrorReport.h"
#include "MainFrame.h"
#include "Orvex32App.h"
#include "PleaseWaitDlg.h"
#include "ViewManager.h"
#include "ViewNode.h"
#include "VirtualPortTable.h"
#include "commands_res.h"
#include "views_res.h"

namespace {

// Ties virtual COM ports to the server port selected in the list, through the port table the
// application holds. A port is looked up by hardware address and server port, with -1 for none.
// EditVirtualPort works as a toggle: it creates the port when none exists and deletes it when one
// does. Record fields must be copied before the list or the selected device is refreshed. Creating
// or deleting comes first, then the stored key is saved or removed, then the list is brought up to
// date.
constexpr UINT kViewTypeTcpIp = 6;
constexpr int kHighestComNumber = 255;
constexpr int kPortTableOk = 0;

}  // namespace

void COrvex32App::OnVirtualPort() {
  CViewManager* vm = ViewManager();
  CViewNode* node = vm->GetCurrentNode();
  if (node == nullptr || node->GetType() != kViewTypeTcpIp) {
    AfxMessageBox("Protocol not supported");
    return;
  }
  EditVirtualPort();
}

// The wait window is optional: without one the query still runs, only with nothing shown. The
// result is whether the record has replied after the query.
BOOL COrvex32App::QuerySelectedInPlace(CDeviceRecord* record) {
  // The record is asked again where it stands: rebuilding the list here would free it.
  if (m_pWaitDlg != nullptr && m_pWaitDlg->GetSafeHwnd() != nullptr) {
    m_pWaitDlg->Show(m_pMainWnd, m_pMainWnd);
    CString text;
    text.LoadString(IDS_REBUILDING_CONFIGURATION);
    m_pWaitDlg->SetStatusText(text, FALSE);
  }
  record->Query(nullptr);
  if (m_pWaitDlg != nullptr && m_pWaitDlg->GetSafeHwnd() != nullptr) m_pWaitDlg->Hide();
  return record->HasReplied();
}

void COrvex32App::EditVirtualPort() {
  CViewManager* vm = ViewManager();
  CDeviceRecord* record = vm->GetSelectedDevice();
  if (record == nullptr) return;
  if (!record->HasReplied() && !QuerySelectedInPlace(record)) {
    ReportError(IDS_CANNOT_COMMUNICATE, kErrorClassApplication, 0, kErrorClassNone, TRUE);
    return;
  }
  // Copied now: the rebuild after the dialog frees the record.
  const CString ipAddress = record->GetField(COLUMN_IP_ADDRESS);
  const CString hwAddress = record->GetField(COLUMN_HW_ADDRESS);
  const int serverPort = record->GetSelectedPort();
  record = nullptr;
  CVirtualPortTable* table = m_pPortTable;
  if (table == nullptr) return;

  const int existing = table->FindOpenPort(hwAddress, serverPort);
  CAddVirtualPortDlg dlg(m_pMainWnd);
  dlg.m_portNumber = existing;
  dlg.m_serverPort = serverPort;
  dlg.m_ipAddress = ipAddress;
  dlg.m_highestNumber = kHighestComNumber;
  for (int n = 1; n <= kVirtualPortCount; ++n) dlg.m_freeNumbers[n - 1] = table->GetPortState(n) == PORTSTATE_FREE;
  if (existing != -1) {
    CString name, hw, tcpPort;
    int port = 0, flags = 0;
    if (table->GetPort(existing, name, hw, port, flags, tcpPort) == kPortTableOk) {
      dlg.m_rfc2217 = (flags & PORTFLAG_RFC2217) != 0;
      dlg.m_connectAtStart = (flags & PORTFLAG_AUTOSTART) != 0;
      dlg.m_strict = (flags & PORTFLAG_STRICTBAUD) != 0;
    }
  }
  if (dlg.DoModal() != IDOK) return;

  if (existing == -1) {
    const int number = dlg.m_portNumber;
    const NewPortSettings settings =
        BuildNewPortSettings(serverPort, dlg.m_rfc2217 != 0, dlg.m_connectAtStart != 0, dlg.m_strict != 0);
    if (table->CreatePort(number, hwAddress, serverPort, ipAddress, settings.tcpPort.c_str(), settings.flags, FALSE) !=
        kPortTableOk) {
      AfxMessageBox("Unable to create virtual port");
    } else if (dlg.m_connectAtStart) {
      // Only ports that connect at start come back at the next start.
      table->SavePort(number);
    }
  } else if (table->DeletePort(existing) != kPortTableOk) {
    CString text;
    text.Format("Unable to delete virtual port COM%d\nAn application may have the port open.", existing);
    AfxMessageBox(text);
  } else {
    table->DeletePortKey(existing);
  }
  vm->SetPortTable(table);
  vm->RefreshSelectedDevice(m_pWaitDlg);
}

void COrvex32App::OnConnectionStatus() {
  CDeviceRecord* record = ViewManager()->GetSelectedDevice();
  if (record == nullptr || m_pPortTable == nullptr) return;
  const int port = m_pPortTable->FindOpenPort(record->GetField(COLUMN_HW_ADDRESS), record->GetSelectedPort());
  if (port == -1) {
    AfxMessageBox("No virtual COM port is associated with this server/port");
    return;
  }
  m_pPortTable->ShowPortStatus(port);
}

void COrvex32App::OnDeletePortByNumber() {
  if (m_pPortTable == nullptr) return;
  CDeleteVirtualPortDlg dlg(m_pMainWnd);
  dlg.m_highestNumber = kHighestComNumber;
  bool any = false;
  for (int n = 1; n <= kVirtualPortCount; ++n) {
    dlg.m_definedNumbers[n - 1] = m_pPortTable->GetPortState(n) == PORTSTATE_DEFINED;
    any = any || dlg.m_definedNumbers[n - 1];
  }
  if (!any) {
    AfxMessageBox("No virtual COM ports are defined");
    return;
  }
  if (dlg.DoModal() != IDOK || dlg.m_chosenNumber < 1) return;
  const int n = dlg.m_chosenNumber;
  bool removeKey = m_pPortTable->DeletePort(n) == kPortTableOk;
  if (!removeKey) {
    CString text;
    text.Format(
        "Unable to delete virtual port COM%d\nAn application may have the port open.\nDo you want to delete the "
        "Registry key for this port?",
        n);
    removeKey = AfxMessageBox(text, MB_YESNO) == IDYES;
  }
  if (!removeKey) return;
  m_pPortTable->DeletePortKey(n);
  ViewManager()->Refresh();
}
