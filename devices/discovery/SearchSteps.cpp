// The steps of a device search: discovery rounds with their id lists, range scans, address files, single-address queries.
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>

#include <ws2tcpip.h>

#include "Datagram.h"
#include "DiscoveryDatagram.h"
#include "ErrorReport.h"
#include "IpDeviceList.h"
#include "IpDeviceRecord.h"
#include "Messages.h"
#include "PleaseWaitDlg.h"
#include "SearchQuery.h"
#include "SettingsRecords.h"
#include "devices_res.h"
#include "search_res.h"

namespace {

// The maker's own model prefix; range scans keep only its servers (besides the model table's).
std::string MakerModelPrefix() {
  CString text;
  if (text.LoadString(IDS_MAKER_MODEL_PREFIX) && !text.IsEmpty()) return text.str();
  return DiscoveryWire::kDefaultMakerModelPrefix;
}

uint32_t ServerKey(const uint8_t id[DiscoveryWire::kServerIdSize]) {
  return (uint32_t(id[0]) << 16) | (uint32_t(id[1]) << 8) | uint32_t(id[2]);
}

}  // namespace

int CIpDeviceList::BroadcastMs() const { return theProtocolTimeouts.broadcast; }

int CIpDeviceList::WaitForSocket(int timeoutMs) {
  return m_waitWindow->WaitForMessage(static_cast<int>(WM_SOCKETNOTIFY), timeoutMs);
}

void CIpDeviceList::PostRecord(UINT message, CIpDeviceRecord* record) {
  if (m_mainWindow == nullptr ||
      !::PostMessageA(m_mainWindow, message, reinterpret_cast<WPARAM>(record), 0))
    delete record;
}

int CIpDeviceList::PostReplyRecords(const uint8_t* reply, int length, bool first) {
  int result = 0;
  if (first) {
    CIpDeviceRecord* record = new CIpDeviceRecord(m_waitWindow);
    if (record->ParseReply(reply, length) == kStepCancelled) result = kStepCancelled;
    PostRecord(WM_APP_DEVICEFOUND, record);
  }
  char model[kModelPrefixTextSize];
  GetReplyModelPrefix(reply, length, model);
  for (int row = 0; row < theDeviceOidTable.count; ++row) {
    if (std::strcmp(theDeviceOidTable.rows[row].model, model) != 0) continue;
    CIpDeviceRecord* record = new CIpDeviceRecord(m_waitWindow);
    if (record->ParseReply(reply, length) == kStepCancelled) result = kStepCancelled;
    PostRecord(WM_APP_DEVICEFOUND, record);
  }
  return result;
}

int CIpDeviceList::DiscoveryRound(const char* address, int ttl) {
  SOCKET s = INVALID_SOCKET;
  if (CreateDatagramSocket(&s, WaitHwnd()) != 0) {
    CloseSocket(s);
    return kStepNoSocket;
  }
  // Many servers answer a round at once; a small receive buffer would drop most of them, and
  // the rounds could not make up for it (only 179 of them can be silenced). Best effort.
  int receiveBuffer = kDiscoveryReceiveBufferBytes;
  setsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&receiveBuffer), sizeof receiveBuffer);
  if (ttl != 0) {
    DWORD timeToLive = static_cast<DWORD>(ttl);
    setsockopt(s, IPPROTO_IP, IP_MULTICAST_TTL, reinterpret_cast<const char*>(&timeToLive), sizeof timeToLive);
  }

  CDiscoveryIdList ids;
  // Every server heard by this call. Once the id list was emptied (more than 179 servers),
  // servers heard before answer again; they are not posted again, and a round that brings
  // no new server ends the call.
  std::unordered_set<uint32_t> heard;
  uint8_t request[DiscoveryWire::kMaxRequestSize];
  uint8_t reply[DiscoveryWire::kReplyBufferSize];
  char from[kDatagramAddressSize];
  int result = 0;
  bool another = true;
  for (int round = 0; another && round < kMaxDiscoveryRounds; ++round) {
    another = false;
    const int length = BuildDiscoveryRequest(&ids, request, sizeof request);
    int failures = 0;
    while (SendDiscoveryRequest(s, address, request, length) != 0) {
      if (++failures < kMaxDiscoverySendFailures) continue;
      SendDiscoveryRequest(s, address, request, length);
      ReportError(IDS_ERR_DISCOVERY_SEND, kErrorClassApplication, 0, kErrorClassNone, TRUE);
      CloseSocket(s);
      return kStepDone;
    }
    if (ids.IsFull()) ids.Clear();

    result = static_cast<int>(WM_SOCKETNOTIFY);
    while (result == static_cast<int>(WM_SOCKETNOTIFY)) {
      int got;
      while ((got = ReceiveDatagram(s, from, reinterpret_cast<char*>(reply), sizeof reply)) != -1) {
        uint8_t id[DiscoveryWire::kServerIdSize];
        // Too short to name its server: nothing in it can be decoded.
        if (!HasReplySignature(reply, got) || !GetReplyServerId(reply, got, id)) continue;
        if (ids.Contains(id)) continue;
        if (heard.insert(ServerKey(id)).second) {
          another = true;
          if (PostReplyRecords(reply, got, true) == kStepCancelled) {
            result = kStepCancelled;
            break;
          }
        }
        ids.Add(id);  // refused when full
      }
      if (result != kStepCancelled) result = WaitForSocket(BroadcastMs());
    }
    if (result == kStepCancelled) break;
  }
  CloseSocket(s);
  return result == kStepCancelled ? kStepCancelled : kStepDone;
}

