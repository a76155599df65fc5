// Decoding a discovery reply of type 1, 2 or 3 into a TCP/IP record, on buffer and length.
#include <cstdio>
#include <cstring>

#include "DiscoveryDatagram.h"
#include "ErrorClass.h"
#include "IpDeviceRecord.h"
#include "RecordTexts.h"
#include "records_res.h"

// Wire constants are always named with dw::, apart from the record's own field widths.
namespace dw = DiscoveryWire;

namespace {

// Bounded view of one datagram: every read is checked against its length.
class CReplyReader {
 public:
  // A negative length counts as 0, so every read of at least one byte is refused.
  CReplyReader(const uint8_t* data, int length) : m_data(data), m_length(length > 0 ? length : 0) {}

  // Compares with m_length - size because offset + size could overflow. With length 60, Has(59, 1)
  // holds and Has(60, 1) does not.
  bool Has(int offset, int size) const { return offset >= 0 && size >= 0 && offset <= m_length - size; }
  // A byte that did not arrive reads as 0, just like a real 0; callers that must tell them apart
  // ask Has first.
  uint8_t Byte(int offset) const { return Has(offset, 1) ? m_data[offset] : 0; }
  // The part of a text slot that arrived, and how much of it.
  const char* Slot(int offset, int size, size_t* available) const {
    *available = 0;
    if (offset < 0 || offset >= m_length) return "";
    // A 20-byte slot at offset 50 of a 60-byte datagram yields 10 bytes. They need not end in a
    // NUL, so callers must respect available.
    const int room = m_length - offset < size ? m_length - offset : size;
    *available = static_cast<size_t>(room);
    return reinterpret_cast<const char*>(m_data + offset);
  }
  // Dotted text of the address at offset; text is left as it was when it did not arrive whole.
  void Address(int offset, char* text, int size) const {
    if (!Has(offset, 4)) return;
    std::snprintf(text, static_cast<size_t>(size), "%u.%u.%u.%u", m_data[offset], m_data[offset + 1],
                  m_data[offset + 2], m_data[offset + 3]);
  }

 private:
  const uint8_t* m_data;
  int m_length;
};

// Bounded twice: available limits what is read from the datagram, N what is written to the field.
template <size_t N>
void StoreSlot(char (&field)[N], const CReplyReader& in, int offset, int size) {
  size_t available = 0;
  const char* text = in.Slot(offset, size, &available);
  CDeviceRecord::StoreText(field, text, available);
}

// NULL marks an unknown type, which DecodeReply turns into the "Bad Format" record.
const dw::ReplyLayout* LayoutOfType(uint8_t type) {
  if (type == dw::kReplyTypeBasic || type == dw::kReplyTypeBasic2) return &dw::kBasicLayout;
  if (type == dw::kReplyTypeSerial) return &dw::kSerialLayout;
  return nullptr;
}

// The condition texts of a port entry, by condition byte 2-6.
const unsigned int kConditionTexts[] = {IDS_PORT_NO_PRINTER, IDS_PORT_TONER_LOW, IDS_PORT_PAPER_OUT,
                                        IDS_PORT_PAPER_JAM, IDS_PORT_DOOR_OPEN};

// Compared as whole texts with the server's status, so any change of wording or case stops the
// match.
const char* const kFirmwareErrorTexts[] = {
    "Error Reading or Writing to Flash Memory",
    "Self Test Detected an Error",
    "CRC Error, Code Space Invalid",
};
constexpr char kDownloadModeText[] = "Download Mode";

// Appends what fits and drops the rest: with size 30 and 28 characters used, one more character is
// added.
void AppendText(char* text, int size, const char* more) {
  const size_t used = std::strlen(text);
  if (used + 1 >= static_cast<size_t>(size)) return;
  CDeviceRecord::StoreTextInto(text + used, static_cast<size_t>(size) - used, more, std::strlen(more));
}

}  // namespace

// Runs from the last byte down because each byte's mask needs its predecessor still scrambled;
// going up would use decoded bytes. The sum with the chain constant wraps at 8 bits.
void CIpDeviceRecord::Unscramble(uint8_t field[dw::kCommunitySize], uint8_t key) {
  for (int i = dw::kCommunitySize - 1; i >= 1; --i)
    field[i] = static_cast<uint8_t>(field[i] ^ key ^ static_cast<uint8_t>(field[i - 1] + dw::kCommunityChainConstant));
  // The first byte has no predecessor and takes the key alone: 0x4B with key 0x0A becomes 0x41.
  field[0] = static_cast<uint8_t>(field[0] ^ key);
}

