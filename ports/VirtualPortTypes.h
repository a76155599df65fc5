// Names and numbers of the virtual port table: row states, port option bits, the servers' TCP
// port bases, profile value names.
// Platform-free.
#pragma once

// COM1 to COM255; the row of COM<n> has index n - 1.
constexpr int kVirtualPortCount = 255;

// State of a row of the table, and the answer of GetPortState.
enum VirtualPortState : int {
  PORTSTATE_DEFINED = 0,  // a port thread exists for this number
  PORTSTATE_OUTSIDE = 5,  // never stored: the number is outside 1 to 255
  PORTSTATE_SYSTEM = 9,   // the system already has a serial port with this number
  PORTSTATE_FREE = 255    // no virtual port: the number may be offered
};

// Results of the table's operations.
constexpr int PORTTABLE_OK = 0;
constexpr int PORTTABLE_FAILED = 255;

// Per-port option bits, stored as a DWORD.
enum PortFlags : int {
  PORTFLAG_RFC2217 = 1,     // the link speaks RFC 2217 over Telnet
  PORTFLAG_AUTOSTART = 2,   // "Connect port when QFN starts": saved, so created again at start
  PORTFLAG_STRICTBAUD = 4   // strict baud-rate emulation is asked of the control
};

// A new port's server TCP port: the base of its mode plus the server's serial port (from 0).
constexpr int kRawTcpPortBase = 9100;
constexpr int kRfc2217TcpPortBase = 9200;

// Profile section of a port: "Ports" \ "COM<n>", with these values.
#define PORT_SECTION_PREFIX "Ports\\"
#define PORT_NAME_FORMAT "COM%d"
#define PORT_VALUE_HWADDR "DevHwAddr"
#define PORT_VALUE_IPADDR "DevIpAddr"
#define PORT_VALUE_TCPPORT "DevTcpPrt"
#define PORT_VALUE_COMNUMBER "ComPrtNum"
#define PORT_VALUE_SERVERPORT "DevPrtNum"
#define PORT_VALUE_FLAGS "PortFlags"

// The system's serial ports: values of this key (read only), whose data are names like "COM1".
#define SERIALCOMM_KEY "HARDWARE\\DEVICEMAP\\SERIALCOMM"
// Buffer sizes for one value's name and data, and the last index enumerated.
constexpr int kSerialCommBufferSize = 128;
constexpr int kSerialCommLastIndex = 255;
