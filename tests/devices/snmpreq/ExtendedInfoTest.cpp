// Extended device information end to end under Wine: net-snmp's agent plays the servers' SNMP
// agents, the reading runs on a search thread and waits on a device list's silent "Please
// Wait" window while this thread dispatches its messages, as the program does.
// Windows Sockets before anything that brings in <windows.h>.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ErrorClass.h"
#include "ExtendedInfo.h"
#include "MessagePump.h"
#include "MessageSpy.h"
#include "Messages.h"
#include "PleaseWaitDlg.h"
#include "ReplyBytes.h"
#include "SearchRecordServices.h"
#include "SettingsRecords.h"
#include "SnmpReqAgents.h"

namespace {

class ExtendedInfoTestApp : public CWinApp {
 public:
  ExtendedInfoTestApp() : CWinApp("KestruneExtendedInfoTest") {}
};
ExtendedInfoTestApp theTestApp;

// How long a reading on the search thread may take: above the longest one a test sets up, three
// tries of 10 s at a server that does not answer.
constexpr DWORD kSearchThreadMs = 60000;

class ExtendedInfoTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_NO_FATAL_FAILURE(StartRequestLibraries());
    WNDCLASSA wc = {};
    // A plain main window: what the wait window sends it, a spy sees.
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "KesExtendedInfoTestMain";
    RegisterClassA(&wc);
    s_mainHandle = CreateWindowA(wc.lpszClassName, "Extended info test", WS_OVERLAPPEDWINDOW, 0,
                                 0, 200, 100, nullptr, nullptr, wc.hInstance, nullptr);
    s_main = new CWnd;
    s_main->Attach(s_mainHandle);
    theTestApp.m_pMainWnd = s_main;
  }
  static void TearDownTestSuite() {
    theTestApp.m_pMainWnd = nullptr;
    s_main->Detach();
    delete s_main;
    DestroyWindow(s_mainHandle);
  }

  void SetUp() override {
    wait = new CPleaseWaitDlg(s_main, TRUE);
    ASSERT_NE(wait->GetSafeHwnd(), nullptr);
    theDeviceOidTable.Clear();
    theDeviceOidTable.AddRow("PMZ", "1.3.6.1.4.1.1240.2.3.5");
    theDeviceOidTable.AddRow("QVT", "1.3.6.1.4.1.99997");
    theDeviceOidTable.AddRow("DUP", "1.3.6.1.4.1.99998");
    theDeviceOidTable.AddRow("DUP", "1.3.6.1.4.1.1240.2.3.5");
    theDeviceOidTable.AddRow("WRD", "1.3.6.1.4.1.99998");
    theDeviceOidTable.AddRow("NOP", "1.3.6.1.4.1.99997");
    theProtocolTimeouts.getTimeout = 100;
    statusTexts = std::make_unique<test_spy::MessageSpy>(s_mainHandle, std::initializer_list<UINT>{WM_APP_STATUSTEXT});
    ASSERT_TRUE(statusTexts->Watching());
  }
  void TearDown() override {
    statusTexts.reset();
    delete wait;
  }

  // Fills in just what the reading needs from a decoded reply: address, community, model and port
  // count. A null address means the test agent's.
  std::unique_ptr<CIpDeviceRecord> Record(const char* model, int ports,
                                          const char* address = nullptr,
                                          const char* community = kCommunity) {
    std::unique_ptr<CIpDeviceRecord> record(new CIpDeviceRecord(wait));
    CDeviceRecord::StoreText(record->m_ipAddress, address ? address : AgentAddress());
    CDeviceRecord::StoreText(record->m_getCommunity, community);
    CDeviceRecord::StoreText(record->m_modelPrefix, model);
    record->m_portCount = ports;
    return record;
  }

  // Runs the work on a search thread while this thread dispatches the window's messages;
  // while cancelling, a Cancel is sent to the wait window every 50 ms.
  void OnSearchThread(const std::function<void()>& work, bool cancelling = false) {
    std::atomic<bool> done{false};
    std::thread searcher([&] {
      work();
      done = true;
    });
    DWORD start = GetTickCount(), lastCancel = start;
    EXPECT_TRUE(test_pump::PumpUntil(
        [&] {
          if (cancelling && GetTickCount() - lastCancel >= 50) {
            lastCancel = GetTickCount();
            SendMessageA(wait->GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0);
          }
          return done.load();
        },
        kSearchThreadMs))
        << "the work on the search thread ending";
    searcher.join();
    elapsedMs = GetTickCount() - start;
  }

  // Runs one reading on a search thread and returns its code. The -1 it begins with differs from
  // the 0 of a successful reading.
  int Read(CIpDeviceRecord& record, bool cancelling = false) {
    int result = -1;
    OnSearchThread([&] { result = ReadExtendedInfo(record); }, cancelling);
    return result;
  }

  static HWND s_mainHandle;
  static CWnd* s_main;
  CPleaseWaitDlg* wait = nullptr;
  std::unique_ptr<test_spy::MessageSpy> statusTexts;
  DWORD elapsedMs = 0;
};
HWND ExtendedInfoTest::s_mainHandle = nullptr;
CWnd* ExtendedInfoTest::s_main = nullptr;

