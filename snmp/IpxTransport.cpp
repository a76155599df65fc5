// The IPX transport: agents at socket 0x900F, traps on socket 0x9010.
#include <string.h>

#include "SocketTransport.h"

namespace {

int IpxAgentAddress(const SnmpEntityRecord* entity, SnmpSocketAddress* address) {
  memset(address, 0, sizeof *address);
  address->ipx.sa_family = AF_IPX;
  memcpy(address->ipx.sa_netnum, entity->ipx.network, sizeof entity->ipx.network);
  memcpy(address->ipx.sa_nodenum, entity->ipx.node, sizeof entity->ipx.node);
  memcpy(&address->ipx.sa_socket, entity->ipx.socket, sizeof entity->ipx.socket);
  return sizeof address->ipx;
}

int IpxLocalAddress(bool trap, SnmpSocketAddress* address) {
  memset(address, 0, sizeof *address);
  address->ipx.sa_family = AF_IPX;
  if (trap) address->ipx.sa_socket = htons(SNMP_IPX_TRAP_SOCKET);
  return sizeof address->ipx;
}

void IpxSenderToEntity(const SnmpSocketAddress* address, SnmpEntityRecord* entity) {
  entity->transport = SNMP_TRANSPORT_IPX;
  memcpy(entity->ipx.network, address->ipx.sa_netnum, sizeof entity->ipx.network);
  memcpy(entity->ipx.node, address->ipx.sa_nodenum, sizeof entity->ipx.node);
  memcpy(entity->ipx.socket, &address->ipx.sa_socket, sizeof entity->ipx.socket);
}

const SnmpSocketFamily kIpx = {SNMP_TRANSPORT_IPX, AF_IPX, NSPROTO_IPX, &SnmpSessionRecord::ipxOpen,
                               &SnmpSessionRecord::ipx, IpxAgentAddress, IpxLocalAddress,
                               IpxSenderToEntity};

uint32_t IpxOpen(SnmpSessionRecord* session) { return SnmpSocketOpen(kIpx, session); }
uint32_t IpxClose(SnmpSessionRecord* session) { return SnmpSocketClose(kIpx, session); }
uint32_t IpxSend(SnmpSessionRecord* session, const SnmpEntityRecord* destination,
                 const smiOCTETS* octets) {
  return SnmpSocketSend(kIpx, session, destination, octets);
}
uint32_t IpxReceive(SnmpSessionRecord* session, SnmpEntityRecord* source,
                    SnmpEntityRecord* destination, smiOCTETS* octets) {
  return SnmpSocketReceive(kIpx, session, source, destination, octets);
}
uint32_t IpxRegister(SnmpSessionRecord* session, uint32_t state) {
  return SnmpSocketRegister(kIpx, session, state);
}

const SnmpTransportOps kIpxOps = {SnmpSocketStartup, SnmpSocketCleanup, IpxOpen, IpxClose,
                                  IpxSend, IpxReceive, IpxRegister, SnmpIpxTextToEntity,
                                  SnmpIpxEntityToText, {}, nullptr};

}  // namespace

const SnmpTransportOps* SnmpIpxTransportTable() { return &kIpxOps; }
