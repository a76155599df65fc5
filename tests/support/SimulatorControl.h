// Test helper under Wine: Wine's path of a Unix file, and the start and stop of a print-server
// simulator run as a Linux process (its ready file, its stop datagram).
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <initializer_list>
#include <string>

namespace sim_control {

// A Unix path as the DOS path of Wine's drive Z:.
inline std::string DosPath(const std::string& unixPath) {
  std::string dos = "Z:" + unixPath;
  for (char& c : dos)
    if (c == '/') c = '\\';
  return dos;
}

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

// Waits up to 30 s for the ready file the simulator writes once every socket is bound; false
// when it did not come.
inline bool WaitReadyFile(const std::string& readyPath) {
  const DWORD start = GetTickCount();
  while (GetFileAttributesA(DosPath(readyPath).c_str()) == INVALID_FILE_ATTRIBUTES) {
    if (GetTickCount() - start > 30000) return false;
    Sleep(20);
  }
  return true;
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
// same addresses. Waits up to 20 s for that.
inline void WaitReadyFileGone(const std::string& readyPath) {
  const DWORD start = GetTickCount();
  while (GetFileAttributesA(DosPath(readyPath).c_str()) != INVALID_FILE_ATTRIBUTES && GetTickCount() - start < 20000)
    Sleep(20);
}

// Ends a simulator started with StartProcess: the stop datagram while it runs, then the wait
// for its ready file to go, and the process handle closed; then its files are removed.
inline void StopSimulator(unsigned short port, const std::string& stopAddress, bool* running,
                          HANDLE* process, const std::string& readyPath,
                          std::initializer_list<const std::string*> files) {
  if (*running) {
    SendStopDatagram(port, stopAddress);
    *running = false;
  }
  if (*process != nullptr) {
    WaitReadyFileGone(readyPath);
    CloseHandle(*process);
    *process = nullptr;
  }
  for (const std::string* file : files) {
    if (!file->empty()) DeleteFileA(DosPath(*file).c_str());
  }
}

}  // namespace sim_control
