// Benchmark under Wine: the device list with 10 000 rows from the simulator (2 000 servers with
// 5 ports each; the default view columns, automatic widths, sorted by "IP Address"). It times
//   (a) the refill: FillList with its sort, beside a bare insert of the same texts into the same
//       list control in the same window state;
//   (b) the user-interface thread's time in the record and end-of-build handlers during a real
//       search, beside the same bare insert;
// each repeated, and prints the medians and their ratios (target: at most 1.5 for both).
// Run: scripts/wine-run <build>/win/tests/app/views_bench.exe [repetitions [servers]]
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "IpDeviceList.h"
#include "RecordTexts.h"
#include "RecordTextsWin.h"
#include "SearchHarness.h"
#include "ViewsTestHost.h"

namespace views_test {
const char kAppKey[] = "Software\\KesTests\\ViewsBench";
const char kAppCaption[] = "ViewsBench";
}  // namespace views_test

using namespace views_test;

namespace {

int kServers = 2000;
constexpr int kPortsPerServer = 5;
constexpr unsigned short kPort = KES_SEARCH_PORTS + 7;
constexpr char kGroup[] = "127.3.255.255";
// A round ends after this quiet time; shorter than the default, as in the search scale tests.
constexpr int kBroadcastMs = 1500;
// One repetition's build must end within this.
constexpr DWORD kRunLimitMs = 240000;

class BenchApp : public CWinApp {
 public:
  BenchApp() : CWinApp("ViewsBench") { SetRegistryKey("KesTests"); }
};
BenchApp theBenchApp;

double Now() {
  LARGE_INTEGER t, f;
  ::QueryPerformanceCounter(&t);
  ::QueryPerformanceFrequency(&f);
  return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart);
}

// The frame, timing its handlers of the search's records and of the end of the build.
class BenchFrame : public HostFrame {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_APP_DEVICEFOUND && message != WM_APP_DEVICEADDED && message != WM_APP_BUILDDONE) {
      return HostFrame::WindowProc(message, wParam, lParam);
    }
    const double start = Now();
    const LRESULT result = HostFrame::WindowProc(message, wParam, lParam);
    handlerMs += Now() - start;
    return result;
  }
  double handlerMs = 0;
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
    ::RegDeleteKeyA(HKEY_CURRENT_USER, kAppKey);
    const std::string view = "All Print Servers";
    WriteNode(view, 6, 16);
    WriteRegistryText(ViewsPath(view), "Columns", "System Name,IP Address,H/W Address,Virtual Port,Port #");
    WriteRegistryText(ViewsPath(view), "Sort", ">IP Address");
    WriteDword(ViewsPath(view), "NetSearchBuild", 0);
    WriteDword(ViewsPath(view), "ListBuild", 1);
    WriteRegistryText(ViewsPath(view), "dev0", (std::string(kGroup) + "<DB>").c_str());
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
      RegisterIpDeviceLists();  // the real collection and its search, not the test stand-in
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

    context.m_pCurrentDoc = &document;
    if (!bframe.LoadFrame(7777, WS_OVERLAPPEDWINDOW, nullptr, &context)) {
      std::printf("no frame\n");
      return 2;
    }
    AfxGetApp()->m_pMainWnd = &bframe;
    bframe.SetWindowPos(nullptr, 0, 0, 900, 600, SWP_NOZORDER);
    bframe.InitialUpdateFrame(&document, TRUE);
    HWND listHwnd = bframe.GetListView()->m_hWnd;
    ::SetWindowLongA(listHwnd, GWL_STYLE, (::GetWindowLongA(listHwnd, GWL_STYLE) & ~LVS_TYPEMASK) | LVS_REPORT);
    manager = new CViewManager;
    if (manager->LoadViews(&bframe) != kLoadViewsDone) {
      std::printf("no view\n");
      return 2;
    }
    bframe.manager = manager;
    bframe.GetListView()->SetViewManager(manager);
    bframe.GetTree()->SetViewManager(manager);
    manager->SetShowPorts(TRUE);
    CListCtrl& list = bframe.GetListView()->GetListCtrl();

    std::vector<double> build, bareAfterBuild, fill, bareAfterFill;
    for (int r = 0; r < repetitions; ++r) {
      bframe.handlerMs = 0;
      const double buildStart = Now();
      manager->Refresh();
      if (!test_pump::PumpUntil([&] { return !bframe.busy; }, kRunLimitMs)) {
        std::printf("run %d: the build did not end (%d rows, UI handlers %.0f ms)\n", r + 1, list.GetItemCount(),
                    bframe.handlerMs);
        return 3;
      }
      const double buildWall = Now() - buildStart;
      test_pump::DispatchPending();
      const int rows = list.GetItemCount();
      if (rows != kServers * kPortsPerServer) {
        std::printf("run %d: %d rows, not %d\n", r + 1, rows, kServers * kPortsPerServer);
        return 3;
      }
      build.push_back(bframe.handlerMs);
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
      std::printf("run %d: build %.0f ms (handlers %.1f, bare %.1f), refill %.1f (bare %.1f)\n", r + 1, buildWall,
                  build.back(), bareAfterBuild.back(), fill.back(), bareAfterFill.back());
    }
    const double b = Median(build), bb = Median(bareAfterBuild), f = Median(fill), fb = Median(bareAfterFill);
    std::printf("rows %d (%d servers x %d ports), runs %d\n", kServers * kPortsPerServer, kServers, kPortsPerServer,
                repetitions);
    std::printf("(a) refill: FillList %.1f ms, bare insert %.1f ms, ratio %.2f\n", f, fb, f / fb);
    std::printf("(b) build: record and end handlers %.1f ms, bare insert %.1f ms, ratio %.2f\n", b, bb, b / bb);
    bframe.manager = nullptr;
    bframe.DestroyWindow();
    delete manager;
    manager = nullptr;
    ::RegDeleteKeyA(HKEY_CURRENT_USER, kAppKey);
    ClearAppKey();
    return 0;
  }
  BenchFrame bframe;
};

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  if (argc > 2) kServers = std::max(1, std::atoi(argv[2]));
  const bool standIn = argc > 3 && std::strcmp(argv[3], "standin") == 0;
  WinsockSession winsock;
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  if (!winsock.Start()) return 2;
  SetRecordTextLoader(LoadRecordTextFromStringTable);
  InstallSearchRecordServices(nullptr);
  theProtocolTimeouts.broadcast = kBroadcastMs;
  SetDiscoveryPort(kPort);
  Bench bench;
  const int status = bench.Run(repetitions, standIn);
  winsock.Stop();
  return status;
}
