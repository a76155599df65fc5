// The one application object of the commands' test program: the program's own, under a registry
// key of its own. The network is never probed here, so no view's protocol is usable and no TCP
// is known, as on a machine without a working network.
#include <winsock2.h>

#include "ProgramTestApp.h"

namespace {

CProgramTestApp theApp("CommandsFrame");

}  // namespace
