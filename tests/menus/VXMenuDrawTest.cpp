// Measuring and drawing the bitmap menu's items: sizes in the menu font (or, without the
// new-shell mark, the context's own), and every state of an item drawn on an off-screen 32-bit
// canvas, checked pixel by pixel against the current system colours. The same program runs a
// second time with the system version below 4 (no new-shell mark).
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <utility>

#include "AfxWin.h"
#include "MenuFixtures.h"
#include "MenusTestRes.h"

namespace {

// What this run expects of the mark: KES_MENUS_NEW_SHELL=0 for the run as an older system.
bool ExpectedMark() {
  // An unset variable means that the mark is expected; only a value starting with '0' turns it
  // off, so "0" gives false and "1" gives true.
  const char* v = std::getenv("KES_MENUS_NEW_SHELL");
  return !(v && v[0] == '0');
}

// Measures with the font a fresh screen context already holds, since nothing is selected into it;
// this is the width expected without the new-shell mark.
int DefaultFontWidth(const std::wstring& text) {
  HDC dc = ::GetDC(nullptr);
  SIZE size = {0, 0};
  ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  ::ReleaseDC(nullptr, dc);
  return size.cx;
}

// Follows the mark the program reports, not the environment; the test of the mark itself compares
// those two.
int ExpectedTextWidth(const std::wstring& text) {
  return VXMenuNewShellMark() ? MenuFontWidth(text) : DefaultFontWidth(text);
}

// Asks holder for a size as the system would for an owner-drawn item: itemData carries the
// record's address, and the zeroed width and height are filled in by MeasureItem.
MEASUREITEMSTRUCT Measure(VXMenu& holder, const VXMenuItem* record) {
  MEASUREITEMSTRUCT mis = {};
  mis.CtlType = ODT_MENU;
  mis.itemID = static_cast<UINT>(record->m_nCommand);
  mis.itemData = reinterpret_cast<ULONG_PTR>(record);
  holder.MeasureItem(&mis);
  return mis;
}

// Sets the menu height so that SM_CYMENU reads the given value, for the life of the object.
class MenuHeight {
 public:
  explicit MenuHeight(int cyMenu) {
    saved_.cbSize = 340;
    // The current metrics are read into saved_ before anything changes; they are both the base for
    // the new value and what the destructor puts back.
    ok_ = ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, 340, &saved_, 0) != 0;
    NONCLIENTMETRICSA changed = saved_;
    // iMenuHeight and SM_CYMENU need not be equal, so the wanted difference is added. With
    // iMenuHeight 18 and SM_CYMENU 19, asking for 20 sets 18 + 20 - 19 = 19.
    changed.iMenuHeight = saved_.iMenuHeight + cyMenu - ::GetSystemMetrics(SM_CYMENU);
    // If the read failed, the && skips the write. The last argument 0 keeps the change out of the
    // user's profile and sends no broadcast.
    ok_ = ok_ && ::SystemParametersInfoA(SPI_SETNONCLIENTMETRICS, 340, &changed, 0);
  }
  ~MenuHeight() {
    // Restores only when both calls in the constructor succeeded, so empty metrics are never
    // written back.
    if (ok_) ::SystemParametersInfoA(SPI_SETNONCLIENTMETRICS, 340, &saved_, 0);
  }
  bool ok() const { return ok_; }

 private:
  NONCLIENTMETRICSA saved_ = {};
  bool ok_ = false;
};

// Builds fresh menus for each test: two as the shell builds them, with toolbar images, and one
// only loaded. The popup pointers refer to submenus of tree and list and are valid as long as
// those members live.
class VXMenuDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildAsShell(tree, IDR_TREE_POPUP, IDR_TREE_TOOLBAR);
    BuildAsShell(list, IDR_LIST_POPUP, IDR_TOOLS_TOOLBAR);
    ASSERT_TRUE(mnemonics.LoadMenu(IDR_TEST_MNEMONICS));
    treePopup = Popup(tree, 0);
    listPopup = Popup(list, 0);
    // Popup gives null if the submenu is not a VXMenu; a fatal failure here keeps the test body
    // from running on a null pointer.
    ASSERT_NE(treePopup, nullptr);
    ASSERT_NE(listPopup, nullptr);
  }
  VXMenu tree, list, mnemonics;
  VXMenu* treePopup = nullptr;
  VXMenu* listPopup = nullptr;
};

}  // namespace

