// The bitmap menu's answers to WM_MEASUREITEM and WM_DRAWITEM: the classic three-dimensional
// look with the image column on the left, raised, sunken or embossed by the item's state.
#include "VXMenu.h"

#include <commctrl.h>

#include <algorithm>

#include "MenuFont.h"

namespace {

// Sizes and paints one owner-drawn menu item per call from its record; the only state shared
// between calls here is the new-shell flag computed at start-up. MeasureItem reserves the room, a
// text width plus image space and a height that holds the image with its frame. DrawItem fills
// that rectangle in layers: background, then image or tick box, then text, so each step may paint
// over the one before. Both first ask RecordOf for the record and do nothing when it returns none.
const DWORD kRopDSPDxax = 0x00E20746;  // the brush where the source is black, the destination elsewhere
const UINT kLabelFormat = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
const UINT kAcceleratorFormat = DT_SINGLELINE | DT_VCENTER | DT_RIGHT;

// Windows 95 family: the top bit of the packed version is set and the major version is its low
// byte; NT family: the major version of the extended query.
bool ComputeNewShellMark() {
  DWORD version = ::GetVersion();
  // The major version is the low byte: 0x80000A03, which is 3.10, gives 3 and so false.
  if (version & 0x80000000u) return LOBYTE(LOWORD(version)) >= 4;
  OSVERSIONINFOA info = {};
  info.dwOSVersionInfoSize = sizeof(info);
  if (!::GetVersionExA(&info)) return LOBYTE(LOWORD(version)) >= 4;
  return info.dwMajorVersion >= 4;
}

// Fixed before any menu is used.
const bool g_bNewShell = ComputeNewShellMark();

// An opaque ExtTextOut with no characters just fills the rectangle with the background colour, so
// no brush has to be made and freed.
void FillSolid(HDC dc, const RECT& rect, int nColor) {
  COLORREF old = ::SetBkColor(dc, ::GetSysColor(nColor));
  ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
  ::SetBkColor(dc, old);
}

// One-pixel frame: top and left in one colour, bottom and right in the other.
void Frame3D(HDC dc, const RECT& r, int nTopLeft, int nBottomRight) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  // The top and left strips stop one pixel short, so the top-right and bottom-left corners belong
  // to the bottom-right colour.
  FillSolid(dc, RECT{r.left, r.top, r.left + w - 1, r.top + 1}, nTopLeft);
  FillSolid(dc, RECT{r.left, r.top, r.left + 1, r.top + h - 1}, nTopLeft);
  FillSolid(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, nBottomRight);
  FillSolid(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, nBottomRight);
}

void FrameRaised(HDC dc, const RECT& r) { Frame3D(dc, r, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW); }
void FrameSunken(HDC dc, const RECT& r) { Frame3D(dc, r, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT); }
// With one colour on all sides this serves to paint over a raised or sunken frame.
void FrameFlat(HDC dc, const RECT& r, int nColor) { Frame3D(dc, r, nColor, nColor); }

// The item's image as a cx by cy bitmap over the menu colour (for the grayed look).
HBITMAP RenderImage(HDC dc, const VXMenuItem& item, int cx, int cy) {
  HICON icon = ImageList_GetIcon(item.m_pImageList->GetSafeHandle(), item.m_nImageIndex, ILD_NORMAL);
  if (!icon) return nullptr;
  // Made compatible with the target, not the memory context: a new memory context holds a
  // monochrome bitmap and would yield a monochrome one.
  HBITMAP bitmap = ::CreateCompatibleBitmap(dc, cx, cy);
  HDC mem = ::CreateCompatibleDC(dc);
  if (bitmap && mem) {
    HGDIOBJ old = ::SelectObject(mem, bitmap);
    // DrawIconEx lays this brush under the icon, so transparent pixels come out in the menu
    // colour.
    HBRUSH background = ::CreateSolidBrush(::GetSysColor(COLOR_MENU));
    ::DrawIconEx(mem, 0, 0, icon, cx, cy, 0, background, DI_NORMAL);
    ::SelectObject(mem, old);
    ::DeleteObject(background);
  }
  if (mem) ::DeleteDC(mem);
  ::DestroyIcon(icon);
  // The caller owns the bitmap and must delete it.
  return bitmap;
}

