// Test helper: saves what the screen shows of a window as a PNG file in the folder that
// KES_SCREENSHOTS names (for looking at the windows under Xvfb); does nothing otherwise. For a
// popup or the whole screen, ScreenShot.h takes the X screen instead.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace shot {

inline uint32_t Crc(const std::string& bytes, size_t from) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = from; i < bytes.size(); ++i) {
    crc ^= static_cast<unsigned char>(bytes[i]);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc ^ 0xFFFFFFFFu;
}

inline void Big32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

inline void Chunk(std::string& png, const char* type, const std::string& data) {
  Big32(png, static_cast<uint32_t>(data.size()));
  const size_t start = png.size();
  png += type;
  png += data;
  Big32(png, Crc(png, start));
}

// A PNG of top-down RGB rows, compressed with stored deflate blocks (plain, and enough for tests).
inline std::string EncodePng(int w, int h, const std::string& rgbRows) {
  std::string raw;
  for (int y = 0; y < h; ++y) {
    raw += '\0';  // no filter
    raw.append(rgbRows, size_t(y) * size_t(w) * 3, size_t(w) * 3);
  }
  std::string z = "\x78\x01";
  for (size_t pos = 0; pos < raw.size() || pos == 0;) {
    const size_t n = raw.size() - pos < 65535 ? raw.size() - pos : 65535;
    z += static_cast<char>(pos + n == raw.size() ? 1 : 0);
    z += static_cast<char>(n & 0xFF);
    z += static_cast<char>(n >> 8);
    z += static_cast<char>(~n & 0xFF);
    z += static_cast<char>((~n >> 8) & 0xFF);
    z.append(raw, pos, n);
    pos += n;
    if (n == 0) break;
  }
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  Big32(z, (b << 16) | a);
  std::string header;
  Big32(header, static_cast<uint32_t>(w));
  Big32(header, static_cast<uint32_t>(h));
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB
  std::string png = "\x89PNG\r\n\x1a\n";
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", z);
  Chunk(png, "IEND", "");
  return png;
}

}  // namespace shot

inline void Shot(HWND window, const char* file) {
  char dir[MAX_PATH];
  if (!GetEnvironmentVariableA("KES_SCREENSHOTS", dir, sizeof dir)) return;
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
  Sleep(300);
  RECT rc;
  GetWindowRect(window, &rc);
  const int w = rc.right - rc.left, h = rc.bottom - rc.top;
  if (w <= 0 || h <= 0) return;
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ old = SelectObject(mem, bmp);
  BitBlt(mem, 0, 0, w, h, screen, rc.left, rc.top, SRCCOPY);
  SelectObject(mem, old);
  BITMAPINFOHEADER bi = {sizeof bi, w, -h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};  // top-down rows
  const int stride = ((w * 3 + 3) / 4) * 4;
  std::string pixels(size_t(stride) * size_t(h), '\0');
  GetDIBits(mem, bmp, 0, UINT(h), &pixels[0], reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS);
  std::string rgb;
  rgb.reserve(size_t(w) * size_t(h) * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const char* p = &pixels[size_t(y) * size_t(stride) + size_t(x) * 3];
      rgb += p[2];  // the DIB holds blue, green, red
      rgb += p[1];
      rgb += p[0];
    }
  // The folder is a Unix path (as the test command is given it) or a Windows one.
  const std::string path = dir[0] == '/' ? "Z:" + std::string(dir) + "/" + file : std::string(dir) + "\\" + file;
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    const std::string png = shot::EncodePng(w, h, rgb);
    std::fwrite(png.data(), 1, png.size(), f);
    std::fclose(f);
  }
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
}
