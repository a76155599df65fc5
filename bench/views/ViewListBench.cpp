// Benchmark under Wine: the device list with 10 000 rows from the simulator (2 000 servers with
// 5 ports each; the default view columns, automatic widths, sorted by "IP Address"), in the
// program's own main frame with the application's view manager and the real search (the servers'
// SNMP agents, which the simulator lacks, answer nothing at once), the build started by the
// Refresh List command and the messages run by the program's message loop. It times
//   (a) the refill: FillList with its sort, beside a bare insert of the same texts into the same
//       list control in the same window state;
//   (b) the user-interface thread's time in the main frame's handling of the search's records
//       and of the end of the build (each such message's dispatch to the frame, from before its
//       window procedure to after), beside the same bare insert;
// each repeated, and prints the medians and their ratios (target: at most 1.5 for both).
// Run: scripts/wine-run <build>/win/tests/app/views_bench.exe [repetitions [servers [standin]]]
#include <winsock2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "CommunityTable.h"
#include "IpDeviceList.h"
#include "NetworkEnv.h"
#include "RecordTexts.h"
#include "RecordTextsWin.h"
#include "SearchHarness.h"
#include "SettingsNames.h"
#include "SnmpRequest.h"
#include "ViewsTestHost.h"
#include "shell_res.h"

using namespace views_test;

namespace {

CProgramTestApp theApp("ViewsBench");

int kServers = 2000;
constexpr int kPortsPerServer = 5;
constexpr unsigned short kPort = KES_SEARCH_PORTS + 7;
constexpr char kGroup[] = "127.3.255.255";
// A round ends after this quiet time; shorter than the default, as in the search scale tests.
constexpr int kBroadcastMs = 1500;
// One repetition's build must end within this.
constexpr DWORD kRunLimitMs = 240000;
// The frame's size, the same for every run.
constexpr int kFrameWidth = 900;
constexpr int kFrameHeight = 600;

// The simulator's servers have no SNMP agent: their extended values are read as from servers
// whose agents do not answer, at once instead of after the request layer's time-outs.
int NoAgentAnswers(CIpDeviceRecord&) { return kSnmpWaitTimedOut; }

double Now() {
  LARGE_INTEGER t, f;
  ::QueryPerformanceCounter(&t);
  ::QueryPerformanceFrequency(&f);
  return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart);
}

// The program's message loop (CWinThread::Run: the idle update while the queue is empty, then
// each message through the application's pre-translation and dispatch), run until done() holds,
// with the frame's dispatch of the search's records and of the end of the build timed.
class TimedLoop {
 public:
  explicit TimedLoop(HWND frame) : frame_(frame) {}
  // true when done() held before timeoutMs passed.
  [[nodiscard]] bool RunUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    CWinThread* thread = AfxGetApp();
    const DWORD start = ::GetTickCount();
    bool idle = true;
    LONG idleCount = 0;
    for (;;) {
      if (done()) return true;
      MSG msg;
      if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (idle && !thread->OnIdle(idleCount++)) idle = false;
        if (::GetTickCount() - start >= timeoutMs) return false;
        if (!idle) test_pump::WaitForInput(test_pump::kPumpSliceMs);
        continue;
      }
      if (thread->IsIdleMessage(&msg)) {
        idle = true;
        idleCount = 0;
      }
      if (thread->PreTranslateMessage(&msg)) continue;
      ::TranslateMessage(&msg);
      if (!Timed(msg)) {
        ::DispatchMessageA(&msg);
        continue;
      }
      const double before = Now();
      ::DispatchMessageA(&msg);
      const double took = Now() - before;
      handlerMs += took;
      // The last of the records that came together: the list shows their rows now.
      if (msg.message != WM_APP_BUILDDONE && !test_pump::IsQueued(WM_APP_DEVICEFOUND, WM_APP_DEVICEFOUND)) {
        ++bursts;
        burstEndMs += took;
      }
    }
  }
  void Reset() {
    handlerMs = 0;
    burstEndMs = 0;
    bursts = 0;
  }
  double handlerMs = 0;
  // The records after which none waited, and the time of their handling.
  int bursts = 0;
  double burstEndMs = 0;

 private:
  bool Timed(const MSG& msg) const {
    return msg.hwnd == frame_ &&
           (msg.message == WM_APP_DEVICEFOUND || msg.message == WM_APP_DEVICEADDED || msg.message == WM_APP_BUILDDONE);
  }
  HWND frame_;
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

