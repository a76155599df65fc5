// Test stand-in for the network behind a view's search: a device collection whose search hands
// over a table of servers through the main window's queue, as the real search's thread does,
// and then ends, or keeps running until it is stopped (the view manager's stop cancels its
// wait, as it cancels the real one's) or ended by the test. Everything between the search and
// the list is the program's own: the main frame's routing and the view manager.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "DeviceList.h"
#include "IpDeviceRecord.h"
#include "Messages.h"
#include "PleaseWaitDlg.h"
#include "ViewServices.h"
#include "WinApp.h"

namespace stand_in {

// One server as the stand-in search reports it.
struct Server {
  std::string name;
  std::string ip;
  std::string hw;
  int ports = 1;
  bool configured = true;
  std::string portNames[kMaxDevicePorts];
};

inline Server S(const char* name, const char* ip, const char* hw, int ports = 1, bool configured = true) {
  Server s;
  s.name = name;
  s.ip = ip;
  s.hw = hw;
  s.ports = ports;
  s.configured = configured;
  return s;
}

// The servers that the next searches find, how many searches started, and whether a search
// keeps running after it handed its servers over.
struct SearchTable {
  std::vector<Server> servers;
  int searches = 0;
  bool keepsRunning = false;
  // Servers that answer a query of their address (Search for an address not in the list): the
  // answer reaches the main window as the real query's does.
  std::vector<Server> answering;
};
inline SearchTable& Searches() {
  static SearchTable table;
  return table;
}

inline CIpDeviceRecord* MakeRecord(const Server& s) {
  auto* record = new CIpDeviceRecord(nullptr);
  CDeviceRecord::StoreText(record->m_systemName, s.name.c_str());
  CDeviceRecord::StoreText(record->m_ipAddress, s.ip.c_str());
  CDeviceRecord::StoreText(record->m_hardwareAddress, s.hw.c_str());
  for (int p = 0; p < kMaxDevicePorts; ++p) CDeviceRecord::StoreText(record->m_portName[p], s.portNames[p].c_str());
  record->m_portCount = s.ports;
  record->m_configured = s.configured ? TRUE : FALSE;
  record->m_replied = TRUE;
  record->m_statusBits = 0;
  return record;
}

// A message id that only EndRunningSearch sends to a running search's wait window.
constexpr UINT kEndSearchMessage = WM_APP + 0x3F0;

class StandInDeviceList : public CDeviceList {
 public:
  StandInDeviceList() { m_kind = kDeviceListKindIp; }
  ~StandInDeviceList() override {
    if (m_thread.joinable()) m_thread.join();
  }

  void StartSearch(CViewDefinition* definition) override {
    if (m_thread.joinable()) m_thread.join();
    m_definition = definition;
    RemoveAllDevices();
    ++Searches().searches;
    HWND main = AfxGetSafeHwnd(AfxGetMainWnd());
    for (const Server& s : Searches().servers) {
      CIpDeviceRecord* record = MakeRecord(s);
      if (main == nullptr || !::PostMessageA(main, WM_APP_DEVICEFOUND, reinterpret_cast<WPARAM>(record), 0)) delete record;
    }
    if (!Searches().keepsRunning) {
      if (main != nullptr) ::PostMessageA(main, WM_APP_BUILDDONE, 0, 0);
      return;
    }
    // Busy until the view manager's stop cancels the wait, or the test ends the search; then,
    // as the real search does, idle first and the end of the build posted after. The wait is
    // taken in short steps: the wait window counts an end only once a wait for it has begun,
    // and the test may ask for the end before the thread's first wait.
    m_endAsked = false;
    m_busy = TRUE;
    m_thread = std::thread([this, main] {
      for (int waited = 0; !m_endAsked && waited < kSearchLimitMs; waited += kEndStepMs) {
        if (m_waitWindow->WaitForMessage(static_cast<int>(kEndSearchMessage), kEndStepMs) == kWaitCancelled) break;
      }
      m_busy = FALSE;
      if (main != nullptr) ::PostMessageA(main, WM_APP_BUILDDONE, 0, 0);
    });
  }

  // A record holding the text in one of its fields; else, for the address of an answering
  // server, its record on its way to the main window.
  int FindOrQuery(const char* text) override {
    for (int i = 0; i < GetSize(); ++i) {
      CDeviceRecord* record = GetDevice(i);
      for (int id = 0; id < kDeviceColumnCount; ++id) {
        const char* field = record->GetField(id);
        if (field != nullptr && *field != '\0' && std::strcmp(field, text) == 0) return i;
      }
    }
    HWND main = AfxGetSafeHwnd(AfxGetMainWnd());
    for (const Server& s : Searches().answering) {
      if (main == nullptr || s.ip != text) continue;
      CIpDeviceRecord* record = MakeRecord(s);
      if (::PostMessageA(main, WM_APP_DEVICEADDED, reinterpret_cast<WPARAM>(record), 0)) return kFindQueried;
      delete record;
    }
    return kFindNone;
  }

  // A running search finds more servers: their records go to the main window as the search
  // thread's do; false when none runs.
  bool PostFound(const std::vector<Server>& servers) {
    HWND main = AfxGetSafeHwnd(AfxGetMainWnd());
    if (!IsBusy() || main == nullptr) return false;
    for (const Server& s : servers) {
      CIpDeviceRecord* record = MakeRecord(s);
      if (!::PostMessageA(main, WM_APP_DEVICEFOUND, reinterpret_cast<WPARAM>(record), 0)) {
        delete record;
        return false;
      }
    }
    return true;
  }

  // Ends a running search as if its last step had come back; false when none runs.
  bool EndRunningSearch() {
    if (!IsBusy() || m_waitWindow->GetSafeHwnd() == nullptr) return false;
    m_endAsked = true;
    ::PostMessageA(m_waitWindow->GetSafeHwnd(), kEndSearchMessage, 0, 0);
    return true;
  }

 private:
  // A running stand-in search ends by itself after this, so that no test can hang on it.
  static constexpr int kSearchLimitMs = 60000;
  // One step of a running search's wait.
  static constexpr int kEndStepMs = 100;
  std::thread m_thread;
  std::atomic<bool> m_endAsked{false};
};

inline CDeviceList* MakeStandInList() { return new StandInDeviceList; }
inline void FreeStandInList(CDeviceList* list) { delete list; }

// The program's own view services with the stand-in in place of the network's search.
inline ViewServices StandInServices() {
  ViewServices services = ProgramViewServices();
  services.makeList = MakeStandInList;
  services.freeList = FreeStandInList;
  return services;
}

// A fresh start: no servers, no searches counted, searches that end at once.
inline void ResetSearches() { Searches() = SearchTable(); }

}  // namespace stand_in