// The bitmap's ink in the button shadow colour with a highlight copy one pixel right and down.
void DrawEmbossed(HDC dc, HBITMAP source, int x, int y, int w, int h) {
  // Nothing is drawn unless all five objects exist; those that were made are freed below either
  // way.
  HDC monoDC = ::CreateCompatibleDC(dc);
  HDC srcDC = ::CreateCompatibleDC(dc);
  HBITMAP mono = ::CreateBitmap(w, h, 1, 1, nullptr);
  HBRUSH highlight = ::CreateSolidBrush(::GetSysColor(COLOR_BTNHIGHLIGHT));
  HBRUSH shadow = ::CreateSolidBrush(::GetSysColor(COLOR_BTNSHADOW));
  // A blit from colour to monochrome turns pixels of the source's background colour white and the
  // rest black. The first copy whitens the face pixels, the second ORs in the highlight pixels,
  // and black is left where neither matched.
  if (monoDC && srcDC && mono && highlight && shadow) {
    HGDIOBJ oldMono = ::SelectObject(monoDC, mono);
    HGDIOBJ oldSrc = ::SelectObject(srcDC, source);
    HGDIOBJ oldBrush = ::SelectObject(srcDC, highlight);
    COLORREF oldBk = ::GetBkColor(srcDC);
    COLORREF oldText = ::GetTextColor(srcDC);
    // Black in the mask marks the ink: neither the button face nor the highlight colour.
    ::PatBlt(monoDC, 0, 0, w, h, WHITENESS);
    ::SetBkColor(srcDC, ::GetSysColor(COLOR_BTNFACE));
    ::BitBlt(monoDC, 0, 0, w, h, srcDC, 0, 0, SRCCOPY);
    ::SetBkColor(srcDC, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    ::BitBlt(monoDC, 0, 0, w, h, srcDC, 0, 0, SRCPAINT);
    // With the mask made, the source bitmap becomes the canvas, so its picture is lost to the
    // caller. Black background and white text colours invert the mask on the way in, which makes
    // the raster operation lay the brush on the ink. For a 16 by 15 image the first copy to the
    // target reaches column x + 16 and row y + 15; the second, with shadow over highlight, ends
    // one pixel earlier and leaves that highlight edge standing.
    FillSolid(srcDC, RECT{0, 0, w, h}, g_bNewShell ? COLOR_3DFACE : COLOR_MENU);
    ::SetBkColor(srcDC, RGB(0, 0, 0));
    ::SetTextColor(srcDC, RGB(255, 255, 255));
    ::BitBlt(srcDC, 0, 0, w, h, monoDC, 0, 0, kRopDSPDxax);
    ::BitBlt(dc, x + 1, y + 1, w, h, srcDC, 0, 0, SRCCOPY);
    ::BitBlt(srcDC, 1, 1, w, h, monoDC, 0, 0, kRopDSPDxax);
    ::SelectObject(srcDC, shadow);
    ::BitBlt(srcDC, 0, 0, w, h, monoDC, 0, 0, kRopDSPDxax);
    ::BitBlt(dc, x, y, w, h, srcDC, 0, 0, SRCCOPY);
    ::SetTextColor(srcDC, oldText);
    ::SetBkColor(srcDC, oldBk);
    ::SelectObject(srcDC, oldBrush);
    ::SelectObject(srcDC, oldSrc);
    ::SelectObject(monoDC, oldMono);
  }
  // Deleted only now that the old objects are selected back, since GDI does not free an object
  // still selected into a context.
  if (shadow) ::DeleteObject(shadow);
  if (highlight) ::DeleteObject(highlight);
  if (mono) ::DeleteObject(mono);
  if (srcDC) ::DeleteDC(srcDC);
  if (monoDC) ::DeleteDC(monoDC);
}

// The tick of a checked item without an image, pixel by pixel from (C.left + 4, C.top + 4):
// the first and last row of each column.
const int kTickRows[7][2] = {{2, 4}, {3, 5}, {4, 6}, {3, 5}, {2, 4}, {1, 3}, {0, 2}};

void DrawTick(HDC dc, const RECT& box) {
  COLORREF ink = ::GetSysColor(COLOR_MENUTEXT);
  // Each column is three pixels high: column 0 covers top + 6 to top + 8, column 2 is the lowest
  // point, and column 6 ends at top + 4 to top + 6.
  for (int column = 0; column < 7; column++)
    for (int row = kTickRows[column][0]; row <= kTickRows[column][1]; row++)
      ::SetPixel(dc, box.left + 4 + column, box.top + 4 + row, ink);
}

}  // namespace

