// Tests under Wine in a test network of their own (tests/devices/netns_run.sh): the names of
// that network, and the print-server simulator started in the servers' namespace.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "SimulatorControl.h"

namespace netns_test {

// Addresses of the test network (they exist only inside its namespaces).
constexpr char kLimitedBroadcast[] = "255.255.255.255";
constexpr char kSubnetBroadcast[] = "198.18.255.255";
constexpr char kSearcherAddress[] = "198.18.0.1";
// The servers' end of the link, on which the simulator joins its multicast groups.
constexpr char kServersLinkAddress[] = "198.18.0.2";
constexpr unsigned kFirstServerHost = (1u << 8) | 1u;  // 198.18.1.1

// The n-th server address (0-based) from 198.18.1.1 on, as the harness and the simulator's
// "repeat" count them.
inline std::string ServerAddress(int n) {
  const unsigned host = kFirstServerHost + static_cast<unsigned>(n);
  return "198.18." + std::to_string(host >> 8) + "." + std::to_string(host & 255u);
}

// The servers' namespace, or empty when the test does not run inside the harness.
inline std::string ServersNamespace() {
  const char* name = std::getenv("KES_NETNS_SERVERS");
  return name != nullptr ? name : "";
}

using sim_control::DosPath;

// The simulator in the servers' namespace, with a configuration of the test's own; stopped by
// its stop datagram, sent to one of its servers over the test link.
class NetnsSimulator : public sim_control::PrintSimulator {
 public:
  // logPath (a Unix path) not empty: the simulator runs with --verbose, its lines written there.
  bool Start(const std::string& name, const std::string& config, unsigned short port, const std::string& stopAddress,
             std::string* why, const std::string& logPath = "") {
    sim_control::SimulatorLaunch launch;
    launch.base = ScratchPath("netns-" + name);
    launch.config = config;
    launch.port = port;
    launch.stopAddress = stopAddress;
    // nsenter moves the simulator into the servers' namespace, which shares this file system.
    launch.launcher = DosPath("/usr/bin/nsenter") + " --net=/run/netns/" + ServersNamespace();
    if (!logPath.empty()) {
      launch.options = "--verbose";
      launch.outputPath = logPath;
    }
    return PrintSimulator::Start(launch, why);
  }
};

}  // namespace netns_test
