// Test helper under Wine: reading and driving the common controls of another process (a list
// view's rows and header, a status bar's panes, a tree's items) through a block of memory in that
// process, as the controls' messages carry pointers that are not copied across processes.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

namespace remote {

// A block of memory in another process, for one message's structure and text at a time.
class Block {
 public:
  Block(HANDLE process, size_t size) : m_process(process), m_size(size) {
    m_base = static_cast<char*>(VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
  }
  ~Block() {
    if (m_base) VirtualFreeEx(m_process, m_base, 0, MEM_RELEASE);
  }
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;

  bool Valid() const { return m_base != nullptr; }
  char* At(size_t offset) const { return m_base + offset; }
  bool Write(size_t offset, const void* data, size_t size) const {
    SIZE_T done = 0;
    return offset + size <= m_size && WriteProcessMemory(m_process, m_base + offset, data, size, &done) && done == size;
  }
  bool Read(size_t offset, void* data, size_t size) const {
    SIZE_T done = 0;
    return offset + size <= m_size && ReadProcessMemory(m_process, m_base + offset, data, size, &done) && done == size;
  }
  std::string Text(size_t offset, size_t max) const {
    std::vector<char> text(max + 1, '\0');
    Read(offset, text.data(), max);
    text[max] = '\0';
    return text.data();
  }

 private:
  HANDLE m_process;
  size_t m_size;
  char* m_base;
};

constexpr size_t kTextOffset = 512;
constexpr size_t kTextSize = 1024;
constexpr size_t kBlockSize = kTextOffset + kTextSize;

// The process that owns a window, opened for reading and writing its memory.
class Process {
 public:
  explicit Process(HWND window) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    m_handle = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE | PROCESS_QUERY_INFORMATION, FALSE,
                           pid);
  }
  ~Process() {
    if (m_handle) CloseHandle(m_handle);
  }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  HANDLE Handle() const { return m_handle; }

 private:
  HANDLE m_handle = nullptr;
};

// ---- list view ----

inline int ItemCount(HWND list) { return static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)); }

inline std::string ItemText(HWND list, int item, int column) {
  Process p(list);
  Block b(p.Handle(), kBlockSize);
  if (!b.Valid()) return "<no memory>";
  LVITEMA lv = {};
  lv.iSubItem = column;
  lv.pszText = b.At(kTextOffset);
  lv.cchTextMax = static_cast<int>(kTextSize - 1);
  b.Write(0, &lv, sizeof lv);
  b.Write(kTextOffset, "", 1);
  SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(b.At(0)));
  return b.Text(kTextOffset, kTextSize - 1);
}

inline LPARAM ItemData(HWND list, int item) {
  Process p(list);
  Block b(p.Handle(), kBlockSize);
  LVITEMA lv = {};
  lv.mask = LVIF_PARAM;
  lv.iItem = item;
  b.Write(0, &lv, sizeof lv);
  SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(b.At(0)));
  b.Read(0, &lv, sizeof lv);
  return lv.lParam;
}

// Selects and focuses one row (and only it).
inline void SelectItem(HWND list, int item) {
  Process p(list);
  Block b(p.Handle(), kBlockSize);
  LVITEMA lv = {};
  lv.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  lv.state = 0;
  b.Write(0, &lv, sizeof lv);
  SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(b.At(0)));
  lv.state = LVIS_SELECTED | LVIS_FOCUSED;
  b.Write(0, &lv, sizeof lv);
  SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(b.At(0)));
}

inline int SelectedItem(HWND list) {
  return static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

// The rectangle of a row (client coordinates of the list), or an empty one.
inline RECT ItemRect(HWND list, int item) {
  Process p(list);
  Block b(p.Handle(), kBlockSize);
  RECT r = {LVIR_LABEL, 0, 0, 0};
  b.Write(0, &r, sizeof r);
  if (!SendMessageA(list, LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(b.At(0)))) return RECT{};
  b.Read(0, &r, sizeof r);
  return r;
}

// ---- header ----

inline std::vector<std::string> HeaderTexts(HWND header) {
  std::vector<std::string> texts;
  Process p(header);
  Block b(p.Handle(), kBlockSize);
  const int n = static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    HDITEMA item = {};
    item.mask = HDI_TEXT;
    item.pszText = b.At(kTextOffset);
    item.cchTextMax = static_cast<int>(kTextSize - 1);
    b.Write(0, &item, sizeof item);
    b.Write(kTextOffset, "", 1);
    SendMessageA(header, HDM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(b.At(0)));
    texts.push_back(b.Text(kTextOffset, kTextSize - 1));
  }
  return texts;
}

inline RECT HeaderItemRect(HWND header, int index) {
  Process p(header);
  Block b(p.Handle(), kBlockSize);
  RECT r = {};
  if (!SendMessageA(header, HDM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(b.At(0)))) return r;
  b.Read(0, &r, sizeof r);
  return r;
}

// ---- status bar ----

inline std::string PaneText(HWND status, int pane) {
  Process p(status);
  Block b(p.Handle(), kBlockSize);
  b.Write(kTextOffset, "", 1);
  const LRESULT length = SendMessageA(status, SB_GETTEXTLENGTHA, static_cast<WPARAM>(pane), 0);
  if (LOWORD(length) >= kTextSize) return "<too long>";
  SendMessageA(status, SB_GETTEXTA, static_cast<WPARAM>(pane), reinterpret_cast<LPARAM>(b.At(kTextOffset)));
  return b.Text(kTextOffset, kTextSize - 1);
}

// ---- tree view ----

inline std::string TreeItemText(HWND tree, HTREEITEM item) {
  Process p(tree);
  Block b(p.Handle(), kBlockSize);
  TVITEMA tv = {};
  tv.mask = TVIF_TEXT;
  tv.hItem = item;
  tv.pszText = b.At(kTextOffset);
  tv.cchTextMax = static_cast<int>(kTextSize - 1);
  b.Write(0, &tv, sizeof tv);
  b.Write(kTextOffset, "", 1);
  SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(b.At(0)));
  return b.Text(kTextOffset, kTextSize - 1);
}

// The item whose text is name, depth first from the root; NULL if none.
inline HTREEITEM FindTreeItem(HWND tree, const std::string& name, HTREEITEM from = TVI_ROOT) {
  HTREEITEM item = from == TVI_ROOT ? TreeView_GetRoot(tree) : TreeView_GetChild(tree, from);
  for (; item != nullptr; item = TreeView_GetNextSibling(tree, item)) {
    if (TreeItemText(tree, item) == name) return item;
    if (HTREEITEM below = FindTreeItem(tree, name, item)) return below;
  }
  return nullptr;
}

inline std::string SelectedTreeText(HWND tree) {
  HTREEITEM item = TreeView_GetSelection(tree);
  return item ? TreeItemText(tree, item) : "";
}

// The rectangle of an item's text (client coordinates of the tree), or an empty one.
inline RECT TreeItemRect(HWND tree, HTREEITEM item) {
  Process p(tree);
  Block b(p.Handle(), kBlockSize);
  // The message takes the item in the rectangle's first bytes.
  b.Write(0, &item, sizeof item);
  RECT r = {};
  if (!SendMessageA(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(b.At(0)))) return RECT{};
  b.Read(0, &r, sizeof r);
  return r;
}

// ---- mouse ----

// A left click at a client point, as the window's own thread sees one (posted button messages).
inline void Click(HWND window, int x, int y) {
  PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  PostMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

}  // namespace remote
