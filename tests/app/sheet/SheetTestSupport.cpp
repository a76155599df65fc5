// The sheet tests' fixture: a fresh view tree per test, loaded by the application's view manager
// in the program's main frame, and the sheet's run.
#include <gtest/gtest.h>

#include "SheetTestSupport.h"

#include "NetworkEnv.h"
#include "ViewNode.h"
#include "WindowShot.h"
#include "views_res.h"

CProgramTestApp theApp("SheetTests");

namespace {
int UdpOnly() { return kNetworkUdp; }
}  // namespace

void SheetTest::SetUp() {
  view_fixture::WriteViewTree(Root());
  AddKeys();
  CNewViewPage::SetNetworkFlagsSource(UdpOnly);
  ASSERT_TRUE(frame.Open()) << "the main frame and the view tree";
  before = view_fixture::TakeSnapshot(Root());
  view_fixture::TakeHelps();
}

void SheetTest::TearDown() {
  frame.Close();
  CNewViewPage::SetNetworkFlagsSource(nullptr);
}

SheetRun SheetTest::Run(int mode, CViewNode* parentFolder, const std::function<void(HWND)>& user) {
  SheetRun run;
  CCustomizeViewPropSheet sheet(&manager, IDS_MODIFY_VIEW_CAPTION, frame.Wnd(), mode, parentFolder);
  if (sheet.IsWizard()) sheet.SetWizardMode();
  const DWORD thread = GetCurrentThreadId();
  run.result = driver::RunWith([&] { return sheet.DoModal(); }, [&] {
    // The sheet's own thread: a wizard's title may be its page's.
    DialogQuery query;
    query.threadId = thread;
    HWND d = nullptr;
    if (!test_pump::PollUntil([&] { return (d = FindDialogWindow(query)) != nullptr; })) {
      ADD_FAILURE() << "no sheet came";
      return;
    }
    user(d);
    if (!view_fixture::Closed(d)) {
      ADD_FAILURE() << "the sheet stayed open";
      PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
    }
  });
  run.saved = sheet.IsViewSaved();
  run.newView = sheet.GetNewView();
  run.workingName = sheet.GetWorkingDefinition().GetName().GetString();
  return run;
}

std::vector<std::string> SheetTest::Diffs() const { return view_fixture::Diff(before, view_fixture::TakeSnapshot(Root())); }

std::string SheetTest::Value(const std::string& keyAndValue) const {
  const view_fixture::Snapshot now = view_fixture::TakeSnapshot(Root());
  auto it = now.find(keyAndValue);
  return it != now.end() ? it->second : "(none)";
}

namespace sheet_user {

void Tab(HWND sheet, int index) { SendMessageA(sheet, PSM_SETCURSEL, static_cast<WPARAM>(index), 0); }

std::string AppCaption() { return theApp.m_pszAppName; }

bool WizardStep(HWND sheet, int button) {
  HWND page = view_fixture::CurrentPage(sheet);
  driver::Press(sheet, button);
  return test_pump::PollUntil([&] { return !IsWindow(sheet) || view_fixture::CurrentPage(sheet) != page; });
}

}  // namespace sheet_user
