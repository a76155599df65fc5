// What the add, advanced and delete port dialogs show and choose, apart from their windows.
// Platform-free.
#pragma once

#include <string>
#include <vector>

// One entry of a port list: its text "COM%d" and its data, the number.
struct PortListEntry {
  std::string text;
  int number;
};

// The list value of no selection (the list's error value).
constexpr int kNoPortChosen = -1;

// Help contexts of the dialogs' Help buttons.
constexpr unsigned kHelpContextAddPort = 77;
constexpr unsigned kHelpContextDeletePortMode = 12;
constexpr unsigned kHelpContextDeleteByNumber = 95;

// COM<n> for n = 1 to highest (at most 255) whose entry n - 1 of marks (255 entries) is not 0,
// in increasing order.
std::vector<PortListEntry> PortListEntries(const unsigned char* marks, int highest);

// The add dialog: add mode when portNumber is below 0, else delete mode for that port.
struct AddPortDialogView {
  bool deleteMode;
  std::string caption;  // "Add Virtual COM port" or "Delete virtual port COM%d"
  std::string okText;   // "Add" or "Delete"
  std::vector<PortListEntry> entries;
  int selected;         // index into entries, -1 when none
};
// freeNumbers: 255 entries, not 0 for a number that may be offered. In delete mode the existing
// port is listed too, and selected.
AddPortDialogView AddPortDialogViewFor(const unsigned char* freeNumbers, int highest, int portNumber);

// The number of the selected entry, or kNoPortChosen when nothing is selected.
int ChosenPortNumber(const std::vector<PortListEntry>& entries, int selected);

// Help context of the add dialog (77 in add mode, 12 for a port that exists) and of the
// advanced dialog (12 when read-only, else 77).
unsigned AddPortHelpContext(int portNumber);
unsigned AdvancedHelpContext(bool readOnly);

// The server's TCP port for a virtual port's link: 9200 plus the server port for RFC 2217,
// else 9100 plus the server port; as decimal text.
std::string VirtualPortTcpPort(int serverPort, bool rfc2217);
