// Benchmark under Wine: the device list with 10 000 rows from the simulator (2 000 servers with
// 5 ports each; the default view columns, automatic widths, sorted by "IP Address"). It times
//   (a) the refill: FillList with its sort, beside a bare insert of the same texts into the same
//       list control in the same window state;
//   (b) the user-interface thread's time in the record and end-of-build handlers during a real
//       search, beside the same bare insert;
// each repeated, and prints the medians and their ratios (target: at most 1.5 for both).
// Run: scripts/wine-run <build>/win/tests/app/views_bench.exe [repetitions]
#include <cstdio>
#include <cstdlib>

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

constexpr int kServers = 2000;
constexpr int kPortsPerServer = 5;
constexpr unsigned short kPort = KES_SEARCH_PORTS + 7;
constexpr char kGroup[] = "127.3.255.255";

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

// The bare insert: the same texts, icons and item values into the same list, row after row.
double BareInsert(CListCtrl& list, const Texts& t) {
  list.DeleteAllItems();
  const double start = Now();
  for (size_t i = 0; i < t.rows.size(); ++i) {
    LVITEMA item = {};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = static_cast<int>(i);
    item.pszText = const_cast<char*>(t.rows[i][0].c_str());
    item.iImage = t.images[i];
    item.lParam = static_cast<LPARAM>(i);
    const int row = list.InsertItem(&item);
    for (size_t c = 1; c < t.rows[i].size(); ++c) {
      LVITEMA sub = {};
      sub.iSubItem = static_cast<int>(c);
      sub.pszText = const_cast<char*>(t.rows[i][c].c_str());
      ::SendMessageA(list.m_hWnd, LVM_SETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&sub));
    }
  }
  ::UpdateWindow(list.m_hWnd);
  return Now() - start;
}

class Bench : public PanesTest {
 public:
  void TestBody() override {}
  int Run(int repetitions) {
    SetUp();
    ::RegDeleteKeyA(HKEY_CURRENT_USER, kAppKey);
    const std::string view = "All Print Servers";
    WriteNode(view, 6, 16);
    WriteRegistryText(ViewsPath(view), "Columns", "System Name,IP Address,H/W Address,Virtual Port,Port #");
    WriteRegistryText(ViewsPath(view), "Sort", ">IP Address");
    WriteDword(ViewsPath(view), "NetSearchBuild", 0);
    WriteDword(ViewsPath(view), "ListBuild", 1);
    WriteRegistryText(ViewsPath(view), "dev0", (std::string(kGroup) + "<DB>").c_str());
    RegisterIpDeviceLists();  // the real collection and its search, not the test stand-in

    std::string config = "server 127.3.0.1\nhw 024B45500001\nname Bench\n";
    for (int p = 1; p <= kPortsPerServer; ++p) config += "port-entry 1 1 PORT" + std::to_string(p) + "\n";
    config += "group " + std::string(kGroup) + "\nrepeat " + std::to_string(kServers) + "\n";
    search_test::Simulator sim;
    if (!sim.Start("views-bench", config, kPort, "127.3.0.1")) {
      std::printf("the simulator did not start\n");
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
      manager->Refresh();
      if (!test_pump::PumpUntil([&] { return !bframe.busy; }, 120000)) {
        std::printf("run %d: the build did not end\n", r + 1);
        return 3;
      }
      test_pump::DispatchPending();
      const int rows = list.GetItemCount();
      if (rows != kServers * kPortsPerServer) {
        std::printf("run %d: %d rows, not %d\n", r + 1, rows, kServers * kPortsPerServer);
        return 3;
      }
      build.push_back(bframe.handlerMs);
      const Texts texts = TakeTexts(list, manager->GetColumnCount());
      bareAfterBuild.push_back(BareInsert(list, texts));

      // (a) the refill from the records the collection holds, in the same window state.
      manager->CreateColumns();
      double start = Now();
      manager->FillList();
      ::UpdateWindow(list.m_hWnd);
      fill.push_back(Now() - start);
      bareAfterFill.push_back(BareInsert(list, TakeTexts(list, manager->GetColumnCount())));
      manager->CreateColumns();
      manager->FillList();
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
  const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  WinsockSession winsock;
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  if (!winsock.Start()) return 2;
  SetRecordTextLoader(LoadRecordTextFromStringTable);
  InstallSearchRecordServices(nullptr);
  SetDiscoveryPort(kPort);
  Bench bench;
  const int status = bench.Run(repetitions);
  winsock.Stop();
  return status;
}
