// The single query of one address over a datagram socket.
#include "SearchQuery.h"

#include <winsock2.h>
#include <windows.h>

#include <cstring>

#include "Datagram.h"
#include "DiscoveryDatagram.h"
#include "IpDeviceList.h"
#include "Messages.h"
#include "PleaseWaitDlg.h"
#include "SettingsRecords.h"

// Asks one server for its data and waits until that same server replies. QueryIpRecord opens a
// socket that notifies the record's wait window, sends a request without ids through
// SendDiscoveryRequest, and reads datagrams until one has both the right sender and the reply
// signature. Each way out closes the socket, and the record is marked as replied only after a
// match.
int SendDiscoveryRequest(SOCKET s, const char* address, const uint8_t* data, int length) {
  if (inet_addr(address) == INADDR_NONE && std::strcmp(address, DiscoveryWire::kLimitedBroadcastAddress) != 0) return 1;
  return SendToDiscoveryPort(s, address, reinterpret_cast<const char*>(data), length);
}

int QueryIpRecord(CIpDeviceRecord& record, unsigned char* buffer) {
  unsigned char own[DiscoveryWire::kReplyBufferSize];
  unsigned char* reply = buffer != nullptr ? buffer : own;
  record.m_configured = FALSE;
  record.m_replied = FALSE;
  record.Clear();

  CPleaseWaitDlg* wait = record.GetOwner();
  SOCKET s = INVALID_SOCKET;
  if (wait == nullptr || CreateDatagramSocket(&s, wait->GetSafeHwnd()) != 0) {
    CloseSocket(s);
    return kStepNoSocket;
  }
  // Only a cancel ends the query here; after a time-out the request is sent all the same.
  if (wait->WaitForMessage(static_cast<int>(WM_SOCKETNOTIFY), kQuerySocketWaitMs) == kWaitCancelled) {
    CloseSocket(s);
    return kStepCancelled;
  }
  uint8_t request[DiscoveryWire::kRequestIdsOffset];
  const int length = BuildDiscoveryRequest(nullptr, request, sizeof request);
  if (SendDiscoveryRequest(s, record.m_ipAddress, request, length) != 0) {
    CloseSocket(s);
    return kStepNoSocket;
  }

  int result = static_cast<int>(WM_SOCKETNOTIFY);
  char from[kDatagramAddressSize] = "";
  int got = -1;
  // Datagrams from other senders or without the signature are dropped and the next is read at
  // once; the wait comes only when a receive returns -1. Each wait gets the full broadcast period
  // again, so unrelated traffic can make the query last longer than one period.
  while (result == static_cast<int>(WM_SOCKETNOTIFY) &&
         !(std::strcmp(from, record.m_ipAddress) == 0 && HasReplySignature(reply, got))) {
    got = ReceiveDatagram(s, from, reinterpret_cast<char*>(reply), DiscoveryWire::kReplyBufferSize);
    if (got == -1) {
      from[0] = '\0';
      result = wait->WaitForMessage(static_cast<int>(WM_SOCKETNOTIFY), theProtocolTimeouts.broadcast);
    }
  }
  CloseSocket(s);
  // A time-out is reported as kStepNoSocket, the same value as a failed socket or send.
  if (result != static_cast<int>(WM_SOCKETNOTIFY)) return result == kWaitCancelled ? kStepCancelled : kStepNoSocket;

  record.m_replied = TRUE;
  record.DecodeReply(reply, got);
  return kStepDone;
}
