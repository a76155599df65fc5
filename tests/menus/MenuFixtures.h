// Shared pieces of the menus tests: building a popup as the shell does, walking a menu tree,
// and an off-screen 32-bit canvas to draw items on.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "VXMenu.h"
#include "menus_res.h"

// The shell's sequence before tracking: load, 17 x 17 images, the toolbar's pictures.
inline void BuildAsShell(VXMenu& menu, UINT nMenu, UINT nToolbar) {
  menu.LoadMenu(nMenu);
  menu.SetImageSize(17, 17);
  menu.AttachToolbarImages(nToolbar);
}

inline VXMenu* Popup(CMenu& menu, int nPos) { return dynamic_cast<VXMenu*>(menu.GetSubMenu(nPos)); }

// Every menu handle of the tree below (and with) hMenu.
inline void CollectHandles(HMENU hMenu, std::vector<HMENU>& out) {
  out.push_back(hMenu);
  for (int i = 0; i < ::GetMenuItemCount(hMenu); i++)
    if (HMENU sub = ::GetSubMenu(hMenu, i)) CollectHandles(sub, out);
}

inline MENUITEMINFOW ItemInfo(HMENU hMenu, int nPos) {
  MENUITEMINFOW mii = {};
  mii.cbSize = sizeof(mii);
  mii.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA;
  ::GetMenuItemInfoW(hMenu, static_cast<UINT>(nPos), TRUE, &mii);
  return mii;
}

inline std::wstring ItemString(HMENU hMenu, int nPos) {
  wchar_t buf[256] = {};
  ::GetMenuStringW(hMenu, static_cast<UINT>(nPos), buf, 255, MF_BYPOSITION);
  return buf;
}

// Width of a text in the system's menu font on the screen.
inline int MenuFontWidth(const std::wstring& text) {
  NONCLIENTMETRICSA ncm = {};
  ncm.cbSize = 340;
  ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, 340, &ncm, 0);
  HFONT font = ::CreateFontIndirectA(&ncm.lfMenuFont);
  HDC dc = ::GetDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, font);
  SIZE size = {0, 0};
  ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  ::SelectObject(dc, old);
  ::ReleaseDC(nullptr, dc);
  ::DeleteObject(font);
  return size.cx;
}

// A top-down 32-bit DIB in a memory context, prefilled with a colour no system colour has.
class Canvas {
 public:
  static constexpr COLORREF kSentinel = RGB(0x12, 0x9A, 0x34);
  Canvas(int w, int h) : w_(w), h_(h) {
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    dc_ = ::CreateCompatibleDC(nullptr);
    dib_ = ::CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    old_ = ::SelectObject(dc_, dib_);
    Clear();
  }
  ~Canvas() {
    ::SelectObject(dc_, old_);
    ::DeleteObject(dib_);
    ::DeleteDC(dc_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  void Clear() {
    ::GdiFlush();
    for (int i = 0; i < w_ * h_; i++) bits_[i] = Pack(kSentinel);
  }
  HDC dc() const { return dc_; }
  int width() const { return w_; }
  int height() const { return h_; }
  COLORREF At(int x, int y) const {
    ::GdiFlush();
    uint32_t v = bits_[y * w_ + x];
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  }

 private:
  static uint32_t Pack(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }
  int w_, h_;
  HDC dc_ = nullptr;
  HBITMAP dib_ = nullptr;
  HGDIOBJ old_ = nullptr;
  uint32_t* bits_ = nullptr;
};

inline COLORREF Sys(int nIndex) { return ::GetSysColor(nIndex); }

// Whether each channel of c lies within the channels of the given colours (a blend of them, as
// anti-aliased text gives), with a small tolerance.
inline bool WithinColours(COLORREF c, std::initializer_list<COLORREF> colours) {
  auto channel = [](COLORREF v, int n) { return static_cast<int>((v >> (8 * n)) & 0xFF); };
  for (int n = 0; n < 3; n++) {
    int lo = 255, hi = 0;
    for (COLORREF k : colours) {
      lo = std::min(lo, channel(k, n));
      hi = std::max(hi, channel(k, n));
    }
    if (channel(c, n) < lo - 2 || channel(c, n) > hi + 2) return false;
  }
  return true;
}
