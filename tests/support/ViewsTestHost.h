// Test host of the view manager and its panes in the program's own main frame: the real
// CMainFrame with its splitter, tree and list, bound to the application's own view manager by
// the application (as start-up binds them), with a stand-in search in place of the network
// (tests/support/StandInSearch.h); registry fixtures of the "Views" tree; an answerer of the
// program's message boxes; and a spy that sees, without handling them, the commands and the
// view manager's notifications that reach the frame.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "AfxWin.h"
#include "DeviceList.h"
#include "IpDeviceRecord.h"
#include "LeftView.h"
#include "MainFrame.h"
#include "MessagePump.h"
#include "MessageSpy.h"
#include "Messages.h"
#include "Orvex32View.h"
#include "ProgramFrame.h"
#include "ProgramTestApp.h"
#include "RegistryTestKey.h"
#include "StandInSearch.h"
#include "ViewCollection.h"
#include "ViewManager.h"
#include "ViewNode.h"
#include "WindowFinder.h"
#include "WindowShot.h"
#include "shell_res.h"

namespace views_test {

// The test application's settings key, Software\KesTests\<its application name>.
inline std::string AppKey() { return TestApp().SettingsKey(); }
// The caption of the program's message boxes: the application's name.
inline std::string AppCaption() { return TestApp().m_pszAppName; }

using stand_in::MakeRecord;
using stand_in::Server;

// The servers that the next searches find, and how many searches ran.
inline std::vector<Server>& FoundServers() { return stand_in::Searches().servers; }
inline int& SearchCount() { return stand_in::Searches().searches; }

// Registry: the test application's key and its "Views" tree.
inline std::string ViewsPath(const std::string& below = "") {
  return AppKey() + "\\Views" + (below.empty() ? "" : "\\" + below);
}

inline void ClearAppKey() { DeleteRegistryTree(HKEY_CURRENT_USER, AppKey()); }

inline void WriteDword(const std::string& path, const char* name, DWORD value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
}

// A node key with "Type" and "Icons".
inline void WriteNode(const std::string& below, DWORD type, DWORD icons) {
  WriteDword(ViewsPath(below), "Type", type);
  WriteDword(ViewsPath(below), "Icons", icons);
}

inline std::string ReadText(const std::string& path, const char* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return "<no key>";
  char text[1024] = "";
  DWORD size = sizeof text;
  DWORD type = 0;
  const LONG rc = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(key);
  return rc == ERROR_SUCCESS ? std::string(text) : "<none>";
}

// A view as a test stores it below "Views": its node, then each value that is given (a null text
// or no refresh period writes nothing).
struct ViewValues {
  std::string name = "All Print Servers";  // the path below "Views"
  DWORD type = 6;
  const char* columns = "System Name,IP Address,H/W Address";
  const char* widths = "Auto";
  const char* sort = ">System Name";
  const char* filter = nullptr;
  const char* filterValue = nullptr;
  std::optional<DWORD> refresh;
};

inline void WriteView(const ViewValues& v) {
  WriteNode(v.name, v.type, 16);
  const std::string path = ViewsPath(v.name);
  if (v.columns != nullptr) WriteRegistryText(path, "Columns", v.columns);
  if (v.widths != nullptr) WriteRegistryText(path, "ColWidths", v.widths);
  if (v.sort != nullptr) WriteRegistryText(path, "Sort", v.sort);
  if (v.filter != nullptr) WriteRegistryText(path, "Filter", v.filter);
  if (v.filterValue != nullptr) WriteRegistryText(path, "FilterValue", v.filterValue);
  if (v.refresh) WriteDword(path, "Refresh", *v.refresh);
}

// Answers the next message box of this process with a button, from a second thread; the text
// it showed is kept. With a file name, the box is saved as a picture first (KES_SCREENSHOTS).
class BoxAnswer {
 public:
  explicit BoxAnswer(int button, const char* shot = nullptr)
      : button_(button), shot_(shot), thread_([this] { Run(); }) {}
  ~BoxAnswer() { static_cast<void>(Join()); }
  // Ends the watch once the action that shows the box is over; true when a box came and was
  // answered.
  [[nodiscard]] bool Join() {
    if (thread_.joinable()) {
      stop_ = true;
      thread_.join();
    }
    return seen;
  }
  std::string text;
  bool seen = false;  // a box came before Join or the time-out

