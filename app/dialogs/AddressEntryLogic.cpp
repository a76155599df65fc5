// The entry texts of the search list by kind, and the address check of each kind.
#include "AddressEntryLogic.h"

#include <winsock2.h>

#include "dialogs_res.h"

namespace {
constexpr char kPresetHops[] = "5";
// The check text of the kinds whose value is no address: it always passes.
constexpr char kAlwaysValidAddress[] = "192.0.0.192";
}  // namespace

CString SpecifyPresetText(int kind, const CString& programDirectory, const CString& addressFileName) {
  switch (kind) {
    case kSpecifyMulticast:
      return kPresetHops;
    case kSpecifyFile:
      return programDirectory + addressFileName;
    default:
      return CString();
  }
}

unsigned int BuildSpecifiedEntry(int kind, const CString& typed, CString* entry) {
  CString value = typed;
  CString check = typed;
  switch (kind) {
    case kSpecifyBroadcast:
      value += "<DB>";
      break;
    case kSpecifySubnet: {
      const int star = check.Find('*');
      if (star < 0) return IDS_ERR_INVALID_ADDRESS;
      check.SetAt(star, '1');
      break;
    }
    case kSpecifyMulticast:
      value = "Multicast<" + typed + ">";
      check = kAlwaysValidAddress;
      break;
    case kSpecifyFile:
      value = "File<" + typed + ">";
      check = kAlwaysValidAddress;
      break;
    default:
      break;
  }
  if (inet_addr(check) == INADDR_NONE) return IDS_ERR_INVALID_ADDRESS;
  *entry = value;
  return 0;
}
