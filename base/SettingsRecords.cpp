// The process-wide setting records, the model table's rule for a row, and derived setting names.
#include "SettingsRecords.h"

#include <cstring>

BrandingInfo theBrandingInfo;
ProtocolTimeouts theProtocolTimeouts;
DeviceOidTable theDeviceOidTable;

CString GetControlBarSection(int band) {
  CString section;
  section.Format("%s%d", kSectionControlBarPrefix, band);
  return section;
}

WindowRectangle GetDefaultWindowRectangle(int desktopWidth, int desktopHeight) {
  const int halfWidth = kDefaultWindowWidth / 2, halfHeight = kDefaultWindowHeight / 2;
  // A 1024 x 768 desktop gives left 202, top 164, right 822, bottom 604; a desktop smaller than
  // the window gives negative left and top.
  return WindowRectangle{desktopWidth / 2 - halfWidth, desktopHeight / 2 - halfHeight,
                         desktopWidth / 2 + halfWidth, desktopHeight / 2 + halfHeight};
}

// Both lengths are checked before count moves, so a refused row leaves the table as it was.
bool DeviceOidTable::AddRow(const char* model, const char* oidPrefix) {
  if (IsFull()) return false;
  std::size_t modelLength = std::strlen(model), oidLength = std::strlen(oidPrefix);
  // The sizes include the terminator, hence >=: a 4-character model fits its 5 bytes, a
  // 5-character one is refused.
  if (modelLength >= sizeof rows[0].model || oidLength >= sizeof rows[0].oidPrefix) return false;
  DeviceOidRow& row = rows[count++];
  std::memcpy(row.model, model, modelLength + 1);
  std::memcpy(row.oidPrefix, oidPrefix, oidLength + 1);
  return true;
}
