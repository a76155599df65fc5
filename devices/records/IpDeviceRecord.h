// The record of a TCP/IP print server, filled from a discovery reply; platform-free.
//
// Reply decoding entry points (the receivers call these with the datagram and its length as
// received; nothing past length is read, and the buffer is never written):
//   ParseReply(reply, length)   a new record from a search: configured FALSE, replied TRUE,
//                               DecodeReply; 2 when an SNMP read inside was cancelled, else 0.
//   DecodeReply(reply, length)  fills the record; the SNMP reads' result (0 when none ran),
//                               or -1 for a refused datagram or an unknown reply type.
// A datagram that is too short for the common head (60 bytes) or lacks the reply signature
// is refused: the record is cleared, replied FALSE, nothing reported. An unknown reply type
// gives the "Bad Format" record and the report of code 9042. A known type that ends early is
// decoded as far as it holds: missing texts are empty, missing addresses and communities
// empty, and only the port entries whose status and condition bytes arrived are counted.
#pragma once

#include <atomic>
#include <cstdint>

#include "DeviceRecord.h"
#include "DiscoveryWire.h"

class CIpDeviceRecord;

// What decoding and querying need from the platform side. The Windows program installs one at
// start-up; without it Query answers -1, no SNMP values are read and nothing is reported.
class CIpRecordServices {
 public:
  virtual ~CIpRecordServices() = default;
  // The single query of one address; 0 decoded, 2 cancelled, -1 no socket or no answer.
  virtual int Query(CIpDeviceRecord& record, unsigned char* buffer) = 0;
  // The SNMP values of a decoded record; 0, or the request layer's first error (3161 cancel).
  virtual int ReadExtendedInfo(CIpDeviceRecord& record) = 0;
  // Reports code 9042 in class 1, once per reply of an unknown type.
  virtual void ReportBadFormat() = 0;
};

void SetIpRecordServices(CIpRecordServices* services);
CIpRecordServices* GetIpRecordServices();

// Set by a search at its start from the view's columns: decoding then reads the SNMP values too.
extern std::atomic<bool> ReadExtendedInfoFlag;

// Protocol codes of a device address.
constexpr unsigned short kProtocolIp = 2;

// The address an SNMP target is built from.
struct DeviceAddress {
  unsigned short protocol;
  const char* address;
};

// Status text of a record whose reply has a type this program does not know.
constexpr char kBadFormatText[] = "Bad Format";

class CIpDeviceRecord : public CDeviceRecord {
 public:
  explicit CIpDeviceRecord(CPleaseWaitDlg* owner);

  int Query(unsigned char* buffer) override;
  void Clear() override;
  // The IP address takes the text (at most 15 characters), then Query without a buffer.
  int SetAddressAndQuery(const char* address);

  int ParseReply(const uint8_t* reply, int length);
  int DecodeReply(const uint8_t* reply, int length);

  // Undoes the servers' chain scrambling of a 32-byte community field in place.
  static void Unscramble(uint8_t field[DiscoveryWire::kCommunitySize], uint8_t key);
  // Appends the port's state, and its condition after ": ", to text (size bytes, cut to fit).
  static void AppendPortStatus(char* text, int size, uint8_t status, uint8_t condition);
  // Status word from the server's general status text; the port words become 0.
  void ClassifyGeneralStatus(const char* text);
  // Reply decoding's rule: a replied server is configured unless it reports one of the
  // addresses of unconfigured servers.
  static bool IsUnconfiguredAddress(const char* ipAddress);

  const DeviceAddress& GetDeviceAddress() const { return m_deviceAddress; }

  static constexpr int kAddressSize = 16;

  char m_ipAddress[kAddressSize] = {};
  char m_subnetMask[kAddressSize] = {};
  char m_defaultGateway[kAddressSize] = {};

 private:
  void Refuse();
  DeviceAddress m_deviceAddress;
};
