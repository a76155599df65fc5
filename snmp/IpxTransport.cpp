// The IPX transport: agents at socket 0x900F, traps on socket 0x9010.
#include <string.h>

#include "SocketTransport.h"

namespace {

// Turns entity records into IPX socket addresses and back for the shared socket code. kIpx bundles
// these functions with the address family, the protocol and the session's IPX fields,
// SnmpSocketCalls is instantiated over it, and kIpxOps publishes the resulting calls beside the
// text conversions. Network, node and socket number are copied as raw bytes, so the entity's
// high-byte-first socket needs no swap.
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
  // Without trap the socket stays 0 from the memset, which lets the system choose a number at
  // bind.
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

using IpxCalls = SnmpSocketCalls<kIpx>;

// The null last entry is where the serial table has its query function.
const SnmpTransportOps kIpxOps = {SnmpSocketStartup, SnmpSocketCleanup, IpxCalls::Open,
                                  IpxCalls::Close, IpxCalls::Send, IpxCalls::Receive,
                                  IpxCalls::Register, SnmpIpxTextToEntity,
                                  SnmpIpxEntityToText, {}, nullptr};

}  // namespace

const SnmpTransportOps* SnmpIpxTransportTable() { return &kIpxOps; }
