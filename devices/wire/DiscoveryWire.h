// Discovery on the wire (addresses, the request and the three reply layouts), shared with the print-server simulator.
#pragma once

#include <cstdint>

namespace DiscoveryWire {

// The servers' discovery port until the device-access table says otherwise.
constexpr uint16_t kDefaultPort = 4201;

// Where a search sends its requests: the local network (the limited broadcast) and the servers'
// multicast group (the string table may name another group; this is the one without it).
constexpr char kLimitedBroadcastAddress[] = "255.255.255.255";
constexpr char kDefaultMulticastAddress[] = "224.0.1.55";
// The maker's model prefix in a reply, when the string table names none.
constexpr char kDefaultMakerModelPrefix[] = "QVT";

// Request: '.' ',' ':' then the request type, a little-endian id count and the ids.
constexpr uint8_t kRequestSignature[3] = {0x2E, 0x2C, 0x3A};
constexpr uint8_t kRequestTypeDiscovery = 0x01;
constexpr int kRequestTypeOffset = 3;
constexpr int kRequestCountOffset = 4;
constexpr int kRequestIdsOffset = 6;
constexpr int kServerIdSize = 3;
constexpr int kMaxRequestIds = 179;
constexpr int kMaxRequestSize = kRequestIdsOffset + kServerIdSize * kMaxRequestIds;  // 543

// Reply: ':' ',' '.' then the reply type; receivers read replies into a buffer of this size.
constexpr uint8_t kReplySignature[3] = {0x3A, 0x2C, 0x2E};
constexpr int kReplyBufferSize = 548;
constexpr int kReplyTypeOffset = 3;
constexpr uint8_t kReplyTypeBasic = 1;
constexpr uint8_t kReplyTypeBasic2 = 2;
constexpr uint8_t kReplyTypeSerial = 3;

// Common head of every reply type.
constexpr int kProductNumberOffset = 4;
constexpr int kProductNumberSize = 8;
constexpr int kProductTypeOffset = 12;
constexpr int kProductTypeSize = 20;
constexpr int kDatecodeOffset = 32;
constexpr int kDatecodeSize = 17;
constexpr int kModelPrefixOffset = 49;
constexpr int kModelPrefixSize = 5;
constexpr int kHardwareAddressOffset = 54;
constexpr int kHardwareAddressSize = 6;
// The server id is the last three bytes of the hardware address.
constexpr int kServerIdOffset = 57;
constexpr int kHeadSize = 60;

// Where the body fields of one reply type lie.
struct ReplyLayout {
  int serialNumberOffset;  // -1: the serial number is made from the server id
  int serialNumberSize;
  int ipAddressOffset;
  int subnetMaskOffset;
  int gatewayOffset;
  int systemNameOffset;
  int systemNameSize;
  int getCommunityOffset;
  int setCommunityOffset;
  int generalStatusOffset;
  int generalStatusSize;
  int portCountOffset;
  int portsOffset;
};

// Types 1 and 2.
constexpr ReplyLayout kBasicLayout = {-1, 0, 62, 66, 70, 74, 128, 202, 234, 266, 80, 346, 347};
// Type 3.
constexpr ReplyLayout kSerialLayout = {60, 12, 72, 76, 80, 84, 128, 212, 244, 276, 80, 356, 357};

constexpr int kCommunitySize = 32;
// The GET community is unscrambled with this byte of the IP address as key, the SET one with the other.
constexpr int kGetKeyAddressByte = 0;
constexpr int kSetKeyAddressByte = 3;

// Port entry: status byte, condition byte, then the port name.
constexpr int kPortEntrySize = 18;
constexpr int kPortStatusOffset = 0;
constexpr int kPortConditionOffset = 1;
constexpr int kPortNameOffset = 2;
constexpr int kPortNameSize = 16;
constexpr int kMaxPorts = 6;
constexpr uint8_t kPortStatusOffLine = 2;
constexpr uint8_t kConditionNone = 1;
constexpr uint8_t kConditionNoPrinter = 2;
constexpr uint8_t kConditionTonerLow = 3;
constexpr uint8_t kConditionPaperOut = 4;
constexpr uint8_t kConditionPaperJam = 5;
constexpr uint8_t kConditionDoorOpen = 6;

// The one fixed byte of the community chain that servers and this program share: each
// scrambled byte is the plain byte XOR the key byte XOR (the scrambled byte before it + this).
constexpr uint8_t kCommunityChainConstant = 0x5C;

}  // namespace DiscoveryWire
