// The main frame's rules that need no window: title and tip, band order, saved rectangles, the
// "Flags" of a close and the status icon of each level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameRules.h"

namespace {

std::vector<int> Order(const std::vector<BandPlacement>& bands) {
  std::vector<int> ids;
  for (const BandPlacement& b : bands) ids.push_back(b.id);
  return ids;
}

constexpr int kTools = kBandToolsBar, kViewSelect = kBandViewSelectBar, kAnimation = kBandAnimation;
// A saved band id that is no bar's.
constexpr int kNoBar = 999;

}  // namespace

TEST(FrameRules, TitleAndTrayTip) {
  EXPECT_EQ(std::string(BuildMainFrameTitle("Tarnwick", "Elbersoft")), "TarnwickElbersoft");
  EXPECT_EQ(std::string(BuildMainFrameTitle("", "")), "");
  EXPECT_EQ(std::string(BuildTrayTip("", "")), " ");
  EXPECT_EQ(std::string(BuildTrayTip("Elbersoft", "Tarnwick")), "Elbersoft Tarnwick");
  // Uncut, the tip would be 200 + 1 + 1 = 202 characters. It has to come back at exactly
  // kTrayTipMaxLength.
  const CString longTip = BuildTrayTip(CString(std::string(200, 'c').c_str()), "p");
  EXPECT_EQ(longTip.GetLength(), kTrayTipMaxLength);
}

TEST(FrameRules, BandsTakeTheirSavedPlacesEachBarOnce) {
  struct Case {
    BandRecord records[3];
    std::vector<int> order;
  } cases[] = {
      {{{0, 32767, 0}, {0, 32767, 0}, {0, 32767, 0}}, {kAnimation, kViewSelect, kTools}},
      {{{kViewSelect, 200, 0}, {0, 32767, 0}, {0, 32767, 0}}, {kViewSelect, kTools, kAnimation}},
      {{{kTools, 100, 0}, {kTools, 100, 0}, {kTools, 100, 0}}, {kTools, kViewSelect, kAnimation}},
      {{{kNoBar, 100, 0}, {kAnimation, 9, 0}, {-3, 5, 0}}, {kAnimation, kTools, kViewSelect}},
      {{{kViewSelect, -5, 0}, {kViewSelect, 0, 0}, {0, 32767, 0}}, {kViewSelect, kTools, kAnimation}},
  };
  for (const Case& c : cases) {
    const std::vector<BandPlacement> bands = PlanBands(c.records);
    EXPECT_EQ(Order(bands), c.order);
  }
  BandRecord defaults[3];
  const std::vector<BandPlacement> bands = PlanBands(defaults);
  EXPECT_EQ(bands[0].style, kBandStyleAnimationDefault);
  EXPECT_EQ(bands[0].width, kAnimationWidth + kBandWidthExtra);
  EXPECT_EQ(bands[0].minChildWidth, kAnimationWidth);
  EXPECT_EQ(bands[1].style, kBandStyleToolbarDefault);
  EXPECT_EQ(bands[1].width, 32767 + kBandWidthExtra);
  EXPECT_TRUE(bands[1].idealFromWidth);
  BandRecord odd[3] = {{kViewSelect, -5, 0x41}, {0, 32767, 0}, {0, 32767, 0}};
  const std::vector<BandPlacement> oddBands = PlanBands(odd);
  EXPECT_EQ(oddBands[0].width, 0);  // a negative width counts as none
  EXPECT_EQ(oddBands[0].style, 0x41u);
  EXPECT_FALSE(oddBands[0].idealFromWidth);
}

TEST(FrameRules, OnlyRectanglesTheUserCanReachAreUsed) {
  const WindowRectangle screen = {0, 0, 1280, 1024};
  // Empty and inverted rectangles fail. At the right edge, left 1240 leaves 40 pixels on the
  // screen and passes, while 1250 leaves 30 and fails.
  struct Case {
    WindowRectangle r;
    bool ok;
  } cases[] = {
      {{100, 80, 800, 560}, true},    {{0, 0, 620, 440}, true},       {{100, 100, 100, 400}, false},
      {{300, 300, 100, 100}, false},  {{5000, 100, 5600, 500}, false}, {{-1000, 100, -400, 500}, false},
      {{100, -500, 700, -60}, false}, {{100, 1010, 700, 1400}, false}, {{1240, 100, 1900, 500}, true},  {{1250, 100, 1900, 500}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsReachableWindowRect(c.r, screen), c.ok) << c.r.left << "," << c.r.top << "," << c.r.right << "," << c.r.bottom;
}

TEST(FrameRules, CloseFlagsKeepTheHighBitsAndRebuildTheLowByte) {
  EXPECT_EQ(ComposeCloseFlags(0, true, false, true, ListStyle::kDetails), 0x42u);
  // The high part 0x1100 stays and the old 0x31 is dropped. The new low byte is 0x10 for the list
  // style, 0x02 for the first flag and 0x01 because the third is false.
  EXPECT_EQ(ComposeCloseFlags(0x1131, true, false, false, ListStyle::kList), 0x1113u);
  EXPECT_EQ(ComposeCloseFlags(0xFFFFFFFF, false, true, true, ListStyle::kLargeIcons), 0xFFFFFF24u);
  EXPECT_EQ(ComposeCloseFlags(0x100, true, false, true, ListStyle::kOther), 0x102u);
  EXPECT_EQ(ListStyleFromFlags(0x10), ListStyle::kList);
  // With both style bits set the list wins; with none set, details is the fallback.
  EXPECT_EQ(ListStyleFromFlags(0x30), ListStyle::kList);
  EXPECT_EQ(ListStyleFromFlags(0x20), ListStyle::kLargeIcons);
  EXPECT_EQ(ListStyleFromFlags(0x40), ListStyle::kDetails);
  EXPECT_EQ(ListStyleFromFlags(0), ListStyle::kDetails);
}

TEST(FrameRules, StatusLevelIcons) {
  const unsigned int levels[] = {0, 1, 2, 3, 4, 5, 0xFFFFFFFFu};
  const unsigned int icons[] = {kProgramIconId,     kStatusIconGood, kStatusIconWarning, kStatusIconError,
                                kStatusIconWarning, kStatusIconGood, kStatusIconGood};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(StatusLevelIconId(levels[i], true), icons[i]) << levels[i];
    EXPECT_EQ(StatusLevelIconId(levels[i], false), kProgramIconId) << levels[i];
  }
}
