// The error box's texts and captions, the error log, "ErrorExist", and silence on Cancel.
// Built twice: with "Log" 1 at the first report, and (KES_LOG_OFF_AT_START) with "Log" 0.
#include "ErrorReport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "MessageBoxWatcher.h"
#include "WinApp.h"
#include "RegistryTestKey.h"

namespace {

#ifdef KES_LOG_OFF_AT_START
// Runs ReportError against real message boxes, the registry and a log file. The environment
// prepares a registry key and a directory of its own before the first test, and makes that
// directory current because the log is opened by its bare name. A MessageBoxWatcher collects the
// boxes, which are then compared with the table row by row. The tests share one process and its
// log setting, so the last test needs an earlier one to have made the first report.
constexpr char kCompany[] = "KesTestErrorNoLog";
constexpr int kLogAtStart = 0;
#else
// The name differs between the two builds because SetUp and TearDown delete the whole key; with
// one name, two programs running together would remove each other's settings.
constexpr char kCompany[] = "KesTestErrorLog";
constexpr int kLogAtStart = 1;
#endif
constexpr char kApplication[] = "Kestrune";

class ErrorTestApp : public CWinApp {
 public:
  ErrorTestApp() : CWinApp(kApplication) {}
};
ErrorTestApp theTestApp;

std::string CompanyPath() { return std::string("Software\\") + kCompany; }

// A missing file reads as empty text, which is what the build without logging expects. Binary mode
// keeps the "\r\n" line ends that the expected texts spell out.
std::string ReadLog() {
  std::string text;
  std::FILE* f = std::fopen("ORVEXLOG.TXT", "rb");
  if (f == nullptr) return text;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, got);
  std::fclose(f);
  return text;
}

// Gives -1 when the key or the value is absent, which keeps "never written" apart from a stored 0.
int ReadErrorExist() {
  HKEY key;
  std::string path = CompanyPath() + "\\" + kApplication + "\\Error";
  if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return -1;
  DWORD value = 0, size = sizeof value, type = 0;
  LONG result = RegQueryValueExA(key, "ErrorExist", nullptr, &type,
                                 reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS ? static_cast<int>(value) : -1;
}

// Registry key and log directory of this test program alone; both removed at the end.
class ErrorReportEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    DeleteRegistryTree(HKEY_CURRENT_USER, CompanyPath());
    theTestApp.SetRegistryKey(kCompany);
    // Has to come after SetRegistryKey, which decides where the profile values go, and before any
    // report, since the setting is read only once.
    theTestApp.WriteProfileInt("General", "Log", kLogAtStart);
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    // The process id keeps runs that overlap in time in separate directories.
    directory_ = std::string(temp) + kCompany + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(directory_.c_str(), nullptr);
    SetCurrentDirectoryA(directory_.c_str());
    // Process ids are reused, so a directory left by an earlier run may still hold a log.
    DeleteFileA("ORVEXLOG.TXT");
  }
  void TearDown() override {
    DeleteFileA("ORVEXLOG.TXT");
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    // Windows does not remove a directory that is a process's current one or that still has files
    // in it, hence the deletion and the move away first.
    SetCurrentDirectoryA(temp);
    RemoveDirectoryA(directory_.c_str());
    DeleteRegistryTree(HKEY_CURRENT_USER, CompanyPath());
  }

 private:
  std::string directory_;
};
::testing::Environment* const theEnvironment =
    ::testing::AddGlobalTestEnvironment(new ErrorReportEnvironment);

constexpr char kBrandedName[] = "Net Tool";

struct BoxCase {
  const char* appName;  // the application's name while it reports
  UINT code1;
  ErrorClass class1;
  UINT code2;
  ErrorClass class2;
  const char* text;
  const char* caption;
};

