// Discovery rounds over more servers than a request's id list holds: the view's search ends by
// itself, finds every server and the frame hands each one to the view's collection once.
#include <gtest/gtest.h>

#include <set>

#include "DeviceRecord.h"
#include "IpDeviceList.h"
#include "ProgramTestApp.h"
#include "SearchHarness.h"

using namespace search_test;

namespace {

constexpr unsigned short kPort = KES_SEARCH_PORTS + 2;
constexpr int kBroadcastMs = 1500;
constexpr DWORD kBuildTimeoutMs = 240000;

CProgramTestApp theApp("KesSearchScaleTest");

const ::testing::Environment* const theEnvironment =
    ::testing::AddGlobalTestEnvironment(new SearchEnvironment(kPort, kBroadcastMs));

struct ScaleCase {
  int servers;
  int paceUs;  // 0: every reply at once
};

// The largest receive buffer the host grants a socket, in bytes; 0 when unknown.
long HostReceiveBufferLimit() {
  long limit = 0;
  if (FILE* f = std::fopen("Z:\\proc\\sys\\net\\core\\rmem_max", "r")) {
    if (std::fscanf(f, "%ld", &limit) != 1) limit = 0;
    std::fclose(f);
  }
  return limit;
}

class SearchScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(SearchScale, EveryServerOnceAndTheSearchEndsByItself) {
  const int servers = GetParam().servers;
  const int pace = GetParam().paceUs;
  // A burst of a thousand replies fits only a receive buffer of the size the round asks for.
  if (pace == 0 && servers > 500 && HostReceiveBufferLimit() < kDiscoveryReceiveBufferBytes)
    GTEST_SKIP() << "the host caps socket receive buffers below " << kDiscoveryReceiveBufferBytes << " bytes";
  // Servers on 127.1.0.1 onwards that all hear the stand-in broadcast address; with a pace their
  // replies reach the receiver spread out as on a real segment, else all at once.
  const std::string config = "pace " + std::to_string(pace) +
                             "\nserver 127.1.0.1\nhw 024B45300001\nname Scale\ngroup 127.1.255.255\nrepeat " +
                             std::to_string(servers) + "\n";
  Simulator sim;
  ASSERT_TRUE(sim.Start("scale", config, kPort, "127.1.0.1"));
  SearchHost host;
  SearchView view;
  view.entries = {"127.1.255.255<DB>"};
  std::string why;
  ASSERT_TRUE(host.SearchToEnd(view, kBuildTimeoutMs, &why)) << why;
  CIpDeviceList* list = host.Collection();
  const SearchLog& log = host.Log();
  EXPECT_EQ(log.afterDone, 0);
  EXPECT_EQ(log.found, servers) << "no server is posted twice";
  // The frame handed every one to the view's collection, which kept each.
  ASSERT_EQ(list->GetSize(), servers);
  std::set<std::string> addresses;
  for (int i = 0; i < list->GetSize(); ++i) {
    const CDeviceRecord* record = list->GetDevice(i);
    EXPECT_TRUE(record->HasReplied());
    addresses.insert(record->GetField(COLUMN_HW_ADDRESS));
  }
  EXPECT_EQ(static_cast<int>(addresses.size()), servers);
  EXPECT_EQ(addresses.count("024B45300001"), 1u);
  char last[16];
  std::snprintf(last, sizeof last, "024B45%06X", 0x300001 + servers - 1);
  EXPECT_EQ(addresses.count(last), 1u);
}

INSTANTIATE_TEST_SUITE_P(Servers, SearchScale,
                         ::testing::Values(ScaleCase{250, 0}, ScaleCase{1000, 100}, ScaleCase{1000, 0}));

}  // namespace