TEST_F(VXMenuDraw, TheMarkIsThatOfTheSystemVersion) { EXPECT_EQ(VXMenuNewShellMark(), ExpectedMark()); }

TEST_F(VXMenuDraw, MeasuresTheWholeTextAndTheMenuHeight) {
  auto check = [&](int cyMenu) {
    // The item height never falls below 15 + 4 = 19: a menu height of 19 gives 19, and 20 gives
    // 20.
    const UINT height = static_cast<UINT>(std::max(cyMenu, 15 + 4));
    // Position 7 of the tree popup is a nested popup, so a deeper level is measured too.
    for (VXMenu* level : {treePopup, listPopup, Popup(mnemonics, 0), Popup(*treePopup, 7)}) {
      for (int i = 0; i < level->GetRecordCount(); i++) {
        const VXMenuItem* record = level->GetRecord(i);
        MEASUREITEMSTRUCT mis = Measure(*level, record);
        SCOPED_TRACE(record->m_strText);
        if (record->m_nFlags & MF_SEPARATOR) {
          EXPECT_EQ(mis.itemWidth, 0u);
          // Separators take half the menu height, rounded down: 9 for 19 and 10 for 20.
          EXPECT_EQ(mis.itemHeight, static_cast<UINT>(cyMenu / 2));
        } else {
          // Label, added blanks, tab and accelerator as one run, "&" counted; 2 x 16 + 1 beside.
          EXPECT_EQ(mis.itemWidth, static_cast<UINT>(ExpectedTextWidth(record->m_strText) + 33));
          EXPECT_EQ(mis.itemHeight, height);
        }
      }
    }
  };
  // The comparisons below start from this height, so another default is reported here before it
  // can confuse them.
  ASSERT_EQ(::GetSystemMetrics(SM_CYMENU), 19) << "the prefix's default menu height";
  check(19);
  const VXMenuItem* alpha = Popup(mnemonics, 0)->GetRecord(0);
  ASSERT_EQ(alpha->m_strText, L"&Alpha");
  // Confirms that the "&" counts towards the width: measuring "Alpha" without it must give another
  // result.
  EXPECT_NE(Measure(*Popup(mnemonics, 0), alpha).itemWidth, static_cast<UINT>(ExpectedTextWidth(L"Alpha") + 33));
  {
    // Lives only in this block, so the old height is back before the check after the brace.
    MenuHeight taller(20);
    ASSERT_TRUE(taller.ok());
    ASSERT_EQ(::GetSystemMetrics(SM_CYMENU), 20);
    check(20);
  }
  EXPECT_EQ(::GetSystemMetrics(SM_CYMENU), 19) << "restored";
}

