// Property sheets: pages bound when first shown, data exchanged as pages change, a page that
// refuses keeps the sheet open, and wizards that finish with their own result.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "AfxWin.h"
#include "FrameworkTestRes.h"

namespace {

// Drives real property sheets through modal runs without a user. StepSheet posts itself
// WM_TEST_STEP when it opens, and each such message calls the test's steps function with a rising
// number; a step presses buttons or changes pages and posts the next message if more is to follow.
// The pages append to g_events as they are shown, left, applied or finished, so a test clears that
// shared list before it reads it. The last step has to close the sheet or end the program,
// otherwise DoModal would not return.
const UINT WM_TEST_STEP = WM_APP + 50;
std::vector<std::string> g_events;

// A page with one text field whose flags make it say no: refuse blocks leaving the page or
// pressing OK, stay blocks only the wizard's Next.
class TextPage : public CPropertyPage {
 public:
  TextPage() : CPropertyPage(IDD_FW_PAGE1) {}
  void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_FW_PAGE_TEXT, text); }
  BOOL OnSetActive() override {
    g_events.push_back("text:set");
    // Wizard buttons are set each time the page is shown, since they belong to the sheet and would
    // otherwise remain as the other page left them. As the first page it offers only Next.
    if (GetSheet()->IsWizard()) GetSheet()->SetWizardButtons(PSWIZB_NEXT);
    return CPropertyPage::OnSetActive();
  }
  BOOL OnKillActive() override {
    g_events.push_back("text:kill");
    // The base class goes first because it stores the field into text; its own refusal counts
    // before the test's flag does.
    if (!CPropertyPage::OnKillActive()) return FALSE;
    return !refuse;
  }
  BOOL OnApply() override {
    g_events.push_back("text:apply");
    return TRUE;
  }
  // -1 keeps the wizard on this page, 0 lets it go on to the next.
  LRESULT OnWizardNext() override { return stay ? -1 : 0; }
  CString text = "start";
  bool refuse = false;
  bool stay = false;
};

// The second page, with one check box. In a wizard it is the last one, so it offers Back and
// Finish.
class CheckPage : public CPropertyPage {
 public:
  CheckPage() : CPropertyPage(IDD_FW_PAGE2) {}
  void DoDataExchange(CDataExchange* pDX) override { DDX_Check(pDX, IDC_FW_PAGE_CHECK, check); }
  BOOL OnSetActive() override {
    g_events.push_back("check:set");
    if (GetSheet()->IsWizard()) GetSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    return CPropertyPage::OnSetActive();
  }
  BOOL OnApply() override {
    g_events.push_back("check:apply");
    return TRUE;
  }
  BOOL OnWizardFinish() override {
    g_events.push_back("check:finish");
    // Finish uses the base class's leave check, so the check box is stored and a failed exchange
    // returns FALSE, which keeps the wizard open.
    return CPropertyPage::OnKillActive();
  }
  int check = 0;
};

class StepSheet : public CPropertySheet {
 public:
  explicit StepSheet(CWnd* parent = nullptr) : CPropertySheet("Sheet Test", parent) {}
  BOOL OnInitDialog() override {
    initDone = true;
    // Posted rather than called, so that the first step runs from the modal loop, after the
    // initialization below has ended.
    PostMessage(WM_TEST_STEP);
    return CPropertySheet::OnInitDialog();
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TEST_STEP) {
      // The counter rises before the step's body runs, so a message handled while a step is still
      // running gets the next number, not the same one.
      if (steps) steps(*this, stepCount++);
      return 0;
    }
    return CPropertySheet::WindowProc(message, wParam, lParam);
  }
  std::function<void(StepSheet&, int)> steps;
  int stepCount = 0;
  bool initDone = false;
};

class SheetApp : public CWinApp {
 public:
  SheetApp() : CWinApp("SheetApp") {}
  // Answers at once, so a message box asked for through the application does not stop the test
  // waiting for a user.
  int DoMessageBox(LPCTSTR, UINT, UINT) override { return IDOK; }
};

}  // namespace

TEST(Sheet, PagesExchangeDataAndOkAppliesThemAll) {
  SheetApp app;
  g_events.clear();
  TextPage text;
  CheckPage check;
  StepSheet sheet;
  sheet.AddPage(&text);
  sheet.AddPage(&check);
  sheet.steps = [&](StepSheet& s, int step) {
    switch (step) {
      case 0:
        EXPECT_TRUE(text.IsCreated());
        EXPECT_FALSE(check.IsCreated());  // never shown yet
        EXPECT_EQ(s.GetActivePage(), &text);
        // Typed into the control only; the member text still holds "start" until the page is left.
        text.SetDlgItemText(IDC_FW_PAGE_TEXT, "typed");
        s.SetActivePage(1);
        // Step 1 is queued, so it runs after this step has returned and the page change is done.
        s.PostMessage(WM_TEST_STEP);
        break;
      case 1:
        EXPECT_TRUE(check.IsCreated());
        EXPECT_EQ(s.GetActiveIndex(), 1);
        EXPECT_EQ(text.text, "typed");  // stored when the page was left
        check.CheckDlgButton(IDC_FW_PAGE_CHECK, BST_CHECKED);
        s.PressButton(PSBTN_OK);
        break;
      default:
        break;
    }
  };
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_TRUE(sheet.initDone);
  EXPECT_EQ(sheet.m_hWnd, nullptr);
  EXPECT_EQ(check.check, 1);
  std::vector<std::string> want = {"text:set", "text:kill", "check:set", "text:apply", "check:apply"};
  // The kill of the current page comes before the applies.
  ASSERT_GE(g_events.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(g_events.begin(), g_events.begin() + 3),
            std::vector<std::string>(want.begin(), want.begin() + 3));
  // The applies are looked up anywhere in the list, so their order and any events between them are
  // left open.
  EXPECT_NE(std::find(g_events.begin(), g_events.end(), "text:apply"), g_events.end());
  EXPECT_NE(std::find(g_events.begin(), g_events.end(), "check:apply"), g_events.end());
}

