// The column catalogue's table, its names from the string table, and its accessors.
#include "DeviceColumns.h"

#include <cstring>

#include "RecordTexts.h"
#include "records_res.h"

namespace {

// Referenced by the mode row of the table. Only FILTER_FIXED_VALUES rows carry such a list; rows
// of the other filter kinds have nullptr there.
const char* const kModeValues[] = {"RPrinter", "PServerUnknown", ""};
const char* const kStatusValues[] = {"Good", "Warning", "Error", ""};

// The id is the shift count, so ids must stay below 32 for the mask to fit an unsigned int; the
// highest in the table is 28. Bit(14), for example, is 0x4000.
constexpr unsigned int Bit(int id) { return 1u << id; }

}  // namespace

// A column's id is its position here, and the argument of Bit in each row must equal that
// position. Inserting or moving a row shifts the ids and bits after it, and the class masks used
// by the Is...Column functions must then be changed to match. The table is writable because names
// and widths are filled in and changed at run time.
DeviceColumnDef DeviceColumnTable[kDeviceColumnCount] = {
    {"", IDS_COLUMN_SYSTEM_NAME, 140, kColumnAutoWidthStart, FILTER_FREE_TEXT, nullptr, false, Bit(0)},
    {"", IDS_COLUMN_NW_NAME, 150, kColumnAutoWidthStart, FILTER_FREE_TEXT, nullptr, false, Bit(1)},
    {"", IDS_COLUMN_IP_ADDRESS, 100, kColumnAutoWidthStart, FILTER_FREE_TEXT, nullptr, true, Bit(2)},
    {"", IDS_COLUMN_HW_ADDRESS, 100, kColumnAutoWidthStart, FILTER_FREE_TEXT, nullptr, false, Bit(3)},
    {"", IDS_COLUMN_SERIAL_NUMBER, 70, kColumnAutoWidthStart, FILTER_FREE_TEXT, nullptr, false, Bit(4)},
    {"", IDS_COLUMN_SERIAL_PORT, 60, kColumnAutoWidthStart, FILTER_FREE_TEXT, nullptr, false, Bit(5)},
    {"", IDS_COLUMN_SUBNET_MASK, 100, kColumnAutoWidthStart, FILTER_FREE_TEXT, nullptr, true, Bit(6)},
    {"", IDS_COLUMN_GATEWAY, 100, kColumnAutoWidthStart, FILTER_FREE_TEXT, nullptr, true, Bit(7)},
    {"", IDS_COLUMN_PRODUCT_TYPE, 120, kColumnAutoWidthStart, FILTER_LISTED_VALUES, nullptr, false, Bit(8)},
    {"", IDS_COLUMN_PRODUCT_NUMBER, 60, kColumnAutoWidthStart, FILTER_LISTED_VALUES, nullptr, false, Bit(9)},
    {"", IDS_COLUMN_DATECODE, 60, kColumnAutoWidthStart, FILTER_FREE_TEXT, nullptr, false, Bit(10)},
    {"", IDS_COLUMN_NETWORK_NUMBER, 140, kColumnAutoWidthStart, FILTER_FREE_TEXT, nullptr, false, Bit(11)},
    {"", IDS_COLUMN_FILE_SERVER, 140, kColumnAutoWidthStart, FILTER_LISTED_VALUES, nullptr, false, Bit(12)},
    {"", IDS_COLUMN_MODE, 140, kColumnAutoWidthStart, FILTER_FIXED_VALUES, kModeValues, false, Bit(13)},
    {"", IDS_COLUMN_STATUS, 80, kColumnAutoWidthStart, FILTER_FIXED_VALUES, kStatusValues, false, Bit(14)},
    {"", IDS_COLUMN_PORT_NAME, 110, kColumnAutoWidthStart, FILTER_FREE_TEXT, nullptr, false, Bit(15)},
    {"", IDS_COLUMN_PORT_STATUS, 180, kColumnAutoWidthStart, FILTER_LISTED_VALUES, nullptr, false, Bit(16)},
    {"", IDS_COLUMN_PRINTER_ID, 150, kColumnAutoWidthStart, FILTER_LISTED_VALUES, nullptr, false, Bit(17)},
    {"", IDS_COLUMN_VIRTUAL_PORT, 140, kColumnAutoWidthStart, FILTER_LISTED_VALUES, nullptr, false, Bit(18)},
    {"", IDS_COLUMN_PORT_NUMBER, 40, kColumnAutoWidthStart, FILTER_FREE_TEXT, nullptr, false, Bit(19)},
    {"", IDS_COLUMN_SSID, 140, kColumnAutoWidthStart, FILTER_LISTED_VALUES, nullptr, false, Bit(20)},
    {"", IDS_COLUMN_WIRELESS_MODE, 140, kColumnAutoWidthStart, FILTER_LISTED_VALUES, nullptr, false, Bit(21)},
    {"", IDS_COLUMN_CURRENT_SSID, 140, kColumnAutoWidthStart, FILTER_LISTED_VALUES, nullptr, false, Bit(22)},
    {"", IDS_COLUMN_SECURITY, 140, kColumnAutoWidthStart, FILTER_LISTED_VALUES, nullptr, false, Bit(23)},
    {"", IDS_COLUMN_SIGNAL_PERCENT, 40, kColumnAutoWidthStart, FILTER_LISTED_VALUES, nullptr, false, Bit(24)},
    {"", IDS_COLUMN_SIGNAL_DESCRIPTION, 140, kColumnAutoWidthStart, FILTER_LISTED_VALUES, nullptr, false, Bit(25)},
    {"", IDS_COLUMN_DATA_RATE, 40, kColumnAutoWidthStart, FILTER_LISTED_VALUES, nullptr, false, Bit(26)},
    {"", IDS_COLUMN_LOCATION, 40, kColumnAutoWidthStart, FILTER_LISTED_VALUES, nullptr, false, Bit(27)},
    {"", IDS_COLUMN_FIRMWARE, 40, kColumnAutoWidthStart, FILTER_FREE_TEXT, nullptr, false, Bit(28)},
};

