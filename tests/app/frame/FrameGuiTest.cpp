// The main frame as a real window in the test's own process: the tree shown and hidden by F6
// and by a drag, the bars, the list styles, the window icon by status level, minimising to the
// tray, the tray menu and the locked status bar.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <string>
#include <thread>

#include "LeftView.h"
#include "MainFrame.h"
#include "MessagePump.h"
#include "Messages.h"
#include "Orvex32Doc.h"
#include "Orvex32View.h"
#include "RegistryTestKey.h"
#include "TrayIcon.h"
#include "WindowShot.h"
#include "shell_res.h"

namespace {

constexpr char kCompany[] = "KesFrameTest";
const std::string kRoot = "Software\\KesFrameTest";

class CFrameTestApp : public CWinApp {
 public:
  CFrameTestApp() : CWinApp("Kestrune") { SetRegistryKey(kCompany); }
};
CFrameTestApp theApp;

CDocument* NewDocument() { return new COrvex32Doc; }
CView* NewLeftView() { return new CLeftView; }

// A settle of the frame: its messages, then the idle work that updates its bars.
void Pump(DWORD ms = 50) {
  test_pump::PumpFor(ms, [] { theApp.OnIdle(0); });
}

int Width(HWND h) {
  RECT r;
  GetWindowRect(h, &r);
  return r.right - r.left;
}

int CheckOf(CMainFrame* frame, UINT id) {
  CCmdUI ui(id);
  ui.DoUpdate(frame, FALSE);
  return ui.m_nCheck;
}

COLORREF PixelAt(HWND h, int x, int y) {
  HDC dc = GetDC(h);
  const COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(h, dc);
  return c;
}

class FrameGui : public ::testing::Test {
 protected:
  void SetUp() override {
    DeleteRegistryTree(HKEY_CURRENT_USER, kRoot);
    templ_ = new CSingleDocTemplate(IDR_MAINFRAME, NewDocument, CMainFrame::Create, NewLeftView);
    ASSERT_NE(templ_->OpenDocumentFile(nullptr, TRUE), nullptr);
    frame_ = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
    ASSERT_NE(frame_, nullptr);
    frame_->ApplyPaneSettings();
    Pump(200);
  }
  void TearDown() override {
    theApp.m_pMainWnd = nullptr;  // the test's loop goes on after the frame
    if (frame_ && frame_->m_hWnd) frame_->DestroyWindow();
    Pump(50);
    delete templ_;
    DeleteRegistryTree(HKEY_CURRENT_USER, kRoot);
  }
  HWND Tree() { return frame_->GetLeftView()->m_hWnd; }
  HWND List() { return frame_->GetListView()->m_hWnd; }
  void Command(UINT id) {
    frame_->SendMessage(WM_COMMAND, id, 0);
    Pump(100);
  }

  CSingleDocTemplate* templ_ = nullptr;
  CMainFrame* frame_ = nullptr;
};

}  // namespace

TEST_F(FrameGui, ShowViewTreeHidesToABorderAndComesBackAtLeast140) {
  EXPECT_EQ(Width(Tree()), 150);
  EXPECT_EQ(CheckOf(frame_, ID_CMD_SHOW_TREE), 1);
  HWND splitter = frame_->Splitter().m_hWnd;
  RECT client;
  GetClientRect(splitter, &client);
  const int barX = 2 + 150 + 3, y = client.bottom / 2;
  EXPECT_EQ(PixelAt(splitter, barX, y), GetSysColor(COLOR_BTNFACE));

  Command(ID_CMD_SHOW_TREE);
  EXPECT_EQ(Width(Tree()), 0);
  EXPECT_FALSE(frame_->IsTreeShown());
  EXPECT_EQ(CheckOf(frame_, ID_CMD_SHOW_TREE), 0);
  RedrawWindow(splitter, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Pump(100);
  // Only the frame around the list: shadow, then window frame; where the bar was, the list.
  EXPECT_EQ(PixelAt(splitter, 0, y), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(PixelAt(splitter, 1, y), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_NE(PixelAt(splitter, barX, y), GetSysColor(COLOR_BTNFACE));
  Shot(frame_->m_hWnd, "frame_tree_hidden.png");

  Command(ID_CMD_SHOW_TREE);
  EXPECT_GE(Width(Tree()), 140);
  EXPECT_EQ(CheckOf(frame_, ID_CMD_SHOW_TREE), 1);
}

TEST_F(FrameGui, TreeSavedAtWidthZeroStartsHiddenAndF6ShowsItAt140) {
  theApp.WriteProfileInt("General", "Splitter", 0);
  frame_->ApplyPaneSettings();
  Pump(100);
  EXPECT_EQ(Width(Tree()), 0);
  EXPECT_EQ(CheckOf(frame_, ID_CMD_SHOW_TREE), 0);
  Command(ID_CMD_SHOW_TREE);
  EXPECT_EQ(Width(Tree()), 140);
}

TEST_F(FrameGui, DraggingTheLeftStripBringsTheTreeBackWhereReleased) {
  Command(ID_CMD_SHOW_TREE);
  ASSERT_EQ(Width(Tree()), 0);
  HWND splitter = frame_->Splitter().m_hWnd;
  SendMessageA(splitter, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 60));
  SendMessageA(splitter, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100, 60));
  SendMessageA(splitter, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200, 60));
  SendMessageA(splitter, WM_LBUTTONUP, 0, MAKELPARAM(200, 60));
  Pump(100);
  EXPECT_NEAR(Width(Tree()), 200, 8);
  EXPECT_TRUE(frame_->IsTreeShown());
  EXPECT_EQ(CheckOf(frame_, ID_CMD_SHOW_TREE), 1);
}

