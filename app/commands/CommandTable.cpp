// The command table and the rule lookup.
#include "CommandTable.h"

#include "Orvex32App.h"

namespace {

using A = COrvex32App;
using H = CommandHandler;
using R = CommandRule;

const CommandRow kCommands[] = {
    {57665, "Exit", "&File/E&xit", "", "toolbar 129", H::kFramework, R::kAlways, false, nullptr},
    {32772, "Virtual Port", "&Ports/Virtual &Port", "Alt+C", "menu 141, toolbar 129", H::kApplication, R::kListRow,
     true, &A::OnVirtualPort},
    {32774, "Connection Status", "&Ports/Connection &Status", "Alt+S", "menu 141, toolbar 129", H::kApplication,
     R::kListRow, true, &A::OnConnectionStatus},
    {32804, "Delete Port by Number", "&Ports/Delete Port by &Number", "Alt+W", "menu 141", H::kApplication, R::kListRow,
     true, &A::OnDeletePortByNumber},
    {32801, "Create New View", "&View/Create &New View", "", "view combo", H::kApplication, R::kAlways, false,
     &A::OnCreateNewView},
    {32785, "Modify Current View", "&View/&Modify Current View", "", "toolbar 154", H::kApplication, R::kAlways, true,
     &A::OnModifyView},
    {32803, "Select/Delete Views", "&View/Se&lect/Delete Views", "", "", H::kApplication, R::kAlways, true,
     &A::OnSelectViews},
    {32789, "Refresh List", "&View/&Refresh List\tF5", "F5", "toolbar 154", H::kApplication, R::kWhileIdle, true,
     &A::OnRefreshList},
    {32869, "Stop", "&View/&Stop\tEsc", "Esc", "toolbar 154", H::kApplication, R::kWhileBusy, true, &A::OnStop},
    {32873, "Tools bar", "&View/&Bars/&Tools", "", "", H::kFrame, R::kAlways, false, nullptr},
    {32874, "View Select bar", "&View/&Bars/&View Select", "", "", H::kFrame, R::kAlways, false, nullptr},
    {59393, "Status bar", "&View/&Bars/&Status", "", "", H::kFramework, R::kAlways, false, nullptr},
    {32816, "Show View Tree", "&View/Show View &Tree\tF6", "F6", "", H::kFrame, R::kAlways, false, nullptr},
    {32809, "Search", "&Tools/&Search\tF9", "F9", "toolbar 129", H::kApplication, R::kSearchView, true, &A::OnSearch},
    {32887, "Network Information", "&Tools/Networ&k Information", "", "", H::kApplication, R::kAlways, false,
     &A::OnNetworkInfo},
    {32817, "HTTP Session", "&Tools/&HTTP Session\tF3", "F3", "", H::kApplication, R::kTcpView, true,
     &A::OnHttpSession},
    {32892, "Options", "&Tools/&Options", "", "", H::kApplication, R::kAlways, true, &A::OnOptions},
    {32811, "Contents", "&Help/&Contents\tF1", "", "tray 189, toolbar 129", H::kApplication, R::kAlways, false,
     &A::OnHelpContents},
    {57670, "Help", "", "F1", "", H::kFramework, R::kAlways, false, nullptr},
    {32882, "E-Mail Support", "&Help/&E-Mail Support", "", "", H::kApplication, R::kAlways, false, &A::OnEmailSupport},
    {57664, "About", "&Help/A&bout", "", "tray 189", H::kApplication, R::kAlways, false, &A::OnAbout},
    {32835, "Open", "", "", "menu 135", H::kApplication, R::kAlways, true, &A::OnTreeOpen},
    {32861, "Open and Refresh", "", "", "menu 135", H::kApplication, R::kAlways, true, &A::OnTreeOpenRefresh},
    {32862, "Open in New Window", "", "", "menu 135", H::kApplication, R::kAlways, true, &A::OnTreeOpenInNewWindow},
    {32826, "Modify", "", "", "menu 135", H::kApplication, R::kAlways, true, &A::OnTreeModify},
    {32827, "Delete", "", "", "menu 135", H::kFrame, R::kAlways, false, nullptr},
    {32839, "New View", "", "", "menu 135", H::kApplication, R::kAlways, true, &A::OnTreeNewView},
    {32838, "New Folder", "", "", "menu 135", H::kApplication, R::kAlways, true, &A::OnTreeNewFolder},
    {32886, "Next Pane", "", "Tab", "", H::kFrame, R::kAlways, false, nullptr},
    {32889, "Open", "", "", "tray 189", H::kFrame, R::kAlways, false, nullptr},
    {59409, "Large Icons", "", "", "toolbar 129", H::kFrame, R::kAlways, false, nullptr},
    {59411, "Details", "", "", "toolbar 129", H::kFrame, R::kAlways, false, nullptr},
    {59410, "List", "", "", "toolbar 129", H::kFrame, R::kAlways, false, nullptr},
    {32842, "Unused function 9", "", "Ctrl+Alt+I", "", H::kApplication, R::kListRow, true, &A::OnUnused9},
};

constexpr unsigned int kAcceptedCommand = 32799;  // the list's accepted-row command

}  // namespace

const CommandRow* GetCommandTable(int* count) {
  if (count) *count = static_cast<int>(sizeof kCommands / sizeof kCommands[0]);
  return kCommands;
}

const CommandRow* FindCommand(unsigned int id) {
  for (const CommandRow& row : kCommands)
    if (row.id == id) return &row;
  return nullptr;
}

CommandRule RuleOf(unsigned int id) {
  if (id == kAcceptedCommand) return R::kListRow;
  const CommandRow* row = FindCommand(id);
  return row ? row->rule : R::kAlways;
}
