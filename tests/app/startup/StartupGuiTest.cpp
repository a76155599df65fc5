// Kestrune.exe as a user starts and closes it: the window and bars of a first start, a start
// with everything set, what closing saves, and what a second start of the program does.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DialogDriver.h"
#include "KestruneProcess.h"
#include "RegistryTestKey.h"
#include "TinyAvi.h"
#include "TrayIcon.h"
#include "VspStubFixture.h"
#include "WinePath.h"
#include "WindowShot.h"
#include "shell_res.h"

using kes::Program;

namespace {

// Drives the real program from outside: a test prepares registry values and files, starts the
// process, inspects its windows by handle and message, closes it and reads back what it saved. The
// helpers search the window tree by class, owner process and position, and read registry values
// with a marker for absent ones. Order matters throughout, because settings must be in place
// before Start, and the layout is written on closing, so saved values are compared after Close.
// Cases that share one Program delete its registry tree first, so that nothing carries over.
struct Rect {
  int left, top, right, bottom;
};

Rect WindowRectOf(HWND h) {
  RECT r;
  GetWindowRect(h, &r);
  return {r.left, r.top, r.right, r.bottom};
}

// The rebar's bands in order (rows top to bottom, left to right) by their child's id: the tools
// bar, the view-select bar (the one holding the combo), the animation. Read from
// the children's places, as band records cannot be read across processes.
std::vector<HWND> BandChildren(HWND rebar) {
  std::vector<HWND> children;
  for (HWND c = GetWindow(rebar, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (IsWindowVisible(c) && kes::BandIdOf(c) != 0) children.push_back(c);
  }
  std::sort(children.begin(), children.end(), [](HWND a, HWND b) {
    const Rect ra = WindowRectOf(a), rb = WindowRectOf(b);
    return ra.top != rb.top ? ra.top < rb.top : ra.left < rb.left;
  });
  return children;
}

using Bands = std::vector<int>;
constexpr int kAnimation = IDC_ANIMATION, kViewSelect = IDR_VIEWSELECTBAR, kTools = IDR_TOOLSBAR;
// The bars' ids are what "ID" of a band record holds: saved settings rely on these numbers.
static_assert(kAnimation == 155 && kViewSelect == 154 && kTools == 129, "the saved band ids");

Bands BandIds(HWND rebar) {
  Bands ids;
  for (HWND c : BandChildren(rebar)) ids.push_back(kes::BandIdOf(c));
  return ids;
}

HWND BandChild(HWND rebar, int index) {
  const std::vector<HWND> children = BandChildren(rebar);
  // An index past the last visible band gives nullptr, which happens when a bar is absent; the
  // index must not be negative.
  return index < int(children.size()) ? children[size_t(index)] : nullptr;
}

// Whether the process shows (or keeps hidden) a port status window hosting the stand-in control.
BOOL CALLBACK HasStubView(HWND child, LPARAM found) {
  // Returning FALSE ends the enumeration at the first match. The flag is never cleared here, so
  // the caller has to start it as false.
  if (kes::ClassOf(child) == "KesVspStubView") {
    *reinterpret_cast<bool*>(found) = true;
    return FALSE;
  }
  return TRUE;
}

struct PortWindowSearch {
  DWORD pid;
  bool found;
};

// EnumWindows passes the top-level windows of other processes too, so the process id is compared
// before the children are searched. #32770 is the system's dialog class. Visibility is not tested,
// so a hidden port window counts.
BOOL CALLBACK FindPortWindow(HWND h, LPARAM lParam) {
  PortWindowSearch* s = reinterpret_cast<PortWindowSearch*>(lParam);
  DWORD pid = 0;
  GetWindowThreadProcessId(h, &pid);
  if (pid == s->pid && kes::ClassOf(h) == "#32770") EnumChildWindows(h, HasStubView, reinterpret_cast<LPARAM>(&s->found));
  return !s->found;
}

bool HasPortWindow(DWORD pid) {
  PortWindowSearch s = {pid, false};
  // The return value is ignored because EnumWindows also returns FALSE when the callback stops it
  // after a find.
  EnumWindows(FindPortWindow, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

DWORD Dword(const Program& p, const char* section, const char* name, DWORD fallback = 0xDEADBEEF) {
  DWORD v = fallback;
  ReadRegistryDword(p.Key(section), name, &v);
  return v;
}

// The text of a dialog's first static with text.
std::string StaticText(HWND dialog) {
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (lstrcmpiA(kes::ClassOf(c).c_str(), "Static") == 0 && !driver::Text(c).empty()) return driver::Text(c);
  return "";
}

std::string Text(const Program& p, const char* section, const char* name) {
  std::string v = "<missing>";
  ReadRegistryText(p.Key(section), name, &v);
  return v;
}

}  // namespace

TEST(StartupGui, FirstStartWithEmptyRegistryThenCloseSavesTheLayout) {
  Program p("Empty", KESTRUNE_EXE);
  ASSERT_TRUE(p.Start());
  HWND frame = p.Frame();
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(test_pump::PollUntil([&] { return IsWindowVisible(frame) != FALSE; }, 10000));

  // 620 x 440 centred on the desktop, no names in the title without branding names.
  RECT desktop;
  GetWindowRect(GetDesktopWindow(), &desktop);
  const Rect r = WindowRectOf(frame);
  EXPECT_EQ(r.right - r.left, 620);
  EXPECT_EQ(r.bottom - r.top, 440);
  EXPECT_EQ(r.left, (desktop.right - desktop.left) / 2 - 310);
  EXPECT_EQ(r.top, (desktop.bottom - desktop.top) / 2 - 220);
  EXPECT_EQ(driver::Text(frame), "");

  // Animation, then the view-select bar with its combo in place of its third button, then the
  // tools bar; each bar once.
  HWND rebar = kes::FindChild(frame, "ReBarWindow32");
  ASSERT_NE(rebar, nullptr);
  EXPECT_EQ(BandIds(rebar), (Bands{kAnimation, kViewSelect, kTools}));
  EXPECT_EQ(GetDlgCtrlID(BandChild(rebar, 0)), IDC_ANIMATION);
  HWND viewSelect = BandChild(rebar, 1);
  EXPECT_EQ(SendMessageA(viewSelect, TB_BUTTONCOUNT, 0, 0), 4);
  HWND combo = GetDlgItem(viewSelect, IDC_VIEW_COMBO);
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(kes::ClassOf(combo), "ComboBox");
  EXPECT_EQ(SendMessageA(BandChild(rebar, 2), TB_BUTTONCOUNT, 0, 0), 11);
  HWND status = kes::FindChild(frame, "msctls_statusbar32");
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(SendMessageA(status, SB_GETPARTS, 0, 0), 5);
  EXPECT_TRUE(kes::TrayIconExists(frame));

  // The first start's bookkeeping and default view.
  EXPECT_EQ(Dword(p, "General", "RunIndex"), 1u);
  EXPECT_EQ(Text(p, "General", "Location"), p.Dir() + "\\");
  EXPECT_EQ(Text(p, "Views", "First"), "No");
  EXPECT_EQ(Text(p, "Views\\VirtualPortView", "Columns"),
            "System Name,IP Address,H/W Address,Serial #,Port Name,Port #,Virtual Port");
  EXPECT_EQ(Text(p, "Views\\VirtualPortView", "Sort"), ">IP Address");
  EXPECT_EQ(Dword(p, "Views\\VirtualPortView", "Type"), 6u);
  EXPECT_EQ(Dword(p, "Views\\VirtualPortView", "Icons"), 16u);
  Shot(frame, "startup_empty_registry.png");

  EXPECT_EQ(p.Close(), 0);
  EXPECT_FALSE(kes::TrayIconExists(frame));
  for (int band = 1; band <= 3; ++band) {
    const std::string section = "General\\ControlBars\\Bar" + std::to_string(band);
    EXPECT_NE(Dword(p, section.c_str(), "ID"), 0xDEADBEEFu) << section;
    EXPECT_NE(Dword(p, section.c_str(), "Width"), 0xDEADBEEFu) << section;
    EXPECT_NE(Dword(p, section.c_str(), "Style"), 0xDEADBEEFu) << section;
  }
  EXPECT_EQ(Dword(p, "General\\ControlBars\\Bar1", "ID"), DWORD(kAnimation));
  EXPECT_EQ(Dword(p, "General\\ControlBars\\Bar1", "Width"), 9u);
  EXPECT_EQ(Dword(p, "General\\ControlBars\\Bar2", "ID"), DWORD(kViewSelect));
  EXPECT_EQ(Dword(p, "General\\ControlBars\\Bar3", "ID"), DWORD(kTools));
  EXPECT_EQ(int(Dword(p, "General", "Left")), r.left);
  EXPECT_EQ(int(Dword(p, "General", "Top")), r.top);
  EXPECT_EQ(int(Dword(p, "General", "Right")), r.right);
  EXPECT_EQ(int(Dword(p, "General", "Bottom")), r.bottom);
  EXPECT_EQ(Dword(p, "General", "Splitter"), 150u);
  EXPECT_EQ(Dword(p, "General", "Flags"), 0x42u);

  // The next start counts on and reopens where the window was.
  ASSERT_TRUE(p.Start());
  HWND again = p.Frame();
  ASSERT_NE(again, nullptr);
  const Rect r2 = WindowRectOf(again);
  EXPECT_EQ(r2.left, r.left);
  EXPECT_EQ(r2.top, r.top);
  EXPECT_EQ(Dword(p, "General", "RunIndex"), 2u);
  EXPECT_EQ(p.Close(), 0);
}

TEST(StartupGui, FilledRegistryStartsInTheTrayAndComesBackAsSaved) {
  Program p("Filled", KESTRUNE_EXE);
  ASSERT_TRUE(kes::WriteFileText(p.Dir() + "\\clip.avi", kes::TinyAvi()));
  p.SetBranding("PorgramName=Tarnwick\r\nCompanyName=Elbersoft\r\nSupportEmail=help@example.invalid\r\n"
                "CompanyHttp=http://example.invalid/\r\nCompanyAvi=clip.avi\r\nCompanyBmp=logo.bmp\r\n");
  const std::string root = p.Root();
  WriteRegistryDword(root + "\\General", "RunIndex", 11);
  WriteRegistryDword(root + "\\General", "Left", 100);
  WriteRegistryDword(root + "\\General", "Top", 80);
  WriteRegistryDword(root + "\\General", "Right", 800);
  WriteRegistryDword(root + "\\General", "Bottom", 560);
  WriteRegistryDword(root + "\\General", "Splitter", 0);
  WriteRegistryDword(root + "\\General", "Flags", 0x1131);
  WriteRegistryDword(root + "\\General\\ControlBars\\Bar1", "ID", kViewSelect);
  WriteRegistryText(root + "\\General", "CurrentView", "Office");
  WriteRegistryText(root + "\\Views", "First", "No");
  WriteRegistryDword(root + "\\Views", "Type", 1);
  WriteRegistryDword(root + "\\Views", "Icons", 0);
  WriteRegistryDword(root + "\\Views\\Office", "Type", 6);
  WriteRegistryDword(root + "\\Views\\Office", "Icons", 16);
  WriteRegistryText(root + "\\Views\\Office", "Columns", "System Name,IP Address");
  WriteRegistryDword(root + "\\Views\\Lab", "Type", 6);
  WriteRegistryDword(root + "\\Views\\Lab", "Icons", 16);
  // A port saved to be connected at start, hosted by the stand-in control registered here.
  VspStub stub;
  ASSERT_TRUE(stub.Load());
  WriteRegistryText(root + "\\Ports\\COM7", "DevHwAddr", "02:4B:45:00:00:07");
  WriteRegistryText(root + "\\Ports\\COM7", "DevIpAddr", "127.0.0.1");
  WriteRegistryText(root + "\\Ports\\COM7", "DevTcpPrt", "9100");
  WriteRegistryDword(root + "\\Ports\\COM7", "ComPrtNum", 7);
  WriteRegistryDword(root + "\\Ports\\COM7", "DevPrtNum", 0);
  WriteRegistryDword(root + "\\Ports\\COM7", "PortFlags", 2);

  ASSERT_TRUE(p.Start());
  HWND frame = p.Frame();
  ASSERT_NE(frame, nullptr);
  // In the tray: no window shows, only the notification icon.
  EXPECT_FALSE(IsWindowVisible(frame));
  EXPECT_TRUE(kes::TrayIconExists(frame));
  EXPECT_TRUE(HasPortWindow(p.Pid()));  // COM7 was created again

  SendMessageA(frame, WM_TRAYNOTIFY, kes::kTrayIconId, WM_LBUTTONDBLCLK);
  ASSERT_TRUE(test_pump::PollUntil([&] { return IsWindowVisible(frame) != FALSE; }, 10000));
  const Rect r = WindowRectOf(frame);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.top, 80);
  EXPECT_EQ(r.right, 800);
  EXPECT_EQ(r.bottom, 560);
  EXPECT_EQ(driver::Text(frame), "TarnwickElbersoft");

  HWND rebar = kes::FindChild(frame, "ReBarWindow32");
  ASSERT_NE(rebar, nullptr);
  EXPECT_EQ(BandIds(rebar), (Bands{kViewSelect, kTools, kAnimation}));
  // The tree pane saved at width 0 starts hidden; the list starts as "List".
  HWND tree = kes::FindChild(frame, "SysTreeView32");
  HWND list = kes::FindChild(frame, "SysListView32");
  ASSERT_NE(tree, nullptr);
  ASSERT_NE(list, nullptr);
  const Rect treeRect = WindowRectOf(tree);
  EXPECT_EQ(treeRect.right - treeRect.left, 0);
  EXPECT_EQ(GetWindowLongA(list, GWL_STYLE) & LVS_TYPEMASK, LVS_LIST);
  Shot(frame, "startup_branded_tree_hidden.png");
  // Play the clip, as a build does, for the picture of the branded window.
  HWND clip = GetDlgItem(rebar, IDC_ANIMATION);
  if (!clip) clip = BandChild(rebar, 2);
  SendMessageA(clip, ACM_PLAY, UINT(-1), MAKELPARAM(0, UINT(-1)));
  Shot(frame, "startup_branded_with_clip.png");

  EXPECT_EQ(p.Close(), 0);
  const DWORD flags = Dword(p, "General", "Flags");
  EXPECT_EQ(flags & ~0xFFu, 0x1100u);
  EXPECT_EQ(flags & 0xFFu, 0x13u);  // tree hidden, by port, "List"
  EXPECT_EQ(Dword(p, "General", "RunIndex"), 11u);
  EXPECT_EQ(Text(p, "General", "CurrentView"), "Office");
  EXPECT_EQ(Text(p, "Ports\\COM7", "DevTcpPrt"), "9100");  // still saved for the next start
}

TEST(StartupGui, SecondStartHandsOverToTheRunningWindowAndWritesNothing) {
  Program p("Second", KESTRUNE_EXE);
  ASSERT_TRUE(p.Start());
  HWND frame = p.Frame();
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(test_pump::PollUntil([&] { return IsWindowVisible(frame) != FALSE; }, 10000));
  const std::string before = kes::DumpTree(p.Root());

  struct Case {
    const char* args;
    bool hideFirst;  // the running one in the tray, or minimised
    bool minimise;
  } cases[] = {{"", false, false}, {"/new", true, false}, {"/v X", false, true}, {"-new /v \"All Print Servers\"", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    if (c.hideFirst) SendMessageA(frame, WM_SYSCOMMAND, SC_MINIMIZE, 0);  // to the tray
    if (c.minimise) ShowWindow(frame, SW_MINIMIZE);
    DWORD elapsed = 0;
    EXPECT_EQ(p.StartSecond(c.args, 5000, &elapsed), 0);
    EXPECT_LT(elapsed, 5000u);
    EXPECT_EQ(kes::DumpTree(p.Root()), before);
    EXPECT_TRUE(test_pump::PollUntil([&] { return IsWindowVisible(frame) && !IsIconic(frame); }, 3000));
    EXPECT_TRUE(test_pump::PollUntil([&] { return GetForegroundWindow() == frame; }, 5000));
  }
  Shot(frame, "startup_after_second_start.png");
  EXPECT_EQ(p.Close(), 0);
}

// Another program's untitled top-level window, above every other; it counts WM_APP_IDENTIFY.
class UntitledWindow {
 public:
  bool Start() {
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    std::string cmd = "\"" + DosPath(KES_UNTITLED_WINDOW_EXE) + "\"";
    if (!CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi_)) return false;
    return FindWindowOf(10000);
  }
  // Closes the window; the count of WM_APP_IDENTIFY it got, or -1 when the program did not end.
  long Close() {
    if (window_) PostMessageA(window_, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(pi_.hProcess, 5000) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(pi_.hProcess, &code);
    return long(code);
  }
  ~UntitledWindow() {
    if (!pi_.hProcess) return;
    if (WaitForSingleObject(pi_.hProcess, 0) != WAIT_OBJECT_0) TerminateProcess(pi_.hProcess, 99);
    CloseHandle(pi_.hProcess);
    CloseHandle(pi_.hThread);
  }

 private:
  static BOOL CALLBACK Visit(HWND h, LPARAM self) {
    auto* me = reinterpret_cast<UntitledWindow*>(self);
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    if (pid != me->pi_.dwProcessId || kes::ClassOf(h) != "KesUntitledWindow" || !IsWindowVisible(h)) return TRUE;
    me->window_ = h;
    return FALSE;
  }
  [[nodiscard]] bool FindWindowOf(DWORD ms) {
    return test_pump::PollUntil([&] {
      EnumWindows(Visit, reinterpret_cast<LPARAM>(this));
      return window_ != nullptr;
    }, ms);
  }
  PROCESS_INFORMATION pi_ = {};
  HWND window_ = nullptr;
};

TEST(StartupGui, SecondStartWithoutNamesAsksNoWindowOfAnotherProgram) {
  // No names in the branding file: the frame's title is empty, like many windows of other programs.
  Program p("Untitled", KESTRUNE_EXE);
  ASSERT_TRUE(p.Start());
  HWND frame = p.Frame();
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(test_pump::PollUntil([&] { return IsWindowVisible(frame) != FALSE; }, 10000));
  EXPECT_EQ(driver::Text(frame), "");
  EXPECT_EQ(kes::ClassOf(frame), kMainFrameClassName);
  UntitledWindow other;
  ASSERT_TRUE(other.Start()) << "the other program's window";
  SendMessageA(frame, WM_SYSCOMMAND, SC_MINIMIZE, 0);  // to the tray: the second start must bring it back

  EXPECT_EQ(p.StartSecond("", 5000), 0);
  EXPECT_TRUE(test_pump::PollUntil([&] { return IsWindowVisible(frame) && !IsIconic(frame); }, 3000));
  EXPECT_TRUE(test_pump::PollUntil([&] { return GetForegroundWindow() == frame; }, 5000));
  EXPECT_EQ(other.Close(), 0) << "WM_APP_IDENTIFY messages that reached the other program's window";
  EXPECT_EQ(p.Close(), 0);
}

TEST(StartupGui, FirstStartOffersTheOlderSettingsFileAndImportsOnYes) {
  Program p("Import", KESTRUNE_EXE);
  char windows[MAX_PATH] = {};
  GetWindowsDirectoryA(windows, MAX_PATH);
  const std::string ini = std::string(windows) + "\\ORVEXIP.INI";
  ASSERT_TRUE(kes::WriteFileText(ini, "[AllViews]\r\nImported=1\r\n[View:Imported]\r\nColumns=Name,IP Address\r\n"));
  ASSERT_TRUE(p.Start());
  HWND box = kes::FindProcessDialog(p.Pid(), 15000);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(driver::Text(box), "Kestrune");
  EXPECT_EQ(StaticText(box),
            "Would you like to import views and settings from " + ini + " (16-bit utility file)? ");
  Shot(box, "startup_import_question.png");
  PostMessageA(box, WM_COMMAND, IDYES, 0);
  ASSERT_NE(p.Frame(), nullptr);
  EXPECT_EQ(Text(p, "Views\\TCP/IP\\Imported", "Columns"), "System Name,IP Address");
  EXPECT_EQ(Dword(p, "Views\\TCP/IP", "Type"), 2u);
  EXPECT_EQ(p.Close(), 0);
  DeleteFileA(ini.c_str());
}

TEST(StartupGui, CommandLineOptions) {
  Program p("CommandLine", KESTRUNE_EXE);
  struct Case {
    const char* args;
    const char* currentView;  // what "CurrentView" holds while the program runs
  } cases[] = {
      {"/v Office", "Office"},
      {"-v \"All Print Servers\"", "All Print Servers"},
      {"/v", "<missing>"},
      {"/V x", "<missing>"},
      {"-NS", "<missing>"},
      {"document.txt /x", "<missing>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    DeleteRegistryTree(HKEY_CURRENT_USER, p.Root());
    ASSERT_TRUE(p.Start(c.args));
    HWND frame = p.Frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(test_pump::PollUntil([&] { return IsWindowVisible(frame) != FALSE; }, 10000));
    EXPECT_EQ(p.Close(), 0);
    EXPECT_EQ(Text(p, "General", "CurrentView"), c.currentView);
  }

  // "/new": the saved size at the screen's top-left corner, kept so until the window closes.
  DeleteRegistryTree(HKEY_CURRENT_USER, p.Root());
  const std::string general = p.Key("General");
  WriteRegistryDword(general, "RunIndex", 3);
  WriteRegistryDword(general, "Left", 100);
  WriteRegistryDword(general, "Top", 80);
  WriteRegistryDword(general, "Right", 800);
  WriteRegistryDword(general, "Bottom", 560);
  ASSERT_TRUE(p.Start("/new"));
  HWND frame = p.Frame();
  ASSERT_NE(frame, nullptr);
  Rect r = WindowRectOf(frame);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, 700);
  EXPECT_EQ(r.bottom, 480);
  EXPECT_EQ(Dword(p, "General", "Left"), 0u);
  EXPECT_EQ(Dword(p, "General", "Top"), 0u);
  EXPECT_EQ(p.Close(), 0);

  // "/new" with an unusable saved rectangle takes the default size.
  WriteRegistryDword(general, "Left", 5000);
  WriteRegistryDword(general, "Right", 5600);
  ASSERT_TRUE(p.Start("/new"));
  frame = p.Frame();
  ASSERT_NE(frame, nullptr);
  r = WindowRectOf(frame);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right - r.left, 620);
  EXPECT_EQ(r.bottom - r.top, 440);
  EXPECT_EQ(p.Close(), 0);
}

TEST(StartupGui, CorruptSettingsAndBrandingStartWithDefaults) {
  Program p("Corrupt", KESTRUNE_EXE);
  RECT desktop;
  GetWindowRect(GetDesktopWindow(), &desktop);
  const int centredLeft = (desktop.right - desktop.left) / 2 - 310;
  struct Case {
    const char* name;
    void (*prepare)(Program&);
    void (*check)(Program&, HWND frame, int centredLeft);
  } cases[] = {
      {"values of the wrong type",
       [](Program& q) {
         WriteRegistryText(q.Key("General"), "Flags", "0x1131");
         WriteRegistryText(q.Key("General"), "Splitter", "0");
         WriteRegistryText(q.Key("General"), "Left", "100");
         WriteRegistryText(q.Key("General"), "RunIndex", "7");
       },
       [](Program& q, HWND frame, int left) {
         EXPECT_EQ(WindowRectOf(frame).left, left);
         EXPECT_EQ(kes::ClassOf(frame).empty(), false);
         EXPECT_EQ(q.Close(), 0);
         EXPECT_EQ(Dword(q, "General", "Flags"), 0x42u);  // rewritten typed
         EXPECT_EQ(Dword(q, "General", "Splitter"), 150u);
         EXPECT_EQ(Dword(q, "General", "RunIndex"), 1u);
       }},
      {"empty, inverted and off-screen rectangles",
       [](Program& q) {
         WriteRegistryDword(q.Key("General"), "RunIndex", 5);
         WriteRegistryDword(q.Key("General"), "Left", 300);
         WriteRegistryDword(q.Key("General"), "Top", 300);
         WriteRegistryDword(q.Key("General"), "Right", 100);
         WriteRegistryDword(q.Key("General"), "Bottom", 100);
       },
       [](Program& q, HWND frame, int left) {
         const Rect r = WindowRectOf(frame);
         EXPECT_EQ(r.left, left);
         EXPECT_EQ(r.right - r.left, 620);
         EXPECT_EQ(Dword(q, "General", "Right"), 100u);  // kept until close
         EXPECT_EQ(q.Close(), 0);
         EXPECT_EQ(int(Dword(q, "General", "Left")), r.left);
       }},
      {"a start count that is not a count",
       [](Program& q) { WriteRegistryDword(q.Key("General"), "RunIndex", 0xFFFFFFFF); },
       [](Program& q, HWND, int) {
         EXPECT_EQ(Text(q, "General", "Location"), "<missing>");  // no first-run work
         EXPECT_EQ(q.Close(), 0);
         EXPECT_EQ(Dword(q, "General", "RunIndex"), 0xFFFFFFFFu);
       }},
      {"duplicate, unknown and negative band records",
       [](Program& q) {
         WriteRegistryDword(q.Key("General"), "RunIndex", 5);
         WriteRegistryDword(q.Key("General\\ControlBars\\Bar1"), "ID", kTools);
         WriteRegistryDword(q.Key("General\\ControlBars\\Bar1"), "Width", DWORD(-5));
         WriteRegistryDword(q.Key("General\\ControlBars\\Bar2"), "ID", kTools);
         WriteRegistryDword(q.Key("General\\ControlBars\\Bar3"), "ID", 999);
       },
       [](Program& q, HWND frame, int) {
         HWND rebar = kes::FindChild(frame, "ReBarWindow32");
         EXPECT_EQ(BandIds(rebar), (Bands{kTools, kViewSelect, kAnimation}));
         HWND tools = BandChild(rebar, 0);
         EXPECT_GT(WindowRectOf(tools).right - WindowRectOf(tools).left, 100);  // usable
         EXPECT_EQ(q.Close(), 0);
       }},
      {"branding values of 300 characters and a clip that is missing",
       [](Program& q) {
         WriteRegistryDword(q.Key("General"), "RunIndex", 5);
         q.SetBranding("PorgramName=" + std::string(300, 'P') + "\r\nCompanyName=" + std::string(300, 'C') +
                       "\r\nCompanyAvi=missing.avi\r\n");
       },
       [](Program& q, HWND frame, int) {
         EXPECT_EQ(driver::Text(frame), std::string(255, 'P') + std::string(255, 'C'));
         EXPECT_EQ(BandIds(kes::FindChild(frame, "ReBarWindow32")), (Bands{kAnimation, kViewSelect, kTools}));
         EXPECT_EQ(q.Close(), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeleteRegistryTree(HKEY_CURRENT_USER, p.Root());
    p.SetBranding("");
    c.prepare(p);
    ASSERT_TRUE(p.Start());
    HWND frame = p.Frame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(test_pump::PollUntil([&] { return IsWindowVisible(frame) != FALSE; }, 10000));
    c.check(p, frame, centredLeft);
    p.Kill();
  }
}

// One start and close changes none of the frame's settings unless the user changed them: with
// the tree shown, with it hidden by F6 in an earlier session, and with it saved at width 0.
TEST(StartupGui, AStartAndCloseKeepsEveryValueOfTheFramesKeys) {
  const struct {
    const char* what;
    DWORD splitter;
    DWORD treeHidden;  // the tree-hidden bit of "Flags"
    int treeWidth;     // the tree's width as shown; -1: any width above 0
  } cases[] = {
      {"tree shown", 150, 0, -1},
      {"tree hidden by F6", 150, 0x1, 0},
      {"tree hidden at start", 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Program p("Keeps", KESTRUNE_EXE);
    // A first start and close writes the program's own layout; the case's values go on top.
    ASSERT_TRUE(p.Start("/ns"));
    ASSERT_NE(p.Frame(), nullptr);
    ASSERT_EQ(p.Close(), 0);
    const std::string general = p.Key("General");
    WriteRegistryDword(general, "RunIndex", 11);  // counted no more, so written no more
    WriteRegistryDword(general, "Splitter", c.splitter);
    WriteRegistryDword(general, "Flags", (Dword(p, "General", "Flags") & ~0x1u) | c.treeHidden);
    const std::string before = kes::DumpTree(general);

    ASSERT_TRUE(p.Start("/ns"));
    HWND frame = p.Frame();
    ASSERT_NE(frame, nullptr);
    HWND tree = kes::FindChild(frame, "SysTreeView32");
    ASSERT_NE(tree, nullptr);
    // The panes are laid out once the program has read its settings, a moment after the frame
    // shows.
    auto width = [&] {
      const Rect r = WindowRectOf(tree);
      return r.right - r.left;
    };
    const bool laidOut =
        test_pump::PollUntil([&] { return c.treeWidth < 0 ? width() > 0 : width() == c.treeWidth; }, 10000);
    EXPECT_TRUE(laidOut) << "the tree did not take its width: " << width();
    ASSERT_EQ(p.Close(), 0);
    EXPECT_EQ(kes::DumpTree(general), before);
  }
}
