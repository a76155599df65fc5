// Test helper: Kestrune.exe copied into a folder of its own with its own branding file (so its
// own registry root), started, found by process id and closed like a user closes it.
#pragma once

#include <windows.h>

#include <string>

#include "MessagePump.h"
#include "Messages.h"
#include "RegistryTestKey.h"
#include "WinePath.h"
#include "WindowFinder.h"
#include "shell_res.h"

namespace kes {

constexpr DWORD kFrameWaitMs = 15000;
constexpr DWORD kExitWaitMs = 15000;

inline bool WriteFileText(const std::string& path, const std::string& text) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  WriteFile(h, text.data(), DWORD(text.size()), &written, nullptr);
  CloseHandle(h);
  return written == text.size();
}

// ---- registry ----

// Every key and value below path, one line each, in registry order.
inline std::string DumpTree(const std::string& path) {
  std::string out;
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return out;
  out += "[" + path + "]\n";
  for (DWORD i = 0;; ++i) {
    char name[512];
    BYTE data[4096];
    DWORD nameSize = sizeof name, dataSize = sizeof data, type = 0;
    if (RegEnumValueA(key, i, name, &nameSize, nullptr, &type, data, &dataSize) != ERROR_SUCCESS) break;
    out += std::string(name) + "=" + std::to_string(type) + ":" + std::string(reinterpret_cast<char*>(data), dataSize) + "\n";
  }
  for (DWORD i = 0;; ++i) {
    char name[512];
    DWORD nameSize = sizeof name;
    if (RegEnumKeyExA(key, i, name, &nameSize, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    out += DumpTree(path + "\\" + name);
  }
  RegCloseKey(key);
  return out;
}

// ---- windows of the program ----

inline std::string ClassOf(HWND h) {
  char buf[128] = {};
  GetClassNameA(h, buf, sizeof buf);
  return buf;
}

struct FrameSearch {
  DWORD pid;
  HWND found;
};

inline BOOL CALLBACK FindFrameOf(HWND h, LPARAM lParam) {
  FrameSearch* s = reinterpret_cast<FrameSearch*>(lParam);
  DWORD pid = 0;
  GetWindowThreadProcessId(h, &pid);
  if (pid != s->pid) return TRUE;
  DWORD_PTR answer = 0;
  if (SendMessageTimeoutA(h, WM_APP_IDENTIFY, 0, 0, SMTO_ABORTIFHUNG, 500, &answer) && answer == kInstanceIdentity) {
    s->found = h;
    return FALSE;
  }
  return TRUE;
}

struct ChildSearch {
  const char* cls;
  int n;
  HWND found;
};

inline BOOL CALLBACK FindChildOfClass(HWND h, LPARAM p) {
  ChildSearch* s = reinterpret_cast<ChildSearch*>(p);
  if (ClassOf(h) == s->cls && s->n-- == 0) {
    s->found = h;
    return FALSE;
  }
  return TRUE;
}

// A child of parent (any depth) of this class; the n-th one found.
inline HWND FindChild(HWND parent, const char* cls, int n = 0) {
  ChildSearch s = {cls, n, nullptr};
  EnumChildWindows(parent, FindChildOfClass, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

// The id of the bar a child of the frame's rebar is (what "ID" of a saved band record holds): the
// animation, the view-select bar (the tool bar holding the combo) or the tools bar; 0 for any
// other child.
inline int BandIdOf(HWND child) {
  const std::string cls = ClassOf(child);
  if (cls == "SysAnimate32") return IDC_ANIMATION;
  if (cls == "ToolbarWindow32") return GetDlgItem(child, IDC_VIEW_COMBO) ? IDR_VIEWSELECTBAR : IDR_TOOLSBAR;
  return 0;
}

// A visible dialog of a process (with this caption when one is given; only a message box when
// messageBox is set), waiting up to ms; null when none came.
[[nodiscard]] inline HWND FindProcessDialog(DWORD pid, DWORD ms, const char* caption = nullptr,
                                            bool messageBox = false) {
  DialogQuery query;
  query.processId = pid;
  query.caption = caption;
  query.messageBox = messageBox;
  return WaitForDialog(query, ms);
}

// Whether window closed or was hidden within ms.
[[nodiscard]] inline bool WaitGone(HWND window, DWORD ms) {
  return test_pump::PollUntil([&] { return !IsWindow(window) || !IsWindowVisible(window); }, ms);
}

// ---- the program in a folder of its own ----

class Program {
 public:
  // name: the folder below C:\kes-startup and the company key (CompanyReg) of the branding file.
  Program(const std::string& name, const char* exeUnixPath) : name_(name) {
    CreateDirectoryA("C:\\kes-startup", nullptr);
    dir_ = "C:\\kes-startup\\" + name;
    CreateDirectoryA(dir_.c_str(), nullptr);
    exe_ = dir_ + "\\Kestrune.exe";
    CopyFileA(DosPath(exeUnixPath).c_str(), exe_.c_str(), FALSE);
    company_ = "KesStartup" + name;
    DeleteRegistryTree(HKEY_CURRENT_USER, Root());
    SetBranding("CompanyReg=" + company_ + "\r\n");
  }
  ~Program() {
    Kill();
    DeleteRegistryTree(HKEY_CURRENT_USER, "Software\\" + company_);
  }

  // The lines of section [General] of Mirodel.ini (CompanyReg is added when missing).
  void SetBranding(const std::string& generalLines) {
    std::string lines = generalLines;
    if (lines.find("CompanyReg=") == std::string::npos) lines += "CompanyReg=" + company_ + "\r\n";
    WriteFileText(dir_ + "\\Mirodel.ini", "[General]\r\n" + lines);
  }
  void SetBrandingFile(const std::string& whole) { WriteFileText(dir_ + "\\Mirodel.ini", whole); }

  // The views of a start: one TCP/IP view, the current one, that searches only the one entry of
  // its search list (no broadcast on the local network).
  void WriteOneEntryView(const std::string& view, const std::string& columns, const std::string& entry) {
    WriteRegistryText(Key("General"), "CurrentView", view.c_str());
    WriteRegistryText(Key("Views"), "First", "No");
    WriteRegistryDword(Key("Views"), "Type", 1);
    WriteRegistryDword(Key("Views"), "Icons", 0);
    const std::string key = Key("Views\\" + view);
    WriteRegistryDword(key, "Type", 6);
    WriteRegistryDword(key, "Icons", 16);
    WriteRegistryText(key, "Columns", columns.c_str());
    WriteRegistryDword(key, "NetSearchBuild", 0);
    WriteRegistryDword(key, "ListBuild", 1);
    WriteRegistryText(key, "dev0", entry.c_str());
  }
  void RemoveBranding() { DeleteFileA((dir_ + "\\Mirodel.ini").c_str()); }

  std::string Root() const { return "Software\\" + company_ + "\\Kestrune"; }
  std::string Key(const std::string& section) const { return Root() + "\\" + section; }
  const std::string& Dir() const { return dir_; }
  const std::string& Company() const { return company_; }

  // Whether a start may search the network. Off by default: a start then carries "/ns" first,
  // so its first Refresh List sends nothing; a test that builds a list turns it on and gives the
  // views a search list on loopback or runs in a test network of its own.
  void AllowSearch(bool allow) { allowSearch_ = allow; }

  // Starts the program with these arguments; false when it could not be started.
  [[nodiscard]] bool Start(const std::string& args = "") {
    PROCESS_INFORMATION pi = {};
    if (!Launch(args, &pi)) return false;
    process_ = pi.hProcess;
    pid_ = pi.dwProcessId;
    frame_ = nullptr;
    return true;
  }
  // Another start of the same file, waited for; its exit code, or -1 when it did not end in ms.
  [[nodiscard]] long StartSecond(const std::string& args, DWORD ms, DWORD* elapsed = nullptr) {
    PROCESS_INFORMATION pi = {};
    const DWORD t0 = GetTickCount();
    if (!Launch(args, &pi)) return -2;
    const DWORD wait = WaitForSingleObject(pi.hProcess, ms);
    if (elapsed) *elapsed = GetTickCount() - t0;
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    if (wait != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 99);
    CloseHandle(pi.hProcess);
    return wait == WAIT_OBJECT_0 ? long(code) : -1;
  }

  // The frame (found by process id and its answer to WM_APP_IDENTIFY), waiting up to ms; null
  // when none came or the process ended first.
  [[nodiscard]] HWND Frame(DWORD ms = kFrameWaitMs) {
    if (frame_ && IsWindow(frame_)) return frame_;
    FrameSearch s = {pid_, nullptr};
    bool ended = false;
    const bool came = test_pump::PollUntil([&] {
      EnumWindows(FindFrameOf, reinterpret_cast<LPARAM>(&s));
      ended = s.found == nullptr && process_ && WaitForSingleObject(process_, 0) == WAIT_OBJECT_0;
      return s.found != nullptr || ended;
    }, ms);
    return came && !ended ? frame_ = s.found : nullptr;
  }

  // WM_CLOSE to the frame; the exit code, or -1 when the process did not end in time.
  [[nodiscard]] long Close(DWORD ms = kExitWaitMs) {
    if (HWND f = Frame(0)) PostMessageA(f, WM_CLOSE, 0, 0);
    return WaitExit(ms);
  }
  // The exit code once the process ended, -1 when it did not end in ms (-3: none was started).
  [[nodiscard]] long WaitExit(DWORD ms = kExitWaitMs) {
    if (!process_) return -3;
    const DWORD wait = WaitForSingleObject(process_, ms);
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    if (wait != WAIT_OBJECT_0) return -1;
    CloseHandle(process_);
    process_ = nullptr;
    return long(code);
  }
  void Kill() {
    if (!process_) return;
    if (WaitForSingleObject(process_, 0) != WAIT_OBJECT_0) {
      TerminateProcess(process_, 98);
      WaitForSingleObject(process_, 5000);
    }
    CloseHandle(process_);
    process_ = nullptr;
  }
  DWORD Pid() const { return pid_; }
  HANDLE Process() const { return process_; }

 private:
  bool Launch(const std::string& args, PROCESS_INFORMATION* pi) {
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    std::string line = args;
    const bool saysNoSearch = line.size() >= 3 && (line[0] == '/' || line[0] == '-') && (line[1] | 0x20) == 'n' &&
                              (line[2] | 0x20) == 's';
    if (!allowSearch_ && !saysNoSearch) line = line.empty() ? "/ns" : "/ns " + line;
    std::string cmd = "\"" + exe_ + "\"" + (line.empty() ? "" : " " + line);
    if (!CreateProcessA(exe_.c_str(), &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, dir_.c_str(), &si, pi)) return false;
    CloseHandle(pi->hThread);
    return true;
  }

  std::string name_, dir_, exe_, company_;
  HANDLE process_ = nullptr;
  DWORD pid_ = 0;
  bool allowSearch_ = false;
  HWND frame_ = nullptr;
};

}  // namespace kes
