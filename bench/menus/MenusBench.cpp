// Benchmark: the time every right click on the tree or the list pays before the popup shows and
// after it closes: build the bitmap menu (load, 17 x 17 images, the toolbar's pictures, the item
// states), then destroy it. 100 runs of each menu; prints each median, minimum and maximum.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "VXMenu.h"
#include "menus_res.h"

namespace {

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to, LARGE_INTEGER frequency) {
  return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

void Measure(const char* name, UINT nMenu, UINT nToolbar, int runs) {
  LARGE_INTEGER frequency;
  ::QueryPerformanceFrequency(&frequency);
  std::vector<double> times;
  for (int i = 0; i < runs; i++) {
    LARGE_INTEGER start, end;
    ::QueryPerformanceCounter(&start);
    {
      VXMenu menu;
      menu.LoadMenu(nMenu);
      menu.SetImageSize(17, 17);
      menu.AttachToolbarImages(nToolbar);
      CMenu* popup = menu.GetSubMenu(0);
      popup->EnableMenuItem(1, MF_BYPOSITION | MF_ENABLED);
      popup->SetDefaultItem(1, TRUE);
    }
    ::QueryPerformanceCounter(&end);
    times.push_back(Seconds(start, end, frequency) * 1e3);
  }
  std::sort(times.begin(), times.end());
  std::printf("%-28s runs %d  median %.3f ms  min %.3f ms  max %.3f ms\n", name, runs, times[times.size() / 2],
              times.front(), times.back());
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
  Measure("tree popup (135, 168)", IDR_TREE_POPUP, IDR_TREE_TOOLBAR, runs);
  Measure("list popup (141, 129)", IDR_LIST_POPUP, IDR_TOOLS_TOOLBAR, runs);
  return 0;
}