void ExpectNoWireless(const CIpDeviceRecord& r) {
  EXPECT_STREQ(r.m_signalDescription, "");
  EXPECT_STREQ(r.m_ssid, "");
  EXPECT_STREQ(r.m_currentSsid, "");
  EXPECT_STREQ(r.m_dataRate, "");
  EXPECT_STREQ(r.m_wirelessMode, "");
  EXPECT_STREQ(r.m_signalPercent, "");
  EXPECT_STREQ(r.m_security, "");
}

TEST_F(ExtendedInfoTest, MakersServerWithTwoPortsAndWireless) {
  auto record = Record("QVT", 2);  // its table row must not count
  ASSERT_EQ(Read(*record), 0);
  const CIpDeviceRecord& r = *record;
  EXPECT_STREQ(r.m_firmwareVersion, "V5.12 build 77");
  EXPECT_STREQ(r.m_portDescription[0], "Front desk printer");
  EXPECT_STREQ(r.m_printerId[0], "MFG:Acme;MDL:LaserPro 9000;CL");
  EXPECT_STREQ(r.m_portDescription[1], "Label printer");
  EXPECT_STREQ(r.m_printerId[1], "MDL:Jet 2");
  EXPECT_STREQ(r.m_location, "Building 2, Room 201, next to the plotter on the left wall");
  EXPECT_STREQ(r.m_signalDescription, "Excellent");
  EXPECT_STREQ(r.m_ssid, "kes-wlan");
  EXPECT_STREQ(r.m_currentSsid, "kes-wlan-now");
  EXPECT_STREQ(r.m_dataRate, "54");
  EXPECT_STREQ(r.m_wirelessMode, "Infrastructure");
  EXPECT_STREQ(r.m_signalPercent, "87");
  EXPECT_STREQ(r.m_security, "WPA2-PSK");
  // The silent window sends "Reading server information..." to the status bar.
  const std::vector<WPARAM> texts = statusTexts->Params(WM_APP_STATUSTEXT);
  EXPECT_GE(texts.size(), 3u);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), static_cast<WPARAM>(IDS_READING_SERVER_INFO));
  EXPECT_FALSE(IsWindowVisible(wait->GetSafeHwnd()));
}

// One record to read and what must be in it afterwards. The result is 0 or the SNMP error of the
// request that failed.
struct ModelCase {
  const char* model;
  int ports;
  int result;
  const char* firmware;
  const char* description;
  const char* printerId;
  const char* mode;
  const char* rate;
};

