// The "Network Information" dialog: the probe's texts, and "Yes" or "No" per protocol.
// Windows Sockets before the Windows header that the dialog's header brings.
#include <winsock2.h>

#include "NetworkInfoDlg.h"

#include "NetworkEnv.h"
#include "dialogs_res.h"

// Copies the probe's results into a plain struct and shows them in a dialog. A caller passes its
// own NetworkInfoValues, or OnInitDialog takes a snapshot of theNetworkEnv; from there both
// sources go through the same two tables, one turning flag bits into "Yes" or "No", the other
// copying texts. The values are only read, so nothing flows back to the probe.
NetworkInfoValues NetworkInfoValues::FromProbe(const CNetworkEnv& probe) {
  NetworkInfoValues values;
  values.flags = probe.GetFlags();
  values.winsock = probe.GetWinsockDescription();
  values.hostName = probe.GetHostName();
  values.hostAddress = probe.GetHostAddress();
  values.ipxNetworks = probe.GetIpxNetworkNumbers();
  values.ipxNodes = probe.GetIpxNodeNumbers();
  values.system = probe.GetSystemDescription();
  return values;
}

// Only the pointer is kept: a caller's values must still exist when OnInitDialog reads them.
CNetworkInfoDlg::CNetworkInfoDlg(CWnd* pParent, const NetworkInfoValues* values)
    : CDialog(IDD_NETWORK_INFO, pParent), m_values(values) {}

BOOL CNetworkInfoDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const NetworkInfoValues probed = m_values ? NetworkInfoValues() : NetworkInfoValues::FromProbe(theNetworkEnv);
  const NetworkInfoValues& values = m_values ? *m_values : probed;

  CString yes, no;
  yes.LoadString(IDS_YES);
  no.LoadString(IDS_NO);
  static const struct {
    int id;
    int bit;
  } kProtocols[] = {{IDC_NI_IP, kNetworkUdp}, {IDC_NI_IPX, kNetworkIpx}, {IDC_NI_VINES, kNetworkVines},
                    {IDC_NI_NOVELL, kNetworkNovell}};
  // Each row tests one bit of flags; the IP row is decided by kNetworkUdp.
  for (const auto& row : kProtocols) SetDlgItemText(row.id, (values.flags & row.bit) ? yes : no);

  // An empty text leaves the resource's "Unknown".
  const struct {
    int id;
    const CString* text;
  } texts[] = {{IDC_NI_HOST_NAME, &values.hostName},  {IDC_NI_HOST_ADDRESS, &values.hostAddress},
               {IDC_NI_IPX_SUBNET, &values.ipxNetworks}, {IDC_NI_HARDWARE_ADDRESS, &values.ipxNodes},
               {IDC_NI_WINSOCK, &values.winsock},      {IDC_NI_SYSTEM, &values.system}};
  for (const auto& row : texts)
    if (!row.text->IsEmpty()) SetDlgItemText(row.id, *row.text);
  return TRUE;
}
