// Dialogs: the modal loop with data exchange, validation that keeps the dialog open, keyboard
// handling through pre-translation, the owner disabled meanwhile; modeless dialogs; strings
// and the message box caption.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AfxWin.h"
#include "DialogDriver.h"
#include "FrameworkTestRes.h"
#include "MessagePump.h"

namespace {

// Drives real dialogs from inside their own message loop. Each dialog posts itself a private
// message when it is initialised; the handler calls a function supplied by the test, which reads
// or fills controls and then closes the dialog or posts the next step. The application object
// collects message box texts instead of showing them, so a validation failure does not block the
// run. After the loop ends, the test compares the dialog's fields, which outlive its window.
const UINT WM_TEST_STEP = WM_APP + 20;

class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp("DialogTestApp") {}
  // Answering OK at once keeps a modal box from stopping the test; realBoxes passes the call on to
  // the base class for the caption test.
  int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt) override {
    if (!realBoxes) {
      prompts.push_back(lpszPrompt);
      return IDOK;
    }
    return CWinApp::DoMessageBox(lpszPrompt, nType, nIDPrompt);
  }
  bool realBoxes = false;
  std::vector<CString> prompts;
};

class TestDlg : public CDialog {
 public:
  explicit TestDlg(CWnd* pParent = nullptr) : CDialog(IDD_FW_TEST, pParent) {}
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    initDone = true;
    // Posted, not sent, so the step runs only after initialisation has returned and the loop is
    // pumping.
    PostMessage(WM_TEST_STEP);
    return TRUE;
  }
  void DoDataExchange(CDataExchange* pDX) override {
    // The combo box must be bound to its window first, since the lines below call it.
    DDX_Control(pDX, IDC_FW_COMBO, combo);
    // The entries are added only while loading and only into an empty list, so a repeated load
    // does not double them. They must exist before the index is exchanged, or index 1 would select
    // nothing.
    if (!pDX->m_bSaveAndValidate && combo.GetCount() == 0) {
      combo.AddString("Raw");
      combo.AddString("RFC 2217");
    }
    DDX_Text(pDX, IDC_FW_NAME, name);
    DDX_Text(pDX, IDC_FW_COUNT, count);
    // The range check looks at the value just transferred, so it has to follow the exchange of the
    // same field.
    DDV_MinMaxInt(pDX, count, 0, 255);
    DDX_Check(pDX, IDC_FW_CHECK, check);
    DDX_Radio(pDX, IDC_FW_RADIO1, radio);
    DDX_CBIndex(pDX, IDC_FW_COMBO, comboIndex);
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TEST_STEP) {
      // The step number is passed before it is raised, so the first call gets 0. A dialog without
      // a step function ignores the message.
      if (steps) steps(*this, stepCount++);
      return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
  }
  std::function<void(TestDlg&, int)> steps;
  int stepCount = 0;
  bool initDone = false;
  CComboBox combo;
  CString name = "first";
  int count = 5;
  int check = 0;
  // Position within the group, counted from 0, so 1 stands for IDC_FW_RADIO2.
  int radio = 1;
  int comboIndex = 1;
};

}  // namespace

