// The device search under Wine with the search thread, the program's main frame and view
// manager, the real message loop and the simulator: a view's search list of a range, single
// addresses and an address file; find-or-query; stopping.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "DeviceRecord.h"
#include "IpDeviceList.h"
#include "MessageBoxWatcher.h"
#include "PleaseWaitDlg.h"
#include "ProgramTestApp.h"
#include "SearchHarness.h"
#include "ViewCollection.h"
#include "search_res.h"

using namespace search_test;

namespace {

constexpr unsigned short kPort = KES_SEARCH_PORTS + 1;
constexpr int kBroadcastMs = 1500;
constexpr DWORD kBuildTimeoutMs = 120000;
// A box that the stop leaves open is answered by the test after this.
constexpr DWORD kAnswerLateMs = 10000;

CProgramTestApp theApp("KesSearchListTest");

const ::testing::Environment* const theEnvironment =
    ::testing::AddGlobalTestEnvironment(new SearchEnvironment(kPort, kBroadcastMs));

const char kOtherServers[] =
    "server 127.0.110.2\ntype 3\nhw 024B45110002\nname Range-Two\nserial RT-2\n"
    "server 127.0.110.3\nmodel ABC\nhw 024B45110003\nname Foreign\n"
    "server 127.0.110.4\nbehaviour twice\nhw 024B45110004\nname Twice\n"
    "server 127.0.111.1\nhw 024B45111001\nname Single\nstatus Download Mode active\n"
    "server 127.0.112.1\nhw 024B45112001\nname File-1\n"
    "server 127.0.112.2\ntype 2\nhw 024B45112002\nname File-2\n"
    "server 127.0.112.4\nhw 024B45112004\nname File-4\n"
    "server 127.0.113.1\nbehaviour twice\nhw 024B45113001\nname Round-Twice\ngroup 127.0.113.255\n"
    "server 127.0.113.2\nbehaviour late 400\nhw 024B45113002\nname Round-Late\ngroup 127.0.113.255\n"
    "server 127.0.113.3\nbehaviour silent\nhw 024B45113003\nname Round-Silent\ngroup 127.0.113.255\n"
    "server 127.0.113.4\nmodel XYZ\nhw 024B45113004\nname Round-Foreign\ngroup 127.0.113.255\n"
    "server 127.0.113.5\ntype 3\nhw 024B45113005\nname Round-Plain\ngroup 127.0.113.255\n"
    // The SNMP agent of the request-layer tests (net-snmp's) answers for this server.
    "server 127.0.201.1\nhw 024B45201001\nname Agent-Backed\nget-community kesreq\n"
    "port-entry 1 1 P1\nport-entry 1 1 P2\n";

// Servers of the range, the single addresses and the file; the servers of the stand-in broadcast
// address 127.0.113.255; with the multicast route, the group's servers (Range-One among them).
std::string ServerConfig(bool multicast) {
  const std::string group = multicast ? "group 224.0.1.55\n" : "";
  return "server 127.0.110.1\ntype 1\nhw 024B45110001\nname Range-One\nport-entry 1 1 PRN1\nport-entry 2 4 PRN2\n" +
         group + kOtherServers + (multicast ? "server 127.0.114.1\nhw 024B45114001\nname Multi\n" + group + "repeat 3\n" : "");
}


// A window of the test's thread that notes, at its first paint, whether the list was still busy.
class PaintProbe {
 public:
  explicit PaintProbe(const CDeviceList* list) {
    s_list = list;
    s_painted = s_paintedWhileBusy = false;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "KesSearchPaintProbe";
    RegisterClassA(&wc);
    m_window = CreateWindowA(wc.lpszClassName, "probe", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr, nullptr,
                             wc.hInstance, nullptr);
    UpdateWindow(m_window);
    s_painted = false;
  }
  ~PaintProbe() { DestroyWindow(m_window); }
  void Invalidate() const { InvalidateRect(m_window, nullptr, FALSE); }
  bool Painted() const { return s_painted; }
  bool PaintedWhileBusy() const { return s_paintedWhileBusy; }