// Draws each record and state into a rectangle with margins on a sentinel-filled canvas, then
// checks from the outside in: restored context, untouched margins, highlight, image or check box,
// and text. The expected colours are read from the system and depend on the mark, so the same
// checks serve both runs.
TEST_F(VXMenuDraw, EveryStateOnACanvas) {
  const bool mark = VXMenuNewShellMark();
  int pos = -1;
  // The call returns the popup that holds the command and sets pos to the item's place in it.
  VXMenu* imageHolder = list.FindPopupOfCommand(ID_PORT_VIRTUAL, pos);
  ASSERT_NE(imageHolder, nullptr);
  const VXMenuItem* withImage = imageHolder->GetRecord(pos);  // "Virtual Port ...\tAlt+C", the connector
  // The cases need one record with an image and one without; these asserts stop the test if the
  // menu resources no longer provide them.
  ASSERT_NE(withImage->m_nImageToolbar, -1);
  const VXMenuItem* withoutImage = treePopup->GetRecord(0);  // "Open"
  ASSERT_EQ(withoutImage->m_nImageToolbar, -1);
  const VXMenuItem* separator = treePopup->GetRecord(3);
  ASSERT_TRUE(separator->m_nFlags & MF_SEPARATOR);
  const COLORREF kConnector = RGB(0, 128, 128);  // the Virtual Port artwork's body

  struct Case {
    const char* name;
    const VXMenuItem* record;
    VXMenu* holder;
    UINT state;
  } cases[] = {
      {"image plain", withImage, listPopup, 0},
      {"image selected", withImage, listPopup, ODS_SELECTED},
      {"image checked", withImage, listPopup, ODS_CHECKED},
      {"image selected checked", withImage, listPopup, ODS_SELECTED | ODS_CHECKED},
      {"image grayed", withImage, listPopup, ODS_GRAYED},
      {"image grayed selected", withImage, listPopup, ODS_GRAYED | ODS_SELECTED},
      {"plain", withoutImage, treePopup, 0},
      {"selected", withoutImage, treePopup, ODS_SELECTED},
      {"checked", withoutImage, treePopup, ODS_CHECKED},
      {"checked selected", withoutImage, treePopup, ODS_CHECKED | ODS_SELECTED},
      {"grayed", withoutImage, treePopup, ODS_GRAYED},
      {"separator", separator, treePopup, 0},
  };
  const int cx = 16, cy = 15;  // the popups' own image size
  // All cases use the image item's measured width, so each is drawn in a rectangle of the same
  // size.
  const int width = static_cast<int>(Measure(*listPopup, withImage).itemWidth);
  // The row is 19 high: T = 4 and B = 23. The non-zero L and T leave margins where stray drawing
  // would show.
  const int L = 10, T = 4, X = L + width, B = T + 19;
  // Spare height above the image: (23 - 4 - 4 - 15) / 2 = 0 for this row, kept as a term so that
  // the formulas below follow the row height.
  const int dy = (B - T - 4 - cy) / 2;
  Canvas canvas(X + 20, B + 10);
  const COLORREF S = Canvas::kSentinel;
  // Near match for blended text: the three channel differences must add up to less than 40. Black
  // against (13, 13, 13) gives 39 and matches; (14, 14, 14) gives 42 and does not.
  auto similar = [](COLORREF a, COLORREF b) {
    return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
               std::abs(GetBValue(a) - GetBValue(b)) <
           40;
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    canvas.Clear();
    HDC dc = canvas.dc();
    // Remembered before drawing, because DrawItem must put back each object, mode and colour it
    // changes in the caller's context.
    const HGDIOBJ font = ::GetCurrentObject(dc, OBJ_FONT), brush = ::GetCurrentObject(dc, OBJ_BRUSH),
                  pen = ::GetCurrentObject(dc, OBJ_PEN), bitmap = ::GetCurrentObject(dc, OBJ_BITMAP);
    const int mode = ::GetBkMode(dc);
    const COLORREF textColour = ::GetTextColor(dc), bkColour = ::GetBkColor(dc);
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_MENU;
    dis.itemID = static_cast<UINT>(c.record->m_nCommand);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = c.state;
    // For menus this field carries the menu handle in place of a window, hence the cast.
    dis.hwndItem = reinterpret_cast<HWND>(c.holder->m_hMenu);
    dis.hDC = dc;
    dis.rcItem = RECT{L, T, X, B};
    dis.itemData = reinterpret_cast<ULONG_PTR>(c.record);
    c.holder->DrawItem(&dis);
    EXPECT_EQ(::GetCurrentObject(dc, OBJ_FONT), font);
    EXPECT_EQ(::GetCurrentObject(dc, OBJ_BRUSH), brush);
    EXPECT_EQ(::GetCurrentObject(dc, OBJ_PEN), pen);
    EXPECT_EQ(::GetCurrentObject(dc, OBJ_BITMAP), bitmap);
    EXPECT_EQ(::GetBkMode(dc), mode);
    EXPECT_EQ(::GetTextColor(dc), textColour);
    EXPECT_EQ(::GetBkColor(dc), bkColour);

    // Nothing outside the item's rectangle.
    int outside = 0;
    // Clear filled the canvas with the sentinel, so a margin pixel of another colour was drawn
    // outside the item.
    for (int y = 0; y < canvas.height(); y++)
      for (int x = 0; x < canvas.width(); x++)
        if ((x < L || x >= X || y < T || y >= B) && canvas.At(x, y) != S) outside++;
    EXPECT_EQ(outside, 0);

    if (c.record == separator) {
      // With T = 4 and B = 23 the shadow line is at 4 + 9 = 13 and the highlight line at 14. The
      // other rows keep the sentinel, as a separator paints no background.
      const int mid = T + (B - T) / 2;
      for (int y = T; y < B; y++)
        for (int x = L; x < X; x++) {
          COLORREF want = y == mid ? Sys(COLOR_BTNSHADOW) : y == mid + 1 ? Sys(COLOR_BTNHIGHLIGHT) : S;
          if (canvas.At(x, y) != want) {
            ADD_FAILURE() << "separator pixel " << x << "," << y;
            // Ends the outer loop as well, so one bad separator reports one pixel and not
            // hundreds.
            y = B;
            break;
          }
        }
      continue;
    }

    const bool selected = c.state & ODS_SELECTED, checked = c.state & ODS_CHECKED, grayed = c.state & ODS_GRAYED;
    const bool image = c.record == withImage;
    const COLORREF background = selected ? Sys(COLOR_HIGHLIGHT) : Sys(COLOR_MENU);

    // Highlight: from L + cx + 5 when there is an image or a check, else the whole row.
    if (selected) {
      EXPECT_EQ(canvas.At(L + cx + 5, T), Sys(COLOR_HIGHLIGHT));
      EXPECT_EQ(canvas.At(X - 1, B - 1), Sys(COLOR_HIGHLIGHT));
      // Counts highlight pixels in the 21 columns on the left. With an image or a check there must
      // be none; otherwise all 21 x 19 = 399.
      int inColumn = 0;
      for (int y = T; y < B; y++)
        for (int x = L; x < L + cx + 5; x++) inColumn += canvas.At(x, y) == Sys(COLOR_HIGHLIGHT);
      EXPECT_EQ(inColumn, image || checked ? 0 : (cx + 5) * (B - T));
    }
    // No ink between the image column and the text, and none right of X - cx after a tab.
    for (int y = T; y < B; y++) {
      for (int x = L + cx + 5; x < L + cx + 9; x++) EXPECT_EQ(canvas.At(x, y), background) << x << "," << y;
      // Only labels with a tab keep the last cx columns free, so the right-hand check is skipped
      // for the others.
      if (c.record->m_strText.find(L'\t') == std::wstring::npos) continue;
      for (int x = X - cx; x < X; x++) EXPECT_EQ(canvas.At(x, y), background) << x << "," << y;
    }

    if (image) {
      // Opposite corner pixels of the frame round the image: with these numbers (10, 4) and (29,
      // 22), the second in the row's last line.
      const POINT F0 = {L, T + dy}, F1 = {L + cx + 3, T + cy + dy + 3};
      // Menu colour is the answer for plain and grayed items, and for a checked one without the
      // mark; the branches below cover the rest.
      COLORREF topLeft = Sys(COLOR_MENU), bottomRight = Sys(COLOR_MENU);
      if (!grayed && selected) {
        // A selected image looks raised, light at the top left and dark at the bottom right; a
        // checked one looks sunken, so the two colours swap. Without the mark no frame is drawn
        // and the sentinel remains.
        topLeft = !mark ? S : checked ? Sys(COLOR_BTNSHADOW) : Sys(COLOR_BTNHIGHLIGHT);
        bottomRight = !mark ? S : checked ? Sys(COLOR_BTNHIGHLIGHT) : Sys(COLOR_BTNSHADOW);
      } else if (!grayed && checked && mark) {
        topLeft = Sys(COLOR_BTNSHADOW);
        bottomRight = Sys(COLOR_BTNHIGHLIGHT);
      }
      EXPECT_EQ(canvas.At(F0.x, F0.y), topLeft);
      EXPECT_EQ(canvas.At(F1.x, F1.y), bottomRight);
      // I's corner: its menu-coloured frame, or the 3D-light fill of a checked item over it.
      EXPECT_EQ(canvas.At(L + 1, T + dy + 1), checked && !selected && !grayed ? Sys(COLOR_3DLIGHT) : Sys(COLOR_MENU));
      // Counts over the image area inside the frame: the artwork's own colour, the shadow colour,
      // and anything an embossed image may not contain.
      int connector = 0, shadow = 0, foreign = 0;
      for (int y = T + dy + 2; y < T + dy + 2 + cy + 1; y++)
        for (int x = L + 2; x < L + 2 + cx + 1; x++) {
          COLORREF p = canvas.At(x, y);
          connector += p == kConnector;
          shadow += p == Sys(COLOR_BTNSHADOW);
          foreign += p != Sys(COLOR_BTNSHADOW) && p != Sys(COLOR_BTNHIGHLIGHT) &&
                     p != (mark ? Sys(COLOR_3DFACE) : Sys(COLOR_MENU));
        }
      if (grayed) {
        // A grayed image is embossed, so none of the artwork's colour may survive, while enough
        // shadow pixels must show that something was drawn.
        EXPECT_EQ(connector, 0);
        EXPECT_GT(shadow, 10);
        EXPECT_EQ(foreign, 0) << "the embossed image has only shadow, highlight and face";
      } else {
        EXPECT_GT(connector, 20);
        // A transparent pixel of the image shows I's fill.
        EXPECT_EQ(canvas.At(L + 2, T + dy + 2), checked && !selected ? Sys(COLOR_3DLIGHT) : Sys(COLOR_MENU));
      }
    } else if (checked) {
      // Here the box is {11, 6, 27, 21}, 16 by 15. Right and bottom are exclusive, so its last
      // pixel is at right - 1, bottom - 1.
      const RECT box = {L + 1, T + dy + 2, L + cx + 1, T + cy + dy + 2};
      // The 3D-light fill appears only with the mark and without selection. Without the mark the
      // corners are expected in the fill colour too, so no edge is drawn.
      const COLORREF fill = (selected || !mark) ? Sys(COLOR_MENU) : Sys(COLOR_3DLIGHT);
      EXPECT_EQ(canvas.At(box.left + 2, box.top + 2), fill);
      EXPECT_EQ(canvas.At(box.left, box.top), mark ? Sys(COLOR_BTNSHADOW) : fill);
      EXPECT_EQ(canvas.At(box.right - 1, box.bottom - 1), mark ? Sys(COLOR_BTNHIGHLIGHT) : fill);
      // First and last row of the tick in each of its seven columns: it goes down for two steps,
      // then up for four. Three pixels in each column give the 21 expected below.
      const int rows[7][2] = {{2, 4}, {3, 5}, {4, 6}, {3, 5}, {2, 4}, {1, 3}, {0, 2}};
      int tick = 0;
      for (int col = 0; col < 7; col++)
        for (int row = rows[col][0]; row <= rows[col][1]; row++)
          tick += canvas.At(box.left + 4 + col, box.top + 4 + row) == Sys(COLOR_MENUTEXT);
      EXPECT_EQ(tick, 21);
      // The first column of the tick starts at row 2, so row 1 must still be fill; a tick drawn
      // one pixel too high fails here.
      EXPECT_EQ(canvas.At(box.left + 4, box.top + 4 + 1), fill);  // just above the tick's first column
      if (selected) {
        EXPECT_EQ(canvas.At(L, T), S);  // the column left of the box is not painted
      }
    } else {
      EXPECT_EQ(canvas.At(L + 1, T + dy + 2), background);  // no box
    }

    // Text colours (the text is anti-aliased: pixels are blends of the ink and what is below).
    COLORREF ink = selected ? Sys(COLOR_HIGHLIGHTTEXT) : Sys(COLOR_MENUTEXT);
    // A grayed item that is also selected uses the menu colour, which differs from the usual gray
    // text on a menu background.
    if (grayed) ink = selected ? Sys(COLOR_MENU) : Sys(COLOR_GRAYTEXT);
    bool sawInk = false, sawRaised = false, sawMenuText = false;
    int strays = 0;
    for (int y = T; y < B; y++)
      for (int x = L + cx + 9; x < X; x++) {
        COLORREF p = canvas.At(x, y);
        sawInk |= similar(p, ink);
        sawMenuText |= p == Sys(COLOR_MENUTEXT);
        sawRaised |= p == Sys(COLOR_BTNHIGHLIGHT);
        bool ok = WithinColours(p, {background, ink});
        // Unselected grayed text is drawn twice, with a highlight copy behind the gray one, so
        // blends with that third colour are allowed.
        if (grayed && !selected) ok = WithinColours(p, {background, Sys(COLOR_BTNHIGHLIGHT), ink});
        strays += !ok;
      }
    // At least one pixel must come close to the ink; without this, a row with no text would pass
    // the stray check.
    EXPECT_TRUE(sawInk);
    EXPECT_EQ(strays, 0);
    if (grayed && !selected) {
      // An exact comparison: full menu-text colour here would mean that the label was drawn as an
      // enabled one.
      EXPECT_FALSE(sawMenuText);
      // The highlight copy shows only where that colour differs from the menu's.
      if (Sys(COLOR_BTNHIGHLIGHT) != Sys(COLOR_MENU)) {
        EXPECT_TRUE(sawRaised);
      }
    }
    // Accelerator ink ends just before X - cx.
    if (c.record->m_strText.find(L'\t') != std::wstring::npos && !grayed) {
      bool accelerator = false;
      for (int y = T; y < B; y++)
        for (int x = X - cx - 12; x < X - cx; x++) accelerator |= similar(canvas.At(x, y), ink);
      EXPECT_TRUE(accelerator);
    }
  }
}

