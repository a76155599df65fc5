// The sheet tests' application, the program's main frame and view manager over the view tree,
// and a run of the sheet played by a second thread.
#pragma once

#include <winsock2.h>

#include <functional>
#include <string>

#include "CustomizeViewPropSheet.h"
#include "ProgramTestApp.h"
#include "ViewTreeFixture.h"

struct SheetRun {
  INT_PTR result = -1;
  BOOL saved = FALSE;
  CViewNode* newView = nullptr;
  std::string workingName;
};

class SheetTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Extra keys written before the manager reads the tree.
  virtual void AddKeys() {}

  // Runs the sheet in mode while user plays it; the sheet is cancelled if user left it open.
  SheetRun Run(int mode, CViewNode* parentFolder, const std::function<void(HWND sheet)>& user);
  std::vector<std::string> Diffs() const;
  std::string Root() const { return TestApp().SettingsKey(); }
  std::string Value(const std::string& keyAndValue) const;

  view_fixture::ViewTreeHost frame;
  CViewManager& manager = TestApp().GetViewManager();
  view_fixture::Snapshot before;
};

// From the driver's thread.
namespace sheet_user {
// Shows page index (sent: use only when the page in front lets go without a question).
void Tab(HWND sheet, int index);
// The caption of the program's message boxes.
std::string AppCaption();
// Presses a wizard button and waits until another page is in front.
[[nodiscard]] bool WizardStep(HWND sheet, int button);
}  // namespace sheet_user
