// The application's commands as data: where each one is placed, who handles it, whether it
// stops a running build first, and the update rule that enables it. Platform-free.
#pragma once

#include <string>

// The state the update rules read.
struct CommandState {
  bool busy = false;            // a list build runs
  bool hasView = false;         // a current view exists
  unsigned int viewType = 0;    // its "Type" (6 TCP/IP, 7 NetWare, 8 serial, 9 IPX)
  bool listFocusWithRow = false;  // the list pane has the focus and a row is selected
};

enum class CommandRule {
  kAlways,        // enabled; no rule of its own
  kWhileBusy,     // Stop
  kWhileIdle,     // Refresh List
  kTcpView,       // HTTP Session
  kSearchView,    // Search: a view whose type has any of the three low bits
  kListRow,       // the port commands and the list-row commands
};

enum class CommandHandler { kFramework, kApplication, kFrame };

struct CommandRow {
  unsigned int id;
  const char* name;
  const char* menuPath;    // "View/Bars/&Tools" as walked in menu 128; "" when not there
  const char* accelerator; // "F5", "Alt+C", ...; "" for none
  const char* places;      // the other places: toolbars 129/154, popups 135/141, tray 189
  CommandHandler handler;
  CommandRule rule;
  bool stopsSearch;        // the application's handler first stops a running build
};

// Every command of the program's menus, bars and keys, in the order of the menu bar.
const CommandRow* GetCommandTable(int* count);
const CommandRow* FindCommand(unsigned int id);

// The rule for id (kAlways for ids without one) applied to the state.
bool IsCommandEnabled(unsigned int id, const CommandState& state);
CommandRule RuleOf(unsigned int id);

// The "ns" test of the command line: the text after the program name whose second and third
// characters are "n"/"N" and "s"/"S". When it holds, the text is made empty so the test holds
// once. NULL or short texts never hold.
bool TakeNoSearchArgument(char* arguments);

// The new port's flags (PortFlags) and TCP port text for the Virtual Port command.
struct NewPortSettings {
  int flags;
  std::string tcpPort;
};
NewPortSettings BuildNewPortSettings(int serverPort, bool rfc2217, bool connectAtStart, bool strictBaud);

// Percent-encodes every byte that is not unreserved in a URL (letters, digits, "-._~").
std::string PercentEncode(const char* text);
// "mailto:" + address + "?subject=" + encoded program name + "%20Support&body=%0D%0A".
std::string BuildSupportMailUrl(const char* supportEmail, const char* programName);
// "http://" + the address.
std::string BuildHttpUrl(const char* ipAddress);
// The parameters of a second program for a view: "/new /v" and the name in double quotes, so a
// name with blanks stays one word.
std::string BuildNewWindowParameters(const char* viewName);
// The program file from the help file path: the path without its last 4 characters (".HLP").
std::string ProgramPathFromHelpPath(const char* helpFilePath);
// The shell's result of an open: above 32 is success.
bool ShellOpenSucceeded(long long result);

// The index of the item whose text equals name exactly (case counting), -1 when none.
int FindExactName(const std::string* items, int count, const std::string& name);
