// Test helper for the view dialogs under Wine: an application with a registry root of its own,
// its help requests recorded and the device lists of TCP/IP views installed, a main window that records what is posted to it, the view
// tree Views{Office{A, B}, Empty{}, C} with known values and A current, a snapshot of the tree,
// and the calls that play the user of a sheet or dialog from the driver's thread.
#pragma once

#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "AfxWin.h"
#include "DialogDriver.h"
#include "IpDeviceList.h"
#include "RecordTextsWin.h"
#include "RegistryTestKey.h"
#include "ViewManager.h"

namespace view_fixture {

constexpr char kCompany[] = "KesViewTests";

// Help requests are recorded instead of opening a help window. The mutex lets one thread ask for
// help while another collects the requests.
class CViewTestApp : public CWinApp {
 public:
  // The name becomes the last part of Root(), so programs that pass different names keep separate
  // registry trees.
  explicit CViewTestApp(const char* name) : CWinApp(name) {
    SetRegistryKey(kCompany);
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES | ICC_USEREX_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&icc);
    // As start-up does: TCP/IP views get their device lists, records their texts.
    RegisterIpDeviceLists();
    SetRecordTextLoader(LoadRecordTextFromStringTable);
  }
  void WinHelp(DWORD_PTR dwData, UINT) override {
    std::lock_guard<std::mutex> lock(mutex);
    helps.push_back(dwData);
  }
  std::vector<DWORD_PTR> TakeHelps() {
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<DWORD_PTR> out;
    // Swapping empties the record under the lock, so each request is handed out once.
    out.swap(helps);
    return out;
  }
  std::string Root() const { return std::string("Software\\") + kCompany + "\\" + m_pszProfileName; }

 private:
  std::mutex mutex;
  std::vector<DWORD_PTR> helps;
};

