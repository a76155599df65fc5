// The simulated server's side of the discovery protocol: reading a request, building its reply.
#pragma once

#include <cstdint>
#include <vector>

#include "SimConfig.h"

namespace printsim {

enum class RequestVerdict { NotARequest, Listed, Answer };

// Whether a datagram is a discovery request and, when it is, whether it lists this server id.
// Only the ids that the datagram really holds are looked at.
RequestVerdict ReadRequest(const uint8_t* data, int length, const uint8_t serverId[3]);

// The reply of server, as its firmware lays it out for its reply type.
std::vector<uint8_t> BuildReply(const SimServer& server);

// A reply spoiled on the way: the signature and type, then a few scrambled bytes, cut short.
std::vector<uint8_t> GarbleReply(const std::vector<uint8_t>& reply);

// The community chain as the firmware applies it: 32 bytes from the plain text and a key byte.
void ScrambleCommunity(const std::string& plain, uint8_t key, uint8_t out[32]);

}  // namespace printsim
