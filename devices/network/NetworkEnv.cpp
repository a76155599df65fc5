// The network probe: system description, Windows Sockets start-up, protocol list, host, IPX.
#include "NetworkEnv.h"

#include <wsipx.h>
#include <wsnwlink.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ErrorReport.h"
#include "Snmp.h"
#include "devices_res.h"

// Construction only zeroes the flags; the system and the network are not touched until Initialize
// runs.
CNetworkEnv theNetworkEnv;

namespace {

constexpr WORD kWinsockVersion = MAKEWORD(1, 1);
constexpr unsigned short kMinimumSockets = 2;
constexpr int kProtocolUdp = 17;
constexpr int kProtocolTcp = 6;
constexpr int kProtocolIpx = 1000;
constexpr int kProtocolSpx = 1256;
// Counts the terminator, so a host name of up to 49 characters fits.
constexpr int kHostNameSize = 50;
constexpr char kProductOptionsKey[] = "SYSTEM\\CurrentControlSet\\Control\\ProductOptions";
constexpr char kProductTypeValue[] = "ProductType";
constexpr char kProductWorkstation[] = "WINNT";
constexpr char kProductServer[] = "SERVERNT";

}  // namespace

// The version must match exactly, and it is tested first, so an answer that fails both tests
// reports the version code.
unsigned int CheckWinsockStartup(WORD version, unsigned short maxSockets) {
  if (version != kWinsockVersion) return IDS_ERR_WINSOCK_VERSION;
  if (maxSockets < kMinimumSockets) return IDS_ERR_WINSOCK_SOCKETS;
  return 0;
}

// Versions 0.x and 1.0 are too old; 1.1 and 2.0 pass.
bool IsSnmpVersionTooOld(unsigned int major, unsigned int minor) {
  return major == 0 || (major == 1 && minor == 0);
}

// SPX is listed under one protocol number for two socket types, so only there does the type
// decide. TCP or UDP entries of another address family, such as IPv6, give 0 and add no flag.
NetworkFlags ProtocolFlags(int addressFamily, int protocol, int socketType) {
  if (addressFamily == AF_INET) {
    if (protocol == kProtocolTcp) return kNetworkTcp;
    if (protocol == kProtocolUdp) return kNetworkUdp;
  } else if (addressFamily == AF_IPX) {
    if (protocol == kProtocolIpx) return kNetworkIpx;
    if (protocol == kProtocolSpx) {
      if (socketType == SOCK_STREAM) return kNetworkSpxStream;
      if (socketType == SOCK_SEQPACKET) return kNetworkSpxPacket;
    }
  }
  return 0;
}

// Both texts get the same number n, which lets a reader pair a network with its node. Network
// bytes 0, 0, 0, 26 with n = 1 append "0000001A (1)".
void AppendIpxAdapter(CString* networks, CString* nodes, const unsigned char network[4],
                      const unsigned char node[6], int n) {
  char text[64];
  std::snprintf(text, sizeof text, "%02X%02X%02X%02X (%i)", network[0], network[1], network[2],
                network[3], n);
  *networks += text;
  std::snprintf(text, sizeof text, "%02X%02X%02X%02X%02X%02X (%i)", node[0], node[1], node[2],
                node[3], node[4], node[5], n);
  *nodes += text;
}

CString DescribeNtProduct(const char* productType) {
  CString text;
  if (productType != nullptr) {
    if (lstrcmpiA(productType, kProductWorkstation) == 0)
      text = LoadText(IDS_OS_WORKSTATION) + " ";
    else if (lstrcmpiA(productType, kProductServer) == 0)
      text = LoadText(IDS_OS_SERVER) + " ";
  }
  return text;
}

CNetworkEnv::CNetworkEnv() : m_flags(0) {}

