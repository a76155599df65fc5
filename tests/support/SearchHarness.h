// Test harness of the device search under Wine: the simulator as a Linux process, and the
// program's own main frame and view manager around the real search. A test stores its view, the
// application loads it and binds it to the frame as start-up does, the view manager starts the
// search as Refresh List does, and the records reach the view's collection through the frame's
// routing; a spy notes what reached the frame before the frame handled it.
#pragma once

#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Datagram.h"
#include "DeviceList.h"
#include "IpDeviceList.h"
#include "IpDeviceRecord.h"
#include "MainFrame.h"
#include "MessagePump.h"
#include "MessageSpy.h"
#include "Messages.h"
#include "ProgramFrame.h"
#include "ProgramTestApp.h"
#include "RecordTexts.h"
#include "RecordTextsWin.h"
#include "RegistryTestKey.h"
#include "SettingsNames.h"
#include "SettingsRecords.h"
#include "SimulatorControl.h"
#include "Snmp.h"
#include "ViewManager.h"
#include "ViewRegistryNames.h"
#include "ViewServices.h"
#include "WinApp.h"
#include "WindowShot.h"
#include "WinsockFixture.h"

namespace search_test {

using sim_control::DosPath;

inline std::string TempBase(const char* what) { return ScratchPath(std::string("search-") + what); }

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

// What reached the main frame during one search, noted before the frame handled it.
struct SearchLog {
  int found = 0;       // WM_APP_DEVICEFOUND
  int added = 0;       // WM_APP_DEVICEADDED
  int buildsDone = 0;  // WM_APP_BUILDDONE
  int afterDone = 0;   // records that came after WM_APP_BUILDDONE
  std::vector<WPARAM> statusTexts;              // WM_APP_STATUSTEXT, in order
  std::map<std::string, int> postedPerAddress;  // hardware address (or "ip:" + IP of a silent one)
  // When the first end of a build reached the frame; without a spy, when the frame had taken it.
  LARGE_INTEGER doneAt = {};

  // Records posted for that key (see postedPerAddress).
  int Posted(const std::string& key) const {
    const auto it = postedPerAddress.find(key);
    return it != postedPerAddress.end() ? it->second : 0;
  }
};

// The columns of a new view: none of them is read over SNMP.
constexpr char kPlainColumns[] = "System Name,NW Name,IP Address";

// A TCP/IP view as a search test stores it.
struct SearchView {
  bool netSearch = false;            // the broadcast on the local network
  bool listBuild = true;             // the search list
  std::vector<std::string> entries;  // the search list, in order
  std::string columns = kPlainColumns;
};

// The program's main frame and the application's view manager bound to it, with the program's
// own view services: the real TCP/IP collections searching the network.
class SearchHost {
 public:
  SearchHost() = default;
  ~SearchHost() { Close(); }
  SearchHost(const SearchHost&) = delete;
  SearchHost& operator=(const SearchHost&) = delete;

