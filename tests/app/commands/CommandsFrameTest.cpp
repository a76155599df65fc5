// The main frame with the view manager bound, under Wine against the real registry: the combo
// and panes after the binding, a build's state and command states, records outside a build,
// refresh ticks that must be skipped, deleting views and folders, and the combo's choices.
#include <winsock2.h>

#include <gtest/gtest.h>

#include "CommandRules.h"
#include "MainFrame.h"
#include "MessagePump.h"
#include "ScreenShot.h"
#include "ViewsTestHost.h"
#include "WindowShot.h"
#include "shell_res.h"

namespace views_test {
const char kAppKey[] = "Software\\KesTests\\CommandsFrame";
const char kAppCaption[] = "CommandsFrame";
}  // namespace views_test

namespace {

using namespace views_test;

class FrameCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    StartWithNoServers();
  }
  void TearDown() override {
    if (frame && frame->m_hWnd) frame->DestroyWindow();
    frame = nullptr;
    test_pump::DispatchPending();
    AfxGetApp()->m_pMainWnd = nullptr;
    delete manager;
    manager = nullptr;
    ClearAppKey();
  }
  void Start() {
    context.m_pCurrentDoc = &document;
    frame = new CMainFrame;
    ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW, nullptr, &context));
    AfxGetApp()->m_pMainWnd = frame;
    frame->SetWindowPos(nullptr, 0, 0, 760, 420, SWP_NOZORDER);
    frame->InitialUpdateFrame(&document, TRUE);
    manager = new CViewManager;
    ASSERT_EQ(manager->LoadViews(frame), kLoadViewsDone);
    frame->AttachViewManager(manager);
    frame->ShowWindow(SW_SHOW);
    test_pump::DispatchPending();
  }
  void Build() {
    manager->Refresh();
    test_pump::PumpUntil([&] { return !frame->IsBusy(); }, 5000);
    test_pump::DispatchPending();
  }
  std::string Pane(UINT id) {
    CLockStatusBar& bar = frame->StatusBar();
    bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    return std::string(bar.GetPaneText(bar.CommandToIndex(id)));
  }
  std::vector<std::string> ComboItems() {
    std::vector<std::string> items;
    for (int i = 0; i < frame->ViewCombo().GetCount(); ++i) {
      CString t;
      frame->ViewCombo().GetLBText(i, t);
      items.emplace_back(static_cast<LPCTSTR>(t));
    }
    return items;
  }
  std::string ComboText() {
    CString t;
    frame->ViewCombo().GetWindowText(t);
    return std::string(t);
  }
  CViewNode* Node(const char* name) {
    for (int i = 0; i < manager->GetNodeCount(); ++i)
      if (manager->GetNode(i)->GetName() == name) return manager->GetNode(i);
    return nullptr;
  }
  void SelectInTree(const char* name) {
    CViewNode* node = Node(name);
    ASSERT_NE(node, nullptr) << name;
    frame->GetLeftView()->GetTreeCtrl().SelectItem(node->GetTreeItem());
  }
  bool Enabled(UINT id) { return AfxIsCommandEnabled(frame, id) != FALSE; }
  // The bars as the idle time leaves them; TRUE when the view-select bar's button is enabled.
  bool IdleUpdate(UINT button) {
    frame->StatusBar().SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    frame->ViewSelectBar().SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    frame->UpdateWindow();
    return frame->ViewSelectBar().SendMessage(TB_ISBUTTONENABLED, button, 0) != 0;
  }
  std::string Delete(const char* name, int answer) {
    SelectInTree(name);
    BoxAnswer box(answer);
    frame->SendMessage(WM_COMMAND, ID_CMD_TREE_DELETE, 0);
    box.Join();
    test_pump::DispatchPending();
    return box.text;
  }

  CCreateContext context;
  COrvex32Doc document;
  CMainFrame* frame = nullptr;
  CViewManager* manager = nullptr;
};