void CNetworkEnv::DescribeSystem() {
  OSVERSIONINFOEXA info;
  std::memset(&info, 0, sizeof info);
  info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXA);
  if (!GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&info))) {
    info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
    if (!GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&info))) return;
  }
  switch (info.dwPlatformId) {
    case VER_PLATFORM_WIN32s:
      m_systemDescription = LoadText(IDS_OS_WIN32S);
      break;
    case VER_PLATFORM_WIN32_WINDOWS: {
      bool above40 = info.dwMajorVersion > 4 || (info.dwMajorVersion == 4 && info.dwMinorVersion > 0);
      m_systemDescription = LoadText(above40 ? IDS_OS_WIN98 : IDS_OS_WIN95);
      break;
    }
    case VER_PLATFORM_WIN32_NT: {
      CString name;
      if (info.dwMajorVersion <= 4)
        name = LoadText(IDS_OS_NT4);
      else if (info.dwMajorVersion == 5)
        name = LoadText(IDS_OS_NT2000);
      m_systemDescription = name + " ";

      char product[64] = "";
      const char* productType = nullptr;
      HKEY key;
      if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kProductOptionsKey, 0, KEY_READ, &key) ==
          ERROR_SUCCESS) {
        DWORD type = 0, size = sizeof product - 1;
        if (RegQueryValueExA(key, kProductTypeValue, nullptr, &type,
                             reinterpret_cast<BYTE*>(product), &size) == ERROR_SUCCESS &&
            type == REG_SZ) {
          product[size < sizeof product ? size : sizeof product - 1] = '\0';
          productType = product;
        }
        RegCloseKey(key);
      }
      m_systemDescription += DescribeNtProduct(productType);

      char version[256];
      CString format = LoadText(IDS_OS_VERSION);
      std::snprintf(version, sizeof version, static_cast<const char*>(format), static_cast<int>(info.dwMajorVersion),
                    static_cast<int>(info.dwMinorVersion), info.szCSDVersion,
                    static_cast<int>(info.dwBuildNumber & 0xFFFF));
      m_systemDescription += version;
      break;
    }
    default:
      break;
  }
}

int CNetworkEnv::FindProtocols() {
  // WSAEnumProtocols expects the list of wanted protocols to end with 0.
  INT protocols[] = {kProtocolUdp, kProtocolTcp, kProtocolIpx, kProtocolSpx, 0};
  DWORD size = 0;
  // The first call has no buffer and serves to learn the size needed, so WSAENOBUFS is the
  // expected answer. Another error means there is no list to read.
  if (WSAEnumProtocolsA(protocols, nullptr, &size) == SOCKET_ERROR &&
      WSAGetLastError() != WSAENOBUFS)
    return kProbeNoProtocolList;
  // malloc(0) may return null, which would look like a lack of memory, so at least one byte is
  // requested.
  WSAPROTOCOL_INFOA* list = static_cast<WSAPROTOCOL_INFOA*>(std::malloc(size ? size : 1));
  if (list == nullptr) return kProbeNoMemory;
  int count = WSAEnumProtocolsA(protocols, list, &size);
  if (count == SOCKET_ERROR) {
    std::free(list);
    return kProbeNoProtocolList;
  }
  for (int i = 0; i < count; ++i)
    m_flags |= ProtocolFlags(list[i].iAddressFamily, list[i].iProtocol, list[i].iSocketType);
  std::free(list);
  return 0;
}

// Needs Windows Sockets to be started. The name is kept even when its address cannot be found, and
// of several addresses only the first is used.
void CNetworkEnv::ReadHost() {
  char name[kHostNameSize];
  if (gethostname(name, sizeof name) != 0) return;
  name[sizeof name - 1] = '\0';
  m_hostName = name;
  hostent* host = gethostbyname(name);
  if (host == nullptr || host->h_addrtype != AF_INET || host->h_addr_list == nullptr ||
      host->h_addr_list[0] == nullptr)
    return;
  in_addr address;
  std::memcpy(&address, host->h_addr_list[0], sizeof address);
  m_hostAddress = inet_ntoa(address);
}