struct Texts {
  std::vector<std::vector<std::string>> rows;
  std::vector<int> images;
};

Texts TakeTexts(CListCtrl& list, int columns) {
  Texts t;
  for (int i = 0; i < list.GetItemCount(); ++i) {
    std::vector<std::string> row;
    for (int c = 0; c < columns; ++c) row.push_back(std::string(list.GetItemText(i, c)));
    t.rows.push_back(row);
    LVITEMA item = {};
    item.mask = LVIF_IMAGE;
    item.iItem = i;
    list.GetItem(&item);
    t.images.push_back(item.iImage);
  }
  return t;
}

// The bare insert: the same texts, icons and item values into the same list, row after row,
// with the list's redraw held until the last row and the list then painted, as FillList does.
// (A list that redraws after each row repaints its scroll bar at each insert, about 20 ms a row
// under Wine: such a floor would time the toolkit, not the rows.)
// fromFull: the list keeps its rows until the timed part deletes them, as a refill finds it.
double BareInsert(CListCtrl& list, const Texts& t, bool fromFull) {
  if (!fromFull) list.DeleteAllItems();
  ::UpdateWindow(list.m_hWnd);
  const double start = Now();
  ::SendMessageA(list.m_hWnd, WM_SETREDRAW, FALSE, 0);
  if (fromFull) list.DeleteAllItems();
  for (size_t i = 0; i < t.rows.size(); ++i) {
    LVITEMA item = {};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = static_cast<int>(i);
    item.pszText = const_cast<char*>(t.rows[i][0].c_str());
    item.iImage = t.images[i];
    item.lParam = static_cast<LPARAM>(i);
    const int row = list.InsertItem(&item);
    for (size_t c = 1; c < t.rows[i].size(); ++c) {
      if (t.rows[i][c].empty()) continue;  // an empty subitem shows as it is
      LVITEMA sub = {};
      sub.iSubItem = static_cast<int>(c);
      sub.pszText = const_cast<char*>(t.rows[i][c].c_str());
      ::SendMessageA(list.m_hWnd, LVM_SETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&sub));
    }
  }
  ::SendMessageA(list.m_hWnd, WM_SETREDRAW, TRUE, 0);
  ::InvalidateRect(list.m_hWnd, nullptr, TRUE);
  ::UpdateWindow(list.m_hWnd);
  return Now() - start;
}

