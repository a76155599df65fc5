// The update rules of the application's commands: which state of the frame enables which kind
// of command. Platform-free.
#pragma once

#include "FrameRules.h"

enum class CommandRule {
  kAlways,        // enabled; no rule of its own
  kWhileBusy,     // Stop
  kWhileIdle,     // Refresh List
  kTcpView,       // HTTP Session
  kSearchView,    // Search: a view whose type has any of the three low bits
  kListRow,       // the port commands and the list-row commands
};

bool IsCommandEnabled(CommandRule rule, const CommandState& state);
