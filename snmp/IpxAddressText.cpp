// IPX entity texts: "network-node" (or "network:node") in hexadecimal, and back.
#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include "SnmpTransport.h"

namespace {

// Both bounds count the separator: 21 is 8 + 1 + 12, while the lower bound admits fields with
// fewer digits than the full form.
const size_t kIpxTextMin = 12;
const size_t kIpxTextMax = 21;
const size_t kIpxNetworkDigits = 8;
const size_t kIpxNodeDigits = 12;
const uint32_t kIpxTextSize = 22;  // 8 + '-' + 12 + NUL
const char kIpxZeroText[] = "00000000-000000000000";

// Knows lower-case letters only, so the text has to be lowered before it gets here.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Places the digits right-aligned in field; an odd count reads as if a 0 followed the last.
bool ReadHexField(const char* digits, size_t count, size_t maxDigits, uint8_t* field,
                  size_t fieldSize) {
  // The limit also keeps out from starting in front of field, provided maxDigits is at most twice
  // fieldSize.
  if (count > maxDigits) return false;
  // Every digit is tested before the first write, so a rejected field stays untouched.
  for (size_t i = 0; i < count; ++i) {
    if (HexValue(digits[i]) < 0) return false;
  }
  // "abc" gives 2 bytes, AB C0, and a 4-byte field ends up 00 00 AB C0 if the caller zeroed it. No
  // digits at all write nothing and succeed.
  size_t bytes = (count + 1) / 2;
  uint8_t* out = field + fieldSize - bytes;
  for (size_t i = 0; i < bytes; ++i) {
    int high = HexValue(digits[2 * i]);
    int low = 2 * i + 1 < count ? HexValue(digits[2 * i + 1]) : 0;
    out[i] = static_cast<uint8_t>(high << 4 | low);
  }
  return true;
}

}  // namespace

uint32_t SnmpIpxTextToEntity(const char* text, SnmpEntityRecord* entity) {
  entity->transport = SNMP_TRANSPORT_IPX;
  size_t length = strlen(text);
  if (length < kIpxTextMin || length > kIpxTextMax) return SNMPAPI_ENTITY_UNKNOWN;
  char lower[kIpxTextMax + 1];
  // Runs to length inclusive to copy the NUL, which strchr and strlen rely on below.
  for (size_t i = 0; i <= length; ++i) lower[i] = static_cast<char>(tolower(static_cast<unsigned char>(text[i])));
  memset(&entity->ipx, 0, sizeof entity->ipx);
  entity->ipx.socket[0] = SNMP_IPX_AGENT_SOCKET >> 8;
  entity->ipx.socket[1] = SNMP_IPX_AGENT_SOCKET & 0xFF;
  // A colon counts only when there is no dash; in a mixed text it fails later as a non-digit.
  const char* separator = strchr(lower, '-');
  if (!separator) separator = strchr(lower, ':');
  if (!separator) return SNMPAPI_ENTITY_UNKNOWN;
  size_t networkDigits = static_cast<size_t>(separator - lower);
  const char* node = separator + 1;
  if (!ReadHexField(lower, networkDigits, kIpxNetworkDigits, entity->ipx.network,
                    sizeof entity->ipx.network) ||
      !ReadHexField(node, strlen(node), kIpxNodeDigits, entity->ipx.node,
                    sizeof entity->ipx.node)) {
    // The network may already be filled when the node fails, so both are cleared; transport and
    // socket stay set.
    memset(entity->ipx.network, 0, sizeof entity->ipx.network);
    memset(entity->ipx.node, 0, sizeof entity->ipx.node);
    return SNMPAPI_ENTITY_UNKNOWN;
  }
  return SNMPAPI_SUCCESS;
}

uint32_t SnmpIpxEntityToText(const SnmpEntityRecord* entity, uint32_t size, char* buffer) {
  if (size < kIpxTextSize) return SNMPAPI_OUTPUT_TRUNCATED;
  const uint8_t* n = entity->ipx.network;
  const uint8_t* d = entity->ipx.node;
  snprintf(buffer, kIpxTextSize, "%02X%02X%02X%02X-%02X%02X%02X%02X%02X%02X", n[0], n[1], n[2],
           n[3], d[0], d[1], d[2], d[3], d[4], d[5]);
  // An all-zero address reports failure, yet its text is already in the buffer.
  return strcmp(buffer, kIpxZeroText) == 0 ? uint32_t(SNMPAPI_ENTITY_UNKNOWN) : uint32_t(SNMPAPI_SUCCESS);
}