TEST_F(FrameGui, BarsHideTheirWholeBandAndTheStatusBarItsWindow) {
  HWND rebar = frame_->ReBar().m_hWnd;
  RECT before;
  GetWindowRect(rebar, &before);
  EXPECT_EQ(CheckOf(frame_, ID_CMD_BAR_TOOLS), 1);
  Command(ID_CMD_BAR_TOOLS);
  EXPECT_FALSE(frame_->ToolsBar().IsWindowVisible());
  EXPECT_EQ(CheckOf(frame_, ID_CMD_BAR_TOOLS), 0);
  RECT after;
  GetWindowRect(rebar, &after);
  EXPECT_LT(after.bottom - after.top, before.bottom - before.top);  // no empty band stays
  Command(ID_CMD_BAR_VIEWSELECT);
  EXPECT_FALSE(frame_->ViewSelectBar().IsWindowVisible());
  Command(ID_CMD_BAR_TOOLS);
  Command(ID_CMD_BAR_VIEWSELECT);
  EXPECT_TRUE(frame_->ToolsBar().IsWindowVisible());
  EXPECT_TRUE(frame_->ViewSelectBar().IsWindowVisible());
  RECT again;
  GetWindowRect(rebar, &again);
  EXPECT_EQ(again.bottom - again.top, before.bottom - before.top);

  EXPECT_EQ(CheckOf(frame_, ID_CMD_BAR_STATUS), 1);
  Command(ID_CMD_BAR_STATUS);
  EXPECT_FALSE(frame_->StatusBar().IsWindowVisible());
  EXPECT_EQ(CheckOf(frame_, ID_CMD_BAR_STATUS), 0);
  Command(ID_CMD_BAR_STATUS);
  EXPECT_TRUE(frame_->StatusBar().IsWindowVisible());
}

TEST_F(FrameGui, ListStylesReplaceTheTypeAndSortBitsAndPressTheirButton) {
  struct Case {
    UINT command;
    DWORD type;
    DWORD sort;
  } cases[] = {{ID_CMD_LARGE_ICONS, LVS_ICON, LVS_SORTASCENDING},
               {ID_CMD_LIST, LVS_LIST, LVS_SORTASCENDING},
               {ID_CMD_DETAILS, LVS_REPORT, 0},
               {ID_CMD_LIST, LVS_LIST, LVS_SORTASCENDING}};
  SetWindowLongA(List(), GWL_STYLE, GetWindowLongA(List(), GWL_STYLE) | LVS_SORTDESCENDING);
  for (const Case& c : cases) {
    Command(c.command);
    const DWORD style = DWORD(GetWindowLongA(List(), GWL_STYLE));
    EXPECT_EQ(style & LVS_TYPEMASK, c.type) << c.command;
    EXPECT_EQ(style & (LVS_SORTASCENDING | LVS_SORTDESCENDING), c.sort) << c.command;
    for (UINT id : {ID_CMD_LARGE_ICONS, ID_CMD_LIST, ID_CMD_DETAILS})
      EXPECT_EQ(SendMessageA(frame_->ToolsBar().m_hWnd, TB_ISBUTTONCHECKED, id, 0) != 0, id == c.command) << id;
  }
}