const BoxCase kBoxCases[] = {
    {kApplication, kErrorCodeDiscoverySend, kErrorClassApplication, 0, kErrorClassNone,
     "Error sending the discovery request. (IP5005)", "Kestrune"},
    {kApplication, 10048, kErrorClassWinsock, 5014, kErrorClassApplication,
     "Winsock Error. Cannot bind the socket. (WS10048,IP5014)", "Windows Sockets Error"},
    {kApplication, 5006, kErrorClassApplication, 10091, kErrorClassWinsock,
     "Winsock cannot be initialized. Winsock Error. (IP5006,WS10091)", "Kestrune"},
    {kApplication, 5013, kErrorClassApplication, 0, kErrorClassNone, "Cannot create a socket. (IP5013)", "Kestrune"},
    {kApplication, 5021, kErrorClassSnmp, 0, kErrorClassNone, "SNMP Error. (SN5021)", "SNMP Error"},
    {kApplication, 4999, kErrorClassApplication, 0, kErrorClassNone, "Kestrune (IP4999)", "Kestrune"},
    {kApplication, 0, kErrorClassNone, 0, kErrorClassNone, "Error ()", "Error"},
    // A branded application name captions the application class.
    {kBrandedName, kErrorCodeDiscoverySend, kErrorClassApplication, 0, kErrorClassNone,
     "Error sending the discovery request. (IP5005)", "Net Tool"},
    {kBrandedName, 4999, kErrorClassApplication, 0, kErrorClassNone, "Net Tool (IP4999)", "Net Tool"},
    {kBrandedName, 10048, kErrorClassWinsock, 5014, kErrorClassApplication,
     "Winsock Error. Cannot bind the socket. (WS10048,IP5014)", "Windows Sockets Error"},
};

TEST(ReportError, BoxesShowTheTextsAndCaptionsAndLogTheirLines) {
  std::string expectedLog;
  {
    MessageBoxWatcher watcher(GetCurrentThreadId(), [] { return std::to_string(ReadErrorExist()); });
    for (const BoxCase& c : kBoxCases) {
      theTestApp.SetAppName(c.appName);
      EXPECT_EQ(ReportError(c.code1, c.class1, c.code2, c.class2, TRUE), IDOK) << c.text;
      expectedLog += std::string(c.text) + "\r\n";
    }
    theTestApp.SetAppName(kApplication);
    std::vector<SeenBox> boxes = watcher.Boxes();
    ASSERT_EQ(boxes.size(), sizeof kBoxCases / sizeof kBoxCases[0]);
    for (size_t i = 0; i < boxes.size(); ++i) {
      EXPECT_EQ(boxes[i].text, kBoxCases[i].text);
      EXPECT_EQ(boxes[i].caption, kBoxCases[i].caption);
      // "ErrorExist" is 1 exactly while the box of a failed discovery send is open.
      EXPECT_EQ(boxes[i].note, kBoxCases[i].code1 == kErrorCodeDiscoverySend ? "1" : (i == 0 ? "-1" : "0"))
          << kBoxCases[i].text;
    }
  }
  EXPECT_EQ(ReadErrorExist(), 0);
  EXPECT_EQ(ReadLog(), kLogAtStart == 1 ? expectedLog : std::string());
}

TEST(ReportError, CancelShowsAndLogsNothing) {
  const struct {
    UINT code2;
    ErrorClass class2;
  } cancels[] = {{kCancelCodeWait, kErrorClassApplication},
                 {kCancelCodeWait, kErrorClassNone},
                 {kCancelCodeWait, kErrorClassSnmp},
                 {kCancelCodeSnmp, kErrorClassSnmp}};
  std::string before = ReadLog();
  MessageBoxWatcher watcher(GetCurrentThreadId());
  for (const auto& c : cancels)
    EXPECT_EQ(ReportError(5018, kErrorClassApplication, c.code2, c.class2, TRUE), 0) << c.code2 << "/" << c.class2;
  EXPECT_TRUE(watcher.Boxes().empty());
  EXPECT_EQ(ReadLog(), before);
}

TEST(ReportError, LogSettingIsReadOnceAtTheFirstReport) {
  theTestApp.WriteProfileInt("General", "Log", 1 - kLogAtStart);
  std::string before = ReadLog();
  EXPECT_EQ(ReportError(kErrorCodeDiscoverySend, kErrorClassApplication, 0, kErrorClassNone, FALSE), 0);
  std::string after = ReadLog();
  if (kLogAtStart == 1)
    EXPECT_EQ(after, before + "Error sending the discovery request. (IP5005)\r\n");
  else
    EXPECT_EQ(after, before);
}

}  // namespace