// A failure here is silent: without an IPX socket the two adapter texts stay as they were, and the
// probe goes on.
void CNetworkEnv::ReadIpxAdapters() {
  SOCKET s = socket(AF_IPX, SOCK_DGRAM, NSPROTO_IPX);
  if (s == INVALID_SOCKET) return;
  SOCKADDR_IPX local;
  std::memset(&local, 0, sizeof local);
  local.sa_family = AF_IPX;
  int count = 0;
  int size = sizeof count;
  if (bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
      getsockopt(s, NSPROTO_IPX, IPX_MAX_ADAPTER_NUM, reinterpret_cast<char*>(&count), &size) ==
          0) {
    // Windows 95 itself answers the adapter count wrongly; it has one.
    OSVERSIONINFOA info;
    std::memset(&info, 0, sizeof info);
    info.dwOSVersionInfoSize = sizeof info;
    if (GetVersionExA(&info) && info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS &&
        info.dwMajorVersion == 4 && info.dwMinorVersion == 0)
      count = 1;
    int n = 1;
    // Adapters are read from the highest index down while n counts up: with three adapters, index
    // 2 is shown as 1 and index 0 as 3. An adapter that cannot be read still uses up its number.
    for (int adapter = count - 1; adapter >= 0; --adapter, ++n) {
      IPX_ADDRESS_DATA data;
      std::memset(&data, 0, sizeof data);
      data.adapternum = adapter;
      int dataSize = sizeof data;
      if (getsockopt(s, NSPROTO_IPX, IPX_ADDRESS, reinterpret_cast<char*>(&data), &dataSize) != 0)
        continue;
      AppendIpxAdapter(&m_ipxNetworks, &m_ipxNodes, data.netnum, data.nodenum, n);
    }
  }
  closesocket(s);
}

// Each failed step is reported here, in the SNMP class, so Initialize only has to pass the result
// on.
int CNetworkEnv::StartSnmp() {
  smiUINT32 major = 0, minor = 0, level = 0, translate = 0, retransmit = 0;
  if (SnmpStartup(&major, &minor, &level, &translate, &retransmit) == SNMPAPI_FAILURE) {
    ReportError(kErrorSnmpStartup, kErrorClassSnmp, 0, kErrorClassNone, TRUE);
    return kProbeNoSnmp;
  }
  if (IsSnmpVersionTooOld(major, minor)) {
    ReportError(kErrorSnmpVersion, kErrorClassSnmp, 0, kErrorClassNone, TRUE);
    return kProbeNoSnmp;
  }
  // In this mode the SNMP library takes entities as literal addresses and contexts as literal
  // community names, instead of looking them up in its local database.
  if (SnmpSetTranslateMode(SNMPAPI_UNTRANSLATED_V1) == SNMPAPI_FAILURE) {
    ReportError(kErrorSnmpTranslateMode, kErrorClassSnmp, 0, kErrorClassNone, TRUE);
    return kProbeNoSnmp;
  }
  return 0;
}

int CNetworkEnv::Initialize() {
  DescribeSystem();
  // Set before anything can fail. It also keeps success apart from the failure results: the
  // returned flags are at least 0x8000, while those results are 1, 2, 666 and -1.
  m_flags |= kNetworkProbed;

  WSADATA data;
  int error = WSAStartup(kWinsockVersion, &data);
  if (error != 0) {
    // The start-up error goes along as the second code, so its number appears in the message with
    // the WS prefix.
    ReportError(IDS_ERR_WINSOCK_INIT, kErrorClassApplication, static_cast<UINT>(error),
                kErrorClassWinsock, TRUE);
    return kProbeNoWinsock;
  }
  if (unsigned int code = CheckWinsockStartup(data.wVersion, data.iMaxSockets)) {
    ReportError(code, kErrorClassApplication, 0, kErrorClassNone, TRUE);
    return kProbeNoWinsock;
  }

  // Must come before the two reads below, which depend on the flags it sets. Its failures are
  // returned without a report.
  if (int result = FindProtocols()) return result;
  if (m_flags & kNetworkUdp) ReadHost();
  m_winsockDescription = data.szDescription;
  if (m_flags & kNetworkIpx) ReadIpxAdapters();

  // Comes last, so the host, Winsock and IPX texts are already filled in when the SNMP library is
  // unusable.
  if (int result = StartSnmp()) return result;
  return m_flags;
}

// Shuts down in the reverse order of Initialize.
int CNetworkEnv::Cleanup() {
  SnmpCleanup();
  WSACleanup();
  return 0;
}