TEST_F(FrameGui, StatusLevelSetsTheSharedIconsAndDestroysNone) {
  const unsigned int levels[] = {0, 1, 2, 3, 4, 5, 0xFFFFFFFFu, 0};
  const UINT icons[] = {IDR_MAINFRAME, IDI_STATUS_GOOD, IDI_STATUS_WARNING, IDI_STATUS_ERROR, IDI_STATUS_WARNING,
                        IDI_STATUS_GOOD, IDI_STATUS_GOOD, IDR_MAINFRAME};
  for (BOOL on : {TRUE, FALSE}) {
    frame_->SetAppIconFlag(on);
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(frame_->SendMessage(WM_APP_STATUSLEVEL, levels[i], 0), 1);
      HICON expected = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(on ? icons[i] : IDR_MAINFRAME));
      EXPECT_EQ(reinterpret_cast<HICON>(GetClassLongPtrA(frame_->m_hWnd, GCLP_HICON)), expected) << levels[i];
      // The window's own icon, once one was set, follows the class icon.
      HICON own = reinterpret_cast<HICON>(frame_->SendMessage(WM_GETICON, ICON_BIG, 0));
      EXPECT_EQ(own ? own : expected, expected) << levels[i];
    }
  }
  for (UINT id : {IDR_MAINFRAME, IDI_STATUS_GOOD, IDI_STATUS_WARNING, IDI_STATUS_ERROR}) {
    ICONINFO info = {};
    EXPECT_TRUE(GetIconInfo(LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id)), &info)) << id;
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
  }
}

TEST_F(FrameGui, MinimiseGoesToTheTrayAndOpenBringsTheWindowBack) {
  ASSERT_TRUE(frame_->HasTrayIcon());
  EXPECT_EQ(frame_->SendMessage(WM_APP_IDENTIFY, 0, 0), LRESULT(kInstanceIdentity));
  frame_->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
  Pump(100);
  EXPECT_FALSE(frame_->IsWindowVisible());
  EXPECT_FALSE(frame_->IsIconic());
  EXPECT_EQ(frame_->SendMessage(WM_TRAYNOTIFY, kTrayIconId, WM_LBUTTONDBLCLK), 1);
  Pump(100);
  EXPECT_TRUE(frame_->IsWindowVisible());
  EXPECT_FALSE(frame_->IsIconic());
  // Other icons and other mouse messages are not the frame's.
  EXPECT_EQ(frame_->SendMessage(WM_TRAYNOTIFY, 7, WM_LBUTTONDBLCLK), 0);
  EXPECT_EQ(frame_->SendMessage(WM_TRAYNOTIFY, kTrayIconId, WM_MOUSEMOVE), 0);
}

TEST_F(FrameGui, TrayMenuOpensWithOpenAsItsDefault) {
  std::atomic<int> defaultItem{-2};
  std::atomic<int> count{0};
  std::string first;
  std::thread user([&] {
    HWND menuWindow = nullptr;
    if (!test_pump::PollUntil([&] {
          menuWindow = FindWindowA("#32768", nullptr);
          return menuWindow != nullptr && IsWindowVisible(menuWindow);
        }, 4000))
      return;
    HMENU menu = reinterpret_cast<HMENU>(SendMessageA(menuWindow, MN_GETHMENU, 0, 0));
    defaultItem = int(GetMenuDefaultItem(menu, TRUE, 0));
    count = GetMenuItemCount(menu);
    char text[64] = {};
    GetMenuStringA(menu, 0, text, sizeof text, MF_BYPOSITION);
    first = text;
    Shot(menuWindow, "frame_tray_menu.png");
    PostMessageA(menuWindow, WM_KEYDOWN, VK_ESCAPE, 0);
  });
  EXPECT_EQ(frame_->SendMessage(WM_TRAYNOTIFY, kTrayIconId, WM_RBUTTONUP), 1);
  user.join();
  EXPECT_EQ(defaultItem.load(), 0);
  EXPECT_EQ(count.load(), 3);
  EXPECT_EQ(first, "Open");
}

TEST_F(FrameGui, LockedStatusBarKeepsItsTextAgainstPromptsUnlockedDoesNot) {
  CLockStatusBar& bar = frame_->StatusBar();
  auto paneText = [&] {
    char text[256] = {};
    SendMessageA(bar.m_hWnd, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
    return std::string(text);
  };
  bar.SetLockedText("not shown");
  EXPECT_NE(paneText(), "not shown");
  bar.SetLocked(TRUE);
  bar.SetLockedText("Searching the local network...");
  EXPECT_EQ(paneText(), "Searching the local network...");
  frame_->SetMessageText("a prompt");
  frame_->SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_CMD_REFRESH_LIST, 0), 0);
  EXPECT_EQ(bar.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("other")), 0);
  EXPECT_EQ(paneText(), "Searching the local network...");
  bar.SetLocked(FALSE);
  frame_->SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_CMD_REFRESH_LIST, 0), 0);
  EXPECT_EQ(paneText(), "Refresh the server list");
  frame_->SetMessageText("a prompt");
  EXPECT_EQ(paneText(), "a prompt");
}

TEST_F(FrameGui, DestroyingTheWindowWithoutCloseStillRemovesTheTrayIcon) {
  HWND h = frame_->m_hWnd;
  ASSERT_TRUE(kes::TrayIconExists(h));
  theApp.m_pMainWnd = nullptr;
  frame_->DestroyWindow();
  frame_ = nullptr;
  Pump(50);
  EXPECT_FALSE(kes::TrayIconExists(h));
}
