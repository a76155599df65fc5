// Receive side of the Telnet framing on an RFC 2217 link: takes the server's commands out of the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Telnet {
constexpr uint8_t IAC = 0xFF;
constexpr uint8_t DONT = 0xFE;
constexpr uint8_t DO = 0xFD;
constexpr uint8_t WONT = 0xFC;
constexpr uint8_t WILL = 0xFB;
constexpr uint8_t SB = 0xFA;
constexpr uint8_t SE = 0xF0;
// Bytes after an IAC below this value are no command at all and pass through as data.
constexpr uint8_t FIRST_COMMAND = 0xF0;
// F0 to F9 are complete two-byte commands.
constexpr uint8_t LAST_SHORT_COMMAND = 0xF9;
constexpr uint8_t OPTION_TRANSMIT_BINARY = 0x00;
constexpr uint8_t OPTION_COM_PORT = 0x2C;
}  // namespace Telnet

// The states keep the numbers that the port's status window reports and tests compare.
enum TelnetState : int32_t {
  TELNET_DATA = 1,
  TELNET_IAC = 5,
  TELNET_COMPLETE = 11,
  TELNET_OPTION = 12,
  TELNET_SUBNEG = 16,
  TELNET_SUBNEG_IAC = 18,
};

// A command longer than this is not a command: its bytes go to the application as data.
constexpr int kTelnetCommandSize = 32;

// What the receive machine hands out: data for the application, and finished commands.
class CTelnetSink {
 public:
  virtual ~CTelnetSink() = default;
  virtual void TelnetData(const uint8_t* data, int length) = 0;
  // The command's bytes stay valid only during the call.
  virtual void TelnetCommand(const uint8_t* command, int length) = 0;
};

// The receive machine; fed any split of the server's bytes, it carries a cut command over.
class CTelnetReceiver {
 public:
  CTelnetReceiver() { Reset(); }
  void Reset() {
    m_state = TELNET_DATA;
    m_length = 0;
  }
  void Process(const uint8_t* data, size_t length, CTelnetSink& sink);

  int32_t State() const { return m_state; }
  int32_t CommandLength() const { return m_length; }
  const uint8_t* Command() const { return m_command; }

 private:
  void Store(uint8_t byte) { m_command[m_length++] = byte; }
  void Flush(CTelnetSink& sink, int length);
  void Complete(CTelnetSink& sink);

  int32_t m_state;
  uint8_t m_command[kTelnetCommandSize] = {};
  int32_t m_length;
};

// The log line of a received command: a fixed title, then a tab and "0x%02X " per byte.
std::string FormatTelnetCommandLog(const uint8_t* command, int length);
