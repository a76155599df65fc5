// Reading a server's extended values: a session with the community the server reported, and
// the firmware, port and wireless requests in turn until one fails.
#include <windows.h>

#include <string.h>

#include "ExtendedInfo.h"
#include "SettingsRecords.h"
#include "search_res.h"

namespace {

// Room for the maker's model prefix from the string table.
constexpr int kModelTextSize = 16;

std::string MakerModel() {
  char text[kModelTextSize] = {};
  if (LoadStringA(GetModuleHandleA(nullptr), IDS_MAKER_MODEL_PREFIX, text, sizeof text) <= 0)
    return std::string();
  return text;
}

// One request of the reading: 0, or the request layer's error.
int Ask(CSnmpSession& session, CExtendedVariables& variables) {
  int status = 0, index = 0;
  return session.Get(variables.Data(), variables.Count(), status, index);
}

}  // namespace

int ReadExtendedInfo(CIpDeviceRecord& record) { return ReadExtendedInfoWith(record, nullptr); }

int ReadExtendedInfoWith(CIpDeviceRecord& record, CSnmpWaiter* waiter) {
  const std::string maker = MakerModel();
  const std::string prefix = ExtendedInfoPrefix(record.m_modelPrefix, maker.c_str(), theDeviceOidTable);

  DeviceTarget target = {};
  target.protocol = static_cast<short>(record.GetDeviceAddress().protocol);
  CDeviceRecord::StoreText(target.address, record.m_ipAddress);
  CDeviceRecord::StoreText(target.getCommunity, record.m_getCommunity);
  target.owner = record.GetOwner();

  int error = kSnmpOk;
  std::unique_ptr<CSnmpSession> session(waiter ? new CSnmpSession(&target, waiter, error)
                                               : new CSnmpSession(&target, error));
  if (error != kSnmpOk) return error;
  session->SetTimeout(static_cast<unsigned int>(theProtocolTimeouts.getTimeout));

  CExtendedVariables firmware(ExtendedInfoOids(kRequestFirmware, prefix, record.GetPortCount()));
  if ((error = Ask(*session, firmware)) != kSnmpOk) return error;
  StoreFirmwareVersion(record, firmware);

  CExtendedVariables ports(ExtendedInfoOids(kRequestPorts, prefix, record.GetPortCount()));
  if ((error = Ask(*session, ports)) != kSnmpOk) return error;
  StorePortsAndLocation(record, ports);

  CExtendedVariables wireless(ExtendedInfoOids(kRequestWireless, prefix, record.GetPortCount()));
  if ((error = Ask(*session, wireless)) != kSnmpOk) return error;
  StoreWireless(record, wireless);
  return kSnmpOk;
}
