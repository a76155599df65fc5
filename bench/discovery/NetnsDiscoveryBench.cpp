// Discovery benchmark over a real link, under Wine in the test network: the wall time of a view's
// broadcast search over many simulated servers, from its start until the main frame has taken
// the end of the build (WM_APP_BUILDDONE), beside the floor that the search's own waits set,
// printed as a ratio to that floor. The search runs in the program's main frame and view manager:
// started as Refresh List starts it, its records handed by the frame to the view's collection and
// list. The timed runs go without a spy on the frame's messages (its hook would be timed too); one
// more run per server count, not timed, has the spy count the records posted. Run by
// bench/discovery/netns_bench.sh.
//
// The floor: a discovery round ends only after a quiet Broadcast period, and the id list needs
// two rounds, one that hears every server and one that hears none new, so floor = 2 x Broadcast.
//
// usage: netns_discovery_bench [--broadcast-ms B] [--pace US] [--runs R] [--directed] [SERVERS...]
#include <winsock2.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "IpDeviceList.h"
#include "NetnsHarness.h"
#include "ProgramTestApp.h"
#include "SearchHarness.h"
#include "SettingsNames.h"

using namespace netns_test;
using search_test::SearchEnvironment;
using search_test::SearchHost;
using search_test::SearchView;

namespace {

// Rounds the id list needs: one that hears every server, one that hears none new.
constexpr int kFloorRounds = 2;
// Limit for one search; when it passes, RunOnce reports the run as not ended.
constexpr DWORD kBuildTimeoutMs = 240000;

CProgramTestApp theApp("KesDiscoveryBench");

// Requests the simulator heard on the broadcast address: the rounds the search made.
int CountRounds(const std::string& logPath, const char* group) {
  // A log that cannot be opened gives -1, which main's maximum, starting at 0, hides in the
  // summary line.
  FILE* f = std::fopen(DosPath(logPath).c_str(), "r");
  if (f == nullptr) return -1;
  const std::string wanted = std::string("group ") + group + " request";
  char line[200];
  int rounds = 0;
  while (std::fgets(line, sizeof line, f) != nullptr)
    if (std::strncmp(line, wanted.c_str(), wanted.size()) == 0) ++rounds;
  std::fclose(f);
  return rounds;
}

struct Result {
  double wallMs = 0;
  int kept = 0;
  int found = 0;
  int rounds = 0;
  bool ended = false;
};

// One search of the host's view over a simulator of its own.
bool RunOnce(SearchHost& host, int servers, int paceUs, bool directed, Result* result) {
  const std::string config = "pace " + std::to_string(paceUs) +
                             "\nserver 198.18.1.1\nhw 024B45800001\nname Bench\nmask 255.255.0.0\n"
                             "group 255.255.255.255\ngroup 198.18.255.255\nrepeat " + std::to_string(servers) + "\n";
  const std::string logPath = ScratchPath("discovery-bench") + ".log";
  NetnsSimulator sim;
  std::string why;
  if (!sim.Start("bench", config, DiscoveryWire::kDefaultPort, ServerAddress(0), &why, logPath)) {
    std::printf("simulator: %s\n", why.c_str());
    return false;
  }
  LARGE_INTEGER frequency, start;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  result->ended = host.Search(kBuildTimeoutMs);
  if (!result->ended) host.Collection()->WaitUntilIdle();
  result->wallMs = 1000.0 * static_cast<double>(host.Log().doneAt.QuadPart - start.QuadPart) /
                   static_cast<double>(frequency.QuadPart);
  result->kept = host.Collection()->GetSize();
  result->found = host.Log().found;
  sim.Stop();
  result->rounds = CountRounds(logPath, directed ? kSubnetBroadcast : kLimitedBroadcast);
  DeleteFileA(DosPath(logPath).c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int broadcastMs = kDefaultBroadcast;
  int paceUs = 0;
  int runs = 3;
  bool directed = false;
  std::vector<int> counts;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--broadcast-ms" && i + 1 < argc) broadcastMs = std::atoi(argv[++i]);
    else if (a == "--pace" && i + 1 < argc) paceUs = std::atoi(argv[++i]);
    else if (a == "--runs" && i + 1 < argc) runs = std::atoi(argv[++i]);
    else if (a == "--directed") directed = true;
    else if (std::atoi(a.c_str()) > 0) counts.push_back(std::atoi(a.c_str()));
    else {
      std::printf("usage: netns_discovery_bench [--broadcast-ms B] [--pace US] [--runs R] [--directed] [SERVERS...]\n");
      return 2;
    }
  }
  if (counts.empty()) counts = {250, 1000};
  if (broadcastMs <= 0 || runs <= 0 || paceUs < 0) return 2;
  if (ServersNamespace().empty()) {
    std::printf("netns_discovery_bench: runs only in its test network (bench/discovery/netns_bench.sh)\n");
    return 2;
  }

  SearchEnvironment environment(DiscoveryWire::kDefaultPort, broadcastMs);
  environment.SetUp();
  SearchHost host;
  SearchView view;
  view.netSearch = !directed;
  view.listBuild = directed;
  if (directed) view.entries = {std::string(kSubnetBroadcast) + "<DB>"};
  std::string why;
  if (!host.Open(view, &why)) {
    std::printf("netns_discovery_bench: %s\n", why.c_str());
    environment.TearDown();
    return 1;
  }

  const double floorMs = kFloorRounds * static_cast<double>(broadcastMs);
  std::printf("discovery benchmark: %s search, Broadcast %d ms, reply pace %d us, %d timed runs each\n",
              directed ? "directed-broadcast" : "broadcast", broadcastMs, paceUs, runs);
  std::printf("floor = %d rounds x Broadcast = %.0f ms\n", kFloorRounds, floorMs);
  int status = 0;
  for (int servers : counts) {
    std::vector<double> walls;
    int lost = 0, extra = 0, maxRounds = 0;
    // Run 0 is the noted one.
    for (int r = 0; r <= runs; ++r) {
      const bool noted = r == 0;
      if (noted && !host.StartNoting()) {
        std::printf("servers %d: the spy on the frame could not be set\n", servers);
        status = 1;
        continue;
      }
      if (!noted) host.StopNoting();
      Result result;
      if (!RunOnce(host, servers, paceUs, directed, &result) || !result.ended) {
        std::printf("servers %d run %d: the search did not end\n", servers, r);
        status = 1;
        continue;
      }
      lost = std::max(lost, servers - result.kept);
      maxRounds = std::max(maxRounds, result.rounds);
      if (noted) {
        extra = result.found - servers;
        std::printf("  servers %4d run 0 (noted, not timed): kept %d  posted %d  rounds %d\n", servers, result.kept,
                    result.found, result.rounds);
        continue;
      }
      walls.push_back(result.wallMs);
      std::printf("  servers %4d run %d: %8.1f ms  ratio %.3f  kept %d  rounds %d\n", servers, r, result.wallMs,
                  result.wallMs / floorMs, result.kept, result.rounds);
    }
    if (walls.empty()) continue;
    std::sort(walls.begin(), walls.end());
    const double median = walls[walls.size() / 2];
    std::printf("servers %4d: median %8.1f ms  floor %6.0f ms  ratio %.3f (target <= 1.2)  lost %d  "
                "posted twice %d  rounds %d\n",
                servers, median, floorMs, median / floorMs, lost, extra, maxRounds);
    if (lost != 0 || median / floorMs > 1.2) status = 1;
  }
  std::fflush(stdout);
  host.Close();
  environment.TearDown();
  return status;
}
