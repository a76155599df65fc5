// What the add, advanced and delete port dialogs show and choose.
#include "PortDialogLogic.h"

#include "VirtualPortTypes.h"

namespace {

std::string PortName(int n) { return "COM" + std::to_string(n); }

}  // namespace

std::vector<PortListEntry> PortListEntries(const unsigned char* marks, int highest) {
  std::vector<PortListEntry> entries;
  if (!marks) return entries;
  // The marks hold kVirtualPortCount entries, so a higher limit would read past them.
  if (highest > kVirtualPortCount) highest = kVirtualPortCount;
  for (int n = 1; n <= highest; ++n)
    if (marks[n - 1]) entries.push_back({PortName(n), n});
  return entries;
}

AddPortDialogView AddPortDialogViewFor(const unsigned char* freeNumbers, int highest, int portNumber) {
  AddPortDialogView view;
  view.deleteMode = portNumber >= 0;
  unsigned char marks[kVirtualPortCount] = {};
  for (int i = 0; freeNumbers && i < kVirtualPortCount; ++i) marks[i] = freeNumbers[i];
  // Marks a local copy, leaving the caller's array unchanged.
  if (portNumber > 0 && portNumber <= kVirtualPortCount) marks[portNumber - 1] = 1;
  view.entries = PortListEntries(marks, highest);
  view.selected = -1;
  if (!view.deleteMode) {
    view.caption = "Add Virtual COM port";
    view.okText = "Add";
    if (!view.entries.empty()) view.selected = 0;
  } else {
    view.caption = "Delete virtual port " + PortName(portNumber);
    view.okText = "Delete";
    // The selection stays -1 if the port is not listed, for instance when it lies above highest.
    for (size_t i = 0; i < view.entries.size(); ++i)
      if (view.entries[i].number == portNumber) view.selected = int(i);
  }
  return view;
}

int ChosenPortNumber(const std::vector<PortListEntry>& entries, int selected) {
  // The negative test comes first because the cast would turn -1 into a huge index.
  if (selected < 0 || size_t(selected) >= entries.size()) return kNoPortChosen;
  return entries[size_t(selected)].number;
}

unsigned AddPortHelpContext(int portNumber) {
  return portNumber <= 0 ? kHelpContextAddPort : kHelpContextDeletePortMode;
}

unsigned AdvancedHelpContext(bool readOnly) { return readOnly ? kHelpContextDeletePortMode : kHelpContextAddPort; }

std::string VirtualPortTcpPort(int serverPort, bool rfc2217) {
  // Server port 2 gives 9102 for raw and 9202 for RFC 2217.
  return std::to_string((rfc2217 ? kRfc2217TcpPortBase : kRawTcpPortBase) + serverPort);
}