void TwoViewsAndAFolder() {
  WriteNode("All Print Servers", 6, 16);
  WriteNode("All Print", 6, 16);
  WriteNode("Serial", 8, 16);
  WriteNode("Lab", 2, 0);
  WriteRegistryText(std::string(kAppKey) + "\\General", "CurrentView", "All Print Servers");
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
  test_pump::PumpUntil([&] { return !frame->IsBusy(); }, 5000);
  test_pump::DispatchPending();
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
  // Ctrl+Alt+I from the tree does nothing: no box comes.
  BoxAnswer none(IDOK);
  frame->SendMessage(WM_COMMAND, ID_CMD_UNUSED9, 0);
  frame->GetListView()->SetFocus();
  {
    BoxAnswer box(IDOK);
    frame->SendMessage(WM_COMMAND, ID_CMD_UNUSED9, 0);
    box.Join();
    EXPECT_EQ(box.text, "Unused function 9");
  }
  none.Join();
  // The view refreshes at every tick (period 0): a tick that counts starts a search.
  const int before = SearchCount();
  // While the error box's mark is set the tick is skipped.
  WriteDword(std::string(kAppKey) + "\\Error", "ErrorExist", 1);
  frame->SendMessage(WM_TIMER, CViewManager::kTimerId, 0);
  EXPECT_EQ(SearchCount(), before);
  WriteDword(std::string(kAppKey) + "\\Error", "ErrorExist", 0);
  // While a modal box disables the frame the tick is skipped.
  frame->EnableWindow(FALSE);
  frame->SendMessage(WM_TIMER, CViewManager::kTimerId, 0);
  frame->EnableWindow(TRUE);
  EXPECT_EQ(SearchCount(), before);
  // Idle, no message box, no error: the tick counts.
  frame->SendMessage(WM_TIMER, CViewManager::kTimerId, 0);
  EXPECT_EQ(SearchCount(), before + 1);
  test_pump::PumpUntil([&] { return !frame->IsBusy(); }, 5000);
}

TEST_F(FrameCommands, SerialViewGreysSearchAndHttp) {
  WriteNode("Serial", 8, 16);
  WriteNode("Other", 6, 16);
  WriteRegistryText(std::string(kAppKey) + "\\General", "CurrentView", "Serial");
  Start();
  EXPECT_EQ(Pane(ID_INDICATOR_PROTOCOL), "Protocol: Serial");
  EXPECT_FALSE(Enabled(ID_CMD_SEARCH));
  EXPECT_FALSE(Enabled(ID_CMD_HTTP_SESSION));
}

TEST_F(FrameCommands, DeletingViewsAndFolders) {
  TwoViewsAndAFolder();
  Start();
  EXPECT_EQ(Delete("All Print Servers", IDOK),
            "The selected view is currently open and cannot be deleted. First open a different view, then delete the "
            "view.");
  EXPECT_EQ(Delete("Lab", IDNO), "Delete the group \"Lab\"?");
  EXPECT_NE(ReadText(ViewsPath("Lab"), "Type"), "<no key>");
  EXPECT_EQ(Delete("Lab", IDYES), "Delete the group \"Lab\"?");
  EXPECT_EQ(ReadText(ViewsPath("Lab"), "Type"), "<no key>");
  EXPECT_EQ(Delete("Serial", IDYES), "Delete the view \"Serial\"?");
  EXPECT_EQ(Node("Serial"), nullptr);
  EXPECT_EQ(ComboItems().size(), 3u);
}

TEST_F(FrameCommands, DeletingTheOnlyView) {
  WriteNode("Only", 6, 16);
  Start();
  EXPECT_EQ(Delete("Only", IDOK), "At least one view is required. Create a new view before deleting this one.");
  EXPECT_NE(Node("Only"), nullptr);
}

TEST_F(FrameCommands, ComboCreateNewViewShowsTheCurrentViewAgain) {
  TwoViewsAndAFolder();
  Start();
  CComboBox& combo = frame->ViewCombo();
  combo.SetCurSel(combo.GetCount() - 1);
  ::SendMessageA(::GetParent(combo.m_hWnd), WM_COMMAND, MAKEWPARAM(IDC_VIEW_COMBO, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo.m_hWnd));
  EXPECT_EQ(ComboText(), "All Print Servers");
  // The posted Create New View runs the wizard, which ends as Cancel without the sheet.
  test_pump::DispatchPending();
  EXPECT_EQ(ComboText(), "All Print Servers");
  EXPECT_EQ(manager->GetCurrentViewName(), "All Print Servers");
}
