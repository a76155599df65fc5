// Request reading and reply building of a simulated print server, on the shared wire layout.
#include "SimReply.h"

#include <cstring>

#include "DiscoveryWire.h"

namespace printsim {

namespace dw = DiscoveryWire;

namespace {

// A text into its slot: cut to the slot, NUL-padded (a text that fills it has no NUL).
void PutText(std::vector<uint8_t>& b, int offset, const std::string& text, int slot) {
  // The padding is not written here: it relies on b being zero-filled, as BuildReply creates it.
  // The slot must lie inside b.
  const size_t n = text.size() < size_t(slot) ? text.size() : size_t(slot);
  std::memcpy(b.data() + offset, text.data(), n);
}

void PutAddress(std::vector<uint8_t>& b, int offset, const std::string& text) {
  // Empty text leaves these zeros, so the field reads 0.0.0.0.
  uint8_t a[4] = {0, 0, 0, 0};
  ParseAddress(text, a);
  std::memcpy(b.data() + offset, a, 4);
}

}  // namespace

RequestVerdict ReadRequest(const uint8_t* data, int length, const uint8_t serverId[3]) {
  // The length is tested first, so a datagram too short for the fixed part is not read further.
  if (length < dw::kRequestIdsOffset || std::memcmp(data, dw::kRequestSignature, 3) != 0 ||
      data[dw::kRequestTypeOffset] != dw::kRequestTypeDiscovery)
    return RequestVerdict::NotARequest;
  // The count is sent low byte first: 02 01 means 258.
  const int count = data[dw::kRequestCountOffset] | (data[dw::kRequestCountOffset + 1] << 8);
  for (int i = 0; i < count; ++i) {
    const int at = dw::kRequestIdsOffset + dw::kServerIdSize * i;
    // The count is only the sender's claim. An id that would pass the end of the datagram ends the
    // search, and the server answers as if it were not listed.
    if (at + dw::kServerIdSize > length) break;
    if (std::memcmp(data + at, serverId, dw::kServerIdSize) == 0) return RequestVerdict::Listed;
  }
  return RequestVerdict::Answer;
}

void ScrambleCommunity(const std::string& plain, uint8_t key, uint8_t out[32]) {
  // Shorter text is filled with zeros, which go through the chain too; longer text is cut.
  uint8_t p[dw::kCommunitySize] = {};
  std::memcpy(p, plain.data(), plain.size() < sizeof p ? plain.size() : sizeof p);
  out[0] = static_cast<uint8_t>(p[0] ^ key);
  // Each byte depends on the scrambled byte before it, with the sum wrapping at 256. A receiver
  // that knows the key can undo this from the scrambled bytes alone.
  for (int i = 1; i < dw::kCommunitySize; ++i)
    out[i] = static_cast<uint8_t>(p[i] ^ key ^ static_cast<uint8_t>(out[i - 1] + dw::kCommunityChainConstant));
}

std::vector<uint8_t> BuildReply(const SimServer& s) {
  // Unknown types go out in the first layout, as a newer firmware's reply would look to us.
  const dw::ReplyLayout& layout = s.type == dw::kReplyTypeSerial ? dw::kSerialLayout : dw::kBasicLayout;
  const int entries = static_cast<int>(s.ports.size());
  // Sized once for all entries and never grown, so pointers into it stay valid; the zeros serve as
  // padding for the text fields.
  std::vector<uint8_t> b(layout.portsOffset + dw::kPortEntrySize * entries, 0);
  std::memcpy(b.data(), dw::kReplySignature, 3);
  b[dw::kReplyTypeOffset] = s.type;
  PutText(b, dw::kProductNumberOffset, s.productNumber, dw::kProductNumberSize);
  PutText(b, dw::kProductTypeOffset, s.productType, dw::kProductTypeSize);
  PutText(b, dw::kDatecodeOffset, s.datecode, dw::kDatecodeSize);
  PutText(b, dw::kModelPrefixOffset, s.modelPrefix, dw::kModelPrefixSize);
  std::memcpy(b.data() + dw::kHardwareAddressOffset, s.hw, dw::kHardwareAddressSize);
  // A negative offset marks a layout without a serial number.
  if (layout.serialNumberOffset >= 0) PutText(b, layout.serialNumberOffset, s.serialNumber, layout.serialNumberSize);
  PutAddress(b, layout.ipAddressOffset, s.ipAddress.empty() ? s.bindAddress : s.ipAddress);
  PutAddress(b, layout.subnetMaskOffset, s.subnetMask);
  PutAddress(b, layout.gatewayOffset, s.gateway);
  PutText(b, layout.systemNameOffset, s.systemName, layout.systemNameSize);
  // The scrambling keys are bytes of the reported address, not of the bound one, so the address
  // must be in the buffer before the communities are written.
  const uint8_t* ip = b.data() + layout.ipAddressOffset;
  ScrambleCommunity(s.getCommunity, ip[dw::kGetKeyAddressByte], b.data() + layout.getCommunityOffset);
  ScrambleCommunity(s.setCommunity, ip[dw::kSetKeyAddressByte], b.data() + layout.setCommunityOffset);
  PutText(b, layout.generalStatusOffset, s.generalStatus, layout.generalStatusSize);
  // A set portCountByte changes this byte only: with port-count 9 and two entries, the reply says
  // 9 but carries two.
  b[layout.portCountOffset] = static_cast<uint8_t>(s.portCountByte >= 0 ? s.portCountByte : entries);
  for (int i = 0; i < entries; ++i) {
    const int at = layout.portsOffset + dw::kPortEntrySize * i;
    b[at + dw::kPortStatusOffset] = s.ports[i].status;
    b[at + dw::kPortConditionOffset] = s.ports[i].condition;
    PutText(b, at + dw::kPortNameOffset, s.ports[i].name, dw::kPortNameSize);
  }
  return b;
}

std::vector<uint8_t> GarbleReply(const std::vector<uint8_t>& reply) {
  constexpr size_t kGarbledLength = 41;
  // Replies shorter than the limit are taken whole, so the range never passes the end of reply.
  std::vector<uint8_t> g(reply.begin(), reply.begin() + (reply.size() < kGarbledLength ? reply.size() : kGarbledLength));
  // Starts behind the type byte, so the signature and type still look right; a padding zero turns
  // into A5.
  for (size_t i = dw::kReplyTypeOffset + 1; i < g.size(); ++i) g[i] = static_cast<uint8_t>(g[i] ^ 0xA5);
  return g;
}

}  // namespace printsim
