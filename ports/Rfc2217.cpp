// Send side of an RFC 2217 link: the option announcements and the COM-PORT-OPTION line-setting commands.
#include "Rfc2217.h"

#include "TelnetFraming.h"

// Turns link settings into ready-to-send Telnet byte sequences. Each line setting is first mapped
// to its wire value, which BuildComPortCommand then wraps in a subnegotiation frame; the WILL
// announcement needs no frame. Nothing is sent or stored here: the caller sends the first length
// bytes, and for the bool builders only after true.
TelnetCommandBytes BuildTelnetWill(uint8_t option) {
  TelnetCommandBytes out = {{Telnet::IAC, Telnet::WILL, option}, 3};
  return out;
}

TelnetCommandBytes BuildComPortCommand(uint8_t command, const uint8_t* value, int valueLength) {
  TelnetCommandBytes out = {{}, 0};
  out.bytes[out.length++] = Telnet::IAC;
  out.bytes[out.length++] = Telnet::SB;
  out.bytes[out.length++] = Telnet::OPTION_COM_PORT;
  out.bytes[out.length++] = command;
  // With this cap the worst case, four FF bytes, takes 4 + 8 + 2 = 14 bytes and just fills the
  // array.
  if (valueLength > 4) valueLength = 4;
  for (int i = 0; value && i < valueLength; ++i) {
    out.bytes[out.length++] = value[i];
    // An undoubled FF would be read as the start of a Telnet command.
    if (value[i] == Telnet::IAC) out.bytes[out.length++] = Telnet::IAC;
  }
  out.bytes[out.length++] = Telnet::IAC;
  out.bytes[out.length++] = Telnet::SE;
  return out;
}

TelnetCommandBytes BuildSetBaudRate(uint32_t rate) {
  // High byte first, whatever the host's byte order: 9600 becomes 00 00 25 80.
  const uint8_t value[4] = {uint8_t(rate >> 24), uint8_t(rate >> 16), uint8_t(rate >> 8), uint8_t(rate)};
  return BuildComPortCommand(Rfc2217::SET_BAUDRATE, value, 4);
}

TelnetCommandBytes BuildSetParity(int parity) {
  const uint8_t value = uint8_t(parity + 1);
  return BuildComPortCommand(Rfc2217::SET_PARITY, &value, 1);
}

TelnetCommandBytes BuildSetDataSize(int wordLength) {
  const uint8_t value = uint8_t(wordLength);
  return BuildComPortCommand(Rfc2217::SET_DATASIZE, &value, 1);
}

bool BuildSetStopSize(int stopBits, TelnetCommandBytes& out) {
  uint8_t value;
  switch (stopBits) {
    case Rfc2217::STOPBITS_1: value = Rfc2217::STOPSIZE_1; break;
    // The two numberings differ: 1.5 stop bits is 1 in the event but 3 on the wire.
    case Rfc2217::STOPBITS_1_5: value = Rfc2217::STOPSIZE_1_5; break;
    case Rfc2217::STOPBITS_2: value = Rfc2217::STOPSIZE_2; break;
    default: return false;
  }
  out = BuildComPortCommand(Rfc2217::SET_STOPSIZE, &value, 1);
  return true;
}

bool BuildSetControl(uint32_t handshake, uint32_t replace, TelnetCommandBytes& out) {
  // Only the low bytes are compared, so higher bits in either value do not prevent a match.
  const uint8_t h = uint8_t(handshake), r = uint8_t(replace);
  uint8_t value;
  if (r == Rfc2217::REPLACE_NONE && h == Rfc2217::HANDSHAKE_NONE) {
    value = Rfc2217::CONTROL_NONE;
  } else if (r == Rfc2217::REPLACE_XONXOFF && h == Rfc2217::HANDSHAKE_XONXOFF) {
    value = Rfc2217::CONTROL_XONXOFF;
  } else if (r == Rfc2217::REPLACE_HARDWARE && h == Rfc2217::HANDSHAKE_HARDWARE) {
    value = Rfc2217::CONTROL_HARDWARE;
  } else {
    return false;
  }
  out = BuildComPortCommand(Rfc2217::SET_CONTROL, &value, 1);
  return true;
}
