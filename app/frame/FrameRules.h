// The main frame's decisions that need no window: its title and tray tip, the rebar's band
// order, whether a saved rectangle can be used, the "Flags" written at close, the status icon,
// and the state it gives the commands' update rules.
#pragma once

#include <vector>

#include "CString.h"
#include "SettingsRecords.h"

// What the frame tells the commands' update rules: the build, the current view, the list.
struct CommandState {
  bool busy = false;              // a list build runs
  bool hasView = false;           // a current view exists
  unsigned int viewType = 0;      // its "Type" (6 TCP/IP, 7 NetWare, 8 serial, 9 IPX)
  bool listFocusWithRow = false;  // the list pane has the focus and a row is selected
};

// The bars of the rebar, by the ids their band records name.
constexpr int kBandToolsBar = 129;
constexpr int kBandViewSelectBar = 154;
constexpr int kBandAnimation = 155;
// Band styles of the rebar (a new row, a fixed size, a fixed background).
constexpr unsigned int kBandStyleBreak = 0x01;
constexpr unsigned int kBandStyleFixedSize = 0x02;
constexpr unsigned int kBandStyleFixedBitmap = 0x20;
constexpr unsigned int kBandStyleToolbarDefault = kBandStyleBreak | kBandStyleFixedBitmap;
constexpr unsigned int kBandStyleAnimationDefault = kBandStyleFixedSize | kBandStyleFixedBitmap;
constexpr int kAnimationWidth = 57;
constexpr int kToolbarMinChildWidth = 20;
constexpr int kBandMinChildHeight = 20;
// Saved band widths: a toolbar's window width plus this; the animation saves this alone.
constexpr int kBandSavedWidthExtra = 9;
// A band's width is its saved width plus this.
constexpr int kBandWidthExtra = 4;

// The window title, built the same way for the frame and for the search of a running instance.
CString BuildMainFrameTitle(const CString& programName, const CString& companyName);
// The tray tip: company, a blank, program; cut to fit the tip's 128-character field.
CString BuildTrayTip(const CString& companyName, const CString& programName);
constexpr int kTrayTipMaxLength = 127;

// One "General\ControlBars\Bar<n>" record as read.
struct BandRecord {
  int id = 0;
  int width = 32767;
  int style = 0;
};

// One band to insert, in order.
struct BandPlacement {
  int id;
  unsigned int style;
  int minChildWidth;
  int width;  // the band's width; 0: none given
  bool idealFromWidth;  // the view-select bar also remembers the saved width as its ideal one
  int savedWidth;
};

// The bands for the three records: each bar once, at the position of the first record that
// names it (0 names the position's default), then the bars no record placed.
std::vector<BandPlacement> PlanBands(const BandRecord records[kControlBarCount]);

// Whether a saved main window rectangle can be used on a screen (the bounding rectangle of the
// monitors): not empty or inverted, and its title strip reachable on the screen.
bool IsReachableWindowRect(const WindowRectangle& rect, const WindowRectangle& screen);
constexpr int kMinReachablePixels = 32;

// The list styles the frame saves.
enum class ListStyle { kLargeIcons, kList, kDetails, kOther };
// "Flags" at close: the bits above the low byte as read, the low byte rebuilt.
unsigned int ComposeCloseFlags(unsigned int flagsRead, bool byPort, bool multiSelect, bool treeShown, ListStyle style);
// The list style that "Flags" asks for at start.
ListStyle ListStyleFromFlags(unsigned int flags);

// The icon resource for a worst device status level (the program icon when the option is off).
unsigned int StatusLevelIconId(unsigned int level, bool appIconOn);
constexpr unsigned int kProgramIconId = 128;
constexpr unsigned int kStatusIconError = 143;
constexpr unsigned int kStatusIconWarning = 144;
constexpr unsigned int kStatusIconGood = 145;