 private:
  static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
      if (!s_painted) s_paintedWhileBusy = s_list->IsBusy() != FALSE;
      s_painted = true;
      PAINTSTRUCT ps;
      BeginPaint(h, &ps);
      EndPaint(h, &ps);
      return 0;
    }
    return DefWindowProcA(h, msg, wParam, lParam);
  }
  static const CDeviceList* s_list;
  static bool s_painted, s_paintedWhileBusy;
  HWND m_window;
};
const CDeviceList* PaintProbe::s_list = nullptr;
bool PaintProbe::s_painted = false;
bool PaintProbe::s_paintedWhileBusy = false;

class SearchList : public ::testing::Test {
 protected:
  void SetUp() override {
    m_multicast = MulticastRouted(&m_noMulticast);
    ASSERT_TRUE(m_sim.Start("list", ServerConfig(m_multicast), kPort, "127.0.111.1", "--verbose"));
  }
  void TearDown() override {
    m_host.Close();
    m_sim.Stop();
  }
  // The view stored and bound to the frame; m_list is its collection.
  void Open() {
    std::string why;
    ASSERT_TRUE(m_host.Open(m_view, &why)) << why;
    m_list = m_host.Collection();
  }
  // The view opened and its search started as Refresh List starts it.
  void StartSearch() {
    ASSERT_NO_FATAL_FAILURE(Open());
    m_host.StartSearch();
  }
  // The view's search to its end, and what came late.
  void Search() {
    std::string why;
    ASSERT_TRUE(m_host.SearchToEnd(m_view, kBuildTimeoutMs, &why)) << why;
    m_list = m_host.Collection();
  }
  // Runs the messages until the frame has seen a found record.
  void WaitForAFoundRecord() {
    ASSERT_TRUE(test_pump::PumpUntil([&] { return m_host.Log().found > 0; }, kBuildTimeoutMs))
        << "no found record reached the frame";
  }
  const CIpDeviceRecord* Held(const char* hardwareAddress) { return m_host.Held(hardwareAddress); }
  const CIpDeviceRecord* HeldSilent(const char* ip) { return m_host.HeldSilent(ip); }
  const SearchLog& Log() const { return m_host.Log(); }

  Simulator m_sim;
  bool m_multicast = false;
  std::string m_noMulticast;
  SearchHost m_host;
  SearchView m_view;
  CIpDeviceList* m_list = nullptr;
};

