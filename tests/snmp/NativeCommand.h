// Runs a command of the Linux host from a test under Wine (net-snmp's tools), bounded in time.
// Wine starts a Unix program through CreateProcess but cannot wait for it, so the command
// leaves its exit code in a file that the test polls for.
#pragma once

#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "MessagePump.h"
#include "WinePath.h"

class NativeCommand {
 public:
  // scratchDir: a Unix directory for the command's output files.
  explicit NativeCommand(const std::string& scratchDir) : m_dir(scratchDir) {}

  // Runs command with /bin/sh (it must not contain double quotes). False when it could not
  // start or did not end within timeoutMs; else its exit code in *code and output in *out.
  [[nodiscard]] bool Run(const std::string& command, std::string* out, int* code, DWORD timeoutMs = 30000) {
    char tag[64];
    static int s_count;
    snprintf(tag, sizeof tag, "/cmd-%lu-%d", GetCurrentProcessId(), ++s_count);
    std::string base = m_dir + tag;
    // Files of an earlier run of this test program must not pass for this command's.
    DeleteFileA(DosPath(base + ".rc").c_str());
    DeleteFileA(DosPath(base + ".out").c_str());
    std::string script = "(" + command + ") >" + base + ".out 2>&1; echo $? >" + base +
                         ".tmp; mv " + base + ".tmp " + base + ".rc";
    std::string line = "Z:\\bin\\sh -c \"" + script + "\"";
    STARTUPINFOA si;
    ZeroMemory(&si, sizeof si);
    si.cb = sizeof si;
    PROCESS_INFORMATION pi;
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
      return false;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    std::string rc;
    // A Unix child gives Wine nothing to wait on.
    if (!test_pump::PollUntil([&] { return ReadFile(base + ".rc", &rc); }, timeoutMs)) return false;
    *code = atoi(rc.c_str());
    ReadFile(base + ".out", out);
    return true;
  }

 private:
  static bool ReadFile(const std::string& unixPath, std::string* text) {
    FILE* f = fopen(DosPath(unixPath).c_str(), "rb");
    if (!f) return false;
    text->clear();
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) text->append(buffer, n);
    fclose(f);
    return true;
  }

  std::string m_dir;
};
