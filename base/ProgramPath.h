// Where the program lies: its directory and its file, as the application's help file path (the
// program's path with ".HLP") gives them. Start-up, the commands and the small dialogs read it.
#pragma once

#include <string>

#include "CString.h"

// The program's directory up to and including its last '\'; empty when there is no application.
CString GetProgramDirectory();

// The program file from the help file path: the path without its last 4 characters (".HLP").
inline std::string ProgramPathFromHelpPath(const char* helpFilePath) {
  const std::string path = helpFilePath != nullptr ? helpFilePath : "";
  return path.size() > 4 ? path.substr(0, path.size() - 4) : std::string();
}