// The main window: keeps the private messages and commands that reach it.
class CRecorderWnd : public CWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // These messages stop here and do not reach CWnd::WindowProc. The range from WM_APP upwards
    // also takes in registered messages. Only the message and wParam are kept.
    if (message >= WM_APP || message == WM_COMMAND) {
      std::lock_guard<std::mutex> lock(mutex);
      messages.push_back({message, wParam});
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  std::vector<std::pair<UINT, WPARAM>> Take() {
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<std::pair<UINT, WPARAM>> out;
    out.swap(messages);
    return out;
  }
  bool Got(UINT message) {
    // Posted messages are recorded only once dispatched, so the queue is drained first.
    // PeekMessage sees only the calling thread's windows: call this on the thread that created the
    // window.
    MSG msg;
    while (PeekMessageA(&msg, m_hWnd, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    // Take empties the whole record, so messages other than the one asked for are dropped too. To
    // check several from one action, call Take once and look through its result.
    for (const auto& m : Take())
      if (m.first == message) return true;
    return false;
  }

 private:
  std::mutex mutex;
  std::vector<std::pair<UINT, WPARAM>> messages;
};

// A frame with a main window but no list view: callers of GetListView get null.
class CTestFrame : public CViewFrame {
 public:
  CWnd* GetFrameWnd() override { return &wnd; }
  COrvex32View* GetListView() const override { return nullptr; }
  CRecorderWnd wnd;
};

inline void WriteDword(const std::string& path, const char* name, DWORD value) {
  HKEY key;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return;
  RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
}

// In the tree below, type 2 marks the folders and 6 the views.
inline void WriteNode(const std::string& path, DWORD type, DWORD icons) {
  WriteDword(path, "Type", type);
  WriteDword(path, "Icons", icons);
}

// Views{Office{A, B}, Empty{}, C}; A is current.
inline void WriteViewTree(const std::string& root) {
  // Clears what an earlier run left under root, so that a snapshot holds only the values written
  // here.
  DeleteRegistryTree(HKEY_CURRENT_USER, root);
  const std::string views = root + "\\Views";
  WriteRegistryText(views, "First", "No");
  WriteNode(views + "\\Office", 2, 0);
  const std::string a = views + "\\Office\\A";
  WriteNode(a, 6, 16);
  WriteRegistryText(a, "Columns", "System Name,IP Address,Virtual Port");
  WriteRegistryText(a, "ColWidths", "Auto");
  WriteRegistryText(a, "Sort", ">IP Address");
  WriteDword(a, "NetSearchBuild", 1);
  WriteDword(a, "ListBuild", 0);
  WriteDword(a, "Refresh", 0);
  WriteRegistryText(a, "dev0", "10.0.0.9");
  WriteRegistryText(a, "dev1", "File<C:\\lists\\a.txt>");
  const std::string b = views + "\\Office\\B";
  // B differs from A on purpose of comparison: Refresh and ListBuild are non-zero, while
  // ColWidths, Sort and NetSearchBuild are absent and show up in a Diff as added once something
  // writes them.
  WriteNode(b, 6, 17);
  WriteRegistryText(b, "Columns", "System Name,Location");
  WriteDword(b, "Refresh", 120);
  WriteDword(b, "ListBuild", 1);
  WriteRegistryText(b, "dev0", "192.168.7.1");
  WriteNode(views + "\\Empty", 2, 2);
  const std::string c = views + "\\C";
  WriteNode(c, 6, 18);
  WriteRegistryText(c, "Columns", "System Name");
  // The current view is stored by name beside Views, not below it, so TakeSnapshot does not show a
  // change of it.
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
  // SendMessage returns only after the dialog has handled the notification, so its effects can be
  // checked straight away. A handler that opens a modal dialog keeps the caller waiting until that
  // closes.
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}
inline void ChooseCombo(HWND dialog, int id, int index) {
  SendDlgItemMessageA(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  // CB_SETCURSEL does not notify the parent as a user's choice would, so the notification is sent
  // by hand, after the selection the handler will read. ChooseList does the same for list boxes.
  Notify(dialog, id, CBN_SELCHANGE);
}
inline int FindComboText(HWND dialog, int id, const char* text) {
  // Starting at -1 searches the whole list. The entire text must match, ignoring case; the result
  // is CB_ERR (-1) when nothing does.
  return static_cast<int>(SendDlgItemMessageA(dialog, id, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)));
}
inline void ChooseList(HWND dialog, int id, int index) {
  SendDlgItemMessageA(dialog, id, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  Notify(dialog, id, LBN_SELCHANGE);
}
inline std::vector<std::string> ListTexts(HWND dialog, int id) {
  std::vector<std::string> out;
  const int n = static_cast<int>(SendDlgItemMessageA(dialog, id, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    char text[256] = {};
    // LB_GETTEXT takes no buffer size, so items must stay below 256 characters. The same holds for
    // CB_GETLBTEXT in ComboTexts.
    SendDlgItemMessageA(dialog, id, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    out.push_back(text);
  }
  return out;
}
inline std::vector<std::string> ComboTexts(HWND dialog, int id) {
  std::vector<std::string> out;
  const int n = static_cast<int>(SendDlgItemMessageA(dialog, id, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    char text[256] = {};
    SendDlgItemMessageA(dialog, id, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    out.push_back(text);
  }
  return out;
}
inline int ListIndex(HWND dialog, int id, const char* text) {
  return static_cast<int>(SendDlgItemMessageA(dialog, id, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)));
}
// Typing into an edit: its text, and the edit knows the user changed it.
inline void Type(HWND dialog, int id, const std::string& text) {
  driver::SetItemText(dialog, id, text);
  // Comes after the text, because setting an edit's text clears its modify flag.
  SendDlgItemMessageA(dialog, id, EM_SETMODIFY, TRUE, 0);
}
inline std::string TreeText(HWND tree, HTREEITEM item) {
  // Zeroed, so an item that cannot be read gives an empty string.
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
  // Goes depth first, each item before its children, and returns the first match. Looking for "B"
  // tries Office, then A and B below it, before Empty and C. If a label occurs twice, the upper
  // one wins.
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
  // The tree control itself tells its parent about the new selection, so no Notify is needed here.
  // The result only says that the label was found.
  TreeView_SelectItem(tree, item);
  return true;
}
inline std::string SelectedTreeText(HWND dialog, int id) {
  HWND tree = GetDlgItem(dialog, id);
  HTREEITEM item = TreeView_GetSelection(tree);
  return item != nullptr ? TreeText(tree, item) : "";
}
// A control that does not exist counts as disabled.
inline bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }
// Waits until the window is gone (or hidden).
inline bool Closed(HWND window) {
  return driver::Until([&] { return !IsWindow(window) || !IsWindowVisible(window); });
}

}  // namespace view_fixture
