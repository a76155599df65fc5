// Test helper: the print-server simulator started as a Linux process from a test under Wine,
// with a configuration of the test's own, and its files removed again.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>

// A Unix path as the DOS path of Wine's drive Z:.
inline std::string DosPath(const std::string& unixPath) {
  std::string dos = "Z:" + unixPath;
  for (char& c : dos)
    if (c == '/') c = '\\';
  return dos;
}

// The simulator at simulatorPath, on one port, ends on the datagram "printsim-stop" or after
// two minutes.
class PrintSimLaunch {
 public:
  // Writes the configuration to <base>.conf, starts the simulator and waits up to waitMs for
  // its ready file <base>.ready, written once every socket is bound. Call under
  // ASSERT_NO_FATAL_FAILURE.
  void Start(const char* simulatorPath, const std::string& base, const char* configuration,
             int port, DWORD waitMs) {
    config = base + ".conf";
    ready = base + ".ready";
    DeleteFileA(DosPath(ready).c_str());
    std::FILE* f = std::fopen(DosPath(config).c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(configuration, f);
    std::fclose(f);
    std::string command = DosPath(simulatorPath) + " --stop-datagram --lifetime 120 --port " +
                          std::to_string(port) + " --ready-file " + ready + " " + config;
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &si, &pi));
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    const DWORD start = GetTickCount();
    while (GetFileAttributesA(DosPath(ready).c_str()) == INVALID_FILE_ATTRIBUTES) {
      ASSERT_LT(GetTickCount() - start, waitMs) << "the simulator did not start";
      Sleep(20);
    }
  }

  void RemoveFiles() const {
    DeleteFileA(DosPath(config).c_str());
    DeleteFileA(DosPath(ready).c_str());
  }

  std::string config, ready;
};
