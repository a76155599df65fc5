// Discovery benchmark under Wine: wall time from the start of a view's search over 250 and
// 1000 simulated servers until the main frame has taken the end of the build, beside the floor
// that the search's own waits set (two rounds, each ending after a quiet Broadcast period),
// printed as a ratio to it. The search runs in the program's main frame and view manager:
// started as Refresh List starts it, its records handed by the frame to the view's collection
// and list; no spy watches the frame's messages while it runs.
//
// The servers hear a stand-in broadcast address on loopback, so the search list's directed
// broadcast runs the same discovery rounds as the broadcast on the local network.
// Run: scripts/wine-run <build>/win/tests/devices/discovery_bench.exe [repetitions]
#include <cstdio>
#include <cstdlib>

#include "IpDeviceList.h"
#include "ProgramTestApp.h"
#include "SearchHarness.h"

using namespace search_test;

namespace {

constexpr unsigned short kPort = KES_SEARCH_PORTS + 3;
// Two rounds: the one that hears every server and the one that hears nothing new.
constexpr int kFloorRounds = 2;

constexpr DWORD kBuildTimeoutMs = 300000;

CProgramTestApp theApp("KesDiscoveryBench");

// One search of the host's view; its wall time in milliseconds, or -1 when it failed.
long SearchOnce(SearchHost& host, int servers, int* found) {
  LARGE_INTEGER frequency, start;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  const bool ended = host.Search(kBuildTimeoutMs);
  const long elapsed = static_cast<long>(1000 * (host.Log().doneAt.QuadPart - start.QuadPart) / frequency.QuadPart);
  PumpFor(100);
  *found = host.Collection()->GetSize();
  return ended && *found == servers ? elapsed : -1;
}

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = argc > 1 ? std::atoi(argv[1]) : 3;
  SearchEnvironment environment(kPort, kDefaultBroadcast);
  environment.SetUp();
  SearchHost host;
  SearchView view;
  view.entries = {"127.2.255.255<DB>"};
  std::string why;
  if (!host.Open(view, &why)) {
    std::printf("discovery_bench: %s\n", why.c_str());
    environment.TearDown();
    return 1;
  }
  host.StopNoting();
  const long floor = static_cast<long>(kFloorRounds) * kDefaultBroadcast;
  int status = 0;
  std::printf("%-8s %-6s %10s %10s %8s\n", "servers", "runs", "mean ms", "floor ms", "ratio");
  for (int servers : {250, 1000}) {
    const std::string config = "server 127.2.0.1\nhw 024B45400001\nname Bench\ngroup 127.2.255.255\nrepeat " +
                               std::to_string(servers) + "\n";
    Simulator sim;
    if (!sim.Start("bench", config, kPort, "127.2.0.1")) {
      std::printf("%-8d the simulator did not start\n", servers);
      status = 1;
      continue;
    }
    long total = 0;
    int runs = 0;
    for (int i = 0; i < repetitions; ++i) {
      int found = 0;
      const long ms = SearchOnce(host, servers, &found);
      if (ms < 0) {
        std::printf("%-8d run %d failed: %d of %d servers found\n", servers, i + 1, found, servers);
        status = 1;
        continue;
      }
      total += ms;
      ++runs;
    }
    sim.Stop();
    if (runs == 0) continue;
    const double mean = static_cast<double>(total) / runs;
    std::printf("%-8d %-6d %10.0f %10ld %8.3f\n", servers, runs, mean, floor, mean / static_cast<double>(floor));
  }
  host.Close();
  environment.TearDown();
  return status;
}
