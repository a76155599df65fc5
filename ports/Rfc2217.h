// Send side of an RFC 2217 link: the option announcements and the COM-PORT-OPTION line-setting commands.
#pragma once

#include <cstdint>

namespace Rfc2217 {
// Client-to-server COM-PORT-OPTION commands.
constexpr uint8_t SET_BAUDRATE = 1;
constexpr uint8_t SET_DATASIZE = 2;
constexpr uint8_t SET_PARITY = 3;
constexpr uint8_t SET_STOPSIZE = 4;
constexpr uint8_t SET_CONTROL = 5;

// SET-STOPSIZE values, and the stop-bits values of the control's line-control event.
constexpr uint8_t STOPSIZE_1 = 1;
constexpr uint8_t STOPSIZE_2 = 2;
constexpr uint8_t STOPSIZE_1_5 = 3;
constexpr int STOPBITS_1 = 0;
constexpr int STOPBITS_1_5 = 1;
constexpr int STOPBITS_2 = 2;

// SET-CONTROL values for the three flow-control settings that are carried.
constexpr uint8_t CONTROL_NONE = 1;
constexpr uint8_t CONTROL_XONXOFF = 2;
constexpr uint8_t CONTROL_HARDWARE = 3;
// The low bytes of the flow-control event's (replace, handshake) values that select them.
constexpr uint8_t REPLACE_NONE = 0x40, HANDSHAKE_NONE = 0x01;
constexpr uint8_t REPLACE_XONXOFF = 0x43, HANDSHAKE_XONXOFF = 0x01;
constexpr uint8_t REPLACE_HARDWARE = 0x80, HANDSHAKE_HARDWARE = 0x09;

// IAC SB 2C cmd, at most four value bytes each doubled, IAC SE.
constexpr int kMaxCommandBytes = 4 + 2 * 4 + 2;
}  // namespace Rfc2217

// The bytes of one command; each goes out in one send.
struct TelnetCommandBytes {
  uint8_t bytes[Rfc2217::kMaxCommandBytes];
  int length;
};

// IAC WILL option.
TelnetCommandBytes BuildTelnetWill(uint8_t option);
// IAC SB COM-PORT-OPTION command value... IAC SE, a value byte FF doubled; at most four value bytes.
TelnetCommandBytes BuildComPortCommand(uint8_t command, const uint8_t* value, int valueLength);

TelnetCommandBytes BuildSetBaudRate(uint32_t rate);
// Parity of the line-control event (0 none to 4 space); the command carries it plus one.
TelnetCommandBytes BuildSetParity(int parity);
TelnetCommandBytes BuildSetDataSize(int wordLength);
// False, and nothing to send, for a stop-bits value that has no stop size.
bool BuildSetStopSize(int stopBits, TelnetCommandBytes& out);
// False, and nothing to send, unless the settings are one of the three carried ones.
bool BuildSetControl(uint32_t handshake, uint32_t replace, TelnetCommandBytes& out);