class Bench : public PanesTest {
 public:
  void TestBody() override {}
  // standIn: the records come from the test stand-in of the collection, posted at once, with no
  // simulator and no socket (for profiling the handlers without the loopback ports).
  int Run(int repetitions, bool standIn) {
    SetUp();
    const std::string view = "All Print Servers";
    WriteNode(view, 6, 16);
    WriteRegistryText(ViewsPath(view), "Columns", "System Name,IP Address,H/W Address,Virtual Port,Port #");
    WriteRegistryText(ViewsPath(view), "Sort", ">IP Address");
    WriteDword(ViewsPath(view), "NetSearchBuild", 0);
    WriteDword(ViewsPath(view), "ListBuild", 1);
    WriteRegistryText(ViewsPath(view), "dev0", (std::string(kGroup) + "<DB>").c_str());
    // Refresh List takes the discovery port from the settings, as the program does.
    WriteDword(AppKey() + "\\" + kSectionAccessIp, kDiscoveryPortValue, kPort);
    if (standIn) {
      for (int n = 0; n < kServers; ++n) {
        Server server;
        server.name = "Bench-" + std::to_string(n + 1);
        const int host = n + 1;
        server.ip = "127.3." + std::to_string(host >> 8) + "." + std::to_string(host & 0xFF);
        char hw[13];
        std::snprintf(hw, sizeof hw, "024B4550%04X", host);
        server.hw = hw;
        server.ports = kPortsPerServer;
        FoundServers().push_back(server);
      }
    } else {
      // The program's own collections and their search, not the test stand-in.
      services.makeList = MakeIpDeviceList;
      services.freeList = FreeIpDeviceList;
      services.readExtendedInfo = NoAgentAnswers;
    }

    // Replies paced as on a real segment, so that a burst of 2 000 fits the receive buffer.
    std::string config = "pace 100\nserver 127.3.0.1\nhw 024B45500001\nname Bench\n";
    for (int p = 1; p <= kPortsPerServer; ++p) config += "port-entry 1 1 PORT" + std::to_string(p) + "\n";
    config += "group " + std::string(kGroup) + "\nrepeat " + std::to_string(kServers) + "\n";
    sim_control::PrintSimulator sim;
    sim_control::SimulatorLaunch launch;
    launch.base = search_test::TempBase("views-bench");
    launch.config = config;
    launch.port = kPort;
    launch.stopAddress = "127.3.0.1";
    // It must outlive every repetition; it is stopped at the end, this is only the backstop.
    launch.lifetimeSeconds = 120 + repetitions * kRunLimitMs / 1000;
    std::string why;
    if (!standIn && !sim.Start(launch, &why)) {
      std::printf("the simulator did not start: %s\n", why.c_str());
      return 2;
    }

    if (Start(false) != kLoadViewsDone) {
      std::printf("no frame or no view\n");
      return 2;
    }
    // The fixture's spy goes: its hooks would see every message sent to the list, the bare
    // insert's as well, and time the hooks.
    spy.reset();
    frame->SetWindowPos(nullptr, 0, 0, kFrameWidth, kFrameHeight, SWP_NOZORDER);
    CListCtrl& list = List();
    TimedLoop loop(frame->m_hWnd);

    std::vector<double> build, bareAfterBuild, fill, bareAfterFill;
    for (int r = 0; r < repetitions; ++r) {
      loop.Reset();
      const double buildStart = Now();
      // The user's Refresh List (F5): the application's handler starts the build.
      frame->SendMessage(WM_COMMAND, ID_CMD_REFRESH_LIST, 0);
      if (!Busy()) {
        std::printf("run %d: Refresh List started no build\n", r + 1);
        return 3;
      }
      if (!loop.RunUntil([&] { return !Busy(); }, kRunLimitMs)) {
        std::printf("run %d: the build did not end (%d rows, UI handlers %.0f ms)\n", r + 1, list.GetItemCount(),
                    loop.handlerMs);
        return 3;
      }
      const double buildWall = Now() - buildStart;
      test_pump::DispatchPending();
      const int rows = list.GetItemCount();
      if (rows != kServers * kPortsPerServer) {
        std::printf("run %d: %d rows, not %d\n", r + 1, rows, kServers * kPortsPerServer);
        return 3;
      }
      build.push_back(loop.handlerMs);
      const Texts texts = TakeTexts(list, manager->GetColumnCount());
      bareAfterBuild.push_back(BareInsert(list, texts, false));

      // (a) the refill from the records the collection holds, in the same window state.
      manager->CreateColumns();
      double start = Now();
      manager->FillList();
      ::UpdateWindow(list.m_hWnd);
      fill.push_back(Now() - start);
      bareAfterFill.push_back(BareInsert(list, TakeTexts(list, manager->GetColumnCount()), true));
      manager->CreateColumns();
      manager->FillList();
      std::printf("run %d: build %.0f ms (handlers %.1f, of them %.1f at the last record of %d bursts; bare %.1f), "
                  "refill %.1f (bare %.1f)\n",
                  r + 1, buildWall, build.back(), loop.burstEndMs, loop.bursts, bareAfterBuild.back(), fill.back(),
                  bareAfterFill.back());
    }
    const double b = Median(build), bb = Median(bareAfterBuild), f = Median(fill), fb = Median(bareAfterFill);
    std::printf("rows %d (%d servers x %d ports), runs %d\n", kServers * kPortsPerServer, kServers, kPortsPerServer,
                repetitions);
    std::printf("(a) refill: FillList %.1f ms, bare insert %.1f ms, ratio %.2f\n", f, fb, f / fb);
    std::printf("(b) build: the frame's record and end messages %.1f ms, bare insert %.1f ms, ratio %.2f\n", b, bb,
                b / bb);
    TearDown();
    return 0;
  }
};

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  if (argc > 2) kServers = std::max(1, std::atoi(argv[2]));
  const bool standIn = argc > 3 && std::strcmp(argv[3], "standin") == 0;
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  // The network probe of the program's start-up: Windows Sockets, and the protocols that the
  // Refresh List command asks for.
  theNetworkEnv.Initialize();
  if ((theNetworkEnv.GetFlags() & kNetworkUdp) == 0) {
    std::printf("no UDP over IP\n");
    return 2;
  }
  SetRecordTextLoader(LoadRecordTextFromStringTable);
  theProtocolTimeouts.broadcast = kBroadcastMs;
  Bench bench;
  const int status = bench.Run(repetitions, standIn);
  theNetworkEnv.Cleanup();
  return status;
}
