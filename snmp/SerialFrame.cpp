// The serial frame header, written and read.
#include "SerialFrame.h"

namespace {
// Handles the header byte by byte, so its layout does not depend on the host's byte order.
const uint8_t kFrameMark[3] = {'.', ',', ':'};
}

void SnmpSerialMakeHeader(uint8_t* out, uint8_t type, uint16_t length) {
  out[0] = kFrameMark[0];
  out[1] = kFrameMark[1];
  out[2] = kFrameMark[2];
  out[3] = type;
  out[4] = static_cast<uint8_t>(length & 0xFF);
  out[5] = static_cast<uint8_t>(length >> 8);
}

// Type and length are filled in even when the mark does not match.
bool SnmpSerialParseHeader(const uint8_t* in, SnmpSerialHeader* header) {
  header->type = in[3];
  // Length 300 arrives as 0x2C, 0x01.
  header->length = static_cast<uint16_t>(in[4] | in[5] << 8);
  return in[0] == kFrameMark[0] && in[1] == kFrameMark[1] && in[2] == kFrameMark[2];
}