  // The view stored as the only one and the current one under the application's key, the frame
  // made (once), the program's view services installed and the view tree loaded and bound to the
  // frame by the application, as start-up does; false, saying why, when a step failed.
  [[nodiscard]] bool Open(const SearchView& view, std::string* why) {
    ClearSettings();
    if (!StoreView(view)) return Fail(why, "the view could not be stored");
    if (!frame_.Make(kFrameWidth, kFrameHeight)) return Fail(why, "the main frame could not be made");
    if (noting_ && !MakeSpy()) return Fail(why, "the spy on the frame could not be set");
    TestApp().InstallViewServices(ProgramViewServices());
    if (TestApp().BindViews(frame_.Get()) != kLoadViewsDone) return Fail(why, "the view tree was not loaded");
    if (Collection() == nullptr) return Fail(why, "the view has no TCP/IP collection");
    ClearLog();
    return true;
  }
  // A new build of the view, started as Refresh List starts it.
  void StartSearch() {
    ClearLog();
    Manager().Refresh();
  }
  // Runs the thread's messages until the frame took the end of the build; false after timeoutMs.
  [[nodiscard]] bool WaitForEnd(DWORD timeoutMs) {
    const bool ended =
        test_pump::PumpUntil([this] { return (!noting_ || log_.buildsDone > 0) && !Busy(); }, timeoutMs);
    if (ended && !noting_) QueryPerformanceCounter(&log_.doneAt);
    return ended;
  }
  [[nodiscard]] bool Search(DWORD timeoutMs) {
    StartSearch();
    return WaitForEnd(timeoutMs);
  }
  // The view opened, searched to the end of its build and what came after that handled; false,
  // saying why, when a step failed.
  [[nodiscard]] bool SearchToEnd(const SearchView& view, DWORD timeoutMs, std::string* why) {
    if (!Open(view, why)) return false;
    if (!Search(timeoutMs)) return Fail(why, "the end of the build did not reach the frame");
    test_pump::PumpFor(kLateMs);
    return true;
  }
  // Whether a build runs, as the frame and its commands see it.
  bool Busy() const { return frame_.Get() != nullptr && frame_.Get()->IsBusy(); }

  // The view's device collection, the one its list shows.
  CIpDeviceList* Collection() { return dynamic_cast<CIpDeviceList*>(Manager().GetDefinition().GetCollection()); }
  // The record of the collection with that hardware address, or of that IP address without a reply.
  const CIpDeviceRecord* Held(const char* hardwareAddress) {
    return Find([&](const CIpDeviceRecord& r) { return std::strcmp(r.m_hardwareAddress, hardwareAddress) == 0; });
  }
  const CIpDeviceRecord* HeldSilent(const char* ip) {
    return Find([&](const CIpDeviceRecord& r) { return !r.HasReplied() && std::strcmp(r.m_ipAddress, ip) == 0; });
  }

  // The frame as the screen shows it, saved under that name when KES_SCREENSHOTS names a folder.
  void SaveShot(const char* file) const { Shot(frame_.Hwnd(), file); }

  // A spy notes what reaches the frame (Log) from Open on. Its hook costs a round trip to the
  // Wine server for every message the thread takes, so a benchmark times the program's own path
  // without it; StartNoting is false when the spy could not be set.
  void StopNoting() {
    noting_ = false;
    spy_.reset();
  }
  [[nodiscard]] bool StartNoting() {
    noting_ = true;
    return frame_.Hwnd() == nullptr || MakeSpy();
  }

  const SearchLog& Log() const { return log_; }
  void ClearLog() {
    log_ = SearchLog();
    if (spy_ != nullptr) spy_->Clear();
  }

  // The view tree let go (a running search is stopped first, while the frame still takes its
  // messages), the frame closed, the settings removed.
  void Close() {
    TestApp().GetViewManager().Unload();
    spy_.reset();
    frame_.Close();
    ClearSettings();
  }

 private:
  static constexpr int kFrameWidth = 760;
  static constexpr int kFrameHeight = 420;
  static constexpr char kViewName[] = "Search";
  // How long messages are still handled after the end of a build, for whatever the frame gets late.
  static constexpr DWORD kLateMs = 300;

  bool MakeSpy() {
    if (spy_ == nullptr) {
      spy_ = std::make_unique<test_spy::MessageSpy>(
          frame_.Hwnd(), std::initializer_list<UINT>{WM_APP_DEVICEFOUND, WM_APP_DEVICEADDED, WM_APP_BUILDDONE,
                                                     WM_APP_STATUSTEXT},
          [this](const MSG& msg) { Note(msg); });
    }
    return spy_->Watching();
  }
  static bool Fail(std::string* why, const char* what) {
    if (why != nullptr) *why = what;
    return false;
  }
  static CViewManager& Manager() { return TestApp().GetViewManager(); }
  static void ClearSettings() { DeleteRegistryTree(HKEY_CURRENT_USER, TestApp().SettingsKey()); }

