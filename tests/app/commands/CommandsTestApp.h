// The application object of the commands' tests: the program's, with the help requests recorded
// instead of shown.
#pragma once

#include <utility>
#include <vector>

#include "Orvex32App.h"

class CCommandsTestApp : public COrvex32App {
 public:
  CCommandsTestApp() {
    SetAppName("CommandsFrame");
    SetRegistryKey("KesTests");
  }
  void WinHelp(DWORD_PTR dwData, UINT nCmd) override { helps.push_back({dwData, nCmd}); }
  std::vector<std::pair<DWORD_PTR, UINT>> helps;
};

extern CCommandsTestApp theApp;
