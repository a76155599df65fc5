// The application object of a test program: the program's own COrvex32App, under a registry key
// of the test's, with help requests recorded instead of shown. Its view manager, command table
// and handlers are the program's; a test installs stand-ins for the outside world through it
// (InstallViewServices, SetPortTable).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Orvex32App.h"

class CProgramTestApp : public COrvex32App {
 public:
  // name: the application name, so the settings live under Software\KesTests\<name>.
  explicit CProgramTestApp(const char* name) {
    SetAppName(name);
    SetRegistryKey("KesTests");
  }
  void WinHelp(DWORD_PTR dwData, UINT nCmd) override { helps.push_back({dwData, nCmd}); }
  // The key of the settings under HKEY_CURRENT_USER: Software\KesTests\<name>.
  std::string SettingsKey() const { return std::string("Software\\") + m_pszRegistryKey + "\\" + m_pszProfileName; }
  std::vector<std::pair<DWORD_PTR, UINT>> helps;
};

// The test program's application object.
inline CProgramTestApp& TestApp() { return *static_cast<CProgramTestApp*>(AfxGetApp()); }
