// The 6-byte frame header of SNMP over a serial cable: ".,:", frame type, length low byte first.
#pragma once

#include <stdint.h>

enum {
  SNMP_SERIAL_HEADER_SIZE = 6,
  SNMP_SERIAL_FRAME_MESSAGE = 0x00,     // one SNMP message, both ways
  SNMP_SERIAL_FRAME_QUERY = 0x01,       // empty from the host; the device's data back
  SNMP_SERIAL_FRAME_ERROR = 0xFE,       // device to host; no payload follows
  SNMP_SERIAL_FRAME_DISCONNECT = 0xFF   // host to device when the port closes; empty
};

struct SnmpSerialHeader {
  uint8_t type;
  uint16_t length;
};

// Writes the header of a frame of type carrying length payload bytes.
void SnmpSerialMakeHeader(uint8_t* out, uint8_t type, uint16_t length);
// Reads the header; false when the bytes do not begin with ".,:".
bool SnmpSerialParseHeader(const uint8_t* in, SnmpSerialHeader* header);
