// Test helper under Wine: the far ends of the pseudo-terminals that tests/ports/link_peers.sh
// serves through ser2net, and the settings probe of a terminal.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "LoopbackPeers.h"
#include "MessagePump.h"

namespace test_peers {

// One socket per terminal, connected once per run and kept for the whole program. After an
// earlier run its terminal is made anew, so the connection is tried for a while.
class TerminalFarEnds {
 public:
  TerminalFarEnds(const char* serverIp, unsigned short settingsProbePort)
      : m_serverIp(serverIp), m_probePort(settingsProbePort) {}

  // The terminal's socket, connected when it was not yet; not Valid() when no connection came.
  [[nodiscard]] PeerSocket& FarEnd(unsigned short port) {
    PeerSocket& s = m_farEnds[port];
    static_cast<void>(test_pump::PollUntil([&] { return s.Valid() || (s = ConnectTo(m_serverIp, port)).Valid(); }));
    return s;
  }

  // The words of the probed terminal's current settings, as "stty -a" prints them.
  std::vector<std::string> LineSettings() const {
    PeerSocket probe = ConnectTo(m_serverIp, m_probePort);
    std::string text;
    char buf[512];
    for (int n; (n = recv(probe.Handle(), buf, sizeof buf, 0)) > 0;) text.append(buf, size_t(n));
    std::replace(text.begin(), text.end(), ';', ' ');
    std::istringstream words(text);
    std::vector<std::string> out;
    for (std::string w; words >> w;) out.push_back(w);
    return out;
  }

 private:
  const char* m_serverIp;
  unsigned short m_probePort;
  std::map<unsigned short, PeerSocket> m_farEnds;
};

}  // namespace test_peers
