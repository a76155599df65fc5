// Test helper for the view dialogs under Wine: the program's main frame with the application's
// view manager bound to it as start-up binds them (the program's own view services: TCP/IP views
// get their real collections), a spy that sees, without handling them, the notifications that
// reach the frame, the help requests the application recorded, the view tree
// Views{Office{A, B}, Empty{}, C} with known values and A current, a snapshot of the tree, and
// the calls that play the user of a sheet or dialog from the driver's thread.
#pragma once

#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AfxWin.h"
#include "DialogDriver.h"
#include "MessagePump.h"
#include "MessageSpy.h"
#include "Messages.h"
#include "ProgramFrame.h"
#include "ProgramTestApp.h"
#include "RecordTexts.h"
#include "RecordTextsWin.h"
#include "RegistryTestKey.h"
#include "ViewManager.h"
#include "ViewNode.h"
#include "ViewServices.h"

namespace view_fixture {

// The help contexts the application was asked for since the last call, in order.
inline std::vector<DWORD_PTR> TakeHelps() {
  std::vector<DWORD_PTR> contexts;
  for (const auto& help : TestApp().helps) contexts.push_back(help.first);
  TestApp().helps.clear();
  return contexts;
}

// The program's main frame and the application's view manager, loaded from the tree written
// before Open and bound to the frame.
class ViewTreeHost {
 public:
  ViewTreeHost() = default;
  ~ViewTreeHost() { Close(); }
  ViewTreeHost(const ViewTreeHost&) = delete;
  ViewTreeHost& operator=(const ViewTreeHost&) = delete;

  // False when the frame, the spy or the tree's load failed.
  [[nodiscard]] bool Open() {
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES | ICC_USEREX_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&icc);
    SetRecordTextLoader(LoadRecordTextFromStringTable);
    if (!frame_.Make(kFrameWidth, kFrameHeight)) return false;
    spy_ = std::make_unique<test_spy::MessageSpy>(frame_.Hwnd(),
                                                  std::initializer_list<UINT>{WM_APP_VIEWSCHANGED, WM_APP_SHOWBYPORT});
    if (!spy_->Watching()) return false;
    TestApp().InstallViewServices(ProgramViewServices());
    if (TestApp().BindViews(frame_.Get()) != kLoadViewsDone) return false;
    test_pump::DispatchPending();
    spy_->Clear();
    return true;
  }
  // Whether the message reached the frame since Open; what is queued is handled first.
  bool Got(UINT message) {
    test_pump::DispatchPending();
    return spy_ != nullptr && spy_->Count(message) > 0;
  }
  // The tree let go, the frame closed.
  void Close() {
    TestApp().GetViewManager().Unload();
    spy_.reset();
    frame_.Close();
  }

  CWnd* Wnd() const { return frame_.Get(); }
  CViewManager& Manager() const { return TestApp().GetViewManager(); }
  // The loaded node of that name; null when there is none.
  CViewNode* Node(const char* name) const {
    for (int i = 0; i < Manager().GetNodeCount(); ++i)
      if (Manager().GetNode(i)->GetName() == name) return Manager().GetNode(i);
    return nullptr;
  }

 private:
  static constexpr int kFrameWidth = 640;
  static constexpr int kFrameHeight = 400;

  ProgramFrame frame_;
  std::unique_ptr<test_spy::MessageSpy> spy_;
};

inline void WriteNode(const std::string& path, DWORD type, DWORD icons) {
  WriteRegistryDword(path, "Type", type);
  WriteRegistryDword(path, "Icons", icons);
}

// Views{Office{A, B}, Empty{}, C}; A is current.
inline void WriteViewTree(const std::string& root) {
  DeleteRegistryTree(HKEY_CURRENT_USER, root);
  const std::string views = root + "\\Views";
  WriteRegistryText(views, "First", "No");
  WriteNode(views + "\\Office", 2, 0);
  const std::string a = views + "\\Office\\A";
  WriteNode(a, 6, 16);
  WriteRegistryText(a, "Columns", "System Name,IP Address,Virtual Port");
  WriteRegistryText(a, "ColWidths", "Auto");
  WriteRegistryText(a, "Sort", ">IP Address");
  WriteRegistryDword(a, "NetSearchBuild", 1);
  WriteRegistryDword(a, "ListBuild", 0);
  WriteRegistryDword(a, "Refresh", 0);
  WriteRegistryText(a, "dev0", "10.0.0.9");
  WriteRegistryText(a, "dev1", "File<C:\\lists\\a.txt>");
  const std::string b = views + "\\Office\\B";
  WriteNode(b, 6, 17);
  WriteRegistryText(b, "Columns", "System Name,Location");
  WriteRegistryDword(b, "Refresh", 120);
  WriteRegistryDword(b, "ListBuild", 1);
  WriteRegistryText(b, "dev0", "192.168.7.1");
  WriteNode(views + "\\Empty", 2, 2);
  const std::string c = views + "\\C";
  WriteNode(c, 6, 18);
  WriteRegistryText(c, "Columns", "System Name");
  WriteRegistryText(root + "\\General", "CurrentView", "A");
}

// Every key and value below path: "key\value" -> "type:data" (a key alone -> "key").
using Snapshot = std::map<std::string, std::string>;