bool VXMenuNewShellMark() { return g_bNewShell; }

void VXMenu::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
  const VXMenuItem* record = RecordOf(lpMeasureItemStruct->itemData);
  if (!record) return;
  if (record->m_nFlags & MF_SEPARATOR) {
    // A width of 0 keeps the separator from widening the popup.
    lpMeasureItemStruct->itemWidth = 0;
    lpMeasureItemStruct->itemHeight = static_cast<UINT>(::GetSystemMetrics(SM_CYMENU) / 2);
    return;
  }
  HWND hWnd = MenuMeasureWindow();
  HDC dc = ::GetDC(hWnd);
  SIZE size = {0, 0};
  if (dc) {
    // Without the new-shell mark the context's own font measures.
    HFONT font = g_bNewShell ? CreateMenuFont() : nullptr;
    HGDIOBJ oldFont = font ? ::SelectObject(dc, font) : nullptr;
    ::GetTextExtentPoint32W(dc, record->m_strText.c_str(), static_cast<int>(record->m_strText.size()), &size);
    if (oldFont) ::SelectObject(dc, oldFont);
    if (font) ::DeleteObject(font);
    ::ReleaseDC(hWnd, dc);
  }
  // A text 100 pixels wide with 16-pixel images gives 100 + 32 + 1 = 133; if no context was
  // obtained the text counts as 0.
  lpMeasureItemStruct->itemWidth = static_cast<UINT>(size.cx + 2 * m_cxImage + 1);
  // The 4 extra pixels are the frame and gap above and below the image: 15 needs at least 19.
  lpMeasureItemStruct->itemHeight = static_cast<UINT>(std::max(::GetSystemMetrics(SM_CYMENU), m_cyImage + 4));
}