 private:
  void Run() {
    DialogQuery query;
    query.processId = GetCurrentProcessId();
    query.messageBox = true;
    HWND box = WaitForDialog(query, test_pump::kDefaultTimeoutMs, &stop_);
    if (box == nullptr) return;
    char buffer[1024] = "";
    GetDlgItemTextA(box, window_finder::kBoxTextId, buffer, sizeof buffer);
    text = buffer;
    seen = true;
    if (shot_ != nullptr) Shot(box, shot_);
    PostMessageA(box, WM_COMMAND, static_cast<WPARAM>(button_), 0);
  }
  int button_;
  const char* shot_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Each test's start: stand-in searches that find no server yet, and no settings.
inline void StartWithNoServers() {
  stand_in::ResetSearches();
  ClearAppKey();
}

// Start's result when the frame could not be made.
constexpr int kNoFrame = -1;

// The program's main frame with its two panes and a document, and the application's view
// manager loaded and bound to it as start-up does; the searches are the stand-in's.
class PanesTest : public ::testing::Test {
 protected:
  void SetUp() override { StartWithNoServers(); }
  void TearDown() override {
    CloseFrame();
    TestApp().GetViewManager().Unload();
    TestApp().SetPortTable(nullptr);
    ClearAppKey();
  }
  // The frame and panes (before LoadViews, as start-up makes them).
  void MakeFrame() {
    ASSERT_TRUE(programFrame.Make(kFrameWidth, kFrameHeight)) << "the main frame could not be made";
    frame = programFrame.Get();
    spy = std::make_unique<test_spy::MessageSpy>(
        frame->m_hWnd, std::initializer_list<UINT>{WM_COMMAND, WM_APP_BUILDSTARTED, WM_APP_VIEWSELECTED,
                                                   WM_APP_STATUSLEVEL});
    ASSERT_TRUE(spy->Watching());
  }
  // The frame goes (it deletes itself), the view manager lets it go.
  void CloseFrame() {
    spy.reset();
    programFrame.Close();
    frame = nullptr;
  }
  // The frame closed itself (WM_CLOSE): its object went with its window; the spy keeps what it saw.
  void FrameClosed() {
    programFrame.Forget();
    frame = nullptr;
  }
  // The stand-in services installed through the application, the view tree loaded and bound to
  // the frame as start-up does, then the first Refresh List.
  int Start(bool refresh = true) {
    if (frame == nullptr) MakeFrame();
    if (frame == nullptr || frame->m_hWnd == nullptr || !spy) return kNoFrame;
    TestApp().InstallViewServices(services);
    const int result = TestApp().BindViews(frame);
    if (result != kLoadViewsDone) return result;
    if (refresh) Build();
    return result;
  }
  // The services installed and the view tree loaded with no frame, as before a main window exists.
  int LoadWithoutFrame() {
    TestApp().InstallViewServices(services);
    return manager->LoadViews(nullptr);
  }
  // The manager of a case let go, the frame and panes kept for the next one.
  void DropManager() { TestApp().GetViewManager().Unload(); }
  // A Refresh List whose stand-in search keeps running after it handed its servers over, as a
  // real one does until its last wait ends: the build runs until EndRunningBuild or a stop.
  void StartRunningBuild() {
    stand_in::Searches().keepsRunning = true;
    manager->Refresh();
    stand_in::Searches().keepsRunning = false;  // the searches after this one end at once
    ASSERT_TRUE(Busy()) << "the build did not start";
  }
  // The running stand-in search ends as if its last step had come back; false when none ran or
  // the end of the build did not come.
  [[nodiscard]] bool EndRunningBuild() {
    stand_in::StandInDeviceList* list = RunningSearch();
    if (list == nullptr || !list->EndRunningSearch()) return false;
    return WaitForBuildEnd();
  }
  // The view's stand-in collection, whose running search a test feeds or ends; null for another.
  stand_in::StandInDeviceList* RunningSearch() {
    return dynamic_cast<stand_in::StandInDeviceList*>(manager->GetDefinition().GetCollection());
  }
  // A Refresh List and the messages of its search; false when its end did not come.
  [[nodiscard]] bool BuildAndWait() {
    manager->Refresh();
    return WaitForBuildEnd();
  }
  // The end of the running build within ms, then the messages its end brings; false when it did
  // not come.
  [[nodiscard]] bool WaitForBuildEnd(DWORD ms = 5000) {
    const bool ended = test_pump::PumpUntil([&] { return !Busy(); }, ms);
    test_pump::DispatchPending();
    return ended;
  }
  void Build() { ASSERT_TRUE(BuildAndWait()) << "the end of the build did not come"; }
  // Whether the view manager's build runs, as the frame and every command see it.
  bool Busy() const { return frame != nullptr && frame->IsBusy(); }
  // The commands that reached the frame (posted by the panes, sent by menus and keys), in order.
  std::vector<UINT> Commands() const {
    std::vector<UINT> ids;
    for (WPARAM w : spy->Params(WM_COMMAND)) ids.push_back(LOWORD(w));
    return ids;
  }
  int BuildsStarted() const { return spy->Count(WM_APP_BUILDSTARTED); }
  int ViewsSelected() const { return spy->Count(WM_APP_VIEWSELECTED); }
  // The last status level the view manager sent the frame; 0 when none came.
  int StatusLevel() const {
    const std::vector<WPARAM> levels = spy->Params(WM_APP_STATUSLEVEL);
    return levels.empty() ? 0 : static_cast<int>(levels.back());
  }
  void ClearSeen() { spy->Clear(); }
  // The bars' and status panes' update that the program's loop runs once its queue is empty.
  void IdleUpdate() { TestApp().OnIdle(0); }
  // The frame as the user sees it after that update, saved as a picture (KES_SCREENSHOTS).
  void ShotFrame(const char* name) {
    IdleUpdate();
    Shot(frame->m_hWnd, name);
  }