TEST_F(ExtendedInfoTest, ModelsOfTheTable) {
  const ModelCase cases[] = {
      // a model's own row; its wireless flag is 1, so no wireless texts
      {"PMZ", 1, 0, "OEM 1.0", "OEM port", "MDL:OEM", "", ""},
      // the later of two rows
      {"DUP", 1, 0, "OEM 1.0", "OEM port", "MDL:OEM", "", ""},
      // no signal: wired; an unknown data rate stays empty; a printer id that is no text
      {"WRD", 1, 0, "W 2.0", "Wired port", "", "Wired", ""},
      // only the firmware version exists: the port request fails, the rest stays empty
      {"NOP", 1, kSnmpErrNoSuchName, "F 3.1", "", "", "", ""},
      // no row: the maker's MIB, read without ports
      {"ZZZ", 0, 0, "V5.12 build 77", "", "", "Infrastructure", "54"},
  };
  // The port count is part of each case: with 0 ports the request still asks for the location,
  // which is why ZZZ has one but no description.
  for (const ModelCase& c : cases) {
    auto record = Record(c.model, c.ports);
    EXPECT_EQ(Read(*record), c.result) << c.model;
    EXPECT_STREQ(record->m_firmwareVersion, c.firmware) << c.model;
    EXPECT_STREQ(record->m_portDescription[0], c.description) << c.model;
    EXPECT_STREQ(record->m_printerId[0], c.printerId) << c.model;
    EXPECT_STREQ(record->m_wirelessMode, c.mode) << c.model;
    EXPECT_STREQ(record->m_dataRate, c.rate) << c.model;
    if (c.result == 0) {
      EXPECT_STREQ(record->m_location, "Building 2, Room 201, next to the plotter on the left wall") << c.model;
    }
    // A failed port request ends the reading. The firmware version stored before it stays, while
    // the location and the wireless fields remain empty.
    if (c.result != 0) {
      EXPECT_STREQ(record->m_location, "") << c.model;
      ExpectNoWireless(*record);
    }
  }
}

// A wrong community looks the same to the caller as a silent server: both run through all tries
// and end in kSnmpErrNoAnswer. The setting 20 makes each try 200 ms, so the reading takes about
// 600 ms, with 30 ms allowed for timer steps.
TEST_F(ExtendedInfoTest, ServerWithoutAnswerOrWithAnotherCommunityKeepsTheReplyValues) {
  theProtocolTimeouts.getTimeout = 20;
  for (int kind = 0; kind < 2; ++kind) {
    auto record = kind == 0 ? Record("QVT", 2, kSilentAddress) : Record("QVT", 2, nullptr, "other");
    // Stands for a value decoded from the discovery reply, which a failed reading must not touch.
    CDeviceRecord::StoreText(record->m_systemName, "PS-0102");
    EXPECT_EQ(Read(*record), kSnmpErrNoAnswer);
    EXPECT_GE(elapsedMs, 3u * 200u - 30u);  // three tries of the GetTimeout setting
    EXPECT_STREQ(record->m_systemName, "PS-0102");
    EXPECT_STREQ(record->m_firmwareVersion, "");
    EXPECT_STREQ(record->m_location, "");
    EXPECT_STREQ(record->m_portDescription[0], "");
    EXPECT_STREQ(record->m_printerId[1], "");
    ExpectNoWireless(*record);
  }
}

// The limit of 8 s lies below the length of a single try, so passing it proves that the Cancel
// ended the wait and not a timeout.
TEST_F(ExtendedInfoTest, CancelInTheWaitIsPassedUp) {
  theProtocolTimeouts.getTimeout = 1000;  // 10 s a try: only Cancel ends it early
  auto record = Record("QVT", 1, kSilentAddress);
  EXPECT_EQ(Read(*record, true), kSnmpErrCancelled);
  EXPECT_LT(elapsedMs, 8000u);
}

