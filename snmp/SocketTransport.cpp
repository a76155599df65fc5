// Datagram sockets of a session with WSAAsyncSelect notification: open, send, receive, traps.
#include "SocketTransport.h"

#include <string.h>

namespace {

const WORD kWinsockVersion = MAKEWORD(1, 1);
const int kFlushSize = 1000;  // the one stale datagram dropped before a send

bool StartWinsock() {
  WSADATA data;
  return WSAStartup(kWinsockVersion, &data) == 0;
}

// Resetting the field makes a second call do nothing, and lets the other calls see that there is
// no socket.
void CloseSocket(uintptr_t* socket) {
  if (*socket != SNMP_NO_SOCKET) {
    closesocket(static_cast<SOCKET>(*socket));
    *socket = SNMP_NO_SOCKET;
  }
}

// A datagram socket bound to the local address and told to post the session's message.
SOCKET MakeNotifyingSocket(const SnmpSocketFamily& family, const SnmpSessionRecord* session,
                           bool trap) {
  SOCKET s = socket(family.family, SOCK_DGRAM, family.protocol);
  if (s == INVALID_SOCKET) return INVALID_SOCKET;
  SnmpSocketAddress local;
  int size = family.localAddress(trap, &local);
  // WSAAsyncSelect also makes the socket non-blocking, so a later receive returns at once when
  // nothing waits. It posts to the session's window, which must therefore exist before the session
  // is opened.
  if (bind(s, &local.any, size) == SOCKET_ERROR ||
      WSAAsyncSelect(s, session->window, session->message, FD_READ) == SOCKET_ERROR) {
    closesocket(s);
    return INVALID_SOCKET;
  }
  return s;
}

// One datagram from socket into octets; false when none waits (or it does not fit).
bool ReceiveFrom(uintptr_t socket, smiOCTETS* octets, SnmpSocketAddress* sender) {
  if (socket == SNMP_NO_SOCKET) return false;
  int senderSize = sizeof *sender;
  memset(sender, 0, sizeof *sender);
  int n = recvfrom(static_cast<SOCKET>(socket), reinterpret_cast<char*>(octets->ptr),
                   static_cast<int>(octets->len), 0, &sender->any, &senderSize);
  // A datagram longer than the buffer also ends here: Winsock reports an error and discards the
  // rest of it.
  if (n == SOCKET_ERROR) return false;
  // On entry len is the buffer's capacity, on success the number of bytes received; a failure
  // leaves it unchanged.
  octets->len = static_cast<smiUINT32>(n);
  return true;
}

}  // namespace

uint32_t SnmpSocketStartup() { return StartWinsock() ? uint32_t(SNMPAPI_SUCCESS) : uint32_t(SNMPAPI_FAILURE); }

uint32_t SnmpSocketCleanup() {
  WSACleanup();
  return SNMPAPI_SUCCESS;
}

// The family's member pointers choose which of the session's socket pairs and open flags is used,
// so one body serves both networks. The flag is set last, and only when the datagram socket is
// ready.
uint32_t SnmpSocketOpen(const SnmpSocketFamily& family, SnmpSessionRecord* session) {
  if (!StartWinsock()) return SNMPAPI_FAILURE;
  SnmpSocketPair& sockets = session->*family.sockets;
  SOCKET s = MakeNotifyingSocket(family, session, false);
  if (s == INVALID_SOCKET) {
    // Balances the start-up above: this session holds no socket to close later.
    WSACleanup();
    return SNMPAPI_TL_NOT_INITIALIZED;
  }
  sockets.datagram = static_cast<uintptr_t>(s);
  // Opening never makes a trap socket; SnmpSocketRegister does that on request.
  sockets.trap = SNMP_NO_SOCKET;
  session->*family.openFlag = 1;
  return SNMPAPI_SUCCESS;
}