TEST(Sheet, RefusingPageKeepsTheSheetOpenUntilCancel) {
  SheetApp app;
  g_events.clear();
  TextPage text;
  text.refuse = true;
  CheckPage check;
  StepSheet sheet;
  sheet.AddPage(&text);
  sheet.AddPage(&check);
  bool stillOpen = false;
  sheet.steps = [&](StepSheet& s, int step) {
    if (step == 0) {
      s.PressButton(PSBTN_OK);
      s.PostMessage(WM_TEST_STEP);
    } else {
      // The sheet reports a current page window only while it has not been ended, so a nonzero
      // answer shows that OK was refused.
      stillOpen = ::SendMessageA(s.m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0) != 0;
      s.PressButton(PSBTN_CANCEL);
    }
  };
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_TRUE(stillOpen);
  // The refusal came before any page was asked to apply, and Cancel applies nothing.
  EXPECT_EQ(std::find(g_events.begin(), g_events.end(), "text:apply"), g_events.end());
}

TEST(Sheet, WizardGoesNextAndFinishes) {
  SheetApp app;
  g_events.clear();
  TextPage text;
  CheckPage check;
  StepSheet sheet;
  sheet.AddPage(&text);
  sheet.AddPage(&check);
  sheet.SetWizardMode();
  int indexAfterRefusedNext = -1;
  sheet.steps = [&](StepSheet& s, int step) {
    switch (step) {
      case 0:
        text.stay = true;
        // With stay set, Next must leave the index at 0, which step 1 records before it clears the
        // flag and tries again.
        s.PressButton(PSBTN_NEXT);
        s.PostMessage(WM_TEST_STEP);
        break;
      case 1:
        indexAfterRefusedNext = s.GetActiveIndex();
        text.stay = false;
        s.PressButton(PSBTN_NEXT);
        s.PostMessage(WM_TEST_STEP);
        break;
      case 2:
        EXPECT_EQ(s.GetActiveIndex(), 1);
        s.PressButton(PSBTN_FINISH);
        break;
      default:
        break;
    }
  };
  // A finished wizard returns ID_WIZFINISH, which tells it apart from an ordinary sheet's IDOK.
  EXPECT_EQ(sheet.DoModal(), static_cast<INT_PTR>(ID_WIZFINISH));
  EXPECT_EQ(indexAfterRefusedNext, 0);
  EXPECT_NE(std::find(g_events.begin(), g_events.end(), "check:finish"), g_events.end());
}

// The owner is the top-level window of the parent (a child window such as a view cannot own
// it), disabled while the sheet runs; the program's end closes the sheet and keeps the quit.
TEST(Sheet, OwnedByTheParentsTopLevelWindowUntilItEndsOrTheProgramDoes) {
  SheetApp app;
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "sheet-owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0));
  CWnd pane;
  ASSERT_TRUE(pane.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &frame, 1));
  for (bool quit : {false, true}) {
    TextPage text;
    // The parent given is the child window, so the sheet has to climb to the frame to find its
    // owner.
    StepSheet sheet(&pane);
    sheet.AddPage(&text);
    HWND owner = nullptr;
    BOOL ownerEnabled = TRUE;
    sheet.steps = [&](StepSheet& s, int) {
      owner = ::GetWindow(s.m_hWnd, GW_OWNER);
      ownerEnabled = frame.IsWindowEnabled();
      if (quit)
        ::PostQuitMessage(7);
      else
        s.PressButton(PSBTN_CANCEL);
    };
    EXPECT_EQ(sheet.DoModal(), IDCANCEL) << quit;
    EXPECT_EQ(owner, frame.m_hWnd) << quit;
    EXPECT_FALSE(ownerEnabled) << quit;
    EXPECT_TRUE(frame.IsWindowEnabled()) << quit;
    MSG msg;
    // Only the quit run may leave a WM_QUIT, still carrying exit code 7. PM_REMOVE takes it out of
    // the queue, where it would end the next message loop on this thread.
    EXPECT_EQ(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0, quit);
    if (quit) {
      EXPECT_EQ(msg.wParam, 7u);
    }
  }
  frame.DestroyWindow();
}
