// The hyperlink static in a dialog of its own: colours, underline and transparency by reflection,
// the click with the shell's answer, the pointer, and statics that are no text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AfxWin.h"
#include "DialogsTestRes.h"
#include "StaticLink.h"
#include "WindowShot.h"

namespace {

// What the link asked of the shell and whether it beeped; the shell's answer is the test's.
struct ShellRecorder {
  std::vector<std::string> opened;
  int beeps = 0;
  INT_PTR answer = 42;
};
ShellRecorder g_shell;

INT_PTR RecordOpen(const char* target) {
  g_shell.opened.push_back(target);
  return g_shell.answer;
}
void RecordBeep() { ++g_shell.beeps; }

class CLinkTestDlg : public CDialog {
 public:
  CLinkTestDlg() : CDialog(IDD_LINK_TEST) {}
  CStaticLink m_text;
  CStaticLink m_empty;
  CStaticLink m_picture;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    m_text.SubclassDlgItem(IDC_LINK_TEXT, this);
    m_empty.SubclassDlgItem(IDC_LINK_EMPTY, this);
    m_picture.SubclassDlgItem(IDC_LINK_PICTURE, this);
    return TRUE;
  }
};

// What a colour request leaves in a memory DC: the brush answered, text colour, mode, underline.
struct Colouring {
  HBRUSH brush;
  COLORREF text;
  int mode;
  bool underlined;
};

constexpr COLORREF kSentinel = RGB(1, 2, 3);

Colouring AskColour(HWND dialog, HWND control) {
  HDC dc = CreateCompatibleDC(nullptr);
  SetTextColor(dc, kSentinel);
  SetBkMode(dc, OPAQUE);
  HGDIOBJ original = GetCurrentObject(dc, OBJ_FONT);
  Colouring c;
  c.brush = reinterpret_cast<HBRUSH>(SendMessageA(dialog, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                  reinterpret_cast<LPARAM>(control)));
  c.text = GetTextColor(dc);
  c.mode = GetBkMode(dc);
  LOGFONTA font = {};
  GetObjectA(GetCurrentObject(dc, OBJ_FONT), sizeof font, &font);
  c.underlined = font.lfUnderline != 0;
  SelectObject(dc, original);
  DeleteDC(dc);
  return c;
}

class StaticLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_shell = ShellRecorder();
    SetLinkShellHooks(RecordOpen, RecordBeep);
    ASSERT_TRUE(m_dlg.Create(IDD_LINK_TEST));
  }
  void TearDown() override {
    m_dlg.DestroyWindow();
    SetLinkShellHooks(nullptr, nullptr);
  }
  HWND Item(int id) { return ::GetDlgItem(m_dlg.m_hWnd, id); }
  void ClickOn(int id) { SendMessageA(Item(id), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2)); }

  CLinkTestDlg m_dlg;
};

TEST_F(StaticLinkTest, TextIsBlueUnderlinedAndTransparentUntilOpened) {
  const Colouring blue = AskColour(m_dlg.m_hWnd, Item(IDC_LINK_TEXT));
  EXPECT_EQ(GetStockObject(HOLLOW_BRUSH), blue.brush);
  EXPECT_EQ(CStaticLink::kUnvisited, blue.text);
  EXPECT_EQ(TRANSPARENT, blue.mode);
  EXPECT_TRUE(blue.underlined);
  EXPECT_EQ(HTCLIENT, SendMessageA(Item(IDC_LINK_TEXT), WM_NCHITTEST, 0, 0));
  Shot(m_dlg.m_hWnd, "link_blue.png");

  // With no target set, the text is the target; the shell's 42 is success.
  ClickOn(IDC_LINK_TEXT);
  ASSERT_EQ(1u, g_shell.opened.size());
  EXPECT_EQ("http://printers.example.invalid/", g_shell.opened[0]);
  EXPECT_EQ(0, g_shell.beeps);
  EXPECT_EQ(CStaticLink::kVisited, AskColour(m_dlg.m_hWnd, Item(IDC_LINK_TEXT)).text);
  Shot(m_dlg.m_hWnd, "link_purple.png");
}

TEST_F(StaticLinkTest, AFailedOpenBeepsAndStaysBlue) {
  m_dlg.m_text.m_link = "http://elsewhere.example.invalid/";
  g_shell.answer = 2;
  ClickOn(IDC_LINK_TEXT);
  ASSERT_EQ(1u, g_shell.opened.size());
  EXPECT_EQ("http://elsewhere.example.invalid/", g_shell.opened[0]);
  EXPECT_EQ(1, g_shell.beeps);
  EXPECT_EQ(CStaticLink::kUnvisited, AskColour(m_dlg.m_hWnd, Item(IDC_LINK_TEXT)).text);
  // A result of exactly 32 is a failure too.
  g_shell.answer = 32;
  ClickOn(IDC_LINK_TEXT);
  EXPECT_EQ(2, g_shell.beeps);
}

TEST_F(StaticLinkTest, NoTargetAndNoTextDoNothing) {
  ClickOn(IDC_LINK_EMPTY);
  EXPECT_TRUE(g_shell.opened.empty());
  EXPECT_EQ(0, g_shell.beeps);
}

TEST_F(StaticLinkTest, APictureKeepsItsLook) {
  const Colouring c = AskColour(m_dlg.m_hWnd, Item(IDC_LINK_PICTURE));
  // The dialog's own colours: its brush and the window text colour, opaque, no underline.
  EXPECT_NE(GetStockObject(HOLLOW_BRUSH), c.brush);
  EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), c.text);
  EXPECT_EQ(OPAQUE, c.mode);
  EXPECT_FALSE(c.underlined);
}

TEST_F(StaticLinkTest, ThePointerComesFromTheCursorModuleOnce) {
  char dir[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, dir, sizeof dir);
  std::string base(dir);
  base = base.substr(0, base.rfind('\\') + 1);
  const std::string missing = base + "no_such_cursor_module.dll";
  HWND link = Item(IDC_LINK_TEXT);
  const LPARAM setCursor = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);

  SetLinkCursorLibrary(missing.c_str());
  EXPECT_FALSE(SendMessageA(link, WM_SETCURSOR, reinterpret_cast<WPARAM>(link), setCursor));
  // The load was tried: a module that turns up later is not read.
  ASSERT_TRUE(CopyFileA((base + "link_cursor.dll").c_str(), missing.c_str(), FALSE));
  EXPECT_FALSE(SendMessageA(link, WM_SETCURSOR, reinterpret_cast<WPARAM>(link), setCursor));

  SetLinkCursorLibrary((base + "link_cursor.dll").c_str());
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  HCURSOR arrow = GetCursor();
  EXPECT_TRUE(SendMessageA(link, WM_SETCURSOR, reinterpret_cast<WPARAM>(link), setCursor));
  EXPECT_NE(nullptr, GetCursor());
  EXPECT_NE(arrow, GetCursor());
  DeleteFileA(missing.c_str());
  SetLinkCursorLibrary(nullptr);
}

}  // namespace
