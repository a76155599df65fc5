// The protocol-independent device record: field table, port selection, clearing and error levels.
#include "DeviceRecord.h"

#include "RecordTexts.h"
#include "records_res.h"

// Binds the column ids to the record's own text arrays. Ids 2, 6 and 7 are bound by the TCP/IP
// record, ids 15-19 by SelectPort; ids 1, 5 and 11-13 stay NULL, so GetField answers NULL for
// them.
CDeviceRecord::CDeviceRecord(CPleaseWaitDlg* owner) : m_owner(owner) {
  m_fields[COLUMN_SYSTEM_NAME] = m_systemName;
  m_fields[COLUMN_HW_ADDRESS] = m_hardwareAddress;
  m_fields[COLUMN_SERIAL_NUMBER] = m_serialNumber;
  m_fields[COLUMN_PRODUCT_TYPE] = m_productType;
  m_fields[COLUMN_PRODUCT_NUMBER] = m_productNumber;
  m_fields[COLUMN_DATECODE] = m_datecode;
  m_fields[COLUMN_STATUS] = m_serverStatusText;
  m_fields[COLUMN_SSID] = m_ssid;
  m_fields[COLUMN_WIRELESS_MODE] = m_wirelessMode;
  m_fields[COLUMN_CURRENT_SSID] = m_currentSsid;
  m_fields[COLUMN_SECURITY] = m_security;
  m_fields[COLUMN_SIGNAL_PERCENT] = m_signalPercent;
  m_fields[COLUMN_SIGNAL_DESCRIPTION] = m_signalDescription;
  m_fields[COLUMN_DATA_RATE] = m_dataRate;
  m_fields[COLUMN_LOCATION] = m_location;
  m_fields[COLUMN_FIRMWARE] = m_firmwareVersion;
}

// Copies until the NUL, the end of length or the last free byte, whichever comes first. A NULL
// text empties the field.
void CDeviceRecord::StoreTextInto(char* field, size_t size, const char* text, size_t length) {
  if (field == nullptr || size == 0) return;
  size_t n = 0;
  if (text != nullptr) {
    // One byte is kept for the NUL: size 16 and length 20 give room 15, size 16 and length 4 give
    // room 4.
    const size_t room = size - 1 < length ? size - 1 : length;
    while (n < room && text[n] != '\0') ++n;
    // memmove keeps the copy right even when text overlaps the field.
    std::memmove(field, text, n);
  }
  field[n] = '\0';
}

// Only first bytes are zeroed and the field table is untouched, so bound fields read as empty
// text, not NULL. Port count, selected port and the replied flag also stay.
void CDeviceRecord::Clear() {
  m_systemName[0] = '\0';
  m_serialNumber[0] = '\0';
  m_productType[0] = '\0';
  m_productNumber[0] = '\0';
  m_datecode[0] = '\0';
  m_modelPrefix[0] = '\0';
  m_serverStatusText[0] = '\0';
  m_ssid[0] = '\0';
  m_wirelessMode[0] = '\0';
  m_currentSsid[0] = '\0';
  m_security[0] = '\0';
  m_signalDescription[0] = '\0';
  m_signalPercent[0] = '\0';
  m_dataRate[0] = '\0';
  m_location[0] = '\0';
  m_firmwareVersion[0] = '\0';
  m_statusBits = kStatusNoResponse;
  for (int p = 0; p < kMaxDevicePorts; ++p) {
    m_portStatusBits[p] = 0;
    m_portStatusText[p][0] = '\0';
    m_portName[p][0] = '\0';
    m_portStatus[p][0] = '\0';
    m_printerId[p][0] = '\0';
    m_portDescription[p][0] = '\0';
    m_portNumber[p][0] = '\0';
    m_virtualPort[p][0] = '\0';
  }
}

const char* CDeviceRecord::GetField(int id) const {
  return id >= 0 && id < kDeviceColumnCount ? m_fields[id] : nullptr;
}

// Repoints table entries instead of copying text, so later writes to the port arrays show at once.
// SelectPort(2) makes field 14 m_portStatusText[2] and field 19 m_portNumber[2]; -1 and 0 differ
// only in field 14.
void CDeviceRecord::SelectPort(int port) {
  if (port < -1 || port >= kMaxDevicePorts) return;
  if (port == -1) {
    m_fields[COLUMN_STATUS] = m_serverStatusText;
    m_selectedPort = 0;
  } else {
    m_fields[COLUMN_STATUS] = m_portStatusText[port];
    m_selectedPort = port;
  }
  const int p = m_selectedPort;
  m_fields[COLUMN_PORT_NAME] = m_portName[p];
  m_fields[COLUMN_PORT_STATUS] = m_portStatus[p];
  m_fields[COLUMN_PRINTER_ID] = m_printerId[p];
  m_fields[COLUMN_VIRTUAL_PORT] = m_virtualPort[p];
  m_fields[COLUMN_PORT_NUMBER] = m_portNumber[p];
}

void CDeviceRecord::SetPortName(int port, const char* text) {
  if (port < 0 || port >= kMaxDevicePorts) return;
  StoreText(m_virtualPort[port], text);
}

int CDeviceRecord::GetErrorLevel(int index) const { return GetErrorLevel(index, GetStatusIconMasks()); }

// The server's word is part of every result, so a server condition also counts for each port. An
// index outside 0-6 gives the level of the server's word alone.
int CDeviceRecord::GetErrorLevel(int index, const StatusIconMasks& masks) const {
  DeviceStatusBits bits = m_statusBits;
  if (index == 0) {
    for (DeviceStatusBits word : m_portStatusBits) bits |= word;
  } else if (index >= 1 && index <= kMaxDevicePorts) {
    bits |= m_portStatusBits[index - 1];
  }
  return ErrorLevelOfBits(bits, masks);
}

void LoadLevelText(int level, char* text, int size) {
  unsigned int id = IDS_LEVEL_ERROR;
  if (level == LEVEL_GOOD) id = IDS_LEVEL_GOOD;
  else if (level == LEVEL_WARNING) id = IDS_LEVEL_WARNING;
  else if (level == LEVEL_FW_UPDATE) id = IDS_LEVEL_FW_UPDATE;
  LoadRecordText(id, text, size);
}

void CDeviceRecord::UpdateLevelTexts() {
  // One copy of the masks serves all texts, so the server and its ports are judged by the same
  // settings.
  const StatusIconMasks masks = GetStatusIconMasks();
  LoadLevelText(GetErrorLevel(0, masks), m_serverStatusText, kStatusTextSize);
  // Ports from m_portCount on keep the text they had.
  for (int p = 0; p < m_portCount && p < kMaxDevicePorts; ++p)
    LoadLevelText(GetErrorLevel(p + 1, masks), m_portStatusText[p], kStatusTextSize);
}
