// Built-in texts of the records and the column catalogue, and the installable string-table loader.
#include "RecordTexts.h"

#include <atomic>
#include <cstring>

#include "records_res.h"

namespace {

// Pairs a string id with its English text. The texts are literals, so pointers to them stay valid
// for the whole run.
struct RecordText {
  unsigned int id;
  const char* text;
};

// The same texts as res/records.rc; a Windows test compares the two.
const RecordText kTexts[] = {
    {IDS_COLUMN_SYSTEM_NAME, "System Name"},
    {IDS_COLUMN_IP_ADDRESS, "IP Address"},
    {IDS_COLUMN_HW_ADDRESS, "H/W Address"},
    {IDS_COLUMN_SERIAL_NUMBER, "Serial #"},
    {IDS_COLUMN_SUBNET_MASK, "Subnet Mask"},
    {IDS_COLUMN_GATEWAY, "Default Gateway"},
    {IDS_COLUMN_PRODUCT_TYPE, "Product Type"},
    {IDS_COLUMN_PRODUCT_NUMBER, "Product #"},
    {IDS_COLUMN_DATECODE, "Datecode"},
    {IDS_COLUMN_STATUS, "Status"},
    {IDS_COLUMN_PORT_NAME, "Port Name"},
    {IDS_COLUMN_PORT_STATUS, "Port Status"},
    {IDS_COLUMN_PRINTER_ID, "Printer ID"},
    {IDS_COLUMN_VIRTUAL_PORT, "Virtual Port"},
    {IDS_COLUMN_NETWORK_NUMBER, "Network #"},
    {IDS_COLUMN_FILE_SERVER, "File Server or Tree"},
    {IDS_COLUMN_MODE, "Mode"},
    {IDS_COLUMN_SERIAL_PORT, "Serial Port"},
    {IDS_COLUMN_NW_NAME, "NW Name"},
    {IDS_COLUMN_PORT_NUMBER, "Port #"},
    {IDS_COLUMN_SSID, "SSID"},
    {IDS_COLUMN_WIRELESS_MODE, "Wireless Mode"},
    {IDS_COLUMN_CURRENT_SSID, "Current SSID"},
    {IDS_COLUMN_SECURITY, "Security"},
    {IDS_COLUMN_SIGNAL_PERCENT, "Signal Percentage"},
    {IDS_COLUMN_SIGNAL_DESCRIPTION, "Signal Description"},
    {IDS_COLUMN_DATA_RATE, "Data Rate"},
    {IDS_COLUMN_LOCATION, "Location"},
    {IDS_COLUMN_FIRMWARE, "Firmware Version"},
    {IDS_LEVEL_ERROR, "Error"},
    {IDS_LEVEL_GOOD, "Good"},
    {IDS_LEVEL_WARNING, "Warning"},
    {IDS_LEVEL_FW_UPDATE, "F/W Update"},
    {IDS_PORT_OFF_LINE, "Off-line"},
    {IDS_PORT_ON_LINE, "On-line"},
    {IDS_PORT_NO_PRINTER, "No Printer Attached"},
    {IDS_PORT_PRINTER_ERROR, "Printer Error"},
    {IDS_PORT_TONER_LOW, "Toner Low"},
    {IDS_PORT_PAPER_OUT, "Paper Out"},
    {IDS_PORT_PAPER_JAM, "Paper Jam"},
    {IDS_PORT_DOOR_OPEN, "Door Open"},
    {IDS_ERROR_BAD_FORMAT, "This utility needs updating, it does not support the newest firmware."},
};

// Set once at start-up, read by the search threads.
std::atomic<RecordTextLoader> g_loader{nullptr};

}  // namespace

// May be called while other threads load texts: each LoadRecordText reads the pointer once and
// finishes with that loader.
void SetRecordTextLoader(RecordTextLoader loader) { g_loader.store(loader); }

// Scans the table in order, so the first row wins if an id appears twice. The caller must not free
// or change the text.
const char* BuiltInRecordText(unsigned int id) {
  for (const RecordText& t : kTexts)
    if (t.id == id) return t.text;
  return nullptr;
}

int BuiltInRecordTextCount() { return static_cast<int>(sizeof(kTexts) / sizeof(kTexts[0])); }

// Walks the table by position, from 0 to the count minus 1; an index outside that gives 0.
unsigned int BuiltInRecordTextId(int index) {
  return index >= 0 && index < BuiltInRecordTextCount() ? kTexts[index].id : 0;
}

// Tries the installed loader first and the built-in table second, separately for each id, so a
// string table that lacks some texts is filled up from the built-in ones.
void LoadRecordText(unsigned int id, char* text, int size) {
  if (text == nullptr || size <= 0) return;
  // Emptied before either source is asked, so callers can use the buffer when no text is found.
  text[0] = '\0';
  RecordTextLoader loader = g_loader.load();
  // A loader's true is final, even when its text is empty; only false leads to the built-in text.
  if (loader != nullptr && loader(id, text, size)) {
    // Ends the text even if the loader filled all size bytes.
    text[size - 1] = '\0';
    return;
  }
  const char* builtIn = BuiltInRecordText(id);
  if (builtIn == nullptr) return;
  // strncpy also fills the unused rest with NULs, so size must not exceed the real buffer even for
  // short texts. With size 8, "Off-line" becomes "Off-lin".
  std::strncpy(text, builtIn, static_cast<size_t>(size - 1));
  // strncpy writes no NUL when the text is cut, so the last byte is set here.
  text[size - 1] = '\0';
}
