// Test program in place of another program with an untitled top-level window: counts the
// WM_APP_IDENTIFY messages that window gets and, when it is closed, ends with that count as its
// exit code. Its window is topmost, so that a search of the top-level windows meets it first.
#include <windows.h>

#include "Messages.h"

namespace {

constexpr char kClassName[] = "KesUntitledWindow";
int g_identifyCount = 0;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_APP_IDENTIFY:
      ++g_identifyCount;
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kClassName;
  if (!RegisterClassA(&wc)) return -1;
  HWND window = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kClassName, "", WS_POPUP, 0, 0,
                                40, 40, nullptr, nullptr, instance, nullptr);
  if (!window) return -1;
  ShowWindow(window, SW_SHOWNOACTIVATE);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  return g_identifyCount;
}
