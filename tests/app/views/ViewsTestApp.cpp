// One application object for the view manager and pane tests, the program's own under a registry
// key of its own; the network probe runs as at start-up, so that views open as in the program.
#include <winsock2.h>

#include <gtest/gtest.h>

#include "NetworkEnv.h"
#include "ProgramTestApp.h"

namespace {

CProgramTestApp theApp("ViewsPanes");

class NetworkProbe : public ::testing::Environment {
 public:
  void SetUp() override { theNetworkEnv.Initialize(); }
  void TearDown() override { theNetworkEnv.Cleanup(); }
};
const ::testing::Environment* const theProbe = ::testing::AddGlobalTestEnvironment(new NetworkProbe);

}  // namespace
