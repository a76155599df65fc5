// The "Network Information" dialog: what the network probe found at start-up.
#pragma once

#include "AfxWin.h"

class CNetworkEnv;

// The probe's values that the dialog shows.
struct NetworkInfoValues {
  int flags = 0;  // NetworkFlags
  CString winsock;
  CString hostName;
  CString hostAddress;
  CString ipxNetworks;
  CString ipxNodes;
  CString system;

  static NetworkInfoValues FromProbe(const CNetworkEnv& probe);
};

class CNetworkInfoDlg : public CDialog {
 public:
  // values: what to show; NULL: the process's probe, read when the dialog opens.
  explicit CNetworkInfoDlg(CWnd* pParent = nullptr, const NetworkInfoValues* values = nullptr);

 protected:
  BOOL OnInitDialog() override;

 private:
  const NetworkInfoValues* m_values;
};