// Draws the same label with and without the ampersand and compares the pixel sets, so the test
// depends on neither the font nor the exact place of the underline.
TEST_F(VXMenuDraw, AnAmpersandUnderlinesTheNextCharacter) {
  VXMenu plain;
  ASSERT_TRUE(plain.CreatePopupMenu());
  ASSERT_TRUE(plain.AppendItem(L"Alpha", 0, 1));
  const VXMenuItem* withAmpersand = Popup(mnemonics, 0)->GetRecord(0);
  // Draws one record, neither selected nor grayed, on a new canvas and lists the pixels in its
  // rectangle that differ from the menu colour. The state is 0, so the background is the menu
  // colour and the rest is ink.
  auto inkOf = [&](VXMenu& holder, const VXMenuItem* record) {
    Canvas canvas(120, 24);
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_MENU;
    dis.hDC = canvas.dc();
    dis.rcItem = RECT{0, 0, 120, 19};
    dis.itemData = reinterpret_cast<ULONG_PTR>(record);
    holder.DrawItem(&dis);
    std::vector<POINT> ink;
    for (int y = 0; y < 19; y++)
      for (int x = 0; x < 120; x++)
        if (canvas.At(x, y) != Sys(COLOR_MENU)) ink.push_back(POINT{x, y});
    return ink;
  };
  std::vector<POINT> without = inkOf(plain, plain.GetRecord(0));
  std::vector<POINT> with = inkOf(*Popup(mnemonics, 0), withAmpersand);
  ASSERT_FALSE(without.empty());
  // The underline must add pixels; equal counts would mean that the ampersand had no effect.
  ASSERT_GT(with.size(), without.size());
  // The same letters, plus a short line under the first one.
  std::set<std::pair<int, int>> plainInk, rows;
  for (const POINT& p : without) plainInk.insert({p.x, p.y});
  int extra = 0;
  for (const POINT& p : with) {
    if (plainInk.count({p.x, p.y})) continue;
    extra++;
    // Only the row number matters; the second value is a constant 0, so the set ends up with one
    // entry for each row the underline touches.
    rows.insert({p.y, 0});
    // Text starts at 16 + 9 = 25, and 12 more columns are allowed for the first letter, so extra
    // ink must lie left of 37.
    EXPECT_LT(p.x, 16 + 9 + 12) << "under the first letter only";
  }
  EXPECT_GE(extra, 3);
  // An underline is one or two rows thick; more rows would mean that letters had moved or changed
  // shape.
  EXPECT_LE(rows.size(), 2u);
  // Every pixel of the plain label must appear again, so the ampersand neither shifts the letters
  // nor is drawn itself.
  for (const POINT& p : without) EXPECT_TRUE(std::find_if(with.begin(), with.end(), [&](const POINT& q) {
                                               return q.x == p.x && q.y == p.y;
                                             }) != with.end());
}