void VXMenu::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  const VXMenuItem* record = RecordOf(lpDrawItemStruct->itemData);
  if (!record) return;
  HDC dc = lpDrawItemStruct->hDC;
  RECT r = lpDrawItemStruct->rcItem;
  if (record->m_nFlags & MF_SEPARATOR) {
    // BF_TOP draws only along the top edge, so moving the top to the middle centres the line; a
    // height of 9 puts it 4 pixels down.
    r.top += (r.bottom - r.top) / 2;
    ::DrawEdge(dc, &r, EDGE_ETCHED, BF_TOP);
    return;
  }
  const UINT state = lpDrawItemStruct->itemState;
  const bool selected = (state & ODS_SELECTED) != 0;
  const bool grayed = (state & ODS_GRAYED) != 0;
  const bool checked = (state & ODS_CHECKED) != 0;
  const bool hasImage = record->m_nImageToolbar != -1 && record->m_pImageList;
  const int cx = m_cxImage, cy = m_cyImage;
  const int L = r.left, T = r.top, X = r.right, B = r.bottom;

  int textColor;
  if (selected) {
    RECT highlight = r;
    if (hasImage || checked) highlight.left = L + cx + 5;  // the image column keeps the menu colour
    FillSolid(dc, highlight, COLOR_HIGHLIGHT);
    textColor = COLOR_HIGHLIGHTTEXT;
  } else {
    FillSolid(dc, r, COLOR_MENU);
    textColor = COLOR_MENUTEXT;
  }

  // Centres the frame, cy + 4 high: an item 25 high with a 15-pixel image gives 3. The lower bound
  // of 0 keeps the frame from starting above the item.
  const int dy = std::max(0, (B - T - 4 - cy) / 2);
  // Three nested areas, each one pixel inside the last: for 16-pixel images the frame is 20 wide,
  // inner 18 and the image 16.
  const RECT inner = {L + 1, T + dy + 1, L + cx + 3, T + cy + dy + 3};
  const RECT frame = {L, T + dy, L + cx + 4, T + cy + dy + 4};
  const POINT origin = {L + 2, T + dy + 2};
  if (hasImage) {
    FrameFlat(dc, inner, COLOR_MENU);
    if (grayed) {
      HBITMAP bitmap = RenderImage(dc, *record, cx, cy);
      // The highlight fill skips this column, so a frame left by another state has to be painted
      // over here.
      FrameFlat(dc, frame, COLOR_MENU);
      if (bitmap) {
        DrawEmbossed(dc, bitmap, origin.x, origin.y, cx, cy);
        ::DeleteObject(bitmap);
      }
    } else {
      if (selected) {
        // Removes the lighter fill that a checked item has while unselected, because the highlight
        // did not touch this column.
        FillSolid(dc, inner, COLOR_MENU);
        if (g_bNewShell) checked ? FrameSunken(dc, frame) : FrameRaised(dc, frame);
      } else if (checked) {
        FillSolid(dc, inner, COLOR_3DLIGHT);
        if (g_bNewShell) FrameSunken(dc, frame);
      } else {
        FillSolid(dc, inner, COLOR_MENU);
        FrameFlat(dc, frame, COLOR_MENU);
      }
      // Transparent drawing lets the fill chosen above show through the masked pixels.
      record->m_pImageList->Draw(dc, record->m_nImageIndex, origin, ILD_TRANSPARENT);
    }
  } else if (checked) {
    RECT box = {L + 1, T + dy + 2, L + cx + 1, T + cy + dy + 2};
    FillSolid(dc, box, (selected || !g_bNewShell) ? COLOR_MENU : COLOR_3DLIGHT);
    if (g_bNewShell) ::DrawEdge(dc, &box, BDR_SUNKENOUTER, BF_RECT);
    DrawTick(dc, box);
  }

  const std::wstring& text = record->m_strText;
  // Leaving here is possible because no font, mode or colour has been changed yet.
  if (text.empty()) return;
  RECT textRect = {L + cx + 9, T - 1, X, B - 1};
  // The label ends at the first tab and the accelerator starts after the last: "Open\tCtrl+O"
  // gives "Open" and "Ctrl+O". Without a tab the label is the whole text.
  const size_t firstTab = text.find(L'\t');
  const std::wstring label = text.substr(0, firstTab);
  std::wstring accelerator;
  if (firstTab != std::wstring::npos) {
    accelerator = text.substr(text.rfind(L'\t') + 1);
    textRect.right -= cx;
  }
  HFONT font = CreateMenuFont();
  HGDIOBJ oldFont = font ? ::SelectObject(dc, font) : nullptr;
  // Text must not paint its own background, or it would cover the highlight and, for grayed items,
  // the shifted copy below it.
  const int oldMode = ::SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColor = ::GetTextColor(dc);
  auto drawText = [&](RECT rect, int nColor) {
    ::SetTextColor(dc, ::GetSysColor(nColor));
    ::DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &rect, kLabelFormat);
    if (firstTab != std::wstring::npos)
      ::DrawTextW(dc, accelerator.c_str(), static_cast<int>(accelerator.size()), &rect, kAcceleratorFormat);
  };
  if (!grayed) {
    drawText(textRect, textColor);
  } else if (selected) {
    drawText(textRect, COLOR_MENU);
  } else {
    // The light copy goes first, one pixel right and down, so that the gray text lies on top and
    // looks engraved.
    RECT shifted = textRect;
    ::OffsetRect(&shifted, 1, 1);
    drawText(shifted, COLOR_BTNHIGHLIGHT);
    drawText(textRect, COLOR_GRAYTEXT);
  }
  ::SetTextColor(dc, oldColor);
  ::SetBkMode(dc, oldMode);
  // The font is selected out before it is deleted.
  if (oldFont) ::SelectObject(dc, oldFont);
  if (font) ::DeleteObject(font);
}
