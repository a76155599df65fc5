// The application's commands as one table: where each one is placed, who handles it, whether a
// running build stops before its handler, and the rule that enables it. The application's
// dispatcher and update handler read it; the menu, key and bar tests walk it.
#pragma once

#include "CommandRules.h"

class COrvex32App;

enum class CommandHandler { kFramework, kApplication, kFrame };

// A handler of the application object.
using AppCommandHandler = void (COrvex32App::*)();

struct CommandRow {
  unsigned int id;
  const char* name;
  const char* menuPath;    // "View/Bars/&Tools" as walked in menu 128; "" when not there
  const char* accelerator; // "F5", "Alt+C", ...; "" for none
  const char* places;      // the other places: toolbars 129/154, popups 135/141, tray 189
  CommandHandler handler;
  CommandRule rule;
  bool stopsSearch;        // the dispatcher stops a running build before the handler runs
  AppCommandHandler run;   // the application's handler; NULL for the frame's and the framework's
};

// Every command of the program's menus, bars and keys, in the order of the menu bar.
const CommandRow* GetCommandTable(int* count);
const CommandRow* FindCommand(unsigned int id);
// The rule for id: its row's, the list's accepted-row command's, else kAlways.
CommandRule RuleOf(unsigned int id);
