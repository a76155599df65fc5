// The command table, the update rules and the texts the commands build; no window needed.
#include "CommandRules.h"

#include "PortDialogLogic.h"
#include "VirtualPortTypes.h"

#include <cctype>
#include <cstdio>

namespace {

using H = CommandHandler;
using R = CommandRule;

// Describes the commands as rows and answers questions about them, then builds the texts that
// commands pass to the shell and the port table. FindCommand looks a row up by id, RuleOf takes
// the rule from it, and IsCommandEnabled applies that rule to a CommandState supplied by the
// caller. The table does not dispatch: the application's HandleCommand has its own switch, so a
// new application command needs both a row and a case. The functions keep no state between calls,
// and TakeNoSearchArgument is the one that changes its input text.
const CommandRow kCommands[] = {
    {57665, "Exit", "&File/E&xit", "", "toolbar 129", H::kFramework, R::kAlways, false},
    {32772, "Virtual Port", "&Ports/Virtual &Port", "Alt+C", "menu 141, toolbar 129", H::kApplication, R::kListRow, true},
    {32774, "Connection Status", "&Ports/Connection &Status", "Alt+S", "menu 141, toolbar 129", H::kApplication,
     R::kListRow, true},
    {32804, "Delete Port by Number", "&Ports/Delete Port by &Number", "Alt+W", "menu 141", H::kApplication, R::kListRow,
     true},
    {32801, "Create New View", "&View/Create &New View", "", "view combo", H::kApplication, R::kAlways, false},
    {32785, "Modify Current View", "&View/&Modify Current View", "", "toolbar 154", H::kApplication, R::kAlways, true},
    {32803, "Select/Delete Views", "&View/Se&lect/Delete Views", "", "", H::kApplication, R::kAlways, true},
    {32789, "Refresh List", "&View/&Refresh List\tF5", "F5", "toolbar 154", H::kApplication, R::kWhileIdle, true},
    {32869, "Stop", "&View/&Stop\tEsc", "Esc", "toolbar 154", H::kApplication, R::kWhileBusy, true},
    {32873, "Tools bar", "&View/&Bars/&Tools", "", "", H::kFrame, R::kAlways, false},
    {32874, "View Select bar", "&View/&Bars/&View Select", "", "", H::kFrame, R::kAlways, false},
    {59393, "Status bar", "&View/&Bars/&Status", "", "", H::kFramework, R::kAlways, false},
    {32816, "Show View Tree", "&View/Show View &Tree\tF6", "F6", "", H::kFrame, R::kAlways, false},
    {32809, "Search", "&Tools/&Search\tF9", "F9", "toolbar 129", H::kApplication, R::kSearchView, true},
    {32887, "Network Information", "&Tools/Networ&k Information", "", "", H::kApplication, R::kAlways, false},
    {32817, "HTTP Session", "&Tools/&HTTP Session\tF3", "F3", "", H::kApplication, R::kTcpView, true},
    {32892, "Options", "&Tools/&Options", "", "", H::kApplication, R::kAlways, true},
    {32811, "Contents", "&Help/&Contents\tF1", "", "tray 189, toolbar 129", H::kApplication, R::kAlways, false},
    {57670, "Help", "", "F1", "", H::kFramework, R::kAlways, false},
    {32882, "E-Mail Support", "&Help/&E-Mail Support", "", "", H::kApplication, R::kAlways, false},
    {57664, "About", "&Help/A&bout", "", "tray 189", H::kApplication, R::kAlways, false},
    {32835, "Open", "", "", "menu 135", H::kApplication, R::kAlways, true},
    {32861, "Open and Refresh", "", "", "menu 135", H::kApplication, R::kAlways, true},
    {32862, "Open in New Window", "", "", "menu 135", H::kApplication, R::kAlways, true},
    {32826, "Modify", "", "", "menu 135", H::kApplication, R::kAlways, true},
    {32827, "Delete", "", "", "menu 135", H::kFrame, R::kAlways, false},
    {32839, "New View", "", "", "menu 135", H::kApplication, R::kAlways, true},
    {32838, "New Folder", "", "", "menu 135", H::kApplication, R::kAlways, true},
    {32886, "Next Pane", "", "Tab", "", H::kFrame, R::kAlways, false},
    {32889, "Open", "", "", "tray 189", H::kFrame, R::kAlways, false},
    {59409, "Large Icons", "", "", "toolbar 129", H::kFrame, R::kAlways, false},
    {59411, "Details", "", "", "toolbar 129", H::kFrame, R::kAlways, false},
    {59410, "List", "", "", "toolbar 129", H::kFrame, R::kAlways, false},
    {32842, "Unused function 9", "", "Ctrl+Alt+I", "", H::kApplication, R::kListRow, true},
};

// Has no row in the table, so RuleOf handles it separately.
constexpr unsigned int kAcceptedCommand = 32799;  // the list's accepted-row command

// Takes an unsigned char because isalnum is undefined for negative values, which a plain char
// above 127 could give.
bool IsUnreserved(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; }

}  // namespace

