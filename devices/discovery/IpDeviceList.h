// The device collection of a TCP/IP view and its discovery search on a worker thread.
//
// The search thread sends the discovery request as the view says (a broadcast on the local
// network, then the view's search list: range scans, directed broadcasts, multicasts, address
// files, single addresses), builds a record per answering server and posts it to the main
// window (WM_APP_DEVICEFOUND, WM_APP_DEVICEADDED for single queries), which hands it back to
// AddUniqueDevice. At its end it posts WM_APP_BUILDDONE. Every wait runs through the list's
// silent wait window, whose Cancel ends the search.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <cstdint>

#include "DeviceList.h"
#include "DiscoveryWire.h"

class CDiscoveryIdList;
class CIpDeviceRecord;

// Results of the search steps.
constexpr int kStepDone = 0;
constexpr int kStepNoSocket = -1;
constexpr int kStepCancelled = 2;

// Rounds of one discovery call at most. Rounds end earlier, after the first one that heard no
// server new to this call: with up to 179 servers that is when no id was added to the request,
// with more it stops the rounds that the emptied id list would otherwise keep alive.
constexpr int kMaxDiscoveryRounds = 32;
// Receive buffer asked for on a discovery round's socket.
constexpr int kDiscoveryReceiveBufferBytes = 1 << 20;
// Failed sends of one request before it is sent a last time and the failure reported.
constexpr int kMaxDiscoverySendFailures = 20;
// Range scans: addresses per batch, the last host number, and their waits.
constexpr int kRangeBatchSize = 5;
constexpr int kRangeLastHost = 255;
constexpr int kRangeBatchWaitMs = 500;
constexpr int kRangeLastWaitMs = 2000;
// Address files are read in pieces of at most this many characters.
constexpr int kAddressFilePieceSize = 98;
// The single query's wait for its socket before it sends.
constexpr int kQuerySocketWaitMs = 200;

class CIpDeviceList : public CDeviceList {
 public:
  CIpDeviceList();
  ~CIpDeviceList() override;

  void StartSearch(CViewDefinition* definition) override;
  int FindOrQuery(const char* text) override;

  // The search steps; on the search thread (QueryAddress also on the user-interface thread).
  // 0 done, -1 no socket, 2 cancelled.
  int DiscoveryRound(const char* address, int ttl);
  // 0 done or no '*' in the pattern, 2 cancelled or no socket.
  int RangeScan(const char* pattern);
  // 0, or the first non-zero result of QueryAddress.
  int SearchFromFile(const char* path);
  // The query's result (0, -1, 2); the record is posted when it answered or postAlways is TRUE.
  int QueryAddress(const char* address, BOOL postAlways);

  static UINT __cdecl SearchThread(LPVOID list);

 private:
  void RunSearch();
  void RunSearchList();
  // Posts a record to the main window, which owns it from then on; deleted when it cannot go.
  void PostRecord(UINT message, CIpDeviceRecord* record);
  // Records of one reply: the first one (when first is set) and one for each model-table row
  // named like the reply's model. 2 when a parse inside was cancelled.
  int PostReplyRecords(const uint8_t* reply, int length, bool first);
  int WaitForSocket(int timeoutMs);
  int BroadcastMs() const;
  HWND WaitHwnd() const;

  HWND m_mainWindow;
};

// The maker and deleter of TCP/IP view collections, for the view code's seam.
CDeviceList* MakeIpDeviceList();
void FreeIpDeviceList(CDeviceList* list);
// Installs them into the view code's seam.
void RegisterIpDeviceLists();
