// The process-wide probe of the PC's network: Windows Sockets, protocols, host, IPX, system.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include "Afx.h"

// Bits of CNetworkEnv::GetFlags.
typedef int NetworkFlags;
constexpr NetworkFlags kNetworkUdp = 0x1;
constexpr NetworkFlags kNetworkTcp = 0x2;
constexpr NetworkFlags kNetworkIpx = 0x10;
constexpr NetworkFlags kNetworkSpxStream = 0x20;
constexpr NetworkFlags kNetworkSpxPacket = 0x40;
constexpr NetworkFlags kNetworkNovell = 0x100;  // never set by the probe
constexpr NetworkFlags kNetworkVines = 0x200;   // never set by the probe
constexpr NetworkFlags kNetworkProbed = 0x8000;

// Results of CNetworkEnv::Initialize other than the flags.
constexpr int kProbeNoWinsock = 1;
constexpr int kProbeNoSnmp = 2;
constexpr int kProbeNoProtocolList = -1;
constexpr int kProbeNoMemory = 666;

// Codes reported in the SNMP class when the SNMP library cannot be used.
constexpr unsigned int kErrorSnmpStartup = 5021;
constexpr unsigned int kErrorSnmpVersion = 5022;
constexpr unsigned int kErrorSnmpTranslateMode = 5023;

class CNetworkEnv {
 public:
  CNetworkEnv();
  CNetworkEnv(const CNetworkEnv&) = delete;
  CNetworkEnv& operator=(const CNetworkEnv&) = delete;

  // Probes the network and starts Windows Sockets 1.1 and the SNMP library: the flags on
  // success, else one of the kProbe results; every failure the user should see is reported.
  int Initialize();
  // Shuts the SNMP library and Windows Sockets down; 0.
  int Cleanup();

  int GetFlags() const { return m_flags; }
  const CString& GetHostName() const { return m_hostName; }
  const CString& GetHostAddress() const { return m_hostAddress; }
  const CString& GetWinsockDescription() const { return m_winsockDescription; }
  const CString& GetIpxNodeNumbers() const { return m_ipxNodes; }
  const CString& GetIpxNetworkNumbers() const { return m_ipxNetworks; }
  const CString& GetSystemDescription() const { return m_systemDescription; }

 private:
  void DescribeSystem();
  int FindProtocols();
  void ReadHost();
  void ReadIpxAdapters();
  int StartSnmp();

  int m_flags;
  CString m_hostName;
  CString m_hostAddress;
  CString m_winsockDescription;
  CString m_ipxNodes;
  CString m_ipxNetworks;
  CString m_systemDescription;
};

// The one probe of the process.
extern CNetworkEnv theNetworkEnv;

// The check of a Windows Sockets start-up's answer: 0, or the code to report (version or
// sockets), in the application class.
unsigned int CheckWinsockStartup(WORD version, unsigned short maxSockets);

// Whether a SNMP library version is too old (below 1.1).
bool IsSnmpVersionTooOld(unsigned int major, unsigned int minor);

// Flags of one protocol entry of the Windows Sockets protocol list.
NetworkFlags ProtocolFlags(int addressFamily, int protocol, int socketType);

// Appends one IPX adapter's network and node numbers, numbered n, to the two texts.
void AppendIpxAdapter(CString* networks, CString* nodes, const unsigned char network[4],
                      const unsigned char node[6], int n);

// The NT description after its name and blank: the product word for a "ProductType" value
// (nullptr when absent) and the version text.
CString DescribeNtProduct(const char* productType);
