// Hand-made discovery replies for the decoder tests, laid out by literal offsets.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace replybytes {

// The community chain as a server applies it, with the program's fixed byte 0x5C.
inline void Scramble(uint8_t* field, const std::string& plain, uint8_t key) {
  // Shorter text is zero-padded and longer text is cut at 32 bytes. The padding is scrambled too,
  // so the whole field gets written and a 32-character name has no terminator.
  uint8_t p[32] = {};
  std::memcpy(p, plain.data(), plain.size() < 32 ? plain.size() : 32);
  field[0] = static_cast<uint8_t>(p[0] ^ key);
  // Each byte is chained to the scrambled byte before it, not to the plain one, so the loop must
  // run upwards. With key 10, "pu" gives 0x70 ^ 0x0A = 0x7A, then 0x75 ^ 0x0A ^ (0x7A + 0x5C) =
  // 0xA9.
  for (int i = 1; i < 32; ++i) field[i] = static_cast<uint8_t>(p[i] ^ key ^ static_cast<uint8_t>(field[i - 1] + 0x5C));
}

struct Port {
  uint8_t status;
  uint8_t condition;
  std::string name;
};

struct Reply {
  uint8_t type = 1;
  std::string productNumber = "P1234";
  std::string productType = "NetPrint 300";
  std::string datecode = "0412";
  std::string modelPrefix = "QVT";
  uint8_t hw[6] = {0x02, 0x4B, 0x45, 0x01, 0x02, 0x03};
  std::string serial = "SN12345";  // type 3 only
  uint8_t ip[4] = {10, 1, 2, 3};
  uint8_t mask[4] = {255, 255, 255, 0};
  uint8_t gateway[4] = {10, 1, 2, 254};
  std::string systemName = "PS-0102";
  std::string getCommunity = "public";
  std::string setCommunity = "private";
  std::string generalStatus = "None";
  // Goes into the reply as it stands, whatever ports.size() is, so a reply can claim more or fewer
  // ports than it carries.
  int portCountByte = 2;
  std::vector<Port> ports = {{1, 1, "PORT1"}, {2, 4, "PORT2"}};
};

// Copies no terminator: a short text ends at the zeros Build filled in, and one that fills its
// room has none.
inline void Put(std::vector<uint8_t>& b, int offset, const std::string& text, int room) {
  std::memcpy(b.data() + offset, text.data(), text.size() < size_t(room) ? text.size() : size_t(room));
}

inline std::vector<uint8_t> Build(const Reply& r) {
  const bool t3 = r.type == 3;
  // Type 3 puts 12 serial bytes at 60, so its body starts at 72. In the other types bytes 60 and
  // 61 stay zero. The ports follow 285 bytes after the body start: 62 + 285 = 347.
  const int body = t3 ? 72 : 62;
  const int portsAt = t3 ? 357 : 347;
  std::vector<uint8_t> b(portsAt + 18 * r.ports.size(), 0);
  b[0] = ':'; b[1] = ','; b[2] = '.'; b[3] = r.type;
  Put(b, 4, r.productNumber, 8);
  Put(b, 12, r.productType, 20);
  Put(b, 32, r.datecode, 17);
  Put(b, 49, r.modelPrefix, 5);
  std::memcpy(b.data() + 54, r.hw, 6);
  if (t3) Put(b, 60, r.serial, 12);
  std::memcpy(b.data() + body, r.ip, 4);
  std::memcpy(b.data() + body + 4, r.mask, 4);
  std::memcpy(b.data() + body + 8, r.gateway, 4);
  Put(b, body + 12, r.systemName, 128);
  // The two names use different keys, the first and the last byte of the address, so changing ip
  // changes these fields as well.
  Scramble(b.data() + body + 140, r.getCommunity, r.ip[0]);
  Scramble(b.data() + body + 172, r.setCommunity, r.ip[3]);
  Put(b, body + 204, r.generalStatus, 80);
  b[body + 284] = static_cast<uint8_t>(r.portCountByte);
  for (size_t i = 0; i < r.ports.size(); ++i) {
    b[portsAt + 18 * i] = r.ports[i].status;
    b[portsAt + 18 * i + 1] = r.ports[i].condition;
    Put(b, portsAt + 18 * int(i) + 2, r.ports[i].name, 16);
  }
  return b;
}

}  // namespace replybytes
