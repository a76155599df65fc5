// Control bars: toolbar buttons and status panes follow the update rules at idle time, a
// toolbar in a rebar sends its commands to the frame, tips and prompts come from the strings,
// and the frame lays bars and pane out.
#include <gtest/gtest.h>

#include <string>

#include "AfxWin.h"
#include "FrameworkTestRes.h"
#include "MessagePump.h"

namespace {

// Builds a frame with a toolbar, a rebar and a status bar and checks them through window messages.
// The frame's update rules change buttons and panes when the idle pass runs, and a simulated click
// travels back to the application, which notes the command in a shared string. The tests call the
// idle pass and the layout themselves, so what they read does not depend on a running message
// loop.
std::string g_ran;

class BarsApp : public CWinApp {
 public:
  BarsApp() : CWinApp("BarsApp") {}
  // A disabled command would leave its own mark here if it slipped through; other ids keep the
  // base class's handling.
  BOOL HandleCommand(UINT nID, int nCode) override {
    if (nID == ID_FW_APP || nID == ID_FW_DOC_DISABLED) {
      g_ran = nID == ID_FW_APP ? "app" : "disabled";
      return TRUE;
    }
    return CWinApp::HandleCommand(nID, nCode);
  }
};

class BarsFrame : public CFrameWnd {
 public:
  BOOL HandleUpdateCmdUI(CCmdUI* pCmdUI) override {
    switch (pCmdUI->m_nID) {
      case ID_FW_DOC_DISABLED:
        pCmdUI->Enable(FALSE);
        return TRUE;
      case ID_FW_VIEW_CHECK:
        pCmdUI->SetCheck(1);
        return TRUE;
      case ID_FW_PANE:
        pCmdUI->SetText("Pane: 7");
        return TRUE;
      default:
        return FALSE;
    }
  }
  CReBar rebar;
  CToolBar tools;
  CStatusBar status;
};

}  // namespace

TEST(ControlBars, FollowTheRulesAndSendCommandsToTheFrame) {
  BarsApp app;
  BarsFrame frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "bars", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr));
  CWnd pane;
  ASSERT_TRUE(pane.Create(nullptr, "pane", WS_VISIBLE, CRect(0, 0, 10, 10), &frame, AFX_IDW_PANE_FIRST));
  ASSERT_TRUE(frame.tools.CreateEx(&frame));
  ASSERT_TRUE(frame.tools.LoadToolBar(IDR_FW_TOOLBAR));
  // Separators count as items: the four include the one at index 1, which puts the check button at
  // index 3.
  EXPECT_EQ(frame.tools.GetCount(), 4);
  EXPECT_EQ(frame.tools.GetItemID(1), ID_SEPARATOR);
  EXPECT_EQ(frame.tools.CommandToIndex(ID_FW_VIEW_CHECK), 3);
  ASSERT_TRUE(frame.rebar.Create(&frame));
  ASSERT_TRUE(frame.rebar.AddBar(&frame.tools));
  EXPECT_EQ(frame.rebar.GetBandCount(), 1);
  ASSERT_TRUE(frame.status.Create(&frame));
  const UINT indicators[] = {ID_SEPARATOR, ID_FW_PANE};
  ASSERT_TRUE(frame.status.SetIndicators(indicators, 2));
  // Before any rule has run, the pane shows the text loaded for its id; the idle pass below
  // replaces it with "Pane: 7".
  EXPECT_EQ(frame.status.GetPaneText(1), "Pane: 000");

  // The main window is set before the idle pass, which works on the application's windows.
  app.m_pMainWnd = &frame;
  frame.ShowWindow(SW_SHOWNOACTIVATE);
  frame.RecalcLayout();
  app.OnIdle(0);
  EXPECT_TRUE(frame.tools.SendMessage(TB_ISBUTTONENABLED, ID_FW_APP));
  EXPECT_FALSE(frame.tools.SendMessage(TB_ISBUTTONENABLED, ID_FW_DOC_DISABLED));
  EXPECT_TRUE(frame.tools.SendMessage(TB_ISBUTTONCHECKED, ID_FW_VIEW_CHECK));
  EXPECT_EQ(frame.status.GetPaneText(1), "Pane: 7");

  // A click on the first button: toolbar -> rebar -> frame -> route.
  g_ran.clear();
  RECT button;
  frame.tools.GetItemRect(0, &button);
  // The centre of the button is used so that the click hits it whatever size the toolbar gives it;
  // the coordinates are relative to the toolbar.
  LPARAM at = MAKELPARAM((button.left + button.right) / 2, (button.top + button.bottom) / 2);
  frame.tools.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
  // A toolbar sends its command when the button is released over the item, so both messages are
  // needed.
  frame.tools.SendMessage(WM_LBUTTONUP, 0, at);
  test_pump::DispatchPending();
  EXPECT_EQ(g_ran, "app");

  // The notification is filled by hand, as a tooltip would send it, so no mouse has to hover. The
  // same command has a short text for the tip and a longer one for the status line.
  NMTTDISPINFOA tip = {};
  tip.hdr.code = TTN_GETDISPINFOA;
  tip.hdr.idFrom = ID_FW_APP;
  frame.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&tip));
  EXPECT_STREQ(tip.lpszText, "Application");
  frame.SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_FW_APP, 0), 0);
  EXPECT_EQ(frame.status.GetPaneText(0), "Run the application");
  NMTBHOTITEM hot = {};
  hot.hdr.code = TBN_HOTITEMCHANGE;
  // The frame is told which toolbar the item belongs to through this handle, and which button
  // through the new id.
  hot.hdr.hwndFrom = frame.tools.m_hWnd;
  hot.idNew = ID_FW_PANE;
  frame.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&hot));
  EXPECT_EQ(frame.status.GetPaneText(0), "Pane: 000");  // the fly-by text of the button

  // Layout: the pane lies between the rebar and the status bar.
  RECT client, rb, sb, pn;
  frame.GetClientRect(&client);
  ::GetWindowRect(frame.rebar.m_hWnd, &rb);
  ::GetWindowRect(frame.status.m_hWnd, &sb);
  ::GetWindowRect(pane.m_hWnd, &pn);
  EXPECT_EQ(pn.top, rb.bottom);
  EXPECT_EQ(pn.bottom, sb.top);
  // A client rectangle starts at 0, so its right edge is the width; the other rectangles are in
  // screen coordinates and are compared only by edges or by difference.
  EXPECT_EQ(pn.right - pn.left, client.right);
  app.m_pMainWnd = nullptr;
  frame.DestroyWindow();
}

TEST(ControlBars, SeparatorReplacesAButtonWithItsWidth) {
  CFrameWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "bars", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr));
  CToolBar tools;
  ASSERT_TRUE(tools.CreateEx(&frame));
  ASSERT_TRUE(tools.LoadToolBar(IDR_FW_TOOLBAR));
  int index = tools.CommandToIndex(ID_FW_DOC_DISABLED);
  // The item turns into a gap of 150 pixels, as room for another control. Its id then reads as a
  // separator, yet 1001 still finds its index.
  tools.SetButtonInfo(index, 1001, TBSTYLE_SEP, 150);
  EXPECT_EQ(tools.GetItemID(index), ID_SEPARATOR);
  EXPECT_EQ(tools.CommandToIndex(1001), index);
  RECT r;
  tools.GetItemRect(index, &r);
  EXPECT_EQ(r.right - r.left, 150);
  frame.DestroyWindow();
}