TEST_F(SearchList, RangeAddressesAndFileFindTheExpectedServers) {
  const std::string file = TempBase("addresses") + ".txt";
  ASSERT_TRUE(WriteFile(file, "127.0.112.1\n\n127.0.112.2 hall printer\n127.0.112.9\n127.0.112.4\n"));
  m_view.entries = {"127.0.110.*", "127.0.111.1", "127.0.111.9", "File<" + DosPath(file) + ">"};
  if (m_multicast)
    m_view.entries.push_back("Multicast<8>");
  else
    std::printf("multicast entry skipped: %s\n", m_noMulticast.c_str());

  ASSERT_NO_FATAL_FAILURE(StartSearch());
  EXPECT_TRUE(m_list->IsBusy());
  EXPECT_TRUE(m_host.Busy());
  ASSERT_TRUE(m_host.WaitForEnd(kBuildTimeoutMs)) << "the end of the build did not reach the frame";
  PumpFor(300);
  DeleteFileA(DosPath(file).c_str());
  m_host.SaveShot("search_list_frame_after_range_addresses_and_file.png");
  const SearchLog& log = Log();
  EXPECT_FALSE(m_list->IsBusy());
  EXPECT_FALSE(m_host.Busy());
  EXPECT_EQ(log.buildsDone, 1);
  EXPECT_EQ(log.afterDone, 0) << "records must come before the end of the build";
  ASSERT_GE(log.statusTexts.size(), 2u);
  EXPECT_EQ(log.statusTexts[0], WPARAM(IDS_SEARCH_LOCAL_NETWORK));
  EXPECT_EQ(log.statusTexts[1], WPARAM(IDS_SEARCH_SPECIFIC_SERVERS));

  // The range: the maker's servers only; the server that answers twice is posted twice, kept once.
  // The multicast group's servers are found once more each, Range-One again among them.
  EXPECT_EQ(log.found, m_multicast ? 8 : 4);
  EXPECT_EQ(log.Posted("024B45110004"), 2);
  EXPECT_EQ(log.Posted("024B45110001"), m_multicast ? 2 : 1);
  EXPECT_EQ(Held("024B45110003"), nullptr);
  // Single addresses and the file's first three lines; the line after the silent one is not read.
  EXPECT_EQ(log.added, 5);
  EXPECT_EQ(Held("024B45112004"), nullptr);
  EXPECT_EQ(log.postedPerAddress.count("024B45112004"), 0u);
  // What the frame handed to the view's collection, which keeps one record per server.
  EXPECT_EQ(m_list->GetSize(), m_multicast ? 11 : 8);
  if (m_multicast) {
    EXPECT_NE(m_sim.Output().find("group 224.0.1.55 request ttl 8\n"), std::string::npos)
        << "the multicast request carries the entry's time to live";
    for (const char* hw : {"024B45114001", "024B45114002", "024B45114003"}) {
      const CDeviceRecord* record = Held(hw);
      ASSERT_NE(record, nullptr) << hw;
      EXPECT_EQ(log.Posted(hw), 1) << hw;
    }
    EXPECT_STREQ(Held("024B45114002")->GetField(COLUMN_SYSTEM_NAME), "Multi-1");
    EXPECT_STREQ(Held("024B45114002")->GetField(COLUMN_IP_ADDRESS), "127.0.114.2");
  }

  const CDeviceRecord* one = Held("024B45110001");
  ASSERT_NE(one, nullptr);
  EXPECT_STREQ(one->GetField(COLUMN_SYSTEM_NAME), "Range-One");
  EXPECT_STREQ(one->GetField(COLUMN_IP_ADDRESS), "127.0.110.1");
  EXPECT_STREQ(one->GetField(COLUMN_SERIAL_NUMBER), "1114113");
  EXPECT_EQ(one->GetPortCount(), 2);
  EXPECT_STREQ(one->m_portStatus[1], "Off-line: Paper Out");
  EXPECT_TRUE(one->IsConfigured());
  EXPECT_EQ(one->GetOwner(), m_list->GetWaitWindow());
  const CDeviceRecord* two = Held("024B45110002");
  ASSERT_NE(two, nullptr);
  EXPECT_STREQ(two->GetField(COLUMN_SERIAL_NUMBER), "RT-2");
  const CDeviceRecord* single = Held("024B45111001");
  ASSERT_NE(single, nullptr);
  EXPECT_STREQ(single->GetField(COLUMN_SYSTEM_NAME), "Single");
  EXPECT_EQ(single->GetErrorLevel(0), 4);
  ASSERT_NE(Held("024B45112001"), nullptr);
  ASSERT_NE(Held("024B45112002"), nullptr);

  // Silent addresses are listed as records without a reply.
  for (const char* ip : {"127.0.111.9", "127.0.112.9"}) {
    const CIpDeviceRecord* silent = HeldSilent(ip);
    ASSERT_NE(silent, nullptr) << ip;
    EXPECT_STREQ(silent->GetField(COLUMN_STATUS), "");
    EXPECT_STREQ(silent->GetField(COLUMN_HW_ADDRESS), "");
    EXPECT_EQ(silent->GetErrorLevel(0), 3);
  }
}

TEST_F(SearchList, DirectedBroadcastRoundsHearEachServerOnce) {
  // A model named in the model table yields one more record per row; the list keeps one.
  theDeviceOidTable.Clear();
  ASSERT_TRUE(theDeviceOidTable.AddRow("XYZ", "1.3.6.1.4.1.9999"));
  m_view.entries = {"127.0.113.255<DB>"};
  ASSERT_NO_FATAL_FAILURE(Search());
  theDeviceOidTable.Clear();
  const SearchLog& log = Log();
  EXPECT_EQ(log.afterDone, 0);
  EXPECT_EQ(log.added, 0);
  // The second copy of the server that answers twice carries an id already listed.
  EXPECT_EQ(log.Posted("024B45113001"), 1);
  EXPECT_EQ(log.Posted("024B45113002"), 1) << "a reply within the quiet period counts";
  EXPECT_EQ(log.postedPerAddress.count("024B45113003"), 0u);
  EXPECT_EQ(log.Posted("024B45113004"), 2) << "any maker's server is found by a round";
  EXPECT_EQ(log.Posted("024B45113005"), 1);
  EXPECT_EQ(log.found, 5);
  EXPECT_EQ(m_list->GetSize(), 4);
  const CDeviceRecord* foreign = Held("024B45113004");
  ASSERT_NE(foreign, nullptr);
  EXPECT_STREQ(foreign->GetField(COLUMN_SYSTEM_NAME), "Round-Foreign");
  EXPECT_STREQ(Held("024B45113005")->GetField(COLUMN_SERIAL_NUMBER), "SN0001");
}

