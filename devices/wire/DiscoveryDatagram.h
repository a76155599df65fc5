// Building the discovery request and looking into received datagrams, on buffer and length.
// Platform-free; nothing here reads past the length it is given.
#pragma once

#include <cstdint>

#include "DiscoveryWire.h"

// The servers a search has heard already, in the order first heard; at most 179 of them.
class CDiscoveryIdList {
 public:
  struct Id {
    uint8_t bytes[DiscoveryWire::kServerIdSize];
  };

  int Count() const { return m_count; }
  bool IsFull() const { return m_count >= DiscoveryWire::kMaxRequestIds; }
  void Clear() { m_count = 0; }
  // False when the list is full (the id is not added).
  bool Add(const uint8_t id[DiscoveryWire::kServerIdSize]);
  bool Contains(const uint8_t id[DiscoveryWire::kServerIdSize]) const;
  const Id& At(int index) const { return m_ids[index]; }

 private:
  Id m_ids[DiscoveryWire::kMaxRequestIds] = {};
  int m_count = 0;
};

// Writes the request with the list's ids (NULL: none) into out; returns its length
// (6 + 3 ids), or -1 when size is too small.
int BuildDiscoveryRequest(const CDiscoveryIdList* ids, uint8_t* out, int size);

// True when the datagram starts with the reply signature ':' ',' '.'.
bool HasReplySignature(const uint8_t* data, int length);

// The server id (bytes 57-59) of a reply; false when the datagram is too short to hold it.
bool GetReplyServerId(const uint8_t* data, int length, uint8_t id[DiscoveryWire::kServerIdSize]);

// The model prefix text of a reply (at most 3 characters, NUL-terminated) into prefix;
// false (and an empty text) when the datagram is too short to hold its slot.
constexpr int kModelPrefixTextSize = 4;
bool GetReplyModelPrefix(const uint8_t* data, int length, char prefix[kModelPrefixTextSize]);
