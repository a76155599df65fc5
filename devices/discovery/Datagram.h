// The datagram functions through which the device search talks UDP: one socket per search step.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include "DiscoveryWire.h"

// Size of the sender address texts that ReceiveDatagram fills ("255.255.255.255" and a NUL).
constexpr int kDatagramAddressSize = 16;

// A UDP socket bound to any local port, allowed to broadcast, notifying window with
// WM_SOCKETNOTIFY on read and write. 0 on success; 1 after a reported failure, and then the
// caller closes *out (INVALID_SOCKET when no socket could be made) with CloseSocket.
int CreateDatagramSocket(SOCKET* out, HWND notifyWindow);

// Sends length bytes to the dotted IPv4 address and port: 0 when sent (or when length is
// negative, then nothing is sent), 1 on any error. Nothing is reported.
int SendDatagram(SOCKET s, const char* address, unsigned short port, const char* data, int length);

// SendDatagram to the process-wide discovery port as it stands now.
int SendToDiscoveryPort(SOCKET s, const char* address, const char* data, int length);

// Receives one waiting datagram into buffer: its length, with the sender's dotted address in
// fromAddress; -1 when none is waiting, on any error, or when it is longer than size (then the
// datagram is lost). Nothing is reported.
int ReceiveDatagram(SOCKET s, char fromAddress[kDatagramAddressSize], char* buffer, int size);

// Shuts down sending, discards what is still waiting and closes; INVALID_SOCKET is ignored.
void CloseSocket(SOCKET s);

// The process-wide discovery port that SendToDiscoveryPort sends to (DiscoveryWire::kDefaultPort
// until set); any thread may read it.
void SetDiscoveryPort(unsigned short port);
unsigned short GetDiscoveryPortSetting();
