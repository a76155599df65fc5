// What extended device information asks a server for and how the answers fill its record.
#include <string.h>

#include "ExtendedInfo.h"
#include "SettingsRecords.h"

namespace {

// Suffixes appended to the enterprise prefix.
constexpr char kFirmwareSuffix[] = ".1.9.0";
// Ends in a dot because ExtendedInfoOids appends the port number, counted from 1: port 2 asks for
// the prefix followed by .6.2.3.2.1.16.2.
constexpr char kPortDescriptionSuffix[] = ".6.2.3.2.1.16.";
constexpr char kPrinterIdSuffix[] = ".6.2.3.2.1.15.";
constexpr char kWirelessFlagSuffix[] = ".8.3.18.0";
constexpr char kSignalDescriptionSuffix[] = ".8.3.16.0";
constexpr char kSsidSuffix[] = ".8.3.4.0";
constexpr char kCurrentSsidSuffix[] = ".8.3.10.0";
constexpr char kDataRateSuffix[] = ".8.3.3.0";
constexpr char kWirelessModeSuffix[] = ".8.3.1.0";
constexpr char kSignalPercentSuffix[] = ".8.3.12.0";
constexpr char kSecuritySuffix[] = ".8.3.17.0";

// Positions of the wireless request's variables.
enum WirelessIndex {
  // These positions must follow the suffix list in ExtendedInfoOids, because StoreWireless finds
  // each answer by its place and not by its OID. kWirelessCount comes last, so it equals the
  // number of variables, 8.
  kWirelessFlag,
  kSignalDescription,
  kSsid,
  kCurrentSsid,
  kDataRate,
  kWirelessMode,
  kSignalPercent,
  kSecurity,
  kWirelessCount
};

// Indexed by the integer the server answers, so the order is part of the mapping and must not be
// sorted: 2 gives "5.5", 4 gives "6" and 12 gives "108".
const char* const kDataRates[] = {"1", "2", "5.5", "11", "6", "9", "12", "18", "24", "36", "48", "54", "108"};
const char* const kWirelessModes[] = {"Auto", "Ad Hoc(802.11)", "Pseudo Ad Hoc", "Infrastructure"};

// A value that is no OCTET STRING reads as the empty text.
std::string TextOf(const CSnmpVariable& variable) {
  // GetText writes up to kSnmpTextSize bytes including the NUL, so a smaller buffer would be
  // overrun.
  std::vector<char> buffer(kSnmpTextSize, '\0');
  if (variable.GetText(buffer.data()) != kSnmpOk) return std::string();
  return buffer.data();
}

// A value that is no INTEGER counts as 0.
int IntegerOf(const CSnmpVariable& variable) {
  smiINT number = 0;
  return variable.GetInteger(number) == kSnmpOk ? number : 0;
}

template <size_t N>
void Store(char (&field)[N], const std::string& text) {
  CDeviceRecord::StoreText(field, text.c_str(), text.size() + 1);
}

// A record's port count, bounded to the ports it has room for.
int PortsOf(const CIpDeviceRecord& record) {
  int ports = record.GetPortCount();
  if (ports < 0) return 0;
  return ports > kMaxDevicePorts ? kMaxDevicePorts : ports;
}

}  // namespace

std::string ExtendedInfoPrefix(const char* model, const char* makerModel,
                               const DeviceOidTable& table) {
  std::string prefix = kMakerEnterprisePrefix;
  if (strcmp(model, makerModel) == 0) return prefix;
  // The row count comes with the table, so it is bounded to the rows the array holds.
  int rows = table.count < kDeviceOidTableRows ? table.count : kDeviceOidTableRows;
  for (int i = 0; i < rows; ++i) {
    const DeviceOidRow& row = table.rows[i];
    // A table model may fill its field without a NUL, so the comparison stops at the field's size.
    // The length test then keeps a longer model from matching a row on its first characters alone.
    // There is no break: a later matching row replaces the prefix of an earlier one.
    if (strncmp(row.model, model, sizeof row.model) == 0 && strlen(model) < sizeof row.model)
      prefix.assign(row.oidPrefix, strnlen(row.oidPrefix, sizeof row.oidPrefix));
  }
  return prefix;
}

