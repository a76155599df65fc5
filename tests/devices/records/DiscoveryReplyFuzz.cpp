// Fuzz target of reply decoding: any datagram of any length decodes within its bytes and leaves every field terminated.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "DiscoveryDatagram.h"
#include "IpDeviceRecord.h"

namespace {

struct QuietServices : CIpRecordServices {
  int Query(CIpDeviceRecord&, unsigned char*) override { return -1; }
  int ReadExtendedInfo(CIpDeviceRecord&) override { return 0; }
  void ReportBadFormat() override {}
};

void CheckText(const char* text, size_t size) {
  if (std::memchr(text, '\0', size) == nullptr) std::abort();
}

#define CHECK_FIELD(f) CheckText(f, sizeof(f))

void CheckRecord(const CIpDeviceRecord& r) {
  CHECK_FIELD(r.m_systemName);
  CHECK_FIELD(r.m_hardwareAddress);
  CHECK_FIELD(r.m_serialNumber);
  CHECK_FIELD(r.m_productType);
  CHECK_FIELD(r.m_productNumber);
  CHECK_FIELD(r.m_datecode);
  CHECK_FIELD(r.m_serverStatusText);
  CHECK_FIELD(r.m_getCommunity);
  CHECK_FIELD(r.m_setCommunity);
  CHECK_FIELD(r.m_modelPrefix);
  CHECK_FIELD(r.m_ipAddress);
  CHECK_FIELD(r.m_subnetMask);
  CHECK_FIELD(r.m_defaultGateway);
  for (int p = 0; p < kMaxDevicePorts; ++p) {
    CHECK_FIELD(r.m_portStatusText[p]);
    CHECK_FIELD(r.m_portName[p]);
    CHECK_FIELD(r.m_portStatus[p]);
    CHECK_FIELD(r.m_portNumber[p]);
  }
  if (r.GetPortCount() < 0 || r.GetPortCount() > kMaxDevicePorts) std::abort();
  const int level = r.GetErrorLevel(0);
  if (level < 1 || level > 4) std::abort();
  for (int id = 0; id < kDeviceColumnCount; ++id) {
    const char* field = r.GetField(id);
    if (field != nullptr && std::strlen(field) >= 128) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QuietServices services;
  SetIpRecordServices(&services);
  // A copy of exactly the datagram's size, so that any read past it is caught.
  std::vector<uint8_t> datagram(data, data + size);
  const int length = static_cast<int>(size);
  const uint8_t* bytes = datagram.empty() ? nullptr : datagram.data();

  CIpDeviceRecord record(nullptr);
  record.ParseReply(bytes, length);
  CheckRecord(record);
  // A second reply into the same record, as a query after a search does.
  if (size > 1) record.DecodeReply(bytes + 1, length - 1);
  CheckRecord(record);

  uint8_t id[3];
  GetReplyServerId(bytes, length, id);
  char prefix[kModelPrefixTextSize];
  GetReplyModelPrefix(bytes, length, prefix);
  CheckText(prefix, sizeof prefix);
  if (size >= 2) {
    char status[CDeviceRecord::kPortTextSize] = "";
    CIpDeviceRecord::AppendPortStatus(status, sizeof status, data[0], data[1]);
    CHECK_FIELD(status);
  }
  return 0;
}
