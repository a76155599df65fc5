// Command routing: view, document, frame, application in that order; a command whose update
// rule disables it is dropped from a menu, an accelerator, a command bar or a posted message.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "AfxWin.h"
#include "FrameworkTestRes.h"
#include "MessagePump.h"

namespace {

// Sends command ids to a real frame window and learns from one shared string which object ran
// them. Each class on the route answers a few ids and has update rules for others; the sending
// helper clears the string first, so an empty result means that no handler ran. The fixture
// connects application, frame, document and view before each test. The help tests at the end use
// their own application and dialog to record help contexts.
std::string g_handledBy;

// It handles the commands that the document and the frame disable, so an empty result for them
// proves that a rule stopped the command and not that a handler was lacking.
class RouteApp : public CWinApp {
 public:
  RouteApp() : CWinApp("RouteApp") {}
  BOOL HandleCommand(UINT nID, int) override {
    switch (nID) {
      case ID_FW_APP:
      case ID_FW_DOC_DISABLED:
      case ID_FW_FRAME_DISABLED:
      case ID_FW_RULE_ORDER:
        g_handledBy = "app";
        return TRUE;
      default:
        return FALSE;
    }
  }
};

class RouteDoc : public CDocument {
 public:
  BOOL HandleCommand(UINT nID, int) override {
    switch (nID) {
      case ID_FW_DOC:
      case ID_FW_SHARED:
        g_handledBy = "doc";
        return TRUE;
      default:
        return FALSE;
    }
  }
  // The rule for ID_FW_RULE_ORDER contradicts the view's and must lose to it while a view is
  // active.
  BOOL HandleUpdateCmdUI(CCmdUI* pCmdUI) override {
    switch (pCmdUI->m_nID) {
      case ID_FW_DOC_DISABLED:
      case ID_FW_RULE_ORDER:
        pCmdUI->Enable(FALSE);
        return TRUE;
      default:
        return FALSE;
    }
  }
};

class RouteView : public CView {
 public:
  BOOL HandleCommand(UINT nID, int) override {
    switch (nID) {
      case ID_FW_VIEW:
      case ID_FW_SHARED:
        g_handledBy = "view";
        return TRUE;
      default:
        return FALSE;
    }
  }
  BOOL HandleUpdateCmdUI(CCmdUI* pCmdUI) override {
    switch (pCmdUI->m_nID) {
      case ID_FW_VIEW_CHECK:
        pCmdUI->SetCheck(1);
        return TRUE;
      case ID_FW_RULE_ORDER:  // the first rule on the route decides
        pCmdUI->Enable(TRUE);
        return TRUE;
      default:
        return FALSE;
    }
  }
};

class RouteFrame : public CFrameWnd {
 public:
  BOOL HandleCommand(UINT nID, int) override {
    if (nID != ID_FW_FRAME) return FALSE;
    g_handledBy = "frame";
    return TRUE;
  }
  BOOL HandleUpdateCmdUI(CCmdUI* pCmdUI) override {
    if (pCmdUI->m_nID != ID_FW_FRAME_DISABLED) return FALSE;
    pCmdUI->Enable(FALSE);
    return TRUE;
  }
};

// Stands for a toolbar-like sender. BN_CLICKED is 0, the same code a menu sends, so only the
// window handle in lParam tells the two sources apart.
class CommandBar : public CWnd {
 public:
  BOOL IsCommandBar() const override { return TRUE; }
};

class CommandRoute : public ::testing::Test {
 protected:
  // The frame window comes first because it is the parent of the view's window. The document is
  // reached through the active view, so the view has to be both added to the document and made
  // active.
  void SetUp() override {
    ASSERT_TRUE(frame.LoadFrame(IDR_FW_FRAME));
    app.m_pMainWnd = &frame;
    ASSERT_TRUE(view.Create(nullptr, "view", WS_VISIBLE, CRect(0, 0, 10, 10), &frame, AFX_IDW_PANE_FIRST));
    doc.AddView(&view);
    frame.SetActiveView(&view);
  }
  // The application lets go of the frame before the window is destroyed, and queued messages are
  // thrown away so that none reaches the next test.
  void TearDown() override {
    app.m_pMainWnd = nullptr;
    frame.DestroyWindow();
    test_pump::DiscardPending();
  }
  // Sending is synchronous, so the handler has finished when the name is read. The id goes into
  // the low word of wParam and the notification code into the high word.
  std::string Send(UINT id, WORD code = 0, HWND from = nullptr) {
    g_handledBy.clear();
    frame.SendMessage(WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(from));
    return g_handledBy;
  }
  // Each pending message is offered to the application first, which lets a key press turn into a
  // command instead of being dispatched as a plain key.
  void Pump() {
    test_pump::DispatchPending([this](MSG* msg) { return app.PreTranslateMessage(msg) != FALSE; });
  }
  // Members are destroyed in reverse order: view, document, frame and last the application.
  RouteApp app;
  RouteFrame frame;
  RouteDoc doc;
  RouteView view;
};

}  // namespace