std::vector<std::string> ExtendedInfoOids(ExtendedRequest request, const std::string& prefix,
                                          int ports) {
  std::vector<std::string> oids;
  switch (request) {
    case kRequestFirmware:
      oids.push_back(prefix + kFirmwareSuffix);
      break;
    case kRequestPorts:
      // StorePortsAndLocation relies on this layout: description and printer id in pairs, then the
      // location. Two ports give five OIDs, with the location at index 4. Zero or a negative count
      // asks for the location only.
      if (ports > kMaxDevicePorts) ports = kMaxDevicePorts;
      for (int n = 1; n <= ports; ++n) {
        oids.push_back(prefix + kPortDescriptionSuffix + std::to_string(n));
        oids.push_back(prefix + kPrinterIdSuffix + std::to_string(n));
      }
      oids.push_back(kSystemLocationOid);
      break;
    case kRequestWireless:
      // Keep this order equal to WirelessIndex; a suffix added here needs its position there.
      for (const char* suffix : {kWirelessFlagSuffix, kSignalDescriptionSuffix, kSsidSuffix,
                                 kCurrentSsidSuffix, kDataRateSuffix, kWirelessModeSuffix,
                                 kSignalPercentSuffix, kSecuritySuffix})
        oids.push_back(prefix + suffix);
      break;
  }
  return oids;
}

CExtendedVariables::CExtendedVariables(const std::vector<std::string>& oids) {
  for (const std::string& oid : oids) {
    m_variables.emplace_back(new CSnmpVariable);
    m_variables.back()->SetOid(oid.c_str());
    // The pointers stay valid while m_variables grows, because each variable is its own heap
    // object and only the owning pointers move.
    m_pointers.push_back(m_variables.back().get());
  }
}

const char* DataRateText(int value) {
  if (value < 0 || value >= static_cast<int>(sizeof kDataRates / sizeof kDataRates[0])) return nullptr;
  return kDataRates[value];
}

const char* WirelessModeText(int value) {
  if (value < 0 || value >= static_cast<int>(sizeof kWirelessModes / sizeof kWirelessModes[0]))
    return nullptr;
  return kWirelessModes[value];
}

void StoreFirmwareVersion(CIpDeviceRecord& record, const CExtendedVariables& answer) {
  if (answer.Count() < 1) return;
  Store(record.m_firmwareVersion, TextOf(answer[0]));
}

void StorePortsAndLocation(CIpDeviceRecord& record, const CExtendedVariables& answer) {
  const int ports = PortsOf(record);
  // The answer must come from a request built for the same port count, else nothing is stored.
  // With two ports it needs five variables: descriptions at 0 and 2, printer ids at 1 and 3, the
  // location at 4.
  if (answer.Count() < ports * 2 + 1) return;
  for (int i = 0; i < ports; ++i) {
    std::string description = TextOf(answer[i * 2]);
    for (char& c : description)
      if (c == '\t') c = ' ';
    Store(record.m_portDescription[i], description);
    Store(record.m_printerId[i], TextOf(answer[i * 2 + 1]));
  }
  Store(record.m_location, TextOf(answer[ports * 2]));
}

void StoreWireless(CIpDeviceRecord& record, const CExtendedVariables& answer) {
  // Any flag other than kWirelessPresent, including one that is no INTEGER and so reads as 0,
  // leaves every wireless field as it was.
  if (answer.Count() < kWirelessCount || IntegerOf(answer[kWirelessFlag]) != kWirelessPresent) return;
  Store(record.m_signalDescription, TextOf(answer[kSignalDescription]));
  const char* rate = DataRateText(IntegerOf(answer[kDataRate]));
  Store(record.m_dataRate, rate ? rate : "");
  const int percent = IntegerOf(answer[kSignalPercent]);
  Store(record.m_signalPercent, std::to_string(percent));
  Store(record.m_ssid, TextOf(answer[kSsid]));
  // An unknown mode leaves the field unchanged, unlike an unknown data rate, which empties its
  // field.
  if (const char* mode = WirelessModeText(IntegerOf(answer[kWirelessMode])))
    Store(record.m_wirelessMode, mode);
  // Must follow the mode above, since a signal of 0 percent replaces whatever mode the server
  // reported.
  if (percent == 0) Store(record.m_wirelessMode, kWiredModeText);
  Store(record.m_currentSsid, TextOf(answer[kCurrentSsid]));
  Store(record.m_security, TextOf(answer[kSecurity]));
}
