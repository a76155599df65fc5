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
class NetnsSimulator {
 public:
  ~NetnsSimulator() { Stop(); }

  // logPath (a Unix path) not empty: the simulator runs with --verbose, its lines written there.
  bool Start(const std::string& name, const std::string& config, unsigned short port, const std::string& stopAddress,
             std::string* why, const std::string& logPath = "") {
    m_port = port;
    m_stopAddress = stopAddress;
    const std::string base = "/tmp/kes-netns-" + name + "-" + std::to_string(GetCurrentProcessId());
    m_config = base + ".conf";
    m_ready = base + ".ready";
    DeleteFileA(DosPath(m_ready).c_str());
    FILE* f = std::fopen(DosPath(m_config).c_str(), "w");
    if (f == nullptr) return Fail(why, "cannot write " + m_config);
    std::fputs(config.c_str(), f);
    std::fclose(f);
    // A Linux program started from under Wine gets its arguments unchanged: nsenter moves the
    // simulator into the servers' namespace, which shares this file system.
    std::string simulator = std::string(KES_PRINTSIM_PATH) + " --stop-datagram --lifetime 280 --port " +
                            std::to_string(port) + " --ready-file " + m_ready + " " + m_config;
    if (!logPath.empty()) simulator = "/bin/sh -c \"exec " + simulator + " --verbose >'" + logPath + "'\"";
    std::string command = DosPath("/usr/bin/nsenter") + " --net=/run/netns/" + ServersNamespace() + " " + simulator;
    if (!sim_control::StartProcess(command, &m_process)) return Fail(why, "cannot start " + command);
    // The handle of a Linux process started from under Wine does not tell its end; its
    // complaints, if any, are on this program's standard error.
    if (!sim_control::WaitReadyFile(m_ready)) return Fail(why, "the simulator did not get ready: " + command);
    m_running = true;
    return true;
  }

  void Stop() {
    sim_control::StopSimulator(m_port, m_stopAddress, &m_running, &m_process, m_ready, {&m_config, &m_ready});
  }

 private:
  static bool Fail(std::string* why, const std::string& text) {
    *why = text;
    return false;
  }

  unsigned short m_port = 0;
  std::string m_stopAddress, m_config, m_ready;
  HANDLE m_process = nullptr;
  bool m_running = false;
};

}  // namespace netns_test