  COrvex32View* View() { return frame->GetListView(); }
  CListCtrl& List() { return frame->GetListView()->GetListCtrl(); }
  HWND Header() { return View()->GetHeader().m_hWnd; }
  // A notification of the list's header about one of its items, as the header sends it.
  void HeaderNotify(UINT code, int item) {
    NMHEADERA info = {};
    info.hdr.hwndFrom = Header();
    info.hdr.code = code;
    info.iItem = item;
    ::SendMessageA(View()->m_hWnd, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    test_pump::DispatchPending();
  }
  // The user drags a header to another place: the header takes the new order (its items left to
  // right), then tells the list which item it dragged.
  void DragHeader(const std::vector<int>& order, int item) {
    std::vector<int> o = order;
    ASSERT_TRUE(Header_SetOrderArray(Header(), static_cast<int>(o.size()), o.data()));
    HeaderNotify(HDN_ENDDRAG, item);
  }
  CLeftView* Tree() { return frame->GetLeftView(); }
  HWND TreeHwnd() { return Tree()->m_hWnd; }
  POINT ItemPoint(HTREEITEM item) {
    RECT r = {};
    TreeView_GetItemRect(TreeHwnd(), item, &r, TRUE);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // A user's click on a tree item: the button-up is queued first, so the tree's own wait for
  // a drag ends at once.
  void ClickTree(HTREEITEM item) {
    const POINT p = ItemPoint(item);
    ::PostMessageA(TreeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    ::SendMessageA(TreeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    test_pump::DispatchPending();
  }
  std::vector<std::string> Column(int sub) {
    std::vector<std::string> texts;
    for (int i = 0; i < List().GetItemCount(); ++i) texts.push_back(std::string(List().GetItemText(i, sub)));
    return texts;
  }
  std::vector<DWORD> Keys() {
    std::vector<DWORD> keys;
    for (int i = 0; i < List().GetItemCount(); ++i) keys.push_back(static_cast<DWORD>(List().GetItemData(i)));
    return keys;
  }
  std::string Selected(int sub = 0) {
    const int row = frame->GetListView()->GetSelectedIndex();
    return row < 0 ? "<none>" : std::string(List().GetItemText(row, sub));
  }
  CViewNode* Node(const char* name) {
    for (int i = 0; i < manager->GetNodeCount(); ++i) {
      if (manager->GetNode(i)->GetName() == name) return manager->GetNode(i);
    }
    return nullptr;
  }
  // Every folder open, so that every item can be clicked.
  void ExpandAll() {
    for (int i = 0; i < manager->GetNodeCount(); ++i) {
      CViewNode* node = manager->GetNode(i);
      if (node->GetChildCount() > 0 && node->GetTreeItem() != nullptr)
        TreeView_Expand(TreeHwnd(), node->GetTreeItem(), TVE_EXPAND);
    }
    ::UpdateWindow(TreeHwnd());
  }
  // The user drags the source item over the target item and lets go there; whileOver runs
  // while it is over the target.
  void Drag(HTREEITEM source, HTREEITEM over, const std::function<void()>& whileOver = nullptr) {
    ClickTree(source);  // remembers the drag source
    NMTREEVIEWA begin = {};
    begin.hdr.hwndFrom = TreeHwnd();
    begin.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(TreeHwnd()));
    begin.hdr.code = TVN_BEGINDRAGA;
    begin.itemNew.hItem = source;
    begin.ptDrag = ItemPoint(source);
    ::SendMessageA(::GetParent(TreeHwnd()), WM_NOTIFY, begin.hdr.idFrom, reinterpret_cast<LPARAM>(&begin));
    const POINT p = ItemPoint(over);
    ::SendMessageA(TreeHwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    if (whileOver) whileOver();
    ::SendMessageA(TreeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    test_pump::DispatchPending();
  }
  // The view combo's items and the text it shows.
  std::vector<std::string> ComboItems() {
    std::vector<std::string> items;
    for (int i = 0; i < frame->ViewCombo().GetCount(); ++i) {
      CString text;
      frame->ViewCombo().GetLBText(i, text);
      items.emplace_back(static_cast<LPCTSTR>(text));
    }
    return items;
  }
  std::string ComboText() {
    CString text;
    frame->ViewCombo().GetWindowText(text);
    return std::string(text);
  }

  ViewServices services = stand_in::StandInServices();
  static constexpr int kFrameWidth = 760;
  static constexpr int kFrameHeight = 420;
  ProgramFrame programFrame;
  CMainFrame* frame = nullptr;
  CViewManager* manager = &TestApp().GetViewManager();
  std::unique_ptr<test_spy::MessageSpy> spy;
};

}  // namespace views_test
