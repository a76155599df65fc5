// Test host of the view manager and its panes: a frame with a splitter holding the tree and
// the list, which passes the search's messages on as the main frame does; a stand-in device
// collection whose search hands over a table of servers through the frame's queue; registry
// fixtures of the "Views" tree; and an answerer of the program's message boxes.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "AfxWin.h"
#include "DeviceList.h"
#include "IpDeviceRecord.h"
#include "LeftView.h"
#include "MessagePump.h"
#include "Messages.h"
#include "Orvex32Doc.h"
#include "Orvex32View.h"
#include "RegistryTestKey.h"
#include "ViewCollection.h"
#include "ViewManager.h"
#include "ViewNode.h"
#include "WindowFinder.h"
#include "WindowShot.h"

namespace views_test {

extern const char kAppKey[];      // Software\KesTests\ViewsPanes
extern const char kAppCaption[];  // the caption of the program's message boxes

// One server as the stand-in search reports it.
struct Server {
  std::string name;
  std::string ip;
  std::string hw;
  int ports = 1;
  bool configured = true;
  std::string portNames[kMaxDevicePorts];
};

// The servers that the next searches find, and how many searches ran.
inline std::vector<Server>& FoundServers() {
  static std::vector<Server> servers;
  return servers;
}
inline int& SearchCount() {
  static int count = 0;
  return count;
}

inline CIpDeviceRecord* MakeRecord(const Server& s) {
  auto* record = new CIpDeviceRecord(nullptr);
  CDeviceRecord::StoreText(record->m_systemName, s.name.c_str());
  CDeviceRecord::StoreText(record->m_ipAddress, s.ip.c_str());
  CDeviceRecord::StoreText(record->m_hardwareAddress, s.hw.c_str());
  for (int p = 0; p < kMaxDevicePorts; ++p) CDeviceRecord::StoreText(record->m_portName[p], s.portNames[p].c_str());
  record->m_portCount = s.ports;
  record->m_configured = s.configured ? TRUE : FALSE;
  record->m_replied = TRUE;
  record->m_statusBits = 0;
  return record;
}

// A device collection whose search posts the found servers and its end to the main window at
// once; the frame's queue then hands them over as the real search's would.
class StandInDeviceList : public CDeviceList {
 public:
  StandInDeviceList() { m_kind = kDeviceListKindIp; }
  void StartSearch(CViewDefinition* definition) override {
    m_definition = definition;
    RemoveAllDevices();
    ++SearchCount();
    HWND main = AfxGetMainWnd() != nullptr ? AfxGetMainWnd()->GetSafeHwnd() : nullptr;
    for (const Server& s : FoundServers()) {
      CIpDeviceRecord* record = MakeRecord(s);
      if (main == nullptr || !::PostMessageA(main, WM_APP_DEVICEFOUND, reinterpret_cast<WPARAM>(record), 0)) delete record;
    }
    if (main != nullptr) ::PostMessageA(main, WM_APP_BUILDDONE, 0, 0);
  }
  // A record holding the text in one of its fields.
  int FindOrQuery(const char* text) override {
    for (int i = 0; i < GetSize(); ++i) {
      CDeviceRecord* record = GetDevice(i);
      for (int id = 0; id < kDeviceColumnCount; ++id) {
        const char* field = record->GetField(id);
        if (field != nullptr && *field != '\0' && std::strcmp(field, text) == 0) return i;
      }
    }
    return kFindNone;
  }
};

inline void InstallStandInLists() {
  SetIpDeviceListFactory([]() -> CDeviceList* { return new StandInDeviceList; },
                         [](CDeviceList* list) { delete list; });
}

// The frame of the tests: tree pane (0, 0), list pane (0, 1); the main frame's message rules.
class HostFrame : public CFrameWnd, public CViewFrame {
 public:
  BOOL OnCreateClient(LPCREATESTRUCTA, CCreateContext* context) override {
    if (!splitter.CreateStatic(this, 1, 2)) return FALSE;
    if (!splitter.CreateView(0, 0, new CLeftView, CSize(180, 300), context)) return FALSE;
    return splitter.CreateView(0, 1, new COrvex32View, CSize(500, 300), context);
  }
  CWnd* GetFrameWnd() override { return this; }
  COrvex32View* GetListView() const override { return static_cast<COrvex32View*>(splitter.GetPane(0, 1)); }
  CLeftView* GetTree() { return static_cast<CLeftView*>(splitter.GetPane(0, 0)); }

  BOOL OnCommand(WPARAM wParam, LPARAM) override {
    const UINT id = LOWORD(wParam);
    commands.push_back(id);
    if (manager == nullptr) return TRUE;
    CViewNode* node = GetTree()->GetSelectedNode();
    if (id == kCommandOpenView && node != nullptr) manager->SelectView(node, TRUE, FALSE);
    if (id == kCommandOpenAndRefresh && node != nullptr) manager->SelectView(node, TRUE, TRUE);
    if (id == kCommandRefreshList && !busy) manager->Refresh();
    return TRUE;
  }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_APP_BUILDSTARTED:
        busy = true;
        ++buildsStarted;
        return 1;
      case WM_APP_BUILDDONE:
        if (busy && manager != nullptr) manager->OnBuildDone();
        busy = false;
        return 1;
      case WM_APP_DEVICEFOUND:
      case WM_APP_DEVICEADDED: {
        CDeviceRecord* record = reinterpret_cast<CDeviceRecord*>(wParam);
        if (manager != nullptr && (busy || message == WM_APP_DEVICEADDED)) {
          manager->OnDeviceFound(record);
        } else {
          delete record;
        }
        return 1;
      }
      case WM_APP_STATUSLEVEL:
        statusLevel = static_cast<int>(wParam);
        return 1;
      case WM_APP_VIEWSELECTED:
        ++viewsSelected;
        return 1;
      case WM_APP_VIEWSCHANGED:
        if (manager != nullptr) GetTree()->RebuildTree(reinterpret_cast<CViewNode*>(wParam));
        return 1;
      case WM_TIMER:
        if (wParam == CViewManager::kTimerId) {
          if (!busy && manager != nullptr) manager->OnRefreshTimer();
          return 0;
        }
        break;
      default:
        break;
    }
    return CFrameWnd::WindowProc(message, wParam, lParam);
  }

  CSplitterWnd splitter;
  CViewManager* manager = nullptr;
  bool busy = false;
  int buildsStarted = 0;
  int viewsSelected = 0;
  int statusLevel = 0;
  std::vector<UINT> commands;
};

