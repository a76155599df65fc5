// The UDP/IP transport: agents at port 161, traps on port 162, IPv4 entity texts.
#include <stdio.h>
#include <string.h>

#include "SnmpLock.h"
#include "SocketTransport.h"

namespace {

const char kZeroAddressText[] = "0.0.0.0";

int UdpAgentAddress(const SnmpEntityRecord* entity, SnmpSocketAddress* address) {
  memset(address, 0, sizeof *address);
  address->in.sin_family = AF_INET;
  address->in.sin_port = htons(SNMP_UDP_AGENT_PORT);
  // The entity keeps its four bytes in network order, so they are copied unchanged; only the port
  // needs htons.
  memcpy(&address->in.sin_addr, entity->ipv4, sizeof entity->ipv4);
  // The length of the IPv4 form, not of the whole union, because it is passed on as the address
  // length of the socket calls.
  return sizeof address->in;
}

int UdpLocalAddress(bool trap, SnmpSocketAddress* address) {
  memset(address, 0, sizeof *address);
  address->in.sin_family = AF_INET;
  // Port 0 lets the system pick a free port for ordinary traffic; traps need the fixed port that
  // agents send to.
  address->in.sin_port = htons(trap ? SNMP_UDP_TRAP_PORT : 0);
  address->in.sin_addr.s_addr = htonl(INADDR_ANY);
  return sizeof address->in;
}

// The sender's port is not kept, so replies to this entity go to the agent port.
void UdpSenderToEntity(const SnmpSocketAddress* address, SnmpEntityRecord* entity) {
  entity->transport = SNMP_TRANSPORT_UDP;
  memcpy(entity->ipv4, &address->in.sin_addr, sizeof entity->ipv4);
}

const SnmpSocketFamily kUdp = {SNMP_TRANSPORT_UDP, AF_INET, 0, &SnmpSessionRecord::udpOpen,
                               &SnmpSessionRecord::udp, UdpAgentAddress, UdpLocalAddress,
                               UdpSenderToEntity};

using UdpCalls = SnmpSocketCalls<kUdp>;

uint32_t UdpTextToEntity(const char* text, SnmpEntityRecord* entity) {
  entity->transport = SNMP_TRANSPORT_UDP;
  unsigned long address = inet_addr(text);
  // Text that inet_addr cannot read as a number is tried as a host name.
  if (address == INADDR_NONE) {
    // A name look-up may wait on the network: the library's lock is let go meanwhile (the
    // look-up's result belongs to this thread, the entity is not handed out yet).
    SnmpLockReleased unlocked;
    hostent* host = gethostbyname(text);
    // Only the first IPv4 address of the host is used.
    if (!host || host->h_addrtype != AF_INET || !host->h_addr_list[0]) return SNMPAPI_ENTITY_UNKNOWN;
    memcpy(entity->ipv4, host->h_addr_list[0], sizeof entity->ipv4);
    return SNMPAPI_SUCCESS;
  }
  memcpy(entity->ipv4, &address, sizeof entity->ipv4);
  return SNMPAPI_SUCCESS;
}

uint32_t UdpEntityToText(const SnmpEntityRecord* entity, uint32_t size, char* buffer) {
  in_addr address;
  memcpy(&address, entity->ipv4, sizeof entity->ipv4);
  // The text lies in a buffer that Winsock reuses, so it is copied out before any further socket
  // call.
  const char* text = inet_ntoa(address);
  if (!text || strlen(text) >= size) return SNMPAPI_OUTPUT_TRUNCATED;
  memcpy(buffer, text, strlen(text) + 1);
  // The zero address still fills the buffer, but is reported as unknown.
  return strcmp(buffer, kZeroAddressText) == 0 ? uint32_t(SNMPAPI_ENTITY_UNKNOWN) : uint32_t(SNMPAPI_SUCCESS);
}

const SnmpTransportOps kUdpOps = {SnmpSocketStartup, SnmpSocketCleanup, UdpCalls::Open,
                                  UdpCalls::Close, UdpCalls::Send, UdpCalls::Receive,
                                  UdpCalls::Register, UdpTextToEntity,
                                  UdpEntityToText, {}, nullptr};

}  // namespace

const SnmpTransportOps* SnmpUdpTransportTable() { return &kUdpOps; }
