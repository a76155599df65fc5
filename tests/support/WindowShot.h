// Test helper: saves what the screen shows of a window as a BMP file, when KES_SHOT_DIR names a
// folder (for looking at the windows under Xvfb); does nothing otherwise.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>

inline void Shot(HWND window, const char* file) {
  char dir[MAX_PATH];
  if (!GetEnvironmentVariableA("KES_SHOT_DIR", dir, sizeof dir)) return;
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
  Sleep(300);
  RECT rc;
  GetWindowRect(window, &rc);
  const int w = rc.right - rc.left, h = rc.bottom - rc.top;
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ old = SelectObject(mem, bmp);
  BitBlt(mem, 0, 0, w, h, screen, rc.left, rc.top, SRCCOPY);
  SelectObject(mem, old);
  BITMAPINFOHEADER bi = {sizeof bi, w, h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  const int stride = ((w * 3 + 3) / 4) * 4;
  std::string pixels(size_t(stride) * size_t(h), '\0');
  GetDIBits(mem, bmp, 0, UINT(h), &pixels[0], reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS);
  BITMAPFILEHEADER bf = {0x4D42, DWORD(sizeof bf + sizeof bi + pixels.size()), 0, 0, DWORD(sizeof bf + sizeof bi)};
  const std::string path = std::string(dir) + "\\" + file;
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(&bf, sizeof bf, 1, f);
    std::fwrite(&bi, sizeof bi, 1, f);
    std::fwrite(pixels.data(), 1, pixels.size(), f);
    std::fclose(f);
  }
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
}