TEST_F(SearchList, ViewsWithExtendedColumnsReadThemOverSnmp) {
  m_view.columns = std::string(kPlainColumns) + ",Location,Firmware Version";
  m_view.entries = {"127.0.201.1"};
  ASSERT_NO_FATAL_FAILURE(Search());
  EXPECT_TRUE(ReadExtendedInfoFlag.load());
  const CDeviceRecord* record = Held("024B45201001");
  ASSERT_NE(record, nullptr);
  EXPECT_STREQ(record->GetField(COLUMN_FIRMWARE), "V5.12 build 77") << "cut to its field";
  EXPECT_STREQ(record->GetField(COLUMN_LOCATION), "Building 2, Room 201, next to the plotter on the left wall");
  EXPECT_STREQ(record->m_portDescription[0], "Front desk printer");
  EXPECT_STREQ(record->m_printerId[0], "MFG:Acme;MDL:LaserPro 9000;CL");
  EXPECT_STREQ(record->m_printerId[1], "MDL:Jet 2");
  EXPECT_STREQ(record->GetField(COLUMN_SSID), "kes-wlan");
  EXPECT_STREQ(record->GetField(COLUMN_DATA_RATE), "54");
  EXPECT_STREQ(record->GetField(COLUMN_WIRELESS_MODE), "Infrastructure");

  // A view without such columns reads nothing more.
  m_view.columns = kPlainColumns;
  ASSERT_NO_FATAL_FAILURE(Search());
  EXPECT_FALSE(ReadExtendedInfoFlag.load());
  ASSERT_EQ(m_list->GetSize(), 1);
  EXPECT_STREQ(m_list->GetDevice(0)->GetField(COLUMN_FIRMWARE), "");
  EXPECT_STREQ(m_list->GetDevice(0)->GetField(COLUMN_SYSTEM_NAME), "Agent-Backed");
}

TEST_F(SearchList, NoBuildModePostsOnlyTheFirstStatusAndTheEnd) {
  m_view.listBuild = false;
  m_view.entries = {"127.0.111.1"};
  ASSERT_NO_FATAL_FAILURE(Search());
  EXPECT_EQ(Log().found + Log().added, 0);
  ASSERT_EQ(Log().statusTexts.size(), 1u);
  EXPECT_EQ(Log().statusTexts[0], WPARAM(IDS_SEARCH_LOCAL_NETWORK));
}

TEST_F(SearchList, WaitUntilIdleStopsARunningScanAndDispatchesItsMessages) {
  // A scan of 255 addresses runs for about half a minute unless it is stopped.
  m_view.entries = {"127.0.110.*", "127.0.111.1"};
  ASSERT_NO_FATAL_FAILURE(StartSearch());
  ASSERT_NO_FATAL_FAILURE(WaitForAFoundRecord());

  // A window of this thread that needs painting when the wait begins is painted during it.
  PaintProbe probe(m_list);
  probe.Invalidate();
  const DWORD stopAt = GetTickCount();
  m_list->WaitUntilIdle();
  const DWORD stopped = GetTickCount() - stopAt;
  EXPECT_FALSE(m_list->IsBusy());
  EXPECT_EQ(Log().buildsDone, 1) << "the end of the build was dispatched by the idle wait";
  EXPECT_FALSE(m_host.Busy()) << "the frame took the end of the build";
  EXPECT_LT(stopped, 10000u);
  EXPECT_TRUE(probe.Painted());
  EXPECT_TRUE(probe.PaintedWhileBusy()) << "the window waited for the search thread's end to paint";
  // The cancelled scan ends the search list: the single address is never queried.
  EXPECT_EQ(Log().added, 0);
  EXPECT_EQ(Log().afterDone, 0);
}

