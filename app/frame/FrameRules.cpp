// The frame's title, band order, rectangle check, close flags and status icons.
#include "FrameRules.h"

// Makes the frame's decisions as plain functions of their arguments, touching no window and
// keeping no state between calls. PlanBands turns saved records into a full list of bands, while
// ComposeCloseFlags and ListStyleFromFlags write and read the list style as flag bits. The others
// join the texts, check a rectangle and choose an icon.
CString BuildMainFrameTitle(const CString& programName, const CString& companyName) {
  return programName + companyName;
}

CString BuildTrayTip(const CString& companyName, const CString& programName) {
  return (companyName + " " + programName).Left(kTrayTipMaxLength);
}

namespace {

const int kDefaultOrder[kControlBarCount] = {kBandAnimation, kBandViewSelectBar, kBandToolsBar};
constexpr int kMaxBandWidth = 32767;

bool IsBar(int id) { return id == kBandToolsBar || id == kBandViewSelectBar || id == kBandAnimation; }

// Zero stands for "nothing saved" in both style and width. A width of -5 becomes 0 and one of
// 40000 becomes 32767; the animation takes its fixed width whatever was saved. kBandWidthExtra is
// added only to a real width, so that 0 stays recognisable.
BandPlacement Placement(int id, int style, int width) {
  BandPlacement p;
  p.id = id;
  const bool animation = id == kBandAnimation;
  p.style = style != 0 ? static_cast<unsigned int>(style)
                       : (animation ? kBandStyleAnimationDefault : kBandStyleToolbarDefault);
  p.minChildWidth = animation ? kAnimationWidth : kToolbarMinChildWidth;
  // A negative or absurd saved width counts as none.
  if (width < 0) width = 0;
  if (width > kMaxBandWidth) width = kMaxBandWidth;
  if (animation) width = kAnimationWidth;
  p.savedWidth = width;
  p.width = width != 0 ? width + kBandWidthExtra : 0;
  p.idealFromWidth = id == kBandViewSelectBar && width != 0;
  return p;
}

}  // namespace

std::vector<BandPlacement> PlanBands(const BandRecord records[kControlBarCount]) {
  std::vector<BandPlacement> bands;
  bool placed[3] = {false, false, false};  // tools, view-select, animation
  // Any id but the first two lands in slot 2, so IsBar must be asked before slot is used on a
  // saved id.
  auto slot = [](int id) { return id == kBandToolsBar ? 0 : id == kBandViewSelectBar ? 1 : 2; };
  for (int i = 0; i < kControlBarCount; ++i) {
    // An id of 0 takes the default for its position; unknown and repeated ids are dropped. Records
    // of tools, 0, tools give tools, then view-select from the default order, and the loop below
    // appends the animation.
    int id = records[i].id != 0 ? records[i].id : kDefaultOrder[i];
    if (!IsBar(id) || placed[slot(id)]) continue;
    placed[slot(id)] = true;
    bands.push_back(Placement(id, records[i].style, records[i].width));
  }
  const int appendOrder[3] = {kBandToolsBar, kBandViewSelectBar, kBandAnimation};
  for (int id : appendOrder) {
    if (placed[slot(id)]) continue;
    bands.push_back(Placement(id, 0, 0));
  }
  return bands;
}

bool IsReachableWindowRect(const WindowRectangle& r, const WindowRectangle& screen) {
  if (r.right <= r.left || r.bottom <= r.top) return false;
  // Only the part inside the screen is measured, so a window wider than the screen can pass.
  const int left = r.left > screen.left ? r.left : screen.left;
  const int right = r.right < screen.right ? r.right : screen.right;
  if (right - left < kMinReachablePixels) return false;
  // The title strip along the top edge must lie on the screen.
  return r.top >= screen.top && r.top + kMinReachablePixels <= screen.bottom;
}

unsigned int ComposeCloseFlags(unsigned int flagsRead, bool byPort, bool multiSelect, bool treeShown, ListStyle style) {
  // Bits in the mask are dropped and set anew from the arguments; all others stay as read.
  unsigned int flags = flagsRead & ~kFlagsRebuiltAtClose;
  if (byPort) flags |= kFlagListByPort;
  if (multiSelect) flags |= kFlagMultiSelect;
  if (!treeShown) flags |= kFlagTreeHidden;
  switch (style) {
    case ListStyle::kList:
      flags |= kFlagStyleList;
      break;
    case ListStyle::kLargeIcons:
      flags |= kFlagStyleLargeIcons;
      break;
    case ListStyle::kDetails:
      flags |= kFlagStyleDetails;
      break;
    case ListStyle::kOther:
      break;
  }
  return flags;
}

ListStyle ListStyleFromFlags(unsigned int flags) {
  // The order decides if several style bits are set. With neither of these two the answer is
  // kDetails, even when no style bit is set at all.
  if (flags & kFlagStyleList) return ListStyle::kList;
  if (flags & kFlagStyleLargeIcons) return ListStyle::kLargeIcons;
  return ListStyle::kDetails;
}

unsigned int StatusLevelIconId(unsigned int level, bool appIconOn) {
  // With the icon switched off, level 0 forces the program's own icon. Otherwise level 1 and
  // anything above 4 count as good.
  if (!appIconOn) level = 0;
  switch (level) {
    case 0:
      return kProgramIconId;
    case 2:
    case 4:
      return kStatusIconWarning;
    case 3:
      return kStatusIconError;
    default:
      return kStatusIconGood;
  }
}
