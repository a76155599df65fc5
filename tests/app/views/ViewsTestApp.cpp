// One application object for the view manager and pane tests, with its own registry key.
#include "AfxWin.h"
#include "ViewsTestHost.h"

namespace views_test {
const char kAppKey[] = "Software\\KesTests\\ViewsPanes";
const char kAppCaption[] = "ViewsPanes";
}  // namespace views_test

namespace {

class ViewsTestApp : public CWinApp {
 public:
  ViewsTestApp() : CWinApp("ViewsPanes") { SetRegistryKey("KesTests"); }
};

ViewsTestApp theApp;

}  // namespace
