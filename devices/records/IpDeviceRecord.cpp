// The TCP/IP record's construction, clearing and queries, and the installable platform services.
#include "IpDeviceRecord.h"

#include <cstring>

namespace {
// Borrowed pointer: nothing here deletes it, so the installed object must outlive every query and
// decoding.
std::atomic<CIpRecordServices*> g_services{nullptr};
}  // namespace

std::atomic<bool> ReadExtendedInfoFlag{false};

void SetIpRecordServices(CIpRecordServices* services) { g_services.store(services); }
CIpRecordServices* GetIpRecordServices() { return g_services.load(); }

CIpDeviceRecord::CIpDeviceRecord(CPleaseWaitDlg* owner) : CDeviceRecord(owner) {
  m_fields[COLUMN_IP_ADDRESS] = m_ipAddress;
  m_fields[COLUMN_SUBNET_MASK] = m_subnetMask;
  m_fields[COLUMN_GATEWAY] = m_defaultGateway;
  m_deviceAddress.protocol = kProtocolIp;
  // Points at the member array, so the device address follows each later change of the IP address
  // text.
  m_deviceAddress.address = m_ipAddress;
  m_ipAddress[0] = '\0';
  CIpDeviceRecord::Clear();
  // Binds fields 15-19, which the base constructor left NULL, and moves field 14 to port 0's
  // status text.
  SelectPort(0);
  m_configured = FALSE;
}

// The IP address is kept, so a cleared record can still be queried.
void CIpDeviceRecord::Clear() {
  m_hardwareAddress[0] = '\0';
  m_subnetMask[0] = '\0';
  m_defaultGateway[0] = '\0';
  CDeviceRecord::Clear();
}

int CIpDeviceRecord::Query(unsigned char* buffer) {
  CIpRecordServices* services = GetIpRecordServices();
  return services != nullptr ? services->Query(*this, buffer) : -1;
}

int CIpDeviceRecord::SetAddressAndQuery(const char* address) {
  // Stored first, because Query hands the services only the record and the buffer.
  StoreText(m_ipAddress, address);
  return Query(nullptr);
}

bool CIpDeviceRecord::IsUnconfiguredAddress(const char* ipAddress) {
  static const char* const kUnconfigured[] = {"198.102.102.254", "192.0.0.192", "0.0.0.0"};
  for (const char* address : kUnconfigured)
    if (std::strcmp(ipAddress, address) == 0) return true;
  return false;
}