TEST_F(CommandRoute, GoesViewDocumentFrameApplication) {
  struct Case {
    UINT id;
    const char* by;
  } cases[] = {
      {ID_FW_VIEW, "view"},   {ID_FW_SHARED, "view"},        {ID_FW_DOC, "doc"},
      {ID_FW_FRAME, "frame"}, {ID_FW_APP, "app"},            {ID_FW_DOC_DISABLED, ""},
      {ID_FW_FRAME_DISABLED, ""}, {ID_FW_RULE_ORDER, "app"}, {ID_FW_UNKNOWN, ""},
  };
  // ID_FW_RULE_ORDER reaches the application because the view's enabling rule is met before the
  // document's disabling one. ID_FW_DOC_DISABLED has the same handler there but yields an empty
  // string.
  for (const Case& c : cases) EXPECT_EQ(Send(c.id), c.by) << c.id;
  EXPECT_EQ(frame.GetActiveDocument(), &doc);

  frame.SetActiveView(nullptr);  // without a view only the frame and the application remain
  EXPECT_EQ(Send(ID_FW_VIEW), "");
  EXPECT_EQ(Send(ID_FW_DOC), "");
  EXPECT_EQ(Send(ID_FW_FRAME), "frame");
  EXPECT_EQ(Send(ID_FW_DOC_DISABLED), "app");  // the disabling rule was the document's
}

TEST_F(CommandRoute, DisabledCommandIsDroppedFromEverySource) {
  CommandBar bar;
  ASSERT_TRUE(bar.Create("STATIC", "bar", WS_VISIBLE, CRect(0, 0, 10, 10), &frame, 0xE800));
  EXPECT_EQ(Send(ID_FW_DOC_DISABLED, 0), "");  // menu
  EXPECT_EQ(Send(ID_FW_DOC_DISABLED, 1), "");  // accelerator code
  EXPECT_EQ(Send(ID_FW_DOC_DISABLED, BN_CLICKED, bar.m_hWnd), "");  // command bar
  EXPECT_EQ(Send(ID_FW_APP, BN_CLICKED, bar.m_hWnd), "app");

  g_handledBy.clear();
  // A posted command runs only once the queue is pumped, so the name is cleared by hand and read
  // after the pump.
  frame.PostMessage(WM_COMMAND, ID_FW_FRAME_DISABLED, 0);
  Pump();
  EXPECT_EQ(g_handledBy, "");
  frame.PostMessage(WM_COMMAND, ID_FW_FRAME, 0);
  Pump();
  EXPECT_EQ(g_handledBy, "frame");

  // Keys through the thread's pre-translation and the frame's accelerator table (F5, F6).
  g_handledBy.clear();
  view.PostMessage(WM_KEYDOWN, VK_F5, 0);
  Pump();
  EXPECT_EQ(g_handledBy, "");
  // This second key shows that the table works at all; without it, the empty result for F5 could
  // come from a key that was never translated.
  view.PostMessage(WM_KEYDOWN, VK_F6, 0);
  Pump();
  EXPECT_EQ(g_handledBy, "app");
}

namespace {

// Posts keys to the focus of a modal window once it runs, then ends it by a posted message;
// whatever the keys did to the frame is left in g_handledBy.
void PostKeysThenEnd(HWND modal, std::initializer_list<UINT> keys) {
  HWND focus = ::GetFocus() != nullptr ? ::GetFocus() : modal;
  for (UINT key : keys) {
    ::PostMessageA(focus, WM_KEYDOWN, key, 0);
    ::PostMessageA(focus, WM_KEYUP, key, 0xC0000000);
  }
  ::PostMessageA(modal, WM_COMMAND, IDCANCEL, 0);
}

class KeyDialog : public CDialog {
 public:
  explicit KeyDialog(CWnd* parent) : CDialog(IDD_FW_TEST, parent) {}
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    PostKeysThenEnd(m_hWnd, {VK_F6, VK_TAB, VK_F6});
    return TRUE;
  }
};

