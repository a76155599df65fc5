// The flags and the TCP port that the Virtual Port command gives a new port. Platform-free.
#pragma once

#include <string>

struct NewPortSettings {
  int flags;
  std::string tcpPort;
};
constexpr int kPortFlagRfc2217 = 1;
constexpr int kPortFlagConnectAtStart = 2;
constexpr int kPortFlagStrictBaud = 4;
constexpr int kRawTcpPortBase = 9100;
constexpr int kRfc2217TcpPortBase = 9200;
// The server port's index counted from 0 picks the TCP port: 9100 + index raw, 9200 + index
// with RFC 2217.
NewPortSettings BuildNewPortSettings(int serverPort, bool rfc2217, bool connectAtStart, bool strictBaud);
