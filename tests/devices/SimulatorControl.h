// Test helper under Wine: Wine's path of a Unix file, and the stop of a print-server simulator
// started as a Linux process (its stop datagram, then the wait for its ready file to go).
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <string>

namespace sim_control {

// A Unix path as the DOS path of Wine's drive Z:.
inline std::string DosPath(const std::string& unixPath) {
  std::string dos = "Z:" + unixPath;
  for (char& c : dos)
    if (c == '/') c = '\\';
  return dos;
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

}  // namespace sim_control
