// A view's broadcast, directed-broadcast and multicast search through the search thread over a
// real link: more servers than one request's id list holds, each found and kept exactly once,
// and no server that hears neither; and a range scan, whose unicast requests reach the
// addresses of the range across the link.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "DeviceRecord.h"
#include "IpDeviceList.h"
#include "NetnsHarness.h"
#include "ProgramTestApp.h"
#include "SearchHarness.h"

using namespace netns_test;
using search_test::SearchHost;
using search_test::SearchLog;
using search_test::SearchView;

namespace {

constexpr unsigned short kPort = DiscoveryWire::kDefaultPort;
constexpr int kBroadcastMs = 1500;
constexpr DWORD kBuildTimeoutMs = 200000;
constexpr int kServers = 250;  // more than the 179 ids of one request

CProgramTestApp theApp("KesNetnsSearchTest");

const ::testing::Environment* const theEnvironment =
    ::testing::AddGlobalTestEnvironment(new search_test::SearchEnvironment(kPort, kBroadcastMs));

struct SearchCase {
  const char* what;
  bool netSearch;         // the view's broadcast on the local network
  const char* listEntry;  // a search-list entry, or NULL
  int postingsPerServer;  // the broadcast and the directed broadcast each post every server
};

class NetnsSearchNetwork : public ::testing::Test {
 protected:
  void SetUp() override {
    if (ServersNamespace().empty()) GTEST_SKIP() << "runs only in its own test network (netns_run.sh)";
    // kServers servers that hear both broadcast addresses and the discovery multicast group, their
    // replies paced as on a real segment, and one more server at the next address that hears
    // only its own address.
    const std::string config = "pace 50\nmulticast-interface " + std::string(kServersLinkAddress) +
                               "\nserver 198.18.1.1\nhw 024B45720001\nname NsScale\nmask 255.255.0.0\n"
                               "group 255.255.255.255\ngroup 198.18.255.255\ngroup 224.0.1.55\nrepeat " +
                               std::to_string(kServers) + "\nserver " + ServerAddress(kServers) +
                               "\nhw 024B4572FFFF\nname Deaf\n";
    std::string why;
    ASSERT_TRUE(m_sim.Start("search", config, kPort, ServerAddress(0), &why)) << why;
  }
  void TearDown() override { m_host.Close(); }
  // The view stored, bound to the frame and searched to its end.
  void Search(const SearchView& view) {
    std::string why;
    ASSERT_TRUE(m_host.SearchToEnd(view, kBuildTimeoutMs, &why)) << why;
  }

  NetnsSimulator m_sim;
  SearchHost m_host;
};

class NetnsSearch : public NetnsSearchNetwork, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(NetnsSearch, FindsExactlyTheServersThatHearTheBroadcast) {
  const SearchCase c = GetParam();
  SearchView view;
  view.netSearch = c.netSearch;
  view.listBuild = c.listEntry != nullptr;
  if (c.listEntry != nullptr) view.entries = {c.listEntry};
  ASSERT_NO_FATAL_FAILURE(Search(view));
  const SearchLog& log = m_host.Log();
  CIpDeviceList* list = m_host.Collection();
  EXPECT_EQ(log.buildsDone, 1);
  EXPECT_EQ(log.afterDone, 0);
  EXPECT_EQ(log.added, 0);
  EXPECT_EQ(log.found, kServers * c.postingsPerServer) << "each search step posts a server once";
  // What the frame handed to the view's collection, which keeps one record per server.
  ASSERT_EQ(list->GetSize(), kServers);
  std::set<std::string> addresses, hardware;
  for (int i = 0; i < list->GetSize(); ++i) {
    const CDeviceRecord* record = list->GetDevice(i);
    EXPECT_TRUE(record->HasReplied());
    addresses.insert(record->GetField(COLUMN_IP_ADDRESS));
    hardware.insert(record->GetField(COLUMN_HW_ADDRESS));
  }
  EXPECT_EQ(static_cast<int>(hardware.size()), kServers);
  ASSERT_EQ(static_cast<int>(addresses.size()), kServers);
  for (int n = 0; n < kServers; ++n) EXPECT_EQ(addresses.count(ServerAddress(n)), 1u) << ServerAddress(n);
  EXPECT_EQ(addresses.count(ServerAddress(kServers)), 0u) << "a server that does not hear the broadcast";
}

// 198.18.1.1 to 198.18.1.255: the 250 servers and the one at 198.18.1.251. Replies that come
// after the drain that follows the last batches are lost by design, so only the servers of the
// earlier batches must be there; none may be there twice.
TEST_F(NetnsSearchNetwork, RangeScanReachesTheRangeAcrossTheLink) {
  constexpr int kSurelyDrained = 245;  // servers before the last two batches of five
  SearchView view;
  view.entries = {"198.18.1.*"};
  ASSERT_NO_FATAL_FAILURE(Search(view));
  const SearchLog& log = m_host.Log();
  CIpDeviceList* list = m_host.Collection();
  EXPECT_EQ(log.afterDone, 0);
  EXPECT_EQ(list->GetSize(), log.found) << "no server is posted twice";
  EXPECT_LE(list->GetSize(), kServers + 1);
  std::set<std::string> addresses;
  for (int i = 0; i < list->GetSize(); ++i) addresses.insert(list->GetDevice(i)->GetField(COLUMN_IP_ADDRESS));
  EXPECT_EQ(static_cast<int>(addresses.size()), list->GetSize());
  for (int n = 0; n < kSurelyDrained; ++n) EXPECT_EQ(addresses.count(ServerAddress(n)), 1u) << ServerAddress(n);
}

INSTANTIATE_TEST_SUITE_P(
    Views, NetnsSearch,
    ::testing::Values(SearchCase{"Broadcast", true, nullptr, 1}, SearchCase{"Directed", false, "198.18.255.255<DB>", 1},
                      SearchCase{"Both", true, "198.18.255.255<DB>", 2},
                      SearchCase{"Multicast", false, "Multicast<8>", 1}),
    [](const ::testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.what); });

}  // namespace
