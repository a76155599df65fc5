// What the "Specify a Device" dialog makes of a typed text: one entry of a view's search list.
#pragma once

#include "CString.h"

// The kinds of entry, in the order of the dialog's radio buttons.
enum SpecifyKind {
  kSpecifyAddress = 0,    // one address
  kSpecifyBroadcast = 1,  // a directed broadcast: "<DB>" follows the address
  kSpecifySubnet = 2,     // a subnet scan: a pattern with one '*'
  kSpecifyMulticast = 3,  // "Multicast<ttl>"
  kSpecifyFile = 4,       // "File<path>"
};

// The text that a click on the kind's radio button puts in the value edit: "5" hops for a
// multicast, the default address-list file in the program's directory for a file, else empty.
CString SpecifyPresetText(int kind, const CString& programDirectory, const CString& addressFileName);

// The entry of a typed text: 0 with the entry, or the code of an invalid address (the entry then
// is untouched). Addresses are checked as Windows Sockets reads them; a multicast's hops and a
// file's path are not checked.
unsigned int BuildSpecifiedEntry(int kind, const CString& typed, CString* entry);
