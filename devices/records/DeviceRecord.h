// One discovered print server: fixed-width texts reached by field id (the column id), up to six
// ports, the status word and the flags. Platform-free; the protocol-independent base.
#pragma once

#include <cstddef>
#include <cstring>

#include "AfxTypes.h"
#include "DeviceColumns.h"
#include "Object.h"
#include "StatusIconMasks.h"

class CPleaseWaitDlg;

constexpr int kMaxDevicePorts = 6;
// The server's status word and each port's: bits of StatusIconMasks.h.
typedef unsigned int DeviceStatusBits;

class CDeviceRecord : public CObject {
 public:
  explicit CDeviceRecord(CPleaseWaitDlg* owner);
  ~CDeviceRecord() override = default;
  // The field table points into the record itself.
  CDeviceRecord(const CDeviceRecord&) = delete;
  CDeviceRecord& operator=(const CDeviceRecord&) = delete;

  // Asks the server again and decodes its answer: 0 decoded, 2 cancelled, -1 no answer.
  // A buffer, when given, is the 548-byte receive buffer to use.
  virtual int Query(unsigned char* buffer) = 0;
  // Empties every decoded text and the port texts; hardware address, communities and flags stay.
  virtual void Clear();

  // The text of field id 0-28, or NULL when the record has none.
  const char* GetField(int id) const;
  // -1 selects the server (field 14 is its status text, the selected port becomes 0);
  // 0-5 selects that port. Fields 15-19 then show the selected port. Other values change nothing.
  void SelectPort(int port);
  int GetSelectedPort() const { return m_selectedPort; }
  int GetPortCount() const { return m_portCount; }
  BOOL HasReplied() const { return m_replied; }
  BOOL IsConfigured() const { return m_configured; }
  CPleaseWaitDlg* GetOwner() const { return m_owner; }
  // Port 0-5 only: the text's first 15 characters become the port's virtual port text.
  void SetPortName(int port, const char* text);

  // 1 good, 2 warning, 3 error, 4 firmware update: index 0 the whole server (its word OR every
  // port word), 1-6 port index - 1. The masks are the process-wide ones unless given.
  int GetErrorLevel(int index) const;
  int GetErrorLevel(int index, const StatusIconMasks& masks) const;
  // The server's status text and each replied port's from their levels.
  void UpdateLevelTexts();

  // Copies text into a record field, cut to the field's width minus one; never overflows.
  // length limits how much of text is looked at (it need not be NUL-terminated within it).
  template <size_t N>
  static void StoreText(char (&field)[N], const char* text, size_t length = N) {
    StoreTextInto(field, N, text, length);
  }
  static void StoreTextInto(char* field, size_t size, const char* text, size_t length);

  // Field widths (bytes, with the NUL).
  static constexpr int kSystemNameSize = 128;
  static constexpr int kHardwareAddressSize = 13;
  static constexpr int kSerialNumberSize = 9;
  static constexpr int kProductTypeSize = 21;
  static constexpr int kProductNumberSize = 10;
  static constexpr int kDatecodeSize = 7;
  static constexpr int kStatusTextSize = 15;
  static constexpr int kPortNameSize = 16;
  static constexpr int kPortTextSize = 30;
  static constexpr int kPortNumberSize = 3;
  static constexpr int kCommunitySize = 32;
  static constexpr int kModelPrefixSize = 4;
  static constexpr int kSsidSize = 32;
  static constexpr int kWirelessModeSize = 15;
  static constexpr int kSecuritySize = 32;
  static constexpr int kSignalDescriptionSize = 10;
  static constexpr int kSignalPercentSize = 4;
  static constexpr int kDataRateSize = 4;
  static constexpr int kLocationSize = 64;
  static constexpr int kFirmwareVersionSize = 15;
  static constexpr int kVirtualPortSize = 16;

  // The fields, in their order; write texts through StoreText.
  char m_systemName[kSystemNameSize] = {};
  char m_hardwareAddress[kHardwareAddressSize] = {};
  char m_serialNumber[kSerialNumberSize] = {};
  char m_productType[kProductTypeSize] = {};
  char m_productNumber[kProductNumberSize] = {};
  char m_datecode[kDatecodeSize] = {};
  char m_serverStatusText[kStatusTextSize] = {};
  char m_portStatusText[kMaxDevicePorts][kStatusTextSize] = {};
  char m_portName[kMaxDevicePorts][kPortNameSize] = {};
  char m_portStatus[kMaxDevicePorts][kPortTextSize] = {};
  char m_printerId[kMaxDevicePorts][kPortTextSize] = {};
  char m_portDescription[kMaxDevicePorts][kPortTextSize] = {};
  char m_portNumber[kMaxDevicePorts][kPortNumberSize] = {};
  char m_getCommunity[kCommunitySize] = {};
  char m_setCommunity[kCommunitySize] = {};
  char m_modelPrefix[kModelPrefixSize] = {};
  char m_ssid[kSsidSize] = {};
  char m_wirelessMode[kWirelessModeSize] = {};
  char m_currentSsid[kSsidSize] = {};
  char m_security[kSecuritySize] = {};
  char m_signalDescription[kSignalDescriptionSize] = {};
  char m_signalPercent[kSignalPercentSize] = {};
  char m_dataRate[kDataRateSize] = {};
  char m_location[kLocationSize] = {};
  char m_firmwareVersion[kFirmwareVersionSize] = {};
  char m_virtualPort[kMaxDevicePorts][kVirtualPortSize] = {};
  DeviceStatusBits m_portStatusBits[kMaxDevicePorts] = {};
  DeviceStatusBits m_statusBits = kStatusNoResponse;
  BOOL m_configured = FALSE;
  BOOL m_replied = FALSE;  // TRUE while the record holds a decoded reply
  int m_portCount = 1;     // 0-6
  int m_selectedPort = 0;  // 0-5

 protected:
  char* m_fields[kDeviceColumnCount] = {};

 private:
  CPleaseWaitDlg* m_owner;
};

// The level text of an error level: "Good", "Warning", "F/W Update", any other "Error".
void LoadLevelText(int level, char* text, int size);
