// Start-up and shutdown figures of Kestrune.exe under Wine, median of five runs each: from the
// process start to a visible main window (empty and filled registry), and from WM_CLOSE to the
// end of the process.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "KestruneProcess.h"

namespace {

constexpr int kRuns = 5;

double Now() {
  LARGE_INTEGER f, c;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&c);
  return double(c.QuadPart) * 1000.0 / double(f.QuadPart);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void Fill(kes::Program& p) {
  const std::string g = p.Key("General");
  WriteRegistryDword(g, "RunIndex", 11);
  WriteRegistryDword(g, "Left", 100);
  WriteRegistryDword(g, "Top", 80);
  WriteRegistryDword(g, "Right", 800);
  WriteRegistryDword(g, "Bottom", 560);
  WriteRegistryDword(g, "Splitter", 180);
  WriteRegistryDword(g, "Flags", 0x1012);
  WriteRegistryText(g, "CurrentView", "Office");
  WriteRegistryText(p.Key("Views"), "First", "No");
  // A view is loaded only with both its "Type" and its "Icons".
  for (const char* v : {"Office", "Lab", "Store"}) {
    WriteRegistryDword(p.Key(std::string("Views\\") + v), "Type", 6);
    WriteRegistryDword(p.Key(std::string("Views\\") + v), "Icons", 16);
  }
}

// One run: milliseconds to the visible window, from WM_CLOSE to the window's end, and to the
// end of the process.
bool Run(kes::Program& p, bool filled, double* toVisible, double* toGone, double* toExit) {
  DeleteRegistryTree(HKEY_CURRENT_USER, p.Root());
  if (filled) Fill(p);
  const double t0 = Now();
  if (!p.Start()) return false;
  HWND frame = nullptr;
  while (Now() - t0 < 20000) {
    frame = p.Frame(0);
    if (frame && IsWindowVisible(frame)) break;
    Sleep(1);
  }
  if (!frame) return false;
  *toVisible = Now() - t0;
  Sleep(500);  // let the first idle work pass
  const double t1 = Now();
  PostMessageA(frame, WM_CLOSE, 0, 0);
  while (IsWindow(frame) && Now() - t1 < 20000) Sleep(1);
  *toGone = Now() - t1;
  if (p.WaitExit(20000) != 0) return false;
  *toExit = Now() - t1;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: StartupBench <Kestrune.exe as a Unix path>\n");
    return 2;
  }
  kes::Program p("Bench", argv[1]);
  for (bool filled : {false, true}) {
    std::vector<double> visible, gone, exit;
    for (int i = 0; i < kRuns; ++i) {
      double v = 0, g = 0, e = 0;
      if (!Run(p, filled, &v, &g, &e)) {
        std::fprintf(stderr, "run %d failed\n", i);
        return 1;
      }
      visible.push_back(v);
      gone.push_back(g);
      exit.push_back(e);
    }
    std::printf("%s registry: start to visible window %.0f ms; WM_CLOSE to window gone %.0f ms, to process end "
                "%.0f ms (median of %d)\n",
                filled ? "filled" : "empty", Median(visible), Median(gone), Median(exit), kRuns);
  }
  return 0;
}