TEST(Dialog, ModalLoopExchangesDataAndEndsWithTheResult) {
  TestApp app;
  TestDlg dlg;
  dlg.steps = [](TestDlg& d, int) {
    CString text;
    d.GetDlgItemText(IDC_FW_NAME, text);
    EXPECT_EQ(text, "first");
    EXPECT_EQ(d.GetDlgItemInt(IDC_FW_COUNT), 5u);
    EXPECT_EQ(d.IsDlgButtonChecked(IDC_FW_RADIO2), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(d.combo.GetCurSel(), 1);
    EXPECT_EQ(CWnd::FromHandle(d.combo.m_hWnd), &d.combo);  // bound by DDX_Control
    d.SetDlgItemText(IDC_FW_NAME, "COM5");
    // Blanks around the number are accepted and the field becomes 42.
    d.SetDlgItemText(IDC_FW_COUNT, " 42 ");
    d.CheckDlgButton(IDC_FW_CHECK, BST_CHECKED);
    // Setting a button by code does not clear its neighbours, so the old choice is cleared by
    // hand; otherwise two buttons of the group would be checked.
    d.CheckDlgButton(IDC_FW_RADIO2, BST_UNCHECKED);
    d.CheckDlgButton(IDC_FW_RADIO3, BST_CHECKED);
    d.combo.SetCurSel(0);
    d.PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(dlg.initDone);
  EXPECT_EQ(dlg.m_hWnd, nullptr);
  EXPECT_EQ(dlg.name, "COM5");
  EXPECT_EQ(dlg.count, 42);
  EXPECT_EQ(dlg.check, 1);
  EXPECT_EQ(dlg.radio, 2);
  EXPECT_EQ(dlg.comboIndex, 0);
  EXPECT_TRUE(app.prompts.empty());
}

TEST(Dialog, BadInputKeepsTheDialogOpenAndSaysWhy) {
  TestApp app;
  TestDlg dlg;
  // The last text has only digits but does not fit into an int, so it gets the message for a text
  // that is no number, while 256 fits and fails the range check.
  struct Case {
    const char* text;
    const char* prompt;
  } cases[] = {{"4x2", "Please enter an integer."}, {"", "Please enter an integer."},
               {"256", "Please enter an integer between 0 and 255."}, {"99999999999", "Please enter an integer."}};
  dlg.steps = [&](TestDlg& d, int step) {
    if (step < 4) {
      d.SetDlgItemText(IDC_FW_COUNT, cases[step].text);
      // Sent, so the exchange and its message are finished when the next lines look at the
      // results.
      d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
      EXPECT_TRUE(d.IsWindowVisible());  // still open
      ASSERT_EQ(app.prompts.size(), static_cast<size_t>(step + 1));
      EXPECT_EQ(app.prompts.back(), cases[step].prompt);
      if (step < 2) {
        EXPECT_EQ(d.count, 5);  // text that is no number leaves the field alone
      }
      d.PostMessage(WM_TEST_STEP);
    } else {
      // The lower bound belongs to the range, so 0 is accepted and the loop can end with OK.
      d.SetDlgItemText(IDC_FW_COUNT, "0");
      d.PostMessage(WM_COMMAND, IDOK, 0);
    }
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.count, 0);
}

TEST(Dialog, EscapeThroughPreTranslationCancelsAndTheOwnerComesBack) {
  TestApp app;
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
  TestDlg dlg(&owner);
  bool ownerDisabled = false;
  dlg.steps = [&](TestDlg& d, int) {
    // The state is noted while the modal loop runs, because the owner is enabled again by the time
    // the call returns.
    ownerDisabled = !owner.IsWindowEnabled();
    // The key goes to the edit control, not to the dialog, so Escape works only if the message is
    // caught before it is dispatched.
    HWND edit = ::GetDlgItem(d.m_hWnd, IDC_FW_NAME);
    ::PostMessageA(edit, WM_KEYDOWN, VK_ESCAPE, 0);
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(owner.IsWindowEnabled());
  EXPECT_EQ(dlg.name, "first");  // Cancel exchanges nothing
  owner.DestroyWindow();
}

TEST(Dialog, CloseBoxCancels) {
  TestApp app;
  TestDlg dlg;
  dlg.steps = [](TestDlg& d, int) { d.PostMessage(WM_CLOSE); };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST(Dialog, MissingTemplateFailsWithMinusOne) {
  TestApp app;
  // No template has this id; the result differs from every button id, so a caller can tell failure
  // from Cancel.
  CDialog dlg(9999);
  EXPECT_EQ(dlg.DoModal(), -1);
}

TEST(Dialog, ModelessStaysUntilDestroyed) {
  TestApp app;
  TestDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_FW_TEST));
  EXPECT_TRUE(dlg.initDone);
  EXPECT_FALSE(dlg.IsWindowVisible());  // the template is not visible
  dlg.ShowWindow(SW_SHOW);
  // Cancel only hides a modeless dialog. Its window and controls stay, which is why the data
  // exchange below still succeeds.
  dlg.SendMessage(WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(::IsWindow(dlg.m_hWnd));
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_TRUE(dlg.UpdateData(TRUE));
  EXPECT_TRUE(dlg.DestroyWindow());
  EXPECT_EQ(dlg.m_hWnd, nullptr);
  test_pump::DispatchPending();
}

TEST(Strings, LoadFromTheStringTable) {
  TestApp app;
  CString s;
  EXPECT_TRUE(s.LoadString(IDS_FW_HELLO));
  EXPECT_EQ(s, "Hello from the string table");
  s.Format(IDS_FW_FORMAT, "Server", 6);
  EXPECT_EQ(s, "Server has 6 ports");
  // A failed load also empties the string, so the formatted text from above does not remain.
  EXPECT_FALSE(s.LoadString(12345));
  EXPECT_TRUE(s.IsEmpty());
}

TEST(AppMessageBox, CaptionIsTheApplicationName) {
  TestApp app;
  app.realBoxes = true;
  app.SetAppName("Branded Caption");
  std::string text;
  const int answer = driver::RunWith([] { return AfxMessageBox(IDS_FW_HELLO, MB_OK); },
                                     [&] { text = driver::TakeMessageBox("Branded Caption"); });
  EXPECT_EQ(answer, IDOK);
  EXPECT_NE(text, driver::kNoBox) << "the message box captioned \"Branded Caption\"";
  EXPECT_EQ(text, "Hello from the string table");
}
