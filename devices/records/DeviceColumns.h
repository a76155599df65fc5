// The column catalogue of the device list: 29 fixed columns, each id also a record field id.
// One table shared by every device list and view; touched on the user-interface thread only.
#pragma once

// Column ids, equal to the field ids of a device record.
enum DeviceColumnId {
  COLUMN_SYSTEM_NAME = 0,
  COLUMN_NW_NAME = 1,
  COLUMN_IP_ADDRESS = 2,
  COLUMN_HW_ADDRESS = 3,
  COLUMN_SERIAL_NUMBER = 4,
  COLUMN_SERIAL_PORT = 5,
  COLUMN_SUBNET_MASK = 6,
  COLUMN_GATEWAY = 7,
  COLUMN_PRODUCT_TYPE = 8,
  COLUMN_PRODUCT_NUMBER = 9,
  COLUMN_DATECODE = 10,
  COLUMN_NETWORK_NUMBER = 11,
  COLUMN_FILE_SERVER = 12,
  COLUMN_MODE = 13,
  COLUMN_STATUS = 14,
  COLUMN_PORT_NAME = 15,
  COLUMN_PORT_STATUS = 16,
  COLUMN_PRINTER_ID = 17,
  COLUMN_VIRTUAL_PORT = 18,
  COLUMN_PORT_NUMBER = 19,
  COLUMN_SSID = 20,
  COLUMN_WIRELESS_MODE = 21,
  COLUMN_CURRENT_SSID = 22,
  COLUMN_SECURITY = 23,
  COLUMN_SIGNAL_PERCENT = 24,
  COLUMN_SIGNAL_DESCRIPTION = 25,
  COLUMN_DATA_RATE = 26,
  COLUMN_LOCATION = 27,
  COLUMN_FIRMWARE = 28,
};

constexpr int kDeviceColumnCount = 29;
// A column id that names no column.
constexpr int kNoColumn = 255;
constexpr int kColumnNameSize = 25;
// Automatic width of every column at start; the view manager raises it while it sizes columns.
constexpr int kColumnAutoWidthStart = 10;

// How the display filter offers values for a column.
enum ColumnFilterType {
  FILTER_FREE_TEXT = 0,     // any text, with wildcards
  FILTER_LISTED_VALUES = 1, // one of the values that the listed devices have
  FILTER_FIXED_VALUES = 2,  // one of the column's fixed values
};

// Column classes by bit: what a view must read beyond the discovery reply to fill them.
constexpr unsigned int kPortColumnBits = 0xF8000;        // ids 15-19
constexpr unsigned int kWirelessColumnBits = 0x7F00000;  // ids 20-26
constexpr unsigned int kLocationColumnBits = 0x8000000;  // id 27
constexpr unsigned int kFirmwareColumnBits = 0x10000000; // id 28

struct DeviceColumnDef {
  char name[kColumnNameSize];  // loaded from the string table by LoadColumnNames
  int stringId;
  int width;       // pixels: what a new list column of this id gets; views store the current one
  int autoWidth;   // pixels
  int filterType;  // ColumnFilterType
  const char* const* fixedValues;  // ended by an empty text; NULL unless FILTER_FIXED_VALUES
  bool addressSort;                // sorts by dotted address
  unsigned int bit;                // 1 << id
};

// Row id is the column id.
extern DeviceColumnDef DeviceColumnTable[kDeviceColumnCount];

// Fills every row's name from the string table (RecordTexts.h); the device list's constructor
// calls it, so names follow the resource texts.
void LoadColumnNames();

// The row of id, or NULL outside 0-28.
DeviceColumnDef* GetColumnDef(int id);

// The accessors of the device list, on the one shared table. Ids outside 0-28 (kNoColumn
// among them) have the empty name, width 0 and no class; setting them changes nothing.
const char* GetColumnName(int id);
// The id of the first row whose name equals name exactly (case counts), or kNoColumn;
// an empty name is no column.
int FindColumn(const char* name);
int GetColumnWidth(int id);
void SetColumnWidth(int id, int width);
int GetColumnAutoWidth(int id);
void SetColumnAutoWidth(int id, int width);
bool IsPortColumn(int id);
bool IsWirelessColumn(int id);
bool IsLocationColumn(int id);
bool IsFirmwareColumn(int id);