// Subkeys are joined with a backslash and values with "|", so a key and a value of the same name
// cannot collide. Refresh of B is filed as "Views\Office\B|Refresh" with "dword:0x00000078", which
// is 120.
inline void SnapshotKey(HKEY key, const std::string& prefix, Snapshot& out) {
  out[prefix] = "key";
  for (DWORD i = 0;; ++i) {
    char name[512];
    // Both sizes are overwritten by each call with the lengths found, so they must be set to the
    // full buffer again on every pass.
    DWORD nameSize = sizeof name, type = 0;
    BYTE data[2048];
    DWORD dataSize = sizeof data;
    if (RegEnumValueA(key, i, name, &nameSize, nullptr, &type, data, &dataSize) != ERROR_SUCCESS) break;
    std::string text;
    if (type == REG_DWORD) {
      char number[16];
      wsprintfA(number, "0x%08lX", *reinterpret_cast<DWORD*>(data));
      text = std::string("dword:") + number;
    } else {
      // Stored text need not end in a zero, so the search for its end is bounded by dataSize.
      // Every type other than REG_DWORD comes through here and is cut at its first zero byte.
      text = "sz:" + std::string(reinterpret_cast<char*>(data), dataSize > 0 ? strnlen(reinterpret_cast<char*>(data), dataSize) : 0);
    }
    out[prefix + "|" + name] = text;
  }
  for (DWORD i = 0;; ++i) {
    char name[512];
    DWORD nameSize = sizeof name;
    if (RegEnumKeyExA(key, i, name, &nameSize, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    HKEY sub;
    // A subkey that cannot be opened is left out, and its siblings are still read.
    if (RegOpenKeyExA(key, name, 0, KEY_READ, &sub) != ERROR_SUCCESS) continue;
    SnapshotKey(sub, prefix + "\\" + name, out);
    RegCloseKey(sub);
  }
}

inline Snapshot TakeSnapshot(const std::string& root) {
  Snapshot out;
  HKEY key;
  // Without a Views key the snapshot is empty, and a Diff from it lists everything as added.
  if (RegOpenKeyExA(HKEY_CURRENT_USER, (root + "\\Views").c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return out;
  SnapshotKey(key, "Views", out);
  RegCloseKey(key);
  return out;
}

// What changed from before to after: "+name=value", "-name", "~name=value".
inline std::vector<std::string> Diff(const Snapshot& before, const Snapshot& after) {
  // Additions and changes come first in path order, then removals. A renamed view therefore
  // appears as "+" lines for the new path and "-" lines for the old one.
  std::vector<std::string> out;
  for (const auto& [k, v] : after) {
    auto it = before.find(k);
    if (it == before.end()) {
      out.push_back("+" + k + "=" + v);
    } else if (it->second != v) {
      // Only the new value is given: Refresh of B going from 120 to 60 reads
      // "~Views\Office\B|Refresh=dword:0x0000003C".
      out.push_back("~" + k + "=" + v);
    }
  }
  for (const auto& [k, v] : before)
    if (after.find(k) == after.end()) out.push_back("-" + k);
  return out;
}

// ---- Playing the user (from the driver's thread) ---------------------------------------------

inline HWND CurrentPage(HWND sheet) {
  return reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}
inline void Notify(HWND dialog, int id, int code) {
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}
inline void ChooseCombo(HWND dialog, int id, int index) {
  SendDlgItemMessageA(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  Notify(dialog, id, CBN_SELCHANGE);
}
inline int FindComboText(HWND dialog, int id, const char* text) {
  return static_cast<int>(SendDlgItemMessageA(dialog, id, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)));
}
inline void ChooseList(HWND dialog, int id, int index) {
  SendDlgItemMessageA(dialog, id, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  Notify(dialog, id, LBN_SELCHANGE);
}
using driver::ComboTexts;
using driver::ListTexts;
inline int ListIndex(HWND dialog, int id, const char* text) {
  return static_cast<int>(SendDlgItemMessageA(dialog, id, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)));
}
// Typing into an edit: its text, and the edit knows the user changed it.
inline void Type(HWND dialog, int id, const std::string& text) {
  driver::SetItemText(dialog, id, text);
  SendDlgItemMessageA(dialog, id, EM_SETMODIFY, TRUE, 0);
}
inline std::string TreeText(HWND tree, HTREEITEM item) {
  char text[256] = {};
  TVITEMA tv = {};
  tv.mask = TVIF_TEXT;
  tv.hItem = item;
  tv.pszText = text;
  tv.cchTextMax = sizeof text;
  SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
  return text;
}
inline HTREEITEM FindTreeItem(HWND tree, HTREEITEM item, const std::string& label) {
  for (; item != nullptr; item = TreeView_GetNextSibling(tree, item)) {
    if (TreeText(tree, item) == label) return item;
    if (HTREEITEM below = FindTreeItem(tree, TreeView_GetChild(tree, item), label)) return below;
  }
  return nullptr;
}
inline bool SelectTreeItem(HWND dialog, int id, const std::string& label) {
  HWND tree = GetDlgItem(dialog, id);
  HTREEITEM item = FindTreeItem(tree, TreeView_GetRoot(tree), label);
  if (item == nullptr) return false;
  TreeView_SelectItem(tree, item);
  return true;
}
inline std::string SelectedTreeText(HWND dialog, int id) {
  HWND tree = GetDlgItem(dialog, id);
  HTREEITEM item = TreeView_GetSelection(tree);
  return item != nullptr ? TreeText(tree, item) : "";
}
using driver::Enabled;
// Waits until the window is gone (or hidden).
[[nodiscard]] inline bool Closed(HWND window) {
  return test_pump::PollUntil([&] { return !IsWindow(window) || !IsWindowVisible(window); });
}

}  // namespace view_fixture
