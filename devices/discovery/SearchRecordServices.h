// The services object that hands records the Windows program's single query, SNMP reading and error report.
#pragma once

#include "IpDeviceRecord.h"

// The services of the Windows program: the single query (QueryIpRecord), the SNMP reading of
// extended values (the request layer's, unless another reader is given) and the report of
// unknown replies.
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
