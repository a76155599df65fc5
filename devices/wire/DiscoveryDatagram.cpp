// The discovery request, the heard-server id list, and the probes a receiver runs on a datagram.
#include "DiscoveryDatagram.h"

#include <cstring>

using namespace DiscoveryWire;

bool CDiscoveryIdList::Add(const uint8_t id[kServerIdSize]) {
  if (IsFull()) return false;
  std::memcpy(m_ids[m_count].bytes, id, kServerIdSize);
  ++m_count;
  return true;
}

bool CDiscoveryIdList::Contains(const uint8_t id[kServerIdSize]) const {
  for (int i = 0; i < m_count; ++i)
    if (std::memcmp(m_ids[i].bytes, id, kServerIdSize) == 0) return true;
  return false;
}

int BuildDiscoveryRequest(const CDiscoveryIdList* ids, uint8_t* out, int size) {
  const int count = ids != nullptr ? ids->Count() : 0;
  const int length = kRequestIdsOffset + kServerIdSize * count;
  if (out == nullptr || size < length) return -1;
  std::memcpy(out, kRequestSignature, sizeof(kRequestSignature));
  out[kRequestTypeOffset] = kRequestTypeDiscovery;
  out[kRequestCountOffset] = static_cast<uint8_t>(count & 0xFF);
  out[kRequestCountOffset + 1] = static_cast<uint8_t>(count >> 8);
  for (int i = 0; i < count; ++i)
    std::memcpy(out + kRequestIdsOffset + kServerIdSize * i, ids->At(i).bytes, kServerIdSize);
  return length;
}

bool HasReplySignature(const uint8_t* data, int length) {
  return data != nullptr && length >= static_cast<int>(sizeof(kReplySignature)) &&
         std::memcmp(data, kReplySignature, sizeof(kReplySignature)) == 0;
}

bool GetReplyServerId(const uint8_t* data, int length, uint8_t id[kServerIdSize]) {
  if (data == nullptr || length < kServerIdOffset + kServerIdSize) return false;
  std::memcpy(id, data + kServerIdOffset, kServerIdSize);
  return true;
}

bool GetReplyModelPrefix(const uint8_t* data, int length, char prefix[kModelPrefixTextSize]) {
  prefix[0] = '\0';
  if (data == nullptr || length < kModelPrefixOffset + kModelPrefixSize) return false;
  int n = 0;
  while (n < kModelPrefixTextSize - 1 && data[kModelPrefixOffset + n] != 0) {
    prefix[n] = static_cast<char>(data[kModelPrefixOffset + n]);
    ++n;
  }
  prefix[n] = '\0';
  return true;
}