int CIpDeviceList::RangeScan(const char* pattern) {
  const char* star = std::strchr(pattern, '*');
  if (star == nullptr) return kStepDone;
  const std::string prefix(pattern, static_cast<size_t>(star - pattern));

  SOCKET s = INVALID_SOCKET;
  if (CreateDatagramSocket(&s, WaitHwnd()) != 0) {
    CloseSocket(s);
    return kStepCancelled;
  }
  const std::string maker = MakerModelPrefix();
  uint8_t request[DiscoveryWire::kRequestIdsOffset];
  const int length = BuildDiscoveryRequest(nullptr, request, sizeof request);
  uint8_t reply[DiscoveryWire::kReplyBufferSize];
  char from[kDatagramAddressSize];
  int result = kStepDone;
  int n = 1;
  while (n < kRangeLastHost) {
    if (WaitForSocket(kRangeBatchWaitMs) == kWaitCancelled) {
      result = kStepCancelled;
      break;
    }
    for (int i = 0; i < kRangeBatchSize; ++i, ++n) {
      const std::string address = prefix + std::to_string(n);
      SendDiscoveryRequest(s, address.c_str(), request, length);
    }
    if (n >= kRangeLastHost - 1 && WaitForSocket(kRangeLastWaitMs) == kWaitCancelled) {
      result = kStepCancelled;
      break;
    }
    int got;
    while ((got = ReceiveDatagram(s, from, reinterpret_cast<char*>(reply), sizeof reply)) != -1) {
      if (!HasReplySignature(reply, got) || got < DiscoveryWire::kHeadSize) continue;
      char model[kModelPrefixTextSize];
      GetReplyModelPrefix(reply, got, model);
      PostReplyRecords(reply, got, maker == model);
    }
  }
  CloseSocket(s);
  return result;
}

int CIpDeviceList::SearchFromFile(const char* path) {
  std::FILE* file = std::fopen(path, "r");
  if (file == nullptr) return 0;
  char piece[kAddressFilePieceSize + 1];
  int r = 0;
  while (r == 0 && std::fgets(piece, sizeof piece, file) != nullptr) {
    const size_t run = std::strspn(piece, ".1234567890");
    // A line without an address (blank, or a note) is passed over rather than queried.
    if (run == 0) continue;
    piece[run] = '\0';
    r = QueryAddress(piece, TRUE);
  }
  std::fclose(file);
  return r;
}

int CIpDeviceList::QueryAddress(const char* address, BOOL postAlways) {
  CIpDeviceRecord* record = new CIpDeviceRecord(m_waitWindow);
  const int r = record->SetAddressAndQuery(address);
  if (r == 0 || postAlways)
    PostRecord(WM_APP_DEVICEADDED, record);
  else
    delete record;
  return r;
}
