// Test harness of the device search under Wine: the simulator as a Linux process, a main window
// that hands posted records to the list as the frame does, and a message loop until the build ends.
#pragma once

#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Datagram.h"
#include "DeviceList.h"
#include "IpDeviceRecord.h"
#include "MessagePump.h"
#include "Messages.h"
#include "RecordTexts.h"
#include "RecordTextsWin.h"
#include "SearchRecordServices.h"
#include "SettingsRecords.h"
#include "Snmp.h"
#include "WinApp.h"
#include "SimulatorControl.h"
#include "WinsockFixture.h"
#include "Wnd.h"

namespace search_test {

using sim_control::DosPath;

inline std::string TempBase(const char* what) {
  return "/tmp/kes-search-" + std::string(what) + "-" + std::to_string(GetCurrentProcessId());
}

inline bool WriteFile(const std::string& unixPath, const std::string& text) {
  FILE* f = std::fopen(DosPath(unixPath).c_str(), "w");
  if (f == nullptr) return false;
  std::fputs(text.c_str(), f);
  std::fclose(f);
  return true;
}

// Whether the discovery multicast group is routed to the loopback interface for this run (the
// test fixture routes it); the reason when it is not.
inline bool MulticastRouted(std::string* why) {
  char text[200] = "";
  FILE* f = std::fopen(DosPath(KES_SEARCH_ROUTE_STATUS).c_str(), "r");
  if (f != nullptr) {
    if (std::fgets(text, sizeof text, f) == nullptr) text[0] = '\0';
    std::fclose(f);
  }
  if (std::strncmp(text, "lo", 2) == 0) return true;
  *why = text[0] != '\0' ? text : "the route set-up did not run";
  return false;
}

// The simulator on loopback with a configuration of the test's own; its complaints are shown
// when it does not start.
class Simulator : public sim_control::PrintSimulator {
 public:
  // stopAddress: one address a server of the configuration listens on.
  bool Start(const std::string& name, const std::string& config, unsigned short port, const std::string& stopAddress,
             const std::string& extraOptions = "") {
    sim_control::SimulatorLaunch launch;
    launch.base = TempBase(name.c_str());
    launch.config = config;
    launch.port = port;
    launch.stopAddress = stopAddress;
    launch.options = extraOptions;
    std::string why;
    if (PrintSimulator::Start(launch, &why)) return true;
    std::printf("simulator: %s\n", why.c_str());
    return false;
  }
};

// What the main window saw of one search.
struct FrameLog {
  CDeviceList* list = nullptr;
  int found = 0;           // WM_APP_DEVICEFOUND
  int added = 0;           // WM_APP_DEVICEADDED
  int kept = 0;            // records AddUniqueDevice took
  int buildDone = 0;
  int afterDone = 0;       // records that came after WM_APP_BUILDDONE
  std::vector<WPARAM> statusTexts;
  std::map<std::string, int> postedPerAddress;  // hardware address (or "ip:" + IP of a silent one)
};

inline FrameLog& Log() {
  static FrameLog log;
  return log;
}

inline LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  FrameLog& log = Log();
  switch (message) {
    case WM_APP_DEVICEFOUND:
    case WM_APP_DEVICEADDED: {
      CIpDeviceRecord* record = reinterpret_cast<CIpDeviceRecord*>(wParam);
      (message == WM_APP_DEVICEFOUND ? log.found : log.added)++;
      if (log.buildDone) ++log.afterDone;
      std::string key = record->HasReplied() ? std::string(record->m_hardwareAddress)
                                             : "ip:" + std::string(record->m_ipAddress);
      ++log.postedPerAddress[key];
      if (log.list != nullptr) {
        if (log.list->AddUniqueDevice(record) >= 0) ++log.kept;
      } else {
        delete record;
      }
      return 1;
    }
    case WM_APP_BUILDDONE:
      ++log.buildDone;
      return 1;
    case WM_APP_STATUSTEXT:
      log.statusTexts.push_back(wParam);
      return 1;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

// Runs the thread's message loop until the build ended or timeoutMs passed; true when it ended.
inline bool PumpUntilBuildDone(DWORD timeoutMs) {
  return test_pump::PumpUntil([] { return Log().buildDone != 0; }, timeoutMs);
}

using test_pump::PumpFor;

// The application object, Windows Sockets and a visible main window for a whole test program.
class SearchEnvironment : public ::testing::Environment {
 public:
  SearchEnvironment(CWinApp* app, unsigned short port, int broadcastMs) : m_app(app), m_port(port), m_broadcast(broadcastMs) {}
  void SetUp() override {
    ASSERT_TRUE(m_winsock.Start());
    // Views that show extended columns read them over SNMP during the search.
    smiUINT32 major, minor, level, translate, retransmit;
    ASSERT_NE(SnmpStartup(&major, &minor, &level, &translate, &retransmit), 0u);
    SetRecordTextLoader(LoadRecordTextFromStringTable);
    InstallSearchRecordServices(nullptr);
    SetDiscoveryPort(m_port);
    theProtocolTimeouts.broadcast = m_broadcast;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "KesSearchTestFrame";
    RegisterClassA(&wc);
    HWND window = CreateWindowA("KesSearchTestFrame", "Search test frame", WS_OVERLAPPEDWINDOW, 50, 50, 400, 300,
                                nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(window, nullptr);
    ShowWindow(window, SW_SHOW);
    m_frame.Attach(window);
    m_app->m_pMainWnd = &m_frame;
  }
  void TearDown() override {
    m_app->m_pMainWnd = nullptr;
    HWND window = m_frame.Detach();
    DestroyWindow(window);
    SetIpRecordServices(nullptr);
    SnmpCleanup();
    m_winsock.Stop();
  }

 private:
  CWinApp* m_app;
  unsigned short m_port;
  int m_broadcast;
  CWnd m_frame;
  WinsockSession m_winsock;
};

}  // namespace search_test
