// Receive side of the Telnet framing on an RFC 2217 link: takes the server's commands out of the data.
#include "TelnetFraming.h"

#include <cstdio>

void CTelnetReceiver::Flush(CTelnetSink& sink, int length) {
  if (length > 0) sink.TelnetData(m_command, length);
  m_length = 0;
  m_state = TELNET_DATA;
}

void CTelnetReceiver::Complete(CTelnetSink& sink) {
  m_state = TELNET_COMPLETE;
  sink.TelnetCommand(m_command, m_length);
  m_length = 0;
  m_state = TELNET_DATA;
}

void CTelnetReceiver::Process(const uint8_t* data, size_t length, CTelnetSink& sink) {
  if (!data) return;
  for (size_t i = 0; i < length; ++i) {
    const uint8_t byte = data[i];
    switch (m_state) {
      case TELNET_DATA:
        if (byte == Telnet::IAC) {
          Store(byte);
          m_state = TELNET_IAC;
        } else {
          sink.TelnetData(&byte, 1);
        }
        break;
      case TELNET_IAC:
        if (byte == Telnet::IAC) {
          // A doubled IAC is one data byte FF.
          m_length = 0;
          m_state = TELNET_DATA;
          sink.TelnetData(&byte, 1);
        } else if (byte < Telnet::FIRST_COMMAND) {
          Store(byte);
          Flush(sink, m_length);
        } else if (byte <= Telnet::LAST_SHORT_COMMAND) {
          Store(byte);
          Complete(sink);
        } else if (byte == Telnet::SB) {
          Store(byte);
          m_state = TELNET_SUBNEG;
        } else {
          Store(byte);
          m_state = TELNET_OPTION;
        }
        break;
      case TELNET_OPTION:
        Store(byte);
        Complete(sink);
        break;
      case TELNET_SUBNEG:
        Store(byte);
        if (byte == Telnet::IAC) m_state = TELNET_SUBNEG_IAC;
        break;
      case TELNET_SUBNEG_IAC:
        if (byte == Telnet::SE) {
          Store(byte);
          Complete(sink);
        } else if (byte == Telnet::IAC) {
          // The stored IAC already stands for the escaped FF of the value.
          m_state = TELNET_SUBNEG;
        } else {
          // Not a well-formed sub-negotiation: what was stored goes out as data, this byte is dropped.
          Flush(sink, m_length);
        }
        break;
      default:
        m_length = 0;
        m_state = TELNET_DATA;
        break;
    }
    if (m_length >= kTelnetCommandSize) Flush(sink, m_length);
  }
}

std::string FormatTelnetCommandLog(const uint8_t* command, int length) {
  std::string line = "Received Telnet command from server:\r\n\t";
  for (int i = 0; command && i < length; ++i) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X ", command[i]);
    line += hex;
  }
  return line;
}