  static bool StoreView(const SearchView& view) {
    CWinApp& app = TestApp();
    const std::string section = std::string("Views\\") + kViewName;
    bool stored = app.WriteProfileInt(section.c_str(), kViewValueType, static_cast<int>(kViewTypeTcpIp)) &&
                  app.WriteProfileInt(section.c_str(), kViewValueIcons, kNewViewIcon) &&
                  app.WriteProfileString(section.c_str(), kViewValueColumns, view.columns.c_str()) &&
                  app.WriteProfileInt(section.c_str(), kViewValueNetSearchBuild, view.netSearch ? 1 : 0) &&
                  app.WriteProfileInt(section.c_str(), kViewValueListBuild, view.listBuild ? 1 : 0) &&
                  app.WriteProfileString(kSectionGeneral, kValueCurrentView, kViewName);
    for (size_t i = 0; stored && i < view.entries.size(); ++i) {
      char name[16];
      std::snprintf(name, sizeof name, kViewValueSearchEntryFormat, static_cast<int>(i));
      stored = app.WriteProfileString(section.c_str(), name, view.entries[i].c_str()) != FALSE;
    }
    // Without a view the tree's load would run the first-view wizard.
    return stored && RegistryKeyExists(TestApp().SettingsKey() + "\\" + section);
  }

  template <class Match>
  const CIpDeviceRecord* Find(Match match) {
    CIpDeviceList* list = Collection();
    for (int i = 0; list != nullptr && i < list->GetSize(); ++i) {
      auto* record = static_cast<const CIpDeviceRecord*>(list->GetDevice(i));
      if (match(*record)) return record;
    }
    return nullptr;
  }

  // A record is still the search's when the spy sees it: the frame hands it on or deletes it after.
  void Note(const MSG& msg) {
    if (msg.message == WM_APP_DEVICEFOUND || msg.message == WM_APP_DEVICEADDED) {
      const auto* record = reinterpret_cast<const CIpDeviceRecord*>(msg.wParam);
      (msg.message == WM_APP_DEVICEFOUND ? log_.found : log_.added)++;
      if (log_.buildsDone != 0) ++log_.afterDone;
      if (record != nullptr) {
        const std::string key = record->HasReplied() ? std::string(record->m_hardwareAddress)
                                                     : "ip:" + std::string(record->m_ipAddress);
        ++log_.postedPerAddress[key];
      }
    } else if (msg.message == WM_APP_BUILDDONE) {
      if (log_.buildsDone++ == 0) QueryPerformanceCounter(&log_.doneAt);
    } else if (msg.message == WM_APP_STATUSTEXT) {
      log_.statusTexts.push_back(msg.wParam);
    }
  }

  ProgramFrame frame_;
  std::unique_ptr<test_spy::MessageSpy> spy_;
  bool noting_ = true;
  SearchLog log_;
};

using test_pump::PumpFor;

// Windows Sockets, the SNMP library, the record texts, the discovery port and the Broadcast
// time-out for a whole test program.
class SearchEnvironment : public ::testing::Environment {
 public:
  SearchEnvironment(unsigned short port, int broadcastMs) : m_port(port), m_broadcast(broadcastMs) {}
  void SetUp() override {
    ASSERT_TRUE(m_winsock.Start());
    // Views that show extended columns read them over SNMP during the search.
    smiUINT32 major, minor, level, translate, retransmit;
    ASSERT_NE(SnmpStartup(&major, &minor, &level, &translate, &retransmit), 0u);
    SetRecordTextLoader(LoadRecordTextFromStringTable);
    SetDiscoveryPort(m_port);
    theProtocolTimeouts.broadcast = m_broadcast;
  }
  void TearDown() override {
    SetIpRecordServices(nullptr);
    SnmpCleanup();
    m_winsock.Stop();
  }

 private:
  unsigned short m_port;
  int m_broadcast;
  WinsockSession m_winsock;
};

}  // namespace search_test