// Here the session runs on the test's own thread, without a search thread or OnSearchThread.
TEST_F(ExtendedInfoTest, SessionOnTheVisibleWindowShowsItsStatusText) {
  CPleaseWaitDlg visible(s_main, FALSE);
  DeviceTarget target = {};
  target.protocol = kTargetProtocolIp;
  CDeviceRecord::StoreText(target.address, AgentAddress());
  CDeviceRecord::StoreText(target.getCommunity, kCommunity);
  target.owner = &visible;
  int error = -1;
  // The constructor reports failure through its second argument, so error has to be checked before
  // the session is used.
  CSnmpSession session(&target, error);
  ASSERT_EQ(error, 0);
  // This is the standard sysName object, which the test agent answers with a name of its own.
  CExtendedVariables v(std::vector<std::string>{"1.3.6.1.2.1.1.5.0"});
  int status = -1, index = -1;
  // On this thread the wait's own pump dispatches the notification.
  ASSERT_EQ(session.Get(v.Data(), v.Count(), status, index), 0);
  char text[kSnmpTextSize];
  ASSERT_EQ(v[0].GetText(text), 0);
  EXPECT_STREQ(text, "kes-request-agent");
  EXPECT_STREQ(visible.GetStatusText(), "Reading server information...");
  // A text of the caller's own stays: the request's text only replaces the default one.
  visible.SetStatusText("Reading PS-0102", FALSE);
  ASSERT_EQ(session.Get(v.Data(), v.Count(), status, index), 0);
  EXPECT_STREQ(visible.GetStatusText(), "Reading PS-0102");
}

// The session needs the owner's window to wait on. Without one it fails to start, even though the
// address and community would have been answered.
TEST_F(ExtendedInfoTest, RecordWithoutOwnerReadsNothing) {
  CIpDeviceRecord record(nullptr);
  CDeviceRecord::StoreText(record.m_ipAddress, AgentAddress());
  CDeviceRecord::StoreText(record.m_getCommunity, kCommunity);
  EXPECT_EQ(ReadExtendedInfo(record), kSnmpErrSessionStart);
  EXPECT_STREQ(record.m_firmwareVersion, "");
}

// Runs the whole path: the reply is decoded, its address and unscrambled community go into the
// record, and the SNMP reading then uses them from there.
TEST_F(ExtendedInfoTest, DecodedReplyReadsTheValuesWithTheReportedCommunity) {
  InstallSearchRecordServices(ReadExtendedInfo);
  ReadExtendedInfoFlag = true;
  replybytes::Reply reply;
  unsigned int a[4] = {};
  ASSERT_EQ(sscanf(AgentAddress(), "%u.%u.%u.%u", &a[0], &a[1], &a[2], &a[3]), 4);
  // Puts the agent's address into the reply, because the reading contacts the address that the
  // server reported.
  for (int i = 0; i < 4; ++i) reply.ip[i] = static_cast<uint8_t>(a[i]);
  reply.getCommunity = kCommunity;
  std::vector<uint8_t> bytes = replybytes::Build(reply);
  CIpDeviceRecord record(wait);
  int result = -1;
  OnSearchThread([&] { result = record.ParseReply(bytes.data(), static_cast<int>(bytes.size())); });
  // Cleared before the checks, so the global flag does not stay on when one of them fails.
  ReadExtendedInfoFlag = false;
  EXPECT_EQ(result, 0);
  EXPECT_STREQ(record.m_getCommunity, kCommunity);
  EXPECT_STREQ(record.m_firmwareVersion, "V5.12 build 77");
  EXPECT_STREQ(record.m_printerId[1], "MDL:Jet 2");
  EXPECT_STREQ(record.m_ssid, "kes-wlan");
  // The port name comes from the reply and the printer id from SNMP, so both sources end up in the
  // same port slot.
  EXPECT_STREQ(record.m_portName[1], "PORT2");

  // A cancelled reading makes the parse report the Cancel; the reply's values stay.
  ReadExtendedInfoFlag = true;
  theProtocolTimeouts.getTimeout = 1000;
  reply.getCommunity = "unanswered";
  bytes = replybytes::Build(reply);
  // A new record, since the first one already holds a firmware version and could not show that the
  // cancelled reading stored none.
  CIpDeviceRecord cancelled(wait);
  OnSearchThread([&] { result = cancelled.ParseReply(bytes.data(), static_cast<int>(bytes.size())); },
                 true);
  ReadExtendedInfoFlag = false;
  // The cancelled reading comes back as the wait's cancel code and not as the SNMP error that
  // ReadExtendedInfo itself returns.
  EXPECT_EQ(result, static_cast<int>(kCancelCodeWait));
  EXPECT_STREQ(cancelled.m_systemName, "PS-0102");
  EXPECT_STREQ(cancelled.m_firmwareVersion, "");
}

}  // namespace
