// The single query of one server's address over a datagram socket.
#pragma once

#include <winsock2.h>

#include <cstdint>

#include "IpDeviceRecord.h"

// Sends a discovery datagram to the dotted address on the discovery port: 0 sent, 1 failed.
// A text that is no address fails without sending: converted as it stands it would become the
// all-ones broadcast address.
int SendDiscoveryRequest(SOCKET s, const char* address, const uint8_t* data, int length);

// Sends the plain request to the record's IP address and decodes the reply that comes from
// exactly that address (its dotted text): 0 decoded, 2 cancelled, -1 no socket, the send
// failed or no reply within a Broadcast period. buffer: 548 bytes, or NULL for one of its own.
int QueryIpRecord(CIpDeviceRecord& record, unsigned char* buffer);
