// Test helper under Wine: the shell's open command of URL schemes (http, mailto) pointed at the
// recording program, or taken away, in the test prefix; the commands found at the start come
// back when the helper ends. ShellRecord reads the lines the recording program wrote.
#pragma once

#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

#include "MessagePump.h"
#include "WinePath.h"

class ShellHandlers {
 public:
  explicit ShellHandlers(std::vector<std::string> schemes) {
    for (const std::string& scheme : schemes) {
      Saved saved;
      saved.scheme = scheme;
      HKEY key;
      if (RegOpenKeyExA(HKEY_CLASSES_ROOT, CommandKey(scheme).c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
        char data[2048];
        DWORD size = sizeof data;
        if (RegQueryValueExA(key, nullptr, nullptr, &saved.type, reinterpret_cast<BYTE*>(data), &size) ==
            ERROR_SUCCESS) {
          saved.present = true;
          saved.data.assign(data, size);
        }
        RegCloseKey(key);
      }
      saved_.push_back(saved);
    }
  }
  ~ShellHandlers() {
    for (const Saved& saved : saved_) {
      if (saved.present)
        SetCommand(saved.scheme, saved.type, saved.data);
      else
        Remove(saved.scheme);
    }
  }
  ShellHandlers(const ShellHandlers&) = delete;
  ShellHandlers& operator=(const ShellHandlers&) = delete;

  // The scheme opens with the program: "program" "%1".
  static void Register(const std::string& scheme, const std::string& program) {
    const std::string command = "\"" + program + "\" \"%1\"";
    SetCommand(scheme, REG_SZ, std::string(command.c_str(), command.size() + 1));
  }
  // The scheme has no open command any more.
  static void Remove(const std::string& scheme) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, CommandKey(scheme).c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
      return;
    RegDeleteValueA(key, nullptr);
    RegCloseKey(key);
  }

 private:
  struct Saved {
    std::string scheme;
    bool present = false;
    DWORD type = REG_SZ;
    std::string data;
  };
  static std::string CommandKey(const std::string& scheme) { return scheme + "\\shell\\open\\command"; }
  static void SetCommand(const std::string& scheme, DWORD type, const std::string& data) {
    HKEY key;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, CommandKey(scheme).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
      return;
    RegSetValueExA(key, nullptr, 0, type, reinterpret_cast<const BYTE*>(data.data()), static_cast<DWORD>(data.size()));
    RegCloseKey(key);
  }
  std::vector<Saved> saved_;
};

// The file the recording program appends to, named to it through KES_SHELL_RECORD (the shell's
// programs inherit this process's environment).
class ShellRecord {
 public:
  explicit ShellRecord(const std::string& file) : file_(file) {
    DeleteFileA(file_.c_str());
    SetEnvironmentVariableA("KES_SHELL_RECORD", file_.c_str());
  }
  ~ShellRecord() {
    SetEnvironmentVariableA("KES_SHELL_RECORD", nullptr);
    DeleteFileA(file_.c_str());
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::ifstream in(file_, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
  }
  // Waits until the program has written at least count lines (its whole line is the ready
  // signal); the lines there are then, fewer than count when the time ran out.
  [[nodiscard]] std::vector<std::string> WaitFor(size_t count, DWORD ms = test_pump::kDefaultTimeoutMs) const {
    std::vector<std::string> lines;
    static_cast<void>(test_pump::PollUntil([&] { return (lines = Lines()).size() >= count; }, ms));
    return lines;
  }
  // Clears the record between cases.
  void Clear() const { DeleteFileA(file_.c_str()); }

 private:
  std::string file_;
};

// A recorded command line ends with the arguments the shell passed: true when text ends with tail.
inline bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The DOS path of the recording program built beside the tests (KES_SHELL_RECORDER_EXE, a Unix path).
inline std::string ShellRecorderProgram() {
#ifdef KES_SHELL_RECORDER_EXE
  return DosPath(KES_SHELL_RECORDER_EXE);
#else
  return "";
#endif
}