TEST_F(SearchList, MulticastWithoutANumberKeepsTheDefaultTimeToLive) {
  if (!m_multicast) GTEST_SKIP() << "multicast: " << m_noMulticast;
  m_view.entries = {"Multicast<many>"};
  ASSERT_NO_FATAL_FAILURE(Search());
  EXPECT_NE(m_sim.Output().find("group 224.0.1.55 request ttl 1\n"), std::string::npos) << m_sim.Output();
  EXPECT_EQ(Log().found, 4);
  EXPECT_EQ(m_list->GetSize(), 4);
}

TEST_F(SearchList, CancelledDirectedBroadcastEndsTheSearchList) {
  // The late server keeps the round waiting for a while.
  m_view.entries = {"127.0.113.255<DB>", "127.0.111.1"};
  ASSERT_NO_FATAL_FAILURE(StartSearch());
  ASSERT_NO_FATAL_FAILURE(WaitForAFoundRecord());
  m_list->WaitUntilIdle();
  EXPECT_FALSE(m_list->IsBusy());
  EXPECT_EQ(Log().buildsDone, 1);
  EXPECT_FALSE(m_host.Busy()) << "the frame took the end of the build";
  EXPECT_EQ(Log().added, 0) << "the address after the cancelled round is never queried";
}

TEST_F(SearchList, ABroadcastEntryThatIsNoAddressIsReportedAndTheListGoesOn) {
  // Sent as it stands, the text would become the all-ones broadcast address.
  m_view.entries = {"hall-printer<DB>", "127.0.111.1"};
  ASSERT_NO_FATAL_FAILURE(StartSearch());
  std::vector<SeenBox> boxes;
  {
    MessageBoxWatcher watcher(m_list->GetSearchThreadId());
    ASSERT_TRUE(m_host.WaitForEnd(kBuildTimeoutMs)) << "the end of the build did not reach the frame";
    boxes = watcher.Boxes();
  }
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find("(IP5005)"), std::string::npos) << boxes[0].text;
  EXPECT_EQ(Log().added, 1);
  EXPECT_EQ(Log().found, 0);
}

TEST_F(SearchList, WaitUntilIdleClosesTheSearchThreadsErrorBox) {
  m_view.entries = {"hall-printer<DB>", "127.0.111.1"};
  ASSERT_NO_FATAL_FAILURE(StartSearch());
  DialogQuery query;
  query.threadId = m_list->GetSearchThreadId();
  query.messageBox = true;
  HWND box = nullptr;
  ASSERT_TRUE(test_pump::PumpUntil([&] { return (box = FindDialogWindow(query)) != nullptr; }, kBuildTimeoutMs))
      << "the search thread's report of the failed send";
  // Should the stop leave the box open, it is answered after a while so that the test ends.
  std::atomic<bool> stopped{false}, answeredByTest{false};
  std::thread user([&] {
    if (!test_pump::PollUntil([&] { return stopped.load(); }, kAnswerLateMs) && IsWindow(box)) {
      answeredByTest = true;
      PostMessageA(box, WM_COMMAND, IDOK, 0);
    }
  });
  m_list->WaitUntilIdle();
  stopped = true;
  user.join();
  EXPECT_FALSE(answeredByTest) << "the stop waited for the user to answer the box";
  EXPECT_FALSE(m_list->IsBusy());
  EXPECT_FALSE(IsWindow(box));
  EXPECT_EQ(Log().buildsDone, 1) << "the end of the build was dispatched by the idle wait";
  EXPECT_FALSE(m_host.Busy()) << "the frame took the end of the build";
}