// Works with or without a trap socket. With the flag cleared, the next send or registration opens
// the session again.
uint32_t SnmpSocketClose(const SnmpSocketFamily& family, SnmpSessionRecord* session) {
  SnmpSocketPair& sockets = session->*family.sockets;
  CloseSocket(&sockets.datagram);
  CloseSocket(&sockets.trap);
  session->*family.openFlag = 0;
  return SNMPAPI_SUCCESS;
}

uint32_t SnmpSocketSend(const SnmpSocketFamily& family, SnmpSessionRecord* session,
                        const SnmpEntityRecord* destination, const smiOCTETS* octets) {
  // The first send opens the session if needed, and an error from opening is returned as it is.
  if (!(session->*family.openFlag)) {
    uint32_t opened = SnmpSocketOpen(family, session);
    if (opened != SNMPAPI_SUCCESS) return opened;
  }
  SOCKET s = static_cast<SOCKET>((session->*family.sockets).datagram);
  // An answer that came after its request was given up would be taken for this one's.
  u_long waiting = 0;
  if (ioctlsocket(s, FIONREAD, &waiting) == 0 && waiting > 0) {
    char stale[kFlushSize];
    // The result does not matter: a datagram over 1000 bytes gives an error but is still removed
    // from the queue. At most one is dropped, so a second one waiting stays.
    recv(s, stale, sizeof stale, 0);
  }
  SnmpSocketAddress agent;
  int size = family.agentAddress(destination, &agent);
  int sent = sendto(s, reinterpret_cast<const char*>(octets->ptr), static_cast<int>(octets->len), 0,
                    &agent.any, size);
  // Success means only that the datagram was handed to the network, not that it arrived.
  return sent == SOCKET_ERROR ? uint32_t(SNMPAPI_NOOP) : uint32_t(SNMPAPI_SUCCESS);
}

uint32_t SnmpSocketReceive(const SnmpSocketFamily& family, SnmpSessionRecord* session,
                           SnmpEntityRecord* source, SnmpEntityRecord* destination,
                           smiOCTETS* octets) {
  const SnmpSocketPair& sockets = session->*family.sockets;
  SnmpSocketAddress sender;
  smiUINT32 capacity = octets->len;
  // Answers come before traps: the trap socket is read only when the datagram socket yields
  // nothing. One call delivers at most one datagram.
  if (!ReceiveFrom(sockets.datagram, octets, &sender)) {
    octets->len = capacity;
    if (!ReceiveFrom(sockets.trap, octets, &sender)) {
      octets->len = capacity;
      return SNMPAPI_NOOP;
    }
  }
  family.senderToEntity(&sender, source);
  SnmpSocketAddress zero;
  // The receive call reports only the sender, so the destination becomes the entity of an all-zero
  // address.
  memset(&zero, 0, sizeof zero);
  family.senderToEntity(&zero, destination);
  return SNMPAPI_SUCCESS;
}

uint32_t SnmpSocketRegister(const SnmpSocketFamily& family, SnmpSessionRecord* session,
                            uint32_t state) {
  SnmpSocketPair& sockets = session->*family.sockets;
  // State 0 closes the trap socket, 1 opens it, and other values only make sure that the session
  // is open. Registering twice keeps the existing trap socket.
  if (state != 0) {
    if (!(session->*family.openFlag)) {
      uint32_t opened = SnmpSocketOpen(family, session);
      if (opened != SNMPAPI_SUCCESS) return opened;
    }
    if (state == 1 && sockets.trap == SNMP_NO_SOCKET) {
      SOCKET s = MakeNotifyingSocket(family, session, true);
      // The session stays open for sending and receiving when the trap socket cannot be had.
      if (s == INVALID_SOCKET) return SNMPAPI_TL_NOT_AVAILABLE;
      sockets.trap = static_cast<uintptr_t>(s);
    }
  } else if (session->*family.openFlag) {
    // Only trap reception ends; the datagram socket stays open.
    CloseSocket(&sockets.trap);
  }
  return SNMPAPI_SUCCESS;
}
