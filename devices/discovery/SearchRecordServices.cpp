// The services object that hands records the single query, the SNMP reading and the error report.
#include "SearchRecordServices.h"

#include <winsock2.h>  // the query's sockets, before anything includes <windows.h>

#include "ErrorReport.h"
#include "ExtendedInfo.h"
#include "SearchQuery.h"
#include "records_res.h"

namespace {

CSearchRecordServices theSearchRecordServices;

}  // namespace

int CSearchRecordServices::Query(CIpDeviceRecord& record, unsigned char* buffer) {
  return QueryIpRecord(record, buffer);
}

int CSearchRecordServices::ReadExtendedInfo(CIpDeviceRecord& record) {
  return m_reader != nullptr ? m_reader(record) : ::ReadExtendedInfo(record);
}

void CSearchRecordServices::ReportBadFormat() {
  ReportError(IDS_ERROR_BAD_FORMAT, kErrorClassApplication, 0, kErrorClassNone, TRUE);
}

void InstallSearchRecordServices(CSearchRecordServices::ExtendedInfoReader reader) {
  theSearchRecordServices.SetExtendedInfoReader(reader);
  SetIpRecordServices(&theSearchRecordServices);
}