TEST_F(SearchList, CollectionKeepsOneReplyPerHardwareAddress) {
  ASSERT_NO_FATAL_FAILURE(Open());
  auto replied = [&](const char* hw) {
    auto* record = new CIpDeviceRecord(m_list->GetWaitWindow());
    CDeviceRecord::StoreText(record->m_hardwareAddress, hw);
    record->m_replied = TRUE;
    return record;
  };
  EXPECT_EQ(m_list->AddUniqueDevice(replied("024B45000001")), 0);
  EXPECT_EQ(m_list->AddUniqueDevice(replied("024B45000001")), -1);
  // Records without a reply never stand in the way, and are kept however many there are.
  auto* silent = new CIpDeviceRecord(m_list->GetWaitWindow());
  CDeviceRecord::StoreText(silent->m_hardwareAddress, "024B45000002");
  EXPECT_EQ(m_list->AddUniqueDevice(silent), 1);
  EXPECT_EQ(m_list->AddUniqueDevice(replied("024B45000002")), 2);
  EXPECT_EQ(m_list->AddUniqueDevice(new CIpDeviceRecord(m_list->GetWaitWindow())), 3);
  EXPECT_EQ(m_list->AddUniqueDevice(new CIpDeviceRecord(m_list->GetWaitWindow())), 4);
  EXPECT_EQ(m_list->GetDevice(5), nullptr);
  EXPECT_EQ(m_list->GetDevice(-1), nullptr);
  EXPECT_EQ(m_list->GetKind(), kDeviceListKindIp);
  m_list->RemoveAllDevices();
  EXPECT_EQ(m_list->GetSize(), 0);

  // The views' seam makes TCP/IP collections once it is installed.
  RegisterIpDeviceLists();
  CDeviceList* made = NewIpDeviceList();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetKind(), kDeviceListKindIp);
  EXPECT_TRUE(made->GetWaitWindow()->IsSilent());
  DeleteDeviceList(made);
}

TEST_F(SearchList, FindOrQueryFindsHeldRecordsAndQueriesAddresses) {
  m_view.entries = {"127.0.111.1"};
  ASSERT_NO_FATAL_FAILURE(Search());
  ASSERT_EQ(m_list->GetSize(), 1);

  EXPECT_EQ(m_list->FindOrQuery("024B45111001"), 0);
  EXPECT_EQ(m_list->FindOrQuery("Single"), 0);
  EXPECT_EQ(m_list->FindOrQuery("127.0.111.1"), 0);
  EXPECT_EQ(m_list->FindOrQuery("no such printer"), kFindNone);
  EXPECT_EQ(m_list->FindOrQuery("127.0.111.09"), kFindNone);
  EXPECT_EQ(Log().added, 1) << "texts that are no address send nothing";

  EXPECT_EQ(m_list->FindOrQuery("127.0.111.9"), kFindNone);
  PumpFor(200);
  EXPECT_EQ(m_list->GetSize(), 1) << "a silent address is not listed";

  EXPECT_EQ(m_list->FindOrQuery("127.0.112.2"), kFindQueried);
  EXPECT_TRUE(test_pump::PumpUntil([&] { return m_list->GetSize() == 2; })) << "the queried server's record";
  ASSERT_EQ(m_list->GetSize(), 2);
  EXPECT_STREQ(m_list->GetDevice(1)->GetField(COLUMN_SYSTEM_NAME), "File-2");
  EXPECT_EQ(m_list->GetWaitWindow()->GetShownLevel(), 0);
}

TEST_F(SearchList, SingleQueryAcceptsOnlyTheQueriedAddressText) {
  ASSERT_NO_FATAL_FAILURE(Open());
  CIpDeviceRecord record(m_list->GetWaitWindow());
  EXPECT_EQ(record.SetAddressAndQuery("127.0.112.1"), 0);
  EXPECT_TRUE(record.HasReplied());
  EXPECT_STREQ(record.GetField(COLUMN_SYSTEM_NAME), "File-1");
  // The reply comes from 127.0.112.1, which is not the text asked for.
  CIpDeviceRecord zero(m_list->GetWaitWindow());
  EXPECT_EQ(zero.SetAddressAndQuery("127.0.112.01"), -1);
  EXPECT_FALSE(zero.HasReplied());
  CIpDeviceRecord name(m_list->GetWaitWindow());
  EXPECT_EQ(name.SetAddressAndQuery("hall-printer"), -1);
}

}  // namespace
