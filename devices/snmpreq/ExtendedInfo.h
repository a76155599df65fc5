// Extended device information over SNMP: the values a discovery reply lacks (firmware version,
// location, port descriptions and printer ids, wireless texts), read with up to three
// GetRequests under the enterprise prefix of the server's model.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "IpDeviceRecord.h"
#include "SnmpRequest.h"

struct DeviceOidTable;

// The maker's own MIB: the prefix of its servers and of every model the table does not name.
constexpr char kMakerEnterprisePrefix[] = "1.3.6.1.4.1.683";
// The standard system location, read without a prefix.
constexpr char kSystemLocationOid[] = "1.3.6.1.2.1.1.6.0";
// The wireless flag's value for a server that has wireless values.
constexpr int kWirelessPresent = 2;
// Requests of one reading, in their order.
enum ExtendedRequest { kRequestFirmware = 1, kRequestPorts = 2, kRequestWireless = 3 };

// The prefix that OIDs beginning with '.' are appended to: the maker's own for a model equal to
// makerModel, else the last table row of the model, else the maker's.
std::string ExtendedInfoPrefix(const char* model, const char* makerModel, const DeviceOidTable& table);

// The OID texts of one request, in request order; ports counts the record's ports (0-6).
std::vector<std::string> ExtendedInfoOids(ExtendedRequest request, const std::string& prefix,
                                          int ports);

// The variables of one request, owned, and the array of pointers a session asks for.
class CExtendedVariables {
 public:
  explicit CExtendedVariables(const std::vector<std::string>& oids);
  CSnmpVariable** Data() { return m_pointers.data(); }
  int Count() const { return static_cast<int>(m_pointers.size()); }
  const CSnmpVariable& operator[](int i) const { return *m_variables[static_cast<size_t>(i)]; }
  CSnmpVariable& operator[](int i) { return *m_variables[static_cast<size_t>(i)]; }

 private:
  std::vector<std::unique_ptr<CSnmpVariable>> m_variables;
  std::vector<CSnmpVariable*> m_pointers;
};

// The answered values into the record's fields, each cut to its field.
void StoreFirmwareVersion(CIpDeviceRecord& record, const CExtendedVariables& answer);
void StorePortsAndLocation(CIpDeviceRecord& record, const CExtendedVariables& answer);
void StoreWireless(CIpDeviceRecord& record, const CExtendedVariables& answer);

// Mbit/s text of a data-rate value, NULL for an unknown one; the text of a wireless mode, NULL
// for an unknown one.
const char* DataRateText(int value);
const char* WirelessModeText(int value);
constexpr char kWiredModeText[] = "Wired";

// Reads the record's extended values from the server, waiting through the record's owner:
// 0 when every request was answered, else the request layer's first error (3161: Cancel).
// Fields of answered requests stay filled when a later one fails. Reports nothing.
int ReadExtendedInfo(CIpDeviceRecord& record);
// The same with the session's wait on the given waiter.
int ReadExtendedInfoWith(CIpDeviceRecord& record, CSnmpWaiter* waiter);
