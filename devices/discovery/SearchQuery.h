// The single query of one server's address, and the platform services that records use on Windows.
#pragma once

#include <winsock2.h>

#include <cstdint>

#include "IpDeviceRecord.h"

// Sends a discovery datagram to the dotted address on the discovery port: 0 sent, 1 failed.
// A text that is no address fails without sending: converted as it stands it would become the
// all-ones broadcast address.
int SendDiscoveryRequest(SOCKET s, const char* address, const uint8_t* data, int length);

// Sends the plain request to the record's IP address and decodes the reply that comes from
// exactly that address (its dotted text): 0 decoded, 2 cancelled, -1 no socket, the send
// failed or no reply within a Broadcast period. buffer: 548 bytes, or NULL for one of its own.
int QueryIpRecord(CIpDeviceRecord& record, unsigned char* buffer);

// The services of the Windows program: this query, the SNMP reading of extended values (the
// request layer's, unless another reader is given) and the report of unknown replies.
class CSearchRecordServices : public CIpRecordServices {
 public:
  using ExtendedInfoReader = int (*)(CIpDeviceRecord& record);

  int Query(CIpDeviceRecord& record, unsigned char* buffer) override;
  int ReadExtendedInfo(CIpDeviceRecord& record) override;
  void ReportBadFormat() override;

  void SetExtendedInfoReader(ExtendedInfoReader reader) { m_reader = reader; }

 private:
  ExtendedInfoReader m_reader = nullptr;
};

// Installs the one process-wide instance for every record; reader NULL: the SNMP reading.
void InstallSearchRecordServices(CSearchRecordServices::ExtendedInfoReader reader);
