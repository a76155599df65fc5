// The new port's flags and TCP port text.
#include "NewPortSettings.h"

NewPortSettings BuildNewPortSettings(int serverPort, bool rfc2217, bool connectAtStart, bool strictBaud) {
  NewPortSettings s{0, ""};
  int tcp = kRawTcpPortBase + serverPort;
  if (rfc2217) {
    s.flags += kPortFlagRfc2217;
    tcp = kRfc2217TcpPortBase + serverPort;
  }
  if (connectAtStart) s.flags += kPortFlagConnectAtStart;
  if (strictBaud) s.flags += kPortFlagStrictBaud;
  s.tcpPort = std::to_string(tcp);
  return s;
}
