// The view manager and the tree on the real device search against the simulator: a filter
// column without values lists nothing although the search ran; one click on a view searches
// once, the program's own selection not at all.
#include "SearchHarness.h"

#include <gtest/gtest.h>

#include "ViewsTestHost.h"

using namespace views_test;

namespace {

constexpr unsigned short kPort = KES_SEARCH_PORTS + 8;
constexpr char kGroup[] = "127.3.1.255";
constexpr char kFirstServer[] = "127.3.1.1";
// A round ends after this quiet time; short, as in the other search tests.
constexpr int kBroadcastMs = 1000;

class SearchedViews : public PanesTest {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(winsock.Start());
    SetRecordTextLoader(LoadRecordTextFromStringTable);
    theProtocolTimeouts.broadcast = kBroadcastMs;
  }
  static void TearDownTestSuite() { winsock.Stop(); }
  void SetUp() override {
    PanesTest::SetUp();
    // The program's own collections and their search, installed through the application.
    services = ProgramViewServices();
    // A Refresh List command of another test may have set the port from the settings.
    SetDiscoveryPort(kPort);
    std::string config = "server " + std::string(kFirstServer) + "\nhw 024B45310001\nname Sim\n";
    config += "port-entry 1 1 PORT1\ngroup " + std::string(kGroup) + "\nrepeat 2\n";
    ASSERT_TRUE(sim.Start("views-search", config, kPort, kFirstServer, "--verbose"));
  }
  void TearDown() override {
    PanesTest::TearDown();
    sim.Stop();
  }
  // A view that searches the simulator's group.
  static void WriteSearchedView(const char* path, const char* filter = nullptr) {
    ViewValues view;
    view.name = path;
    view.columns = "System Name,IP Address";
    view.filter = filter;
    WriteView(view);
    WriteDword(ViewsPath(path), "NetSearchBuild", 0);
    WriteDword(ViewsPath(path), "ListBuild", 1);
    WriteRegistryText(ViewsPath(path), "dev0", (std::string(kGroup) + "<DB>").c_str());
  }
  // Searches the simulator saw so far: a search's requests have the first server answer once
  // (its repeats list the servers that answered).
  int Rounds() const {
    const std::string out = sim.Output();
    const std::string mark = "request " + std::string(kFirstServer) + " answered";
    int rounds = 0;
    for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + 1)) ++rounds;
    return rounds;
  }
  // Waits for the build to end and for the simulator's lines of its requests; false, and says
  // which did not come, when either did not.
  [[nodiscard]] bool SettleBuild(int rounds) {
    if (!WaitForBuildEnd(20000)) {
      ADD_FAILURE() << "the end of the build did not come";
      return false;
    }
    if (!test_pump::PumpUntil([&] { return Rounds() >= rounds; }, 5000)) {
      ADD_FAILURE() << "the simulator did not answer " << rounds << " searches: " << sim.Output();
      return false;
    }
    return true;
  }

  static WinsockSession winsock;
  search_test::Simulator sim;
};

WinsockSession SearchedViews::winsock;

TEST_F(SearchedViews, AFilterColumnWithoutValuesListsNothingButSearches) {
  const struct {
    const char* what;
    const char* filter;
    std::vector<std::string> names;
  } cases[] = {
      {"no filter", nullptr, {"Sim", "Sim-1"}},
      {"a filter column without values", "System Name", {}},
  };
  int rounds = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearAppKey();
    WriteSearchedView("All Print Servers", c.filter);
    ASSERT_EQ(Start(false), kLoadViewsDone);
    manager->Refresh();
    ASSERT_TRUE(SettleBuild(rounds + 1));
    EXPECT_EQ(Rounds(), rounds + 1);
    rounds = Rounds();
    EXPECT_EQ(Column(0), c.names);
    DropManager();
  }
}

TEST_F(SearchedViews, OneClickSearchesOnceAndTheProgramsSelectionNever) {
  WriteSearchedView("First");
  WriteSearchedView("Second");
  WriteRegistryText(AppKey() + "\\General", "CurrentView", "First");
  ASSERT_EQ(Start(false), kLoadViewsDone);
  manager->Refresh();
  ASSERT_TRUE(SettleBuild(1));
  ASSERT_EQ(Rounds(), 1) << sim.Output();
  const int builds = BuildsStarted();
  // The program selects a view in the tree: nothing is opened, nothing searched.
  Tree()->SelectTreeItem(Node("Second")->GetTreeItem());
  test_pump::DispatchPending();
  Tree()->SelectTreeItem(Node("First")->GetTreeItem());
  test_pump::DispatchPending();
  EXPECT_EQ(manager->GetCurrentNode(), Node("First"));
  // One user click on the other view: one round.
  ClickTree(Node("Second")->GetTreeItem());
  ASSERT_TRUE(SettleBuild(2));
  EXPECT_EQ(manager->GetCurrentNode(), Node("Second"));
  EXPECT_EQ(Column(0), (std::vector<std::string>{"Sim", "Sim-1"}));
  EXPECT_EQ(BuildsStarted(), builds + 1);
  EXPECT_EQ(Rounds(), 2) << sim.Output();
}

}  // namespace
