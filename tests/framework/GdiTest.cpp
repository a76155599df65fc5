// Drawing objects: made, read back and deleted with their wrapper; paint-free DC helpers.
#include <gtest/gtest.h>

#include "AfxWin.h"
#include "FrameworkTestRes.h"

// Reads properties back from freshly made objects and keeps one raw handle beyond the wrapper's
// scope; that handle must then name no object, which shows that the wrapper deleted it.
TEST(Gdi, ObjectsAreMadeReadAndDeletedWithTheWrapper) {
  HGDIOBJ fontHandle;
  {
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(80, "MS Sans Serif"));
    LOGFONTA lf = {};
    ASSERT_TRUE(font.GetLogFont(&lf));
    EXPECT_STREQ(lf.lfFaceName, "MS Sans Serif");
    EXPECT_LT(lf.lfHeight, 0);
    fontHandle = font.GetSafeHandle();
    CBitmap strip;
    ASSERT_TRUE(strip.LoadBitmap(IDR_FW_TOOLBAR));
    BITMAP bm = {};
    ASSERT_TRUE(strip.GetBitmap(&bm));
    EXPECT_EQ(bm.bmWidth, 48);
    EXPECT_EQ(bm.bmHeight, 15);
    CBrush brush(RGB(1, 2, 3));
    LOGBRUSH lb = {};
    ASSERT_NE(brush.GetObject(sizeof(lb), &lb), 0);
    EXPECT_EQ(lb.lbColor, RGB(1, 2, 3));
  }
  EXPECT_EQ(GetObjectType(fontHandle), 0u);  // deleted
}

TEST(Gdi, MemoryDcFillsAndMeasures) {
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  CBitmap bmp;
  // A new memory DC starts with a monochrome bitmap, so compatibility is taken from the screen;
  // otherwise the blue pixel could not be read back.
  HDC screen = GetDC(nullptr);
  ASSERT_TRUE(bmp.CreateCompatibleBitmap(screen, 20, 10));
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = dc.SelectObject(bmp.GetSafeHandle());
  dc.FillSolidRect(0, 0, 20, 10, RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(0, 0, 255));
  CSize size = dc.GetTextExtent("Tolvane");
  EXPECT_GT(size.cx, 0);
  // The earlier bitmap is selected again because an object still selected into a DC cannot be
  // deleted properly.
  dc.SelectObject(old);
  dc.DeleteDC();
}