// Text must already be NUL-terminated, since the state goes after what is there. The longest
// built-in result, "Off-line: No Printer Attached", has 29 characters and just fits a 30-byte port
// status.
void CIpDeviceRecord::AppendPortStatus(char* text, int size, uint8_t status, uint8_t condition) {
  if (text == nullptr || size <= 0) return;
  char piece[kPortTextSize];
  // Every status byte other than the off-line value reads as on-line.
  LoadRecordText(status == dw::kPortStatusOffLine ? IDS_PORT_OFF_LINE : IDS_PORT_ON_LINE, piece, sizeof piece);
  AppendText(text, size, piece);
  if (condition == dw::kConditionNone) return;
  // Conditions 2-6 become indexes 0-4, so 4 picks the paper-out text; other values, except none,
  // give the general printer error.
  const unsigned int id = condition >= dw::kConditionNoPrinter && condition <= dw::kConditionDoorOpen
                              ? kConditionTexts[condition - dw::kConditionNoPrinter]
                              : IDS_PORT_PRINTER_ERROR;
  LoadRecordText(id, piece, sizeof piece);
  AppendText(text, size, ": ");
  AppendText(text, size, piece);
}

// Starts from 0, which replaces the no-response bit that Clear sets; a text that matches nothing
// leaves the word 0.
void CIpDeviceRecord::ClassifyGeneralStatus(const char* text) {
  m_statusBits = 0;
  for (DeviceStatusBits& word : m_portStatusBits) word = 0;
  if (text == nullptr) return;
  // Download mode may appear anywhere in the text, while the firmware errors must equal it.
  if (std::strstr(text, kDownloadModeText) != nullptr) m_statusBits = kStatusDownloadMode;
  for (const char* error : kFirmwareErrorTexts)
    if (std::strcmp(text, error) == 0) m_statusBits |= kStatusFirmwareError;
}

int CIpDeviceRecord::ParseReply(const uint8_t* reply, int length) {
  m_configured = FALSE;
  // Set before decoding, because a refusal inside DecodeReply sets it back to FALSE.
  m_replied = TRUE;
  const int result = DecodeReply(reply, length);
  // Only the SNMP cancel code is passed on, translated to the wait code. A refused datagram also
  // returns 0, so callers must look at HasReplied.
  return result == static_cast<int>(kCancelCodeSnmp) ? static_cast<int>(kCancelCodeWait) : 0;
}

void CIpDeviceRecord::Refuse() {
  m_replied = FALSE;
  Clear();
}

