// Test helper: a small uncompressed AVI clip (16 x 16 pixels, 24-bit, a few frames).
#pragma once

#include <cstdint>
#include <string>

namespace kes {

// Builds a complete RIFF/AVI file in memory as one string, from the inside out. Put16 and Put32
// append little-endian numbers, Chunk puts a four-byte id and a size before a body, List nests
// chunks, and TinyAvi joins headers, frames and index. Sizes are taken from finished bodies, so an
// inner part must be complete before it is wrapped.
inline void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xFF);
}
inline void Put16(std::string& s, uint16_t v) {
  s += char(v & 0xFF);
  s += char(v >> 8);
}
inline std::string Chunk(const char* id, const std::string& body) {
  std::string s(id, 4);
  Put32(s, uint32_t(body.size()));
  s += body;
  // The pad byte keeps the next chunk on an even offset and is not counted in the size: a 5-byte
  // body stores 5 and takes 14 bytes.
  if (body.size() % 2) s += '\0';
  return s;
}
inline std::string List(const char* type, const std::string& body) { return Chunk("LIST", std::string(type, 4) + body); }

inline std::string TinyAvi(int frames = 4) {
  const uint32_t w = 16, h = 16, frameSize = w * h * 3;
  std::string avih;
  for (uint32_t v : {100000u, 0u, 0u, 0x10u, uint32_t(frames), 0u, 1u, frameSize, w, h, 0u, 0u, 0u, 0u}) Put32(avih, v);
  std::string strh = "vidsDIB ";
  Put32(strh, 0);
  Put16(strh, 0);
  Put16(strh, 0);
  for (uint32_t v : {0u, 1u, 10u, 0u, uint32_t(frames), frameSize, 0xFFFFFFFFu, 0u}) Put32(strh, v);
  for (uint16_t v : {uint16_t(0), uint16_t(0), uint16_t(w), uint16_t(h)}) Put16(strh, v);
  std::string strf;
  for (uint32_t v : {40u, w, h}) Put32(strf, v);
  Put16(strf, 1);
  Put16(strf, 24);
  for (uint32_t v : {0u, frameSize, 0u, 0u, 0u, 0u}) Put32(strf, v);
  const std::string hdrl = List("hdrl", Chunk("avih", avih) + List("strl", Chunk("strh", strh) + Chunk("strf", strf)));
  std::string movi, idx1;
  // Index offsets count from the "movi" type word: the first frame is at 4, the second at 4 + 8 +
  // 768 = 780.
  uint32_t offset = 4;
  for (int f = 0; f < frames; ++f) {
    std::string pixels;
    for (uint32_t i = 0; i < w * h; ++i) {
      pixels += char(f * 60);
      pixels += char(200 - f * 40);
      pixels += char((i % w) * 16);
    }
    movi += Chunk("00db", pixels);
    idx1 += "00db";
    Put32(idx1, 0x10);
    Put32(idx1, offset);
    Put32(idx1, frameSize);
    offset += 8 + frameSize;
  }
  const std::string body = "AVI " + hdrl + List("movi", movi) + Chunk("idx1", idx1);
  return Chunk("RIFF", body);
}

}  // namespace kes