// Has to run before names are shown or searched, since each row starts with an empty name. Running
// it again overwrites the names in place.
void LoadColumnNames() {
  for (DeviceColumnDef& row : DeviceColumnTable)
    LoadRecordText(static_cast<unsigned int>(row.stringId), row.name, kColumnNameSize);
}

// The one range check for column ids; the accessors below rely on it and treat nullptr as an
// unknown column. The pointer leads into the live table, so a write through it changes the column
// for every user.
DeviceColumnDef* GetColumnDef(int id) {
  return id >= 0 && id < kDeviceColumnCount ? &DeviceColumnTable[id] : nullptr;
}

// For a known id this is the table's own buffer, so its text changes when LoadColumnNames runs
// again. An unknown id gives an empty text, not null.
const char* GetColumnName(int id) {
  const DeviceColumnDef* row = GetColumnDef(id);
  return row != nullptr ? row->name : "";
}

int FindColumn(const char* name) {
  // Rows whose names are not loaded yet are empty; an empty name finds none of them.
  if (name == nullptr || name[0] == '\0') return kNoColumn;
  // The match is exact, including case, against names from the string table. If two columns shared
  // a name, the lower id would win.
  for (int id = 0; id < kDeviceColumnCount; ++id)
    if (std::strcmp(DeviceColumnTable[id].name, name) == 0) return id;
  return kNoColumn;
}

// An unknown id gives 0, so callers need not check it first.
int GetColumnWidth(int id) {
  const DeviceColumnDef* row = GetColumnDef(id);
  return row != nullptr ? row->width : 0;
}

// An unknown id is ignored. The width is stored as given, without a range check.
void SetColumnWidth(int id, int width) {
  if (DeviceColumnDef* row = GetColumnDef(id)) row->width = width;
}

// Kept apart from the plain width: setting one leaves the other alone. It is kColumnAutoWidthStart
// until SetColumnAutoWidth is called.
int GetColumnAutoWidth(int id) {
  const DeviceColumnDef* row = GetColumnDef(id);
  return row != nullptr ? row->autoWidth : 0;
}

void SetColumnAutoWidth(int id, int width) {
  if (DeviceColumnDef* row = GetColumnDef(id)) row->autoWidth = width;
}

namespace {
// One shared bit is enough, so a column may belong to several classes. Column 15 has bit 0x8000
// and is in a class exactly when that class's mask contains 0x8000; an id out of range, such as
// -1, is in none.
bool InClass(int id, unsigned int bits) {
  const DeviceColumnDef* row = GetColumnDef(id);
  return row != nullptr && (row->bit & bits) != 0;
}
}  // namespace

// These four tests differ only in their mask, so a column joins or leaves a class by a change to
// the mask, not to the table.
bool IsPortColumn(int id) { return InClass(id, kPortColumnBits); }
bool IsWirelessColumn(int id) { return InClass(id, kWirelessColumnBits); }
bool IsLocationColumn(int id) { return InClass(id, kLocationColumnBits); }
bool IsFirmwareColumn(int id) { return InClass(id, kFirmwareColumnBits); }