int CIpDeviceRecord::DecodeReply(const uint8_t* reply, int length) {
  const CReplyReader in(reply, length);
  // Signature and type are tested before the head's length, so an unknown type is reported even
  // when its datagram is shorter than the head.
  if (!HasReplySignature(reply, length) || !in.Has(dw::kReplyTypeOffset, 1)) {
    Refuse();
    return -1;
  }
  const dw::ReplyLayout* layout = LayoutOfType(in.Byte(dw::kReplyTypeOffset));
  if (layout == nullptr) {
    Refuse();
    // Must follow Refuse, whose Clear empties this text.
    StoreText(m_serverStatusText, kBadFormatText);
    if (CIpRecordServices* services = GetIpRecordServices()) services->ReportBadFormat();
    return -1;
  }
  // The hardware address and server id below are read straight from reply and rely on this check.
  if (!in.Has(0, dw::kHeadSize)) {
    Refuse();
    return -1;
  }
  // Whatever an earlier decoding left goes, so that only this reply shows; the IP address
  // stays until the reply's own replaces it.
  Clear();

  const uint8_t* hw = reply + dw::kHardwareAddressOffset;
  // Six bytes give 12 hex digits, which with the NUL fill the 13-byte field exactly.
  std::snprintf(m_hardwareAddress, sizeof m_hardwareAddress, "%02X%02X%02X%02X%02X%02X", hw[0], hw[1], hw[2],
                hw[3], hw[4], hw[5]);

  in.Address(layout->ipAddressOffset, m_ipAddress, kAddressSize);
  in.Address(layout->subnetMaskOffset, m_subnetMask, kAddressSize);
  in.Address(layout->gatewayOffset, m_defaultGateway, kAddressSize);

  // A negative offset means the layout has no serial text, so the number is built from three id
  // bytes, highest first: 01 02 03 gives 66051. The largest, 16777215, has 8 digits and fits the
  // 9-byte field.
  if (layout->serialNumberOffset < 0) {
    const unsigned long serial = (static_cast<unsigned long>(reply[dw::kServerIdOffset]) << 16) |
                                 (static_cast<unsigned long>(reply[dw::kServerIdOffset + 1]) << 8) |
                                 reply[dw::kServerIdOffset + 2];
    std::snprintf(m_serialNumber, sizeof m_serialNumber, "%lu", serial);
  } else {
    StoreSlot(m_serialNumber, in, layout->serialNumberOffset, layout->serialNumberSize);
  }

  StoreSlot(m_systemName, in, layout->systemNameOffset, layout->systemNameSize);
  StoreSlot(m_productType, in, dw::kProductTypeOffset, dw::kProductTypeSize);
  StoreSlot(m_productNumber, in, dw::kProductNumberOffset, dw::kProductNumberSize);
  StoreSlot(m_datecode, in, dw::kDatecodeOffset, dw::kDatecodeSize);
  StoreSlot(m_modelPrefix, in, dw::kModelPrefixOffset, dw::kModelPrefixSize);

  // A community whose field did not arrive whole stays empty: half a chain is no text.
  struct CommunityField {
    int offset;
    int keyOffset;
    char* text;
  };
  const CommunityField communities[] = {
      {layout->getCommunityOffset, layout->ipAddressOffset + dw::kGetKeyAddressByte, m_getCommunity},
      {layout->setCommunityOffset, layout->ipAddressOffset + dw::kSetKeyAddressByte, m_setCommunity},
  };
  for (const CommunityField& c : communities) {
    // Clear leaves communities alone, so an earlier one is removed here.
    c.text[0] = '\0';
    if (!in.Has(c.offset, dw::kCommunitySize)) continue;
    // Unscrambling works in place and the reply must not be written, so it runs on a copy. The key
    // is a byte of the server's own IP address in the reply.
    uint8_t field[dw::kCommunitySize];
    std::memcpy(field, reply + c.offset, sizeof field);
    Unscramble(field, in.Byte(c.keyOffset));
    StoreTextInto(c.text, CDeviceRecord::kCommunitySize, reinterpret_cast<const char*>(field), sizeof field);
  }

  int count = in.Byte(layout->portCountOffset);
  // The count comes from the wire and indexes the port arrays, so the cap must not exceed
  // kMaxDevicePorts.
  if (count > dw::kMaxPorts) count = dw::kMaxPorts;
  m_portCount = 0;
  for (int i = 0; i < count; ++i) {
    const int entry = layout->portsOffset + dw::kPortEntrySize * i;
    // Asks only for the bytes before the name, so an entry with a cut name still counts.
    if (!in.Has(entry, dw::kPortNameOffset)) break;
    StoreSlot(m_portName[i], in, entry + dw::kPortNameOffset, dw::kPortNameSize);
    AppendPortStatus(m_portStatus[i], kPortTextSize, reply[entry + dw::kPortStatusOffset],
                     reply[entry + dw::kPortConditionOffset]);
    std::snprintf(m_portNumber[i], kPortNumberSize, "%d", i + 1);
    // Updated per entry, so a stop at the third of four announced ports leaves a count of 2.
    m_portCount = i + 1;
  }

  int result = 0;
  // Runs once address, communities and ports are stored, so the services get a filled record. Its
  // result does not stop the decoding: even after a cancel the status below is completed.
  if (ReadExtendedInfoFlag.load()) {
    if (CIpRecordServices* services = GetIpRecordServices()) result = services->ReadExtendedInfo(*this);
  }

  // Sized by the basic layout; a longer slot of another layout would be cut to this.
  char generalStatus[dw::kBasicLayout.generalStatusSize + 1];
  size_t available = 0;
  const char* status = in.Slot(layout->generalStatusOffset, layout->generalStatusSize, &available);
  StoreTextInto(generalStatus, sizeof generalStatus, status, available);
  ClassifyGeneralStatus(generalStatus);
  // Needs both the port count and the status words, so it comes after the port loop and the
  // classification.
  UpdateLevelTexts();
  // A reply that ended before its address gives no address to call configured.
  m_configured = m_ipAddress[0] != '\0' && !IsUnconfiguredAddress(m_ipAddress) ? TRUE : FALSE;
  return result;
}
