// Datagram-socket operations shared by the UDP and the IPX transport (Windows only).
#pragma once

#include <winsock2.h>
#include <wsipx.h>

#include "SnmpTransport.h"

union SnmpSocketAddress {
  sockaddr any;
  sockaddr_in in;
  SOCKADDR_IPX ipx;
};

// What tells the two network transports apart.
struct SnmpSocketFamily {
  uint32_t transport;
  int family;
  int protocol;
  uint32_t SnmpSessionRecord::*openFlag;
  SnmpSocketPair SnmpSessionRecord::*sockets;
  // The agent's address of a destination entity; its size.
  int (*agentAddress)(const SnmpEntityRecord* entity, SnmpSocketAddress* address);
  // The local address to bind: any, or the trap port/socket.
  int (*localAddress)(bool trap, SnmpSocketAddress* address);
  // The sender's address into an entity of this transport.
  void (*senderToEntity)(const SnmpSocketAddress* address, SnmpEntityRecord* entity);
};

uint32_t SnmpSocketStartup();
uint32_t SnmpSocketCleanup();
uint32_t SnmpSocketOpen(const SnmpSocketFamily& family, SnmpSessionRecord* session);
uint32_t SnmpSocketClose(const SnmpSocketFamily& family, SnmpSessionRecord* session);
uint32_t SnmpSocketSend(const SnmpSocketFamily& family, SnmpSessionRecord* session,
                        const SnmpEntityRecord* destination, const smiOCTETS* octets);
uint32_t SnmpSocketReceive(const SnmpSocketFamily& family, SnmpSessionRecord* session,
                           SnmpEntityRecord* source, SnmpEntityRecord* destination,
                           smiOCTETS* octets);
uint32_t SnmpSocketRegister(const SnmpSocketFamily& family, SnmpSessionRecord* session,
                            uint32_t state);

// The open, close, send, receive and register calls of one transport's table: each hands that
// transport's family to the shared operation.
template <const SnmpSocketFamily& Family>
struct SnmpSocketCalls {
  static uint32_t Open(SnmpSessionRecord* session) { return SnmpSocketOpen(Family, session); }
  static uint32_t Close(SnmpSessionRecord* session) { return SnmpSocketClose(Family, session); }
  static uint32_t Send(SnmpSessionRecord* session, const SnmpEntityRecord* destination,
                       const smiOCTETS* octets) {
    return SnmpSocketSend(Family, session, destination, octets);
  }
  static uint32_t Receive(SnmpSessionRecord* session, SnmpEntityRecord* source,
                          SnmpEntityRecord* destination, smiOCTETS* octets) {
    return SnmpSocketReceive(Family, session, source, destination, octets);
  }
  static uint32_t Register(SnmpSessionRecord* session, uint32_t state) {
    return SnmpSocketRegister(Family, session, state);
  }
};

const SnmpTransportOps* SnmpUdpTransportTable();
const SnmpTransportOps* SnmpIpxTransportTable();
