// The program's main frame bound to the application's view manager, under Wine against the real
// registry, the searches the stand-in's: the combo and panes after the binding, a build's state
// and command states, records outside a build, refresh ticks that must be skipped, deleting
// views and folders, the combo's choices and the commands they post, views of no usable
// protocol, Search, keys, and the shell starts of HTTP Session and Open in New Window seen by
// the recording program.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <thread>

#include "CommandTable.h"
#include "CommandsTestHost.h"
#include "DialogDriver.h"
#include "MainFrame.h"
#include "MessagePump.h"
#include "NetworkEnv.h"
#include "ProgramTestApp.h"
#include "ScreenShot.h"
#include "ShellHandlers.h"
#include "WinePath.h"
#include "WindowShot.h"
#include "commands_res.h"
#include "dialogs_res.h"
#include "shell_res.h"

namespace {

using namespace views_test;
using commands_test::HelpPathAs;
using commands_test::kNoTcpText;
using commands_test::kTcpUnusable;
using commands_test::WindowsWhile;

class FrameCommands : public commands_test::CommandsTest {
 protected:
  // The frame and the view tree as start-up binds them, without the first Refresh List: each
  // case starts its builds itself.
  void Start() {
    ASSERT_EQ(PanesTest::Start(false), kLoadViewsDone);
    test_pump::DispatchPending();
  }
  std::string Pane(UINT id) {
    CLockStatusBar& bar = frame->StatusBar();
    bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    return std::string(bar.GetPaneText(bar.CommandToIndex(id)));
  }
  void SelectInTree(const char* name) {
    CViewNode* node = Node(name);
    ASSERT_NE(node, nullptr) << name;
    Tree()->GetTreeCtrl().SelectItem(node->GetTreeItem());
  }
  // The bars as the idle time leaves them; TRUE when the view-select bar's button is enabled.
  bool IdleUpdate(UINT button) {
    frame->StatusBar().SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    frame->ViewSelectBar().SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    frame->UpdateWindow();
    return frame->ViewSelectBar().SendMessage(TB_ISBUTTONENABLED, button, 0) != 0;
  }
  std::string Delete(const char* name, int answer, const char* shot = nullptr) {
    SelectInTree(name);
    BoxAnswer box(answer, shot);
    frame->SendMessage(WM_COMMAND, ID_CMD_TREE_DELETE, 0);
    EXPECT_TRUE(box.Join()) << "no box came for the delete of " << name;
    test_pump::DispatchPending();
    return box.text;
  }
  // A user's choice in the view combo: the item is selected and the combo tells its parent.
  void ChooseInCombo(int item) {
    CComboBox& combo = frame->ViewCombo();
    combo.SetCurSel(item);
    ::SendMessageA(::GetParent(combo.m_hWnd), WM_COMMAND, MAKEWPARAM(IDC_VIEW_COMBO, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(combo.m_hWnd));
  }

  // The windows that a command sent to the frame opened, each closed with OK (the program's boxes
  // by their texts).
  std::vector<std::string> BoxesOf(UINT id) {
    return WindowsWhile([&] { frame->SendMessage(WM_COMMAND, id, 0); }, IDOK);
  }
  // A key press as the message loop hands it over: the key message of the window with the
  // focus goes through the application's translation (the frame's accelerators) first. held:
  // the modifier keys down meanwhile (VK_CONTROL, VK_MENU).
  void PressKey(UINT vk, std::initializer_list<int> held = {}) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    bool alt = false, control = false;
    for (int k : held) {
      keys[k] |= 0x80;
      alt = alt || k == VK_MENU;
      control = control || k == VK_CONTROL;
    }
    SetKeyboardState(keys);
    HWND target = GetFocus() != nullptr ? GetFocus() : frame->m_hWnd;
    const UINT message = alt && !control ? WM_SYSKEYDOWN : WM_KEYDOWN;
    PostMessageA(target, message, vk, 1 | (alt ? 0x20000000 : 0));
    MSG msg;
    if (PeekMessageA(&msg, target, message, message, PM_REMOVE) && !AfxGetApp()->PreTranslateMessage(&msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    for (int k : held) keys[k] &= static_cast<BYTE>(~0x80);
    SetKeyboardState(keys);
  }
  // The windows that a key press opened, each closed with OK (the program's boxes by their texts).
  std::vector<std::string> BoxesOfKey(UINT vk, std::initializer_list<int> held = {}) {
    return WindowsWhile([&] { PressKey(vk, held); }, IDOK);
  }
  // A fresh start: the frame made again and the view tree loaded again from the registry.
  void Restart() {
    TearDown();
    SetUp();
  }
};

void TwoViewsAndAFolder() {
  WriteNode("All Print Servers", 6, 16);
  WriteNode("All Print", 6, 16);
  WriteNode("Serial", 8, 16);
  WriteNode("Lab", 2, 0);
  WriteRegistryText(AppKey() + "\\General", "CurrentView", "All Print Servers");
}

}  // namespace

TEST_F(FrameCommands, BindingFillsComboAndPanesWithTheExactView) {
  TwoViewsAndAFolder();
  Start();
  const std::vector<std::string> items = ComboItems();
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items.back(), "<<Create New View>>");
  EXPECT_EQ(items.size(), 4u);
  EXPECT_EQ(ComboText(), "All Print Servers");
  EXPECT_EQ(Pane(ID_INDICATOR_PROTOCOL), "Protocol: TCP/IP");
  EXPECT_EQ(Pane(ID_INDICATOR_VIEW), "View: All Print Servers");
  EXPECT_EQ(Pane(ID_INDICATOR_FILTER), "");
  EXPECT_EQ(Pane(ID_INDICATOR_COUNT), "Count: 0");
  // SelectNode shows a node by its exact name, not the first that begins with it.
  frame->SelectNode(Node("All Print"));
  EXPECT_EQ(ComboText(), "All Print");
  frame->SelectNode(Node("All Print Servers"));
  EXPECT_EQ(ComboText(), "All Print Servers");
}

TEST_F(FrameCommands, BuildStateStatusAndCommandStates) {
  TwoViewsAndAFolder();
  FoundServers() = {{"PS-1", "192.0.2.11", "024B45000001", 1, true, {}}, {"PS-2", "192.0.2.12", "024B45000002", 1, true, {}}};
  Start();
  manager->Refresh();
  // Started, the records and the end still queued.
  EXPECT_TRUE(frame->IsBusy());
  EXPECT_TRUE(frame->StatusBar().IsLocked());
  EXPECT_TRUE(Enabled(ID_CMD_STOP));
  EXPECT_FALSE(Enabled(ID_CMD_REFRESH_LIST));
  // A disabled command sent without a control is not carried out.
  const int searches = SearchCount();
  frame->SendMessage(WM_COMMAND, ID_CMD_REFRESH_LIST, 0);
  EXPECT_EQ(SearchCount(), searches);
  // A refresh tick while a build runs is skipped.
  const int ticks = manager->GetTickCount();
  frame->SendMessage(WM_TIMER, CViewManager::kTimerId, 0);
  EXPECT_EQ(manager->GetTickCount(), ticks);
  EXPECT_TRUE(IdleUpdate(ID_CMD_STOP));
  EXPECT_FALSE(IdleUpdate(ID_CMD_REFRESH_LIST));
  Shot(frame->m_hWnd, "commands_frame_during_build.png");
  ASSERT_TRUE(WaitForBuildEnd()) << "the end of the build";
  EXPECT_FALSE(frame->StatusBar().IsLocked());
  EXPECT_FALSE(Enabled(ID_CMD_STOP));
  EXPECT_TRUE(Enabled(ID_CMD_REFRESH_LIST));
  EXPECT_EQ(Pane(ID_INDICATOR_COUNT), "Count: 2");
  EXPECT_FALSE(IdleUpdate(ID_CMD_STOP));
  EXPECT_TRUE(IdleUpdate(ID_CMD_REFRESH_LIST));
  EXPECT_TRUE(IdleUpdate(ID_CMD_MODIFY_VIEW));
  for (UINT id : {ID_CMD_EXIT, ID_CMD_NEW_VIEW, ID_CMD_SELECT_VIEWS, ID_CMD_ABOUT, ID_CMD_HELP_CONTENTS, ID_CMD_OPTIONS,
                  ID_CMD_NETWORK_INFO, ID_CMD_EMAIL_SUPPORT})
    EXPECT_TRUE(Enabled(id)) << id;
  Shot(frame->m_hWnd, "commands_frame_after_build.png");

  // A record found outside a build belongs to no list.
  frame->SendMessage(WM_APP_DEVICEFOUND, reinterpret_cast<WPARAM>(MakeRecord({"PS-9", "192.0.2.19", "024B45000009", 1, true, {}})), 0);
  EXPECT_EQ(frame->GetListView()->GetItemCount(), 2);

  // The row commands follow the list's focus and selection.
  frame->GetListView()->SelectItem(0);
  frame->GetListView()->SetFocus();
  EXPECT_TRUE(Enabled(ID_CMD_VIRTUAL_PORT));
  EXPECT_TRUE(Enabled(ID_CMD_CONNECTION_STATUS));
  EXPECT_TRUE(Enabled(ID_CMD_UNUSED9));
  frame->GetLeftView()->SetFocus();
  EXPECT_FALSE(Enabled(ID_CMD_VIRTUAL_PORT));
  EXPECT_FALSE(Enabled(ID_CMD_UNUSED9));
  EXPECT_TRUE(Enabled(ID_CMD_SEARCH));
  EXPECT_TRUE(Enabled(ID_CMD_HTTP_SESSION));
  // Ctrl+Alt+I from the tree does nothing: no box comes; from the list it shows its text.
  EXPECT_TRUE(BoxesOf(ID_CMD_UNUSED9).empty());
  frame->GetListView()->SetFocus();
  EXPECT_EQ(BoxesOf(ID_CMD_UNUSED9), std::vector<std::string>{"Unused function 9"});
  // The view refreshes at every tick (period 0): a tick that counts starts a search.
  const int before = SearchCount();
  // While the error box's mark is set the tick is skipped.
  WriteDword(AppKey() + "\\Error", "ErrorExist", 1);
  frame->SendMessage(WM_TIMER, CViewManager::kTimerId, 0);
  EXPECT_EQ(SearchCount(), before);
  WriteDword(AppKey() + "\\Error", "ErrorExist", 0);
  // While a modal box disables the frame the tick is skipped.
  frame->EnableWindow(FALSE);
  frame->SendMessage(WM_TIMER, CViewManager::kTimerId, 0);
  frame->EnableWindow(TRUE);
  EXPECT_EQ(SearchCount(), before);
  // Idle, no message box, no error: the tick counts.
  frame->SendMessage(WM_TIMER, CViewManager::kTimerId, 0);
  EXPECT_EQ(SearchCount(), before + 1);
  EXPECT_TRUE(WaitForBuildEnd()) << "the end of the tick's build";
}

TEST_F(FrameCommands, SerialViewGreysSearchAndHttp) {
  WriteNode("Serial", 8, 16);
  WriteNode("Other", 6, 16);
  WriteRegistryText(AppKey() + "\\General", "CurrentView", "Serial");
  Start();
  EXPECT_EQ(Pane(ID_INDICATOR_PROTOCOL), "Protocol: Serial");
  EXPECT_FALSE(Enabled(ID_CMD_SEARCH));
  EXPECT_FALSE(Enabled(ID_CMD_HTTP_SESSION));
}

TEST_F(FrameCommands, DeletingViewsAndFolders) {
  TwoViewsAndAFolder();
  Start();
  EXPECT_EQ(Delete("All Print Servers", IDOK, "commands_box_5036.png"),
            "The selected view is currently open and cannot be deleted. First open a different view, then delete the "
            "view.");
  EXPECT_EQ(Delete("Lab", IDNO, "commands_box_6006_group.png"), "Delete the group \"Lab\"?");
  EXPECT_NE(ReadText(ViewsPath("Lab"), "Type"), "<no key>");
  EXPECT_EQ(Delete("Lab", IDYES), "Delete the group \"Lab\"?");
  EXPECT_EQ(ReadText(ViewsPath("Lab"), "Type"), "<no key>");
  EXPECT_EQ(Delete("Serial", IDYES, "commands_box_6006_view.png"), "Delete the view \"Serial\"?");
  EXPECT_EQ(Node("Serial"), nullptr);
  EXPECT_EQ(ComboItems().size(), 3u);
}

TEST_F(FrameCommands, DeletingTheOnlyView) {
  WriteNode("Only", 6, 16);
  Start();
  EXPECT_EQ(Delete("Only", IDOK, "commands_box_5037.png"), "At least one view is required. Create a new view before deleting this one.");
  EXPECT_NE(Node("Only"), nullptr);
}

TEST_F(FrameCommands, ComboCreateNewViewShowsTheCurrentViewAgain) {
  TwoViewsAndAFolder();
  Start();
  ClearSeen();
  ChooseInCombo(frame->ViewCombo().GetCount() - 1);
  EXPECT_EQ(ComboText(), "All Print Servers");
  // The posted Create New View runs the new-view wizard (captioned by its page); the user
  // cancels it.
  EXPECT_EQ(WindowsWhile([] { test_pump::DispatchPending(); }, IDCANCEL), std::vector<std::string>{"New View"});
  EXPECT_EQ(CommandCount(ID_CMD_NEW_VIEW), 1);
  EXPECT_EQ(ComboText(), "All Print Servers");
  EXPECT_EQ(manager->GetCurrentViewName(), "All Print Servers");
  EXPECT_EQ(ComboItems().size(), 4u);
}

namespace {

// One view of each protocol, the TCP/IP one current; two servers for its list.
void OneViewPerProtocol() {
  WriteNode("TCP", 6, 16);
  WriteNode("NetWare", 7, 16);
  WriteNode("Serial", 8, 16);
  WriteNode("IPX", 9, 16);
  WriteRegistryText(AppKey() + "\\General", "CurrentView", "TCP");
  FoundServers() = {{"PS-1", "192.0.2.11", "024B45000001", 1, true, {}}, {"PS-2", "192.0.2.12", "024B45000002", 1, true, {}}};
}

}  // namespace

TEST_F(FrameCommands, RefreshListAndOpenOnAViewOfNoUsableProtocolBuildNothing) {
  // This program never probed the network: no UDP over IP, so even the TCP/IP view is unusable.
  ASSERT_EQ(theNetworkEnv.GetFlags() & kNetworkUdp, 0);
  OneViewPerProtocol();
  Start();
  struct Case {
    const char* view;
    const char* text;
  } cases[] = {{"NetWare", "The  protocol could not be initialized."},
               {"Serial", "The  protocol could not be initialized."},
               {"IPX", "The  protocol could not be initialized."},
               {"TCP", kTcpUnusable}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    manager->SelectView(Node(c.view), FALSE, FALSE);
    test_pump::DispatchPending();
    const int searches = SearchCount();
    EXPECT_EQ(BoxesOf(ID_CMD_REFRESH_LIST), std::vector<std::string>{c.text});
    test_pump::DispatchPending();
    EXPECT_EQ(SearchCount(), searches);
    EXPECT_FALSE(frame->IsBusy());
  }
  // Open from the tree on such a view: the box, and tree and combo show the current view again.
  manager->SelectView(Node("TCP"), FALSE, FALSE);
  test_pump::DispatchPending();
  SelectInTree("Serial");
  {
    BoxAnswer box(IDOK, "commands_box_5047_tree_open.png");
    frame->SendMessage(WM_COMMAND, ID_CMD_TREE_OPEN, 0);
    EXPECT_TRUE(box.Join()) << "no box came for Open";
    EXPECT_EQ(box.text, "The  protocol could not be initialized.");
  }
  EXPECT_EQ(manager->GetCurrentViewName(), "TCP");
  EXPECT_EQ(frame->GetLeftView()->GetSelectedNode(), Node("TCP"));
  EXPECT_EQ(ComboText(), "TCP");
  EXPECT_EQ(SearchCount(), 0);
}

TEST_F(FrameCommands, SearchSelectsTheFoundRowOrReportsTheSilentAddress) {
  OneViewPerProtocol();
  Start();
  Build();
  ASSERT_EQ(frame->GetListView()->GetItemCount(), 2);
  // The user types the address and presses OK; the box that follows, if any, is read.
  auto search = [&](const char* address) {
    std::string boxText = "<no box>";
    std::atomic<bool> done{false};
    driver::RunWith(
        [&] {
          frame->SendMessage(WM_COMMAND, ID_CMD_SEARCH, 0);
          return done = true;
        },
        [&] {
          HWND dlg = driver::FindDialog("Search", 10000);
          if (!dlg) return;
          driver::SetItemText(dlg, IDC_SEARCH_ADDRESS, address);
          driver::Press(dlg, IDOK);
          const std::string text =
              driver::AnswerBoxUnless(done, AppCaption(), IDOK, [](HWND box) { Shot(box, "commands_box_5028.png"); });
          if (!text.empty()) boxText = text;
        });
    return boxText;
  };
  EXPECT_EQ(search("192.0.2.99"), "The server cannot be found.");
  EXPECT_EQ(search("192.0.2.12"), "<no box>");
  EXPECT_EQ(Selected(), "PS-2");
  // A NetWare view allows the command, which then says the tool is not for its protocol.
  manager->SelectView(Node("NetWare"), FALSE, FALSE);
  test_pump::DispatchPending();
  EXPECT_TRUE(Enabled(ID_CMD_SEARCH));
  BoxAnswer box(IDOK, "commands_box_5048.png");
  frame->SendMessage(WM_COMMAND, ID_CMD_SEARCH, 0);
  EXPECT_TRUE(box.Join()) << "no box came for Search";
  EXPECT_EQ(box.text, "The Search tool is not supported for the protocol of the current view.");
}

TEST_F(FrameCommands, HttpSessionOpensTheRowsAddressAtTheShellsHandler) {
  ASSERT_FALSE(ShellRecorderProgram().empty());
  // This program never probed the network, so it knows of no TCP: 5043 comes first each time.
  ASSERT_EQ(theNetworkEnv.GetFlags() & kNetworkTcp, 0);
  OneViewPerProtocol();
  Start();
  Build();
  ShellHandlers handlers({"http"});
  ShellRecord record(DosPath(ScratchPath("shell-http") + ".txt"));
  ShellHandlers::Register("http", ShellRecorderProgram());
  SelectRow(1);
  // The notice, then the browser all the same, at the selected row's address.
  EXPECT_EQ(BoxesOf(ID_CMD_HTTP_SESSION), std::vector<std::string>{kNoTcpText});
  std::vector<std::string> lines = record.WaitFor(1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(EndsWith(lines[0], "\"http://192.0.2.12\"")) << lines[0];
  // No handler for http: the shell fails and the user is told.
  ShellHandlers::Remove("http");
  EXPECT_EQ(BoxesOf(ID_CMD_HTTP_SESSION), (std::vector<std::string>{kNoTcpText, "Unable to launch browser."}));
  // No row selected: nothing after the notice.
  ShellHandlers::Register("http", ShellRecorderProgram());
  ListView_SetItemState(List().m_hWnd, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  EXPECT_EQ(frame->GetListView()->GetSelectedIndex(), -1);
  EXPECT_EQ(BoxesOf(ID_CMD_HTTP_SESSION), std::vector<std::string>{kNoTcpText});
  // With no build running the command chose no row for the user, so no browser can start.
  EXPECT_EQ(frame->GetListView()->GetSelectedIndex(), -1);
  // The only line is the first one.
  EXPECT_EQ(record.Lines().size(), 1u);
}

TEST_F(FrameCommands, OpenInNewWindowStartsTheProgramWithTheViewNameQuoted) {
  ASSERT_FALSE(ShellRecorderProgram().empty());
  TwoViewsAndAFolder();
  Start();
  ShellRecord record(DosPath(ScratchPath("shell-new-window") + ".txt"));
  // The program is the help file's path without ".HLP": here the recording program's.
  const std::string program = ShellRecorderProgram();
  ASSERT_TRUE(EndsWith(program, ".exe"));
  {
    HelpPathAs help(program.substr(0, program.size() - 4) + ".HLP");
    SelectInTree("All Print");
    frame->SendMessage(WM_COMMAND, ID_CMD_TREE_OPEN_NEW_WINDOW, 0);
  }
  const std::vector<std::string> lines = record.WaitFor(1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(EndsWith(lines[0], " /new /v \"All Print\"")) << lines[0];
  EXPECT_NE(lines[0].find("shell_recorder"), std::string::npos) << lines[0];
  // This window goes on with its own view, selected in the tree again.
  EXPECT_EQ(manager->GetCurrentViewName(), "All Print Servers");
  EXPECT_EQ(frame->GetLeftView()->GetSelectedNode(), Node("All Print Servers"));
}

TEST_F(FrameCommands, KeyPressesReachTheirCommands) {
  ASSERT_EQ(theNetworkEnv.GetFlags() & (kNetworkUdp | kNetworkTcp), 0);
  TwoViewsAndAFolder();
  FoundServers() = {{"PS-1", "192.0.2.11", "024B45000001", 1, true, {}}};
  Start();
  Build();
  // No browser may start from here.
  ShellHandlers handlers({"http"});
  ShellHandlers::Remove("http");
  SelectRow(0);
  using Boxes = std::vector<std::string>;
  EXPECT_EQ(BoxesOfKey(VK_F5), Boxes{kTcpUnusable});
  EXPECT_EQ(BoxesOfKey(VK_F3), (Boxes{kNoTcpText, "Unable to launch browser."}));
  // (A closed box need not give the focus back to the list.)
  SelectRow(0);
  EXPECT_EQ(BoxesOfKey('I', {VK_CONTROL, VK_MENU}), Boxes{"Unused function 9"});
  TestApp().helps.clear();
  EXPECT_EQ(BoxesOfKey(VK_F1), Boxes{});
  ASSERT_EQ(TestApp().helps.size(), 1u);
  EXPECT_EQ(TestApp().helps[0].second, static_cast<UINT>(HELP_CONTEXT));
  // F9 opens the Search dialog of a TCP/IP view.
  bool searchShown = false;
  driver::RunWith(
      [&] {
        PressKey(VK_F9);
        return true;
      },
      [&] {
        HWND dlg = driver::FindDialog("Search", 10000);
        searchShown = dlg != nullptr;
        if (dlg) driver::Press(dlg, IDCANCEL);
      });
  EXPECT_TRUE(searchShown);
  // Tab moves the focus from the list to the tree, where Ctrl+Alt+I does nothing.
  SelectRow(0);
  PressKey(VK_TAB);
  EXPECT_EQ(GetFocus(), frame->GetLeftView()->m_hWnd);
  EXPECT_EQ(BoxesOfKey('I', {VK_CONTROL, VK_MENU}), Boxes{});
  // F6 hides and shows the tree.
  const BOOL shown = frame->IsTreeShown();
  PressKey(VK_F6);
  EXPECT_NE(frame->IsTreeShown(), shown);
  PressKey(VK_F6);
  EXPECT_EQ(frame->IsTreeShown(), shown);
  // Esc during a build stops it: the status bar says so while the build's texts show (the end
  // of this build is still queued).
  manager->Refresh();
  ASSERT_TRUE(frame->IsBusy());
  PressKey(VK_ESCAPE);
  EXPECT_EQ(std::string(frame->StatusBar().GetPaneText(0)), "Cancelling current search...");
  EXPECT_TRUE(WaitForBuildEnd()) << "the end of the build";
  EXPECT_EQ(std::string(frame->StatusBar().GetPaneText(0)), "");
  // A search that runs on ends there, and its build with it.
  ASSERT_NO_FATAL_FAILURE(StartRunningBuild());
  test_pump::DispatchPending();
  ASSERT_TRUE(frame->IsBusy());
  CDeviceList* search = manager->GetCurrentNode()->GetCollection();
  ASSERT_TRUE(search != nullptr && search->IsBusy()) << "a running search";
  PressKey(VK_ESCAPE);
  EXPECT_FALSE(search->IsBusy()) << "the search still runs after Esc";
  EXPECT_TRUE(WaitForBuildEnd()) << "the end of the stopped build";
  EXPECT_EQ(std::string(frame->StatusBar().GetPaneText(0)), "");
}

TEST_F(FrameCommands, StartWithNsOnlyFocusesTheWindowOnce) {
  TwoViewsAndAFolder();
  Start();
  char arguments[] = "/ns";
  LPSTR own = TestApp().m_lpCmdLine;
  TestApp().m_lpCmdLine = arguments;
  // The focus is somewhere else of this program's.
  HWND other = CreateWindowA("EDIT", "", WS_POPUP | WS_VISIBLE, 0, 0, 40, 20, nullptr, nullptr, nullptr, nullptr);
  SetFocus(other);
  ASSERT_EQ(GetFocus(), other);
  EXPECT_EQ(BoxesOf(ID_CMD_REFRESH_LIST), std::vector<std::string>{});
  EXPECT_EQ(arguments[0], '\0');
  // The main window has it (which hands it on to its active pane).
  EXPECT_TRUE(GetFocus() == frame->m_hWnd || IsChild(frame->m_hWnd, GetFocus()));
  DestroyWindow(other);
  EXPECT_EQ(SearchCount(), 0);
  // The next one goes on towards a build: here, never probed, as far as the protocol check.
  if ((theNetworkEnv.GetFlags() & kNetworkUdp) == 0) {
    EXPECT_EQ(BoxesOf(ID_CMD_REFRESH_LIST), std::vector<std::string>{kTcpUnusable});
  }
  TestApp().m_lpCmdLine = own;
}

TEST_F(FrameCommands, RefreshTickWhileAMessageBoxOrDialogIsOpenIsSkipped) {
  TwoViewsAndAFolder();
  Start();
  // The program's wait window, hidden, is the main window's last active popup here.
  struct Case {
    std::string caption;
    bool messageBox;
    std::function<void()> open;
  } cases[] = {{AppCaption(), true, [] { AfxMessageBox("A box of the program"); }},
               {"Search", false, [&] { frame->SendMessage(WM_COMMAND, ID_CMD_SEARCH, 0); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    const int before = SearchCount();
    int during = -1;
    bool ownedByFrame = false;
    bool modal = false;
    std::thread ticker([&] {
      HWND window = driver::FindDialog(c.caption, 10000, c.messageBox);
      ownedByFrame = window != nullptr && GetWindow(window, GW_OWNER) == frame->m_hWnd;
      // Modal once its owner is disabled.
      modal = test_pump::PollUntil([&] { return !IsWindowEnabled(frame->m_hWnd); }, 5000);
      ::SendMessageA(frame->m_hWnd, WM_TIMER, CViewManager::kTimerId, 0);
      during = SearchCount();
      if (window) PostMessageA(window, WM_COMMAND, c.messageBox ? IDOK : IDCANCEL, 0);
    });
    c.open();
    ticker.join();
    EXPECT_TRUE(ownedByFrame);
    EXPECT_TRUE(modal) << "the frame disabled by the open window";
    EXPECT_EQ(during, before);
    // Closed again, a tick counts (the view refreshes at every tick).
    frame->SendMessage(WM_TIMER, CViewManager::kTimerId, 0);
    EXPECT_EQ(SearchCount(), before + 1);
    EXPECT_TRUE(WaitForBuildEnd()) << "the end of the tick's build";
  }
}

TEST_F(FrameCommands, ComboChoicePostsOpenOrOpenAndRefresh) {
  struct Case {
    DWORD refreshAlways;
    UINT posted;
  } cases[] = {{0, ID_CMD_TREE_OPEN}, {1, ID_CMD_TREE_OPEN_REFRESH}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refreshAlways);
    Restart();
    TwoViewsAndAFolder();
    WriteDword(AppKey() + "\\General", "RefreshAlways", c.refreshAlways);
    Start();
    const int item = static_cast<int>(::SendMessageA(frame->ViewCombo().m_hWnd, CB_FINDSTRINGEXACT,
                                                     static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("All Print")));
    ASSERT_GE(item, 0);
    ClearSeen();
    ChooseInCombo(item);
    // The view is selected in the tree at once and its command posted.
    EXPECT_EQ(Tree()->GetSelectedNode(), Node("All Print"));
    EXPECT_EQ(CommandCount(c.posted), 0);
    // The program runs it; knowing no usable protocol here, it says so and shows the current view
    // again.
    EXPECT_EQ(WindowsWhile([] { test_pump::DispatchPending(); }, IDOK), std::vector<std::string>{kTcpUnusable});
    EXPECT_EQ(CommandCount(c.posted), 1);
    EXPECT_EQ(CommandCount(c.posted == ID_CMD_TREE_OPEN ? ID_CMD_TREE_OPEN_REFRESH : ID_CMD_TREE_OPEN), 0);
    EXPECT_EQ(Tree()->GetSelectedNode(), Node("All Print Servers"));
    EXPECT_EQ(manager->GetCurrentViewName(), "All Print Servers");
  }
}