// Registry: the test application's key and its "Views" tree.
inline std::string ViewsPath(const std::string& below = "") {
  return std::string(kAppKey) + "\\Views" + (below.empty() ? "" : "\\" + below);
}

inline void ClearAppKey() { DeleteRegistryTree(HKEY_CURRENT_USER, kAppKey); }

// Each test's start: stand-in searches that find no server yet, and no settings.
inline void StartWithNoServers() {
  InstallStandInLists();
  FoundServers().clear();
  SearchCount() = 0;
  ClearAppKey();
}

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

// Answers the next message box of this process with a button, from a second thread; the text
// it showed is kept. With a file name, the box is saved as a picture first (KES_SCREENSHOTS).
class BoxAnswer {
 public:
  explicit BoxAnswer(int button, const char* shot = nullptr)
      : button_(button), shot_(shot), thread_([this] { Run(); }) {}
  ~BoxAnswer() { Join(); }
  void Join() {
    if (thread_.joinable()) {
      stop_ = true;
      thread_.join();
    }
  }
  std::string text;
  bool seen = false;

 private:
  void Run() {
    for (int i = 0; i < 4000 && !stop_; ++i) {
      DialogQuery query;
      query.processId = GetCurrentProcessId();
      query.messageBox = true;
      HWND box = FindDialogWindow(query);
      if (box != nullptr) {
        char buffer[1024] = "";
        GetDlgItemTextA(box, 0xFFFF, buffer, sizeof buffer);
        text = buffer;
        seen = true;
        if (shot_ != nullptr) Shot(box, shot_);
        PostMessageA(box, WM_COMMAND, static_cast<WPARAM>(button_), 0);
        return;
      }
      Sleep(5);
    }
  }
  int button_;
  const char* shot_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// A frame with its two panes, a document, and the manager loaded and attached as start-up does.
class PanesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartWithNoServers();
  }
  void TearDown() override {
    if (frame.m_hWnd != nullptr) frame.DestroyWindow();
    test_pump::DispatchPending();
    delete manager;
    manager = nullptr;
    ClearAppKey();
  }
  // The frame and panes (before LoadViews, as start-up makes them).
  void MakeFrame() {
    context.m_pCurrentDoc = &document;
    ASSERT_TRUE(frame.LoadFrame(7777, WS_OVERLAPPEDWINDOW, nullptr, &context));
    AfxGetApp()->m_pMainWnd = &frame;
    frame.SetWindowPos(nullptr, 0, 0, 760, 420, SWP_NOZORDER);
    frame.InitialUpdateFrame(&document, TRUE);
    HWND list = frame.GetListView()->m_hWnd;
    ::SetWindowLongA(list, GWL_STYLE, (::GetWindowLongA(list, GWL_STYLE) & ~LVS_TYPEMASK) | LVS_REPORT);
    frame.UpdateWindow();
  }
  // LoadViews, then the attach of the frame and the first Refresh List.
  int Start(bool refresh = true) {
    if (frame.m_hWnd == nullptr) MakeFrame();
    manager = new CViewManager;
    const int result = manager->LoadViews(&frame);
    if (result != kLoadViewsDone) return result;
    frame.manager = manager;
    frame.GetListView()->SetViewManager(manager);
    frame.GetTree()->SetViewManager(manager);
    manager->SetShowPorts(TRUE);
    frame.GetListView()->SetMultiSelectMode(FALSE);
    if (refresh) Build();
    return result;
  }
  // The manager of a case gone, the frame and panes kept for the next one.
  void DropManager() {
    frame.manager = nullptr;
    delete manager;
    manager = nullptr;
  }
  // A Refresh List and the messages of its search.
  void Build() {
    manager->Refresh();
    test_pump::PumpUntil([&] { return !frame.busy; }, 5000);
    test_pump::DispatchPending();
  }
  CListCtrl& List() { return frame.GetListView()->GetListCtrl(); }
  CLeftView* Tree() { return frame.GetTree(); }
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
    const int row = frame.GetListView()->GetSelectedIndex();
    return row < 0 ? "<none>" : std::string(List().GetItemText(row, sub));
  }
  CViewNode* Node(const char* name) {
    for (int i = 0; i < manager->GetNodeCount(); ++i) {
      if (manager->GetNode(i)->GetName() == name) return manager->GetNode(i);
    }
    return nullptr;
  }

  CCreateContext context;
  COrvex32Doc document;
  HostFrame frame;
  CViewManager* manager = nullptr;
};

}  // namespace views_test
