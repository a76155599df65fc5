// Test helper under Wine: Wine's path of a Unix file, and the one start and stop of the print-server
// simulator run as a Linux process (its ready file, its stop datagram).
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <cstdio>
#include <initializer_list>
#include <string>

#include "MessagePump.h"
#include "WinePath.h"

namespace sim_control {

using ::DosPath;

// Starts a command line and hands back the new process's handle (of a Linux program, whatever
// Wine gives); false when it cannot start.
inline bool StartProcess(std::string command, HANDLE* process) {
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
  CloseHandle(pi.hThread);
  *process = pi.hProcess;
  return true;
}

// Waits up to 30 s (timeoutMs) for the ready file the simulator writes once every socket is bound; false
// when it did not come.
[[nodiscard]] inline bool WaitReadyFile(const std::string& readyPath, DWORD timeoutMs = 30000) {
  return test_pump::PollUntil(
      [&] { return GetFileAttributesA(DosPath(readyPath).c_str()) != INVALID_FILE_ATTRIBUTES; }, timeoutMs);
}

// The simulator's stop datagram, sent to one address a server of its configuration listens on.
inline void SendStopDatagram(unsigned short port, const std::string& address) {
  SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
  static const char kStop[] = "printsim-stop";
  sockaddr_in to = {};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = inet_addr(address.c_str());
  sendto(s, kStop, sizeof kStop - 1, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  closesocket(s);
}

// The handle of a Linux process started from under Wine tells nothing about its end; the
// simulator removes its ready file once its sockets are closed, so the next one can bind the
// same addresses. Waits up to 20 s for that; false when the file stayed.
constexpr DWORD kSimulatorStopMs = 20000;
[[nodiscard]] inline bool WaitReadyFileGone(const std::string& readyPath) {
  return test_pump::PollUntil(
      [&] { return GetFileAttributesA(DosPath(readyPath).c_str()) == INVALID_FILE_ATTRIBUTES; }, kSimulatorStopMs);
}

// Reads a whole text file (a Unix path); empty when there is none.
inline std::string ReadText(const std::string& unixPath) {
  std::string text;
  char line[300];
  if (FILE* f = std::fopen(DosPath(unixPath).c_str(), "r")) {
    while (std::fgets(line, sizeof line, f) != nullptr) text += line;
    std::fclose(f);
  }
  return text;
}

// How a simulator is started.
struct SimulatorLaunch {
  std::string base;         // Unix path its files are named after: .conf, .ready, .out, .err
  std::string config;       // its configuration
  unsigned short port = 0;  // its discovery port
  std::string stopAddress;  // one address a server of the configuration listens on
  std::string options;      // more options, such as "--verbose"
  // A command (the DOS path of a Linux program and its arguments) that runs the shell, which
  // runs the simulator: such as nsenter into a network namespace. Empty: the shell itself.
  std::string launcher;
  // Where its standard output goes, kept after it ends; empty: <base>.out, removed with the rest.
  std::string outputPath;
  int lifetimeSeconds = 280;  // it ends by itself after this, should nobody stop it
  DWORD readyMs = 30000;
};

// The simulator as a Linux process, with a configuration of the test's own: started once it
// has bound every socket (its ready file), stopped by its stop datagram once its sockets are
// closed again, and its files removed.
class PrintSimulator {
 public:
  PrintSimulator() = default;
  PrintSimulator(const PrintSimulator&) = delete;
  PrintSimulator& operator=(const PrintSimulator&) = delete;
  ~PrintSimulator() { Stop(); }

  // False, with the reason in *why (and what the simulator complained of), when it did not
  // get ready.
  bool Start(const SimulatorLaunch& launch, std::string* why) {
    Stop();
    if (m_stopTimedOut) return Fail(why, "the previous simulator did not close its sockets");
    m_port = launch.port;
    m_stopAddress = launch.stopAddress;
    m_config = launch.base + ".conf";
    m_ready = launch.base + ".ready";
    m_errors = launch.base + ".err";
    m_output = launch.outputPath.empty() ? launch.base + ".out" : launch.outputPath;
    m_ownOutput = launch.outputPath.empty();
    DeleteFileA(DosPath(m_ready).c_str());
    FILE* f = std::fopen(DosPath(m_config).c_str(), "w");
    if (f == nullptr) return Fail(why, "cannot write " + m_config);
    std::fputs(launch.config.c_str(), f);
    std::fclose(f);
    // Through the shell, so that its output and its complaints land in files. A Linux program
    // started from under Wine gets its arguments unchanged.
    const std::string shell = launch.launcher.empty() ? DosPath("/bin/sh") : launch.launcher + " /bin/sh";
    const std::string command = shell + " -c \"exec '" + std::string(KES_PRINTSIM_PATH) +
                                "' --stop-datagram --lifetime " + std::to_string(launch.lifetimeSeconds) +
                                " --port " + std::to_string(launch.port) + " --ready-file '" + m_ready + "' " +
                                launch.options + " '" + m_config + "' >'" + m_output + "' 2>'" + m_errors + "'\"";
    if (!StartProcess(command, &m_process)) return Fail(why, "cannot start " + command);
    // The handle of a Linux process started from under Wine does not tell its end.
    if (!WaitReadyFile(m_ready, launch.readyMs))
      return Fail(why, "the simulator did not get ready: " + command + "\n" + ReadText(m_errors));
    m_running = true;
    return true;
  }

  void Stop() {
    if (m_running) {
      SendStopDatagram(m_port, m_stopAddress);
      m_running = false;
    }
    if (m_process != nullptr) {
      // A simulator that keeps its sockets would refuse the next one's binds: that start says so.
      m_stopTimedOut = !WaitReadyFileGone(m_ready);
      CloseHandle(m_process);
      m_process = nullptr;
    }
    for (std::string* file : {&m_config, &m_errors, &m_ready}) Remove(file);
    if (m_ownOutput) Remove(&m_output);
  }

  // What the simulator printed so far (with --verbose, a line per request).
  std::string Output() const { return ReadText(m_output); }

 private:
  static bool Fail(std::string* why, const std::string& text) {
    if (why != nullptr) *why = text;
    return false;
  }
  static void Remove(std::string* file) {
    if (!file->empty()) DeleteFileA(DosPath(*file).c_str());
    file->clear();
  }

  unsigned short m_port = 0;
  std::string m_stopAddress, m_config, m_ready, m_errors, m_output;
  bool m_ownOutput = true;
  HANDLE m_process = nullptr;
  bool m_running = false;
  bool m_stopTimedOut = false;
};

}  // namespace sim_control
