// The flags and the TCP port that the Virtual Port command gives a new port. Platform-free.
#pragma once

#include <string>

// The new port's flags (PortFlags) and TCP port text.
struct NewPortSettings {
  int flags;
  std::string tcpPort;
};
// The server port's index counted from 0 picks the TCP port, raw or RFC 2217 (the port table's
// bases).
NewPortSettings BuildNewPortSettings(int serverPort, bool rfc2217, bool connectAtStart, bool strictBaud);
