// One application object for the whole test program, as the real program has one.
#include "ViewTestApp.h"

#include "AfxWin.h"

namespace {

class ViewTestApp : public CWinApp {
 public:
  ViewTestApp() : CWinApp("ViewRegistry") { SetRegistryKey("KesTests"); }
};

ViewTestApp theApp;

}  // namespace

const std::string kViewTestAppKey = "Software\\KesTests\\ViewRegistry";
