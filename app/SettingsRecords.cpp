// The process-wide setting records and the rule by which the model table takes a row.
#include "SettingsRecords.h"

#include <cstring>

BrandingInfo theBrandingInfo;
ProtocolTimeouts theProtocolTimeouts;
DeviceOidTable theDeviceOidTable;

bool DeviceOidTable::AddRow(const char* model, const char* oidPrefix) {
  if (IsFull()) return false;
  std::size_t modelLength = std::strlen(model), oidLength = std::strlen(oidPrefix);
  if (modelLength >= sizeof rows[0].model || oidLength >= sizeof rows[0].oidPrefix) return false;
  DeviceOidRow& row = rows[count++];
  std::memcpy(row.model, model, modelLength + 1);
  std::memcpy(row.oidPrefix, oidPrefix, oidLength + 1);
  return true;
}
