// The transport tables of the platform-free build: entity texts work, sockets never open, and
// the serial transport has only the ports that a test puts in place.
#include <stdio.h>
#include <string.h>

#include "SnmpTransport.h"

namespace {

const char kZeroAddressText[] = "0.0.0.0";
const uint32_t kLongestIpv4Text = 16;  // "255.255.255.255" and its NUL

// Start-up reports failure while clean-up and close succeed, so a caller can still run its
// shutdown path.
uint32_t NoSocketLibrary() { return SNMPAPI_FAILURE; }
uint32_t Done() { return SNMPAPI_SUCCESS; }
uint32_t NoSockets(SnmpSessionRecord*) { return SNMPAPI_TL_NOT_INITIALIZED; }
uint32_t NothingToClose(SnmpSessionRecord*) { return SNMPAPI_SUCCESS; }
uint32_t NoSend(SnmpSessionRecord*, const SnmpEntityRecord*, const smiOCTETS*) {
  return SNMPAPI_TL_NOT_INITIALIZED;
}
// The same answer as the socket transport gives when no datagram waits.
uint32_t NoReceive(SnmpSessionRecord*, SnmpEntityRecord*, SnmpEntityRecord*, smiOCTETS*) {
  return SNMPAPI_NOOP;
}
uint32_t NoRegister(SnmpSessionRecord*, uint32_t) { return SNMPAPI_TL_NOT_INITIALIZED; }

// Four decimal parts of 0 to 255; no host names without a resolver.
uint32_t Ipv4TextToEntity(const char* text, SnmpEntityRecord* entity) {
  entity->transport = SNMP_TRANSPORT_UDP;
  unsigned parts[4];
  char end;
  if (sscanf(text, "%3u.%3u.%3u.%3u%c", &parts[0], &parts[1], &parts[2], &parts[3], &end) != 4)
    return SNMPAPI_ENTITY_UNKNOWN;
  for (int i = 0; i < 4; ++i) {
    if (parts[i] > 255) return SNMPAPI_ENTITY_UNKNOWN;
    entity->ipv4[i] = static_cast<uint8_t>(parts[i]);
  }
  return SNMPAPI_SUCCESS;
}

uint32_t Ipv4EntityToText(const SnmpEntityRecord* entity, uint32_t size, char* buffer) {
  char text[kLongestIpv4Text];
  snprintf(text, sizeof text, "%u.%u.%u.%u", entity->ipv4[0], entity->ipv4[1], entity->ipv4[2],
           entity->ipv4[3]);
  if (strlen(text) >= size) return SNMPAPI_OUTPUT_TRUNCATED;
  memcpy(buffer, text, strlen(text) + 1);
  // The zero address is written to the buffer like any other and yet reported as unknown.
  return strcmp(buffer, kZeroAddressText) == 0 ? uint32_t(SNMPAPI_ENTITY_UNKNOWN) : uint32_t(SNMPAPI_SUCCESS);
}

// The entries are matched by position, so their order must follow the members of SnmpTransportOps.
const SnmpTransportOps kUdpOps = {NoSocketLibrary, Done, NoSockets, NothingToClose, NoSend,
                                  NoReceive, NoRegister, Ipv4TextToEntity, Ipv4EntityToText,
                                  {}, nullptr};
const SnmpTransportOps kIpxOps = {NoSocketLibrary, Done, NoSockets, NothingToClose, NoSend,
                                  NoReceive, NoRegister, SnmpIpxTextToEntity, SnmpIpxEntityToText,
                                  {}, nullptr};

}  // namespace

const SnmpTransportOps* SnmpTransportTable(uint32_t transport) {
  switch (transport) {
    case SNMP_TRANSPORT_UDP:
      return &kUdpOps;
    case SNMP_TRANSPORT_IPX:
      return &kIpxOps;
    case SNMP_TRANSPORT_SERIAL:
      return SnmpSerialTransportTable();
  }
  // Callers must be ready for null when the number names none of the three transports.
  return nullptr;
}