// The count pointer may be null. The table is static, so the result stays valid for the whole run
// and is not freed.
const CommandRow* GetCommandTable(int* count) {
  if (count) *count = static_cast<int>(sizeof kCommands / sizeof kCommands[0]);
  return kCommands;
}

// Searches by id because names repeat: "Open" stands in both the tree popup and the tray menu.
// Unknown ids give null.
const CommandRow* FindCommand(unsigned int id) {
  for (const CommandRow& row : kCommands)
    if (row.id == id) return &row;
  return nullptr;
}

CommandRule RuleOf(unsigned int id) {
  // Tested before the table, where this id would be missing and fall back to kAlways.
  if (id == kAcceptedCommand) return R::kListRow;
  const CommandRow* row = FindCommand(id);
  return row ? row->rule : R::kAlways;
}

// An id without a row counts as kAlways and is therefore enabled, so a forgotten row leaves its
// command switched on.
bool IsCommandEnabled(unsigned int id, const CommandState& state) {
  switch (RuleOf(id)) {
    case R::kWhileBusy:
      return state.busy;
    case R::kWhileIdle:
      return !state.busy;
    case R::kTcpView:
      return state.hasView && state.viewType == 6;
    case R::kSearchView:
      // Keeps the lowest three bits: types 6 and 7 pass, 9 (binary 1001) leaves 1 and passes, 8
      // (binary 1000) leaves 0 and is disabled.
      return state.hasView && (state.viewType & 0x7) != 0;
    case R::kListRow:
      return state.listFocusWithRow;
    case R::kAlways:
    default:
      return true;
  }
}

bool TakeNoSearchArgument(char* arguments) {
  // Checked from left to right, so no character past the terminator is read. Once the second one
  // is known to be non-zero, the third is at worst the terminator itself.
  if (arguments == nullptr || arguments[0] == '\0' || arguments[1] == '\0') return false;
  // The first character may be anything and the rest is ignored, so "/ns" and "-NSx" both match.
  if ((arguments[1] != 'n' && arguments[1] != 'N') || (arguments[2] != 's' && arguments[2] != 'S')) return false;
  // Empties the caller's own buffer, so everything else on the command line is gone too, not just
  // the switch.
  arguments[0] = '\0';
  return true;
}

NewPortSettings BuildNewPortSettings(int serverPort, bool rfc2217, bool connectAtStart, bool strictBaud) {
  NewPortSettings s{0, VirtualPortTcpPort(serverPort, rfc2217)};
  if (rfc2217) s.flags |= PORTFLAG_RFC2217;
  if (connectAtStart) s.flags |= PORTFLAG_AUTOSTART;
  if (strictBaud) s.flags |= PORTFLAG_STRICTBAUD;
  return s;
}

std::string PercentEncode(const char* text) {
  std::string out;
  if (text == nullptr) return out;
  // Read as unsigned so that a byte such as 0xE9 prints as "%E9" and not as a sign-extended number
  // of eight digits.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    if (IsUnreserved(*p)) {
      out += static_cast<char>(*p);
    } else {
      // Room for the percent sign, two digits and the terminator.
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", *p);
      out += hex;
    }
  }
  return out;
}

// Only the program name is encoded; the address goes in as it is. "My App" gives the subject
// "My%20App%20Support", and the body starts with an encoded line break. Null texts count as empty.
std::string BuildSupportMailUrl(const char* supportEmail, const char* programName) {
  return std::string("mailto:") + (supportEmail ? supportEmail : "") + "?subject=" + PercentEncode(programName) +
         "%20Support&body=%0D%0A";
}

std::string BuildHttpUrl(const char* ipAddress) { return std::string("http://") + (ipAddress ? ipAddress : ""); }

// A view named Lab 2 gives: /new /v "Lab 2". A null name gives an empty pair of quotes.
std::string BuildNewWindowParameters(const char* viewName) {
  return std::string("/new /v \"") + (viewName ? viewName : "") + "\"";
}

std::string ProgramPathFromHelpPath(const char* helpFilePath) {
  std::string path = helpFilePath ? helpFilePath : "";
  // Cuts four characters without looking at them, so "Tool.hlp" becomes "Tool". A path of four
  // characters or fewer gives an empty text.
  return path.size() > 4 ? path.substr(0, path.size() - 4) : std::string();
}

// The wide parameter takes a pointer-sized result without loss. 32 is still a failure and 33 a
// success.
bool ShellOpenSucceeded(long long result) { return result > 32; }

// With duplicates the first index wins. With a count of 0 the items are not read, and the result
// is -1.
int FindExactName(const std::string* items, int count, const std::string& name) {
  for (int i = 0; i < count; ++i)
    if (items[i] == name) return i;
  return -1;
}
