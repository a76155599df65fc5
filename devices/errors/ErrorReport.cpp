// The error box and error log: message from the codes, "Log" setting, "ErrorExist" marking.
#include "ErrorReport.h"

#include <atomic>
#include <cstdio>

#include "SettingsNames.h"
#include "WinApp.h"

namespace {

// Log setting of the process: read from the registry at the first report.
constexpr int kLogSettingUnread = 255;
constexpr int kLogOn = 1;
std::atomic<int> g_logSetting{kLogSettingUnread};

int LogSetting() {
  int setting = g_logSetting.load();
  if (setting == kLogSettingUnread) {
    CWinApp* app = AfxGetApp();
    setting = app ? static_cast<int>(app->GetProfileInt(kSectionGeneral, kValueLog, kDefaultLog))
                  : kDefaultLog;
    g_logSetting.store(setting);
  }
  return setting;
}

void AppendLogLine(const std::string& message) {
  std::string fileName;
  if (!LoadStringText(kStringLogFileName, &fileName)) return;
  // Relative on purpose: the log lies in the current directory.
  std::FILE* file = std::fopen(fileName.c_str(), "a");
  if (file == nullptr) return;
  std::fputs(message.c_str(), file);
  std::fputs("\n", file);
  std::fclose(file);
}

void WriteErrorExist(int value) {
  if (CWinApp* app = AfxGetApp()) app->WriteProfileInt(kSectionError, kValueErrorExist, value);
}

}  // namespace

bool LoadStringText(unsigned int id, std::string* text) {
  CString loaded;
  if (!loaded.LoadString(id) || loaded.IsEmpty()) return false;
  *text = loaded.str();
  return true;
}

int ReportError(UINT code1, ErrorClass class1, UINT code2, ErrorClass class2, BOOL show) {
  if (IsCancelReport(code2, class2)) return 0;
  const char* programName = AfxGetAppName();
  ErrorReportText report =
      FormatErrorReport(code1, class1, code2, class2, LoadStringText, programName ? programName : "");
  if (LogSetting() == kLogOn) AppendLogLine(report.message);
  if (!show) return 0;

  const bool discoverySend = code1 == kErrorCodeDiscoverySend;
  if (discoverySend) WriteErrorExist(1);
  // A search thread has no active window: the box then has no owner.
  int result = MessageBoxA(GetActiveWindow(), report.message.c_str(), report.caption.c_str(),
                           MB_OK | MB_ICONEXCLAMATION);
  if (discoverySend) WriteErrorExist(0);
  return result;
}