class KeyPage : public CPropertyPage {
 public:
  KeyPage() : CPropertyPage(IDD_FW_PAGE1) {}
};

class KeySheet : public CPropertySheet {
 public:
  explicit KeySheet(CWnd* parent) : CPropertySheet("Keys", parent) {}
  BOOL OnInitDialog() override {
    const BOOL result = CPropertySheet::OnInitDialog();
    PostKeysThenEnd(m_hWnd, {VK_F6, VK_TAB, VK_F5});
    return result;
  }
};

}  // namespace

// The frame's accelerators (F-keys, Tab, Esc) belong to the frame: while a dialog or a property
// sheet is modal over it, its keys stay the dialog's.
TEST_F(CommandRoute, ModalDialogsAndSheetsKeepTheFramesAcceleratorsOut) {
  g_handledBy.clear();
  KeyDialog dialog(&frame);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  Pump();
  EXPECT_EQ(g_handledBy, "");

  KeyPage page;
  KeySheet sheet(&frame);
  sheet.AddPage(&page);
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  Pump();
  EXPECT_EQ(g_handledBy, "");

  // The same keys at the frame itself are its commands.
  view.PostMessage(WM_KEYDOWN, VK_F6, 0);
  Pump();
  EXPECT_EQ(g_handledBy, "app");
  g_handledBy.clear();
  view.PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
  Pump();
  EXPECT_EQ(g_handledBy, "frame");
}

TEST_F(CommandRoute, MenuItemsShowTheRulesWhenThePopupOpens) {
  HMENU popup = GetSubMenu(frame.GetMenu(), 0);
  ASSERT_NE(popup, nullptr);
  // The rules are applied to the items while this message is handled, so it has to be sent before
  // the states are read.
  frame.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
  EXPECT_TRUE(GetMenuState(popup, ID_FW_VIEW_CHECK, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_TRUE(GetMenuState(popup, ID_FW_DOC_DISABLED, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_FALSE(GetMenuState(popup, ID_FW_APP, MF_BYCOMMAND) & MF_GRAYED);
  char title[32] = {};
  GetWindowTextA(frame.m_hWnd, title, sizeof(title));
  EXPECT_STREQ(title, "Route Frame");
}

namespace {

class HelpApp : public CWinApp {
 public:
  HelpApp() : CWinApp("HelpApp") {}
  // Records the request in place of opening a help viewer; the two vectors grow together, so equal
  // indexes belong to one request.
  void WinHelp(DWORD_PTR dwData, UINT nCmd) override {
    contexts.push_back(dwData);
    commands.push_back(nCmd);
  }
  std::vector<DWORD_PTR> contexts;
  std::vector<UINT> commands;
};

class HelpDlg : public CDialog {
 public:
  HelpDlg() : CDialog(IDD_FW_TEST) {}
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // Help is sent and thus recorded at once, while the cancel is posted, so it waits for the
    // modal loop and ends it there.
    SendMessage(WM_HELP);
    PostMessage(WM_COMMAND, IDCANCEL);
    return TRUE;
  }
};

}  // namespace

TEST(Help, F1ContextsComeFromTheFrameAndTheDialog) {
  HelpApp app;
  CFrameWnd frame;
  ASSERT_TRUE(frame.LoadFrame(IDR_FW_FRAME));
  app.m_pMainWnd = &frame;
  frame.SendMessage(WM_COMMAND, ID_HELP, 0);  // F1 through the accelerator table
  HelpDlg dlg;
  dlg.DoModal();
  // The frame asked first and the dialog second, which fixes the order of the entries.
  ASSERT_EQ(app.contexts.size(), 2u);
  EXPECT_EQ(app.contexts[0], HID_BASE_RESOURCE + IDR_FW_FRAME);
  EXPECT_EQ(app.contexts[1], HID_BASE_RESOURCE + IDD_FW_TEST);
  EXPECT_EQ(app.commands[1], static_cast<UINT>(HELP_CONTEXT));
  app.m_pMainWnd = nullptr;
  frame.DestroyWindow();
}
