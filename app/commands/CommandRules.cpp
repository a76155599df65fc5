// The update rules applied to the frame's state.
#include "CommandRules.h"

namespace {
constexpr unsigned int kViewTypeTcpIp = 6;
// View types that can be searched for one address have any of these bits.
constexpr unsigned int kSearchableTypeBits = 0x7;
}  // namespace

bool IsCommandEnabled(CommandRule rule, const CommandState& state) {
  switch (rule) {
    case CommandRule::kWhileBusy:
      return state.busy;
    case CommandRule::kWhileIdle:
      return !state.busy;
    case CommandRule::kTcpView:
      return state.hasView && state.viewType == kViewTypeTcpIp;
    case CommandRule::kSearchView:
      return state.hasView && (state.viewType & kSearchableTypeBits) != 0;
    case CommandRule::kListRow:
      return state.listFocusWithRow;
    case CommandRule::kAlways:
    default:
      return true;
  }
}
