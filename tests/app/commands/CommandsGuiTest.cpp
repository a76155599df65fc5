// The commands under Wine: menu 128 and accelerator table 128 against the command table, the
// popups of the menu bar, the About box with and without the branding picture, the commands
// that answer without a view (Ctrl+Alt+I, help contents, an unusable protocol, those that need
// a view before the view tree is loaded), and the support e-mail as the recording program sees
// it when registered as the mailto handler.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "AboutDlg.h"
#include "CommandTable.h"
#include "CommandsTestHost.h"
#include "DialogDriver.h"
#include "Orvex32App.h"
#include "ProgramTestApp.h"
#include "ScreenShot.h"
#include "SettingsRecords.h"
#include "ShellHandlers.h"
#include "WinePath.h"
#include "WindowShot.h"
#include "commands_res.h"
#include "shell_res.h"

using commands_test::BrandingAs;
using views_test::AppCaption;

namespace {

// The '&' marks and the tab before a key name stay in the text, as in "&Refresh List\tF5", so
// expected strings must contain them. A call that fails leaves the zeroed buffer, which gives an
// empty string.
std::string MenuText(HMENU menu, int pos) {
  char text[256] = {};
  GetMenuStringA(menu, static_cast<UINT>(pos), text, sizeof text, MF_BYPOSITION);
  return text;
}

// Every item of menu 128 as "path|id", separators as "path/-".
void Walk(HMENU menu, const std::string& path, std::vector<std::string>& out) {
  // A bad menu handle makes the count -1; the loop then does not run and nothing is added for that
  // menu.
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    // Only the fields named in the mask are filled in. The text is not among them, so MenuText
    // fetches it by position.
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU;
    // A fatal assertion returns from this function only, which is why Walk returns void and hands
    // its result back through out. The caller goes on with a shorter list, and its comparison
    // fails.
    ASSERT_TRUE(GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info));
    if (info.fType & MFT_SEPARATOR) {
      out.push_back(path + "-");
    } else if (info.hSubMenu) {
      // The popup's own line goes in before its items, so the list is depth first: "&View/&Bars/"
      // comes just before "&View/&Bars/&Tools|32873".
      out.push_back(path + MenuText(menu, i) + "/");
      Walk(info.hSubMenu, path + MenuText(menu, i) + "/", out);
    } else {
      out.push_back(path + MenuText(menu, i) + "|" + std::to_string(info.wID));
    }
  }
}

// "path|id" of a command item of menu 128.
std::string Item(const char* path, UINT id) { return std::string(path) + "|" + std::to_string(id); }

}  // namespace

TEST(CommandResources, MenuBarIsExactlyTheCommandTable) {
  HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME));
  ASSERT_NE(menu, nullptr);
  std::vector<std::string> items;
  Walk(menu, "", items);
  const std::vector<std::string> expected = {
      "&File/", Item("&File/E&xit", ID_CMD_EXIT),
      "&Ports/", Item("&Ports/Virtual &Port", ID_CMD_VIRTUAL_PORT),
      Item("&Ports/Connection &Status", ID_CMD_CONNECTION_STATUS), Item("&Ports/Delete Port by &Number", ID_CMD_DELETE_PORT),
      "&View/", Item("&View/Create &New View", ID_CMD_NEW_VIEW), Item("&View/&Modify Current View", ID_CMD_MODIFY_VIEW),
      Item("&View/Se&lect/Delete Views", ID_CMD_SELECT_VIEWS),
      "&View/-", Item("&View/&Refresh List\tF5", ID_CMD_REFRESH_LIST), Item("&View/&Stop\tEsc", ID_CMD_STOP), "&View/-",
      "&View/&Bars/", Item("&View/&Bars/&Tools", ID_CMD_BAR_TOOLS), Item("&View/&Bars/&View Select", ID_CMD_BAR_VIEWSELECT),
      Item("&View/&Bars/&Status", ID_CMD_BAR_STATUS), "&View/-", Item("&View/Show View &Tree\tF6", ID_CMD_SHOW_TREE),
      "&Tools/", Item("&Tools/&Search\tF9", ID_CMD_SEARCH), "&Tools/-",
      Item("&Tools/Networ&k Information", ID_CMD_NETWORK_INFO), Item("&Tools/&HTTP Session\tF3", ID_CMD_HTTP_SESSION),
      "&Tools/-", Item("&Tools/&Options", ID_CMD_OPTIONS),
      "&Help/", Item("&Help/&Contents\tF1", ID_CMD_HELP_CONTENTS), "&Help/-",
      Item("&Help/&E-Mail Support", ID_CMD_EMAIL_SUPPORT), "&Help/-", Item("&Help/A&bout", ID_CMD_ABOUT)};
  EXPECT_EQ(items, expected);
  // Every command the table places in the menu bar is there under that path.
  int count = 0;
  const CommandRow* rows = GetCommandTable(&count);
  for (int i = 0; i < count; ++i) {
    if (*rows[i].menuPath == '\0') continue;
    const std::string item = Item(rows[i].menuPath, rows[i].id);
    EXPECT_NE(std::find(items.begin(), items.end(), item), items.end()) << item;
  }
  DestroyMenu(menu);
}

TEST(CommandResources, AcceleratorsAreTheElevenKeysOfTheTable) {
  HACCEL table = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME));
  ASSERT_NE(table, nullptr);
  ACCEL entries[32];
  const int n = CopyAcceleratorTableA(table, entries, 32);
  ASSERT_EQ(n, 11);
  std::set<std::tuple<int, int, int>> got, expected;
  for (int i = 0; i < n; ++i) got.insert({entries[i].fVirt & ~FNOINVERT, entries[i].key, entries[i].cmd});
  const int v = FVIRTKEY;
  expected = {{v | FALT, 'C', ID_CMD_VIRTUAL_PORT},       {v | FALT, 'S', ID_CMD_CONNECTION_STATUS},
              {v | FALT, 'W', ID_CMD_DELETE_PORT},        {v | FCONTROL | FALT, 'I', ID_CMD_UNUSED9},
              {v, VK_ESCAPE, ID_CMD_STOP},                {v, VK_F1, ID_CMD_HELP_ACTIVE},
              {v, VK_F3, ID_CMD_HTTP_SESSION},            {v, VK_F5, ID_CMD_REFRESH_LIST},
              {v, VK_F6, ID_CMD_SHOW_TREE},               {v, VK_F9, ID_CMD_SEARCH},
              {v, VK_TAB, ID_CMD_NEXT_PANE}};
  EXPECT_EQ(got, expected);
  // The keys the table names are those of the resource.
  int count = 0;
  const CommandRow* rows = GetCommandTable(&count);
  int withKey = 0;
  for (int i = 0; i < count; ++i) withKey += *rows[i].accelerator != '\0';
  EXPECT_EQ(withKey, 11);
}

TEST(CommandResources, EveryCommandHasPromptAndTip) {
  int count = 0;
  const CommandRow* rows = GetCommandTable(&count);
  for (int i = 0; i < count; ++i) {
    char text[512] = {};
    const int n = LoadStringA(GetModuleHandleA(nullptr), rows[i].id, text, sizeof text);
    if (rows[i].id == ID_CMD_BAR_STATUS || rows[i].id == ID_CMD_UNUSED9) continue;  // framework's own / never shown
    EXPECT_GT(n, 0) << rows[i].id;
    EXPECT_NE(std::string(text).find('\n'), std::string::npos) << rows[i].id;
  }
}

namespace {

// Opens a popup of menu 128 at the owner and, once it is on the screen, saves it and closes it.
class PopupShooter {
 public:
  // TrackPopupMenu does not return until the menu is closed, so the picture has to be taken from
  // inside its message loop. A timer without a window does that: the loop dispatches it to Tick
  // every 50 ms. The file name is kept as a pointer and must stay valid for the whole call.
  static void Show(HMENU popup, const char* file) {
    s_file = file;
    s_shot = false;
    HWND owner = CreateWindowA("STATIC", "popups", WS_POPUP | WS_VISIBLE, 40, 40, 10, 10, nullptr, nullptr, nullptr,
                               nullptr);
    // A popup menu whose owner is not in the foreground may not close as it should.
    SetForegroundWindow(owner);
    // Without a window the id passed in is ignored and the system returns a new one. KillTimer
    // needs that returned id.
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, &PopupShooter::Tick);
    TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_TOPALIGN, 60, 60, 0, owner, nullptr);
    KillTimer(nullptr, timer);
    DestroyWindow(owner);
    // s_shot stays false when the menu never appeared, for instance because TrackPopupMenu failed
    // at once.
    EXPECT_TRUE(s_shot) << file;
  }

 private:
  // This runs on the thread that called Show, so the statics need no lock. "#32768" is the window
  // class of menus. A tick that comes before the menu is visible just returns, and the next one
  // tries again.
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    HWND popup = FindWindowA("#32768", nullptr);
    if (!popup || !IsWindowVisible(popup)) return;
    ScreenShot(s_file);
    s_shot = true;
    EndMenu();
  }
  // A timer callback has no parameter for data of the caller, so the file name and the result pass
  // through statics.
  static const char* s_file;
  static bool s_shot;
};
const char* PopupShooter::s_file = "";
bool PopupShooter::s_shot = false;

}  // namespace

TEST(CommandResources, PopupsOfTheMenuBarOnScreen) {
  char dir[MAX_PATH];
  // The variable only switches the test on; its value is not used here. Without it the test counts
  // as skipped.
  if (GetEnvironmentVariableA("KES_SCREENSHOTS", dir, sizeof dir) == 0) GTEST_SKIP() << "no screenshots asked for";
  HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME));
  const char* files[] = {"commands_menu_file.png", "commands_menu_ports.png", "commands_menu_view.png",
                         "commands_menu_tools.png", "commands_menu_help.png"};
  for (int i = 0; i < 5; ++i) PopupShooter::Show(GetSubMenu(menu, i), files[i]);
  // Positions include separators. In View (position 2) the items are New 0, Modify 1, Delete 2,
  // separator 3, Refresh 4, Stop 5, separator 6 and Bars 7.
  PopupShooter::Show(GetSubMenu(GetSubMenu(menu, 2), 7), "commands_menu_view_bars.png");
  // Destroying the menu bar destroys its popups too, so the handles from GetSubMenu are not freed
  // one by one.
  DestroyMenu(menu);
}

namespace {

// A 24-bit bitmap file of w x h pixels in one colour.
void WriteBitmap(const std::string& path, int w, int h) {
  // Bitmap rows are padded to a multiple of four bytes: 120 pixels take 360 bytes as they are,
  // while 121 pixels need 363 and get 364.
  const int row = (w * 3 + 3) & ~3;
  std::string data(static_cast<size_t>(row * h), '\0');
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Pixels are stored as blue, green, red. Red keeps the zero from the fill.
      data[static_cast<size_t>(y * row + x * 3)] = '\x80';
      data[static_cast<size_t>(y * row + x * 3 + 1)] = '\x20';
    }
  BITMAPFILEHEADER fh = {};
  BITMAPINFOHEADER ih = {};
  fh.bfType = 0x4D42;
  // The pixels follow the two headers at 14 + 40 = 54. At 120 x 60 they take 360 * 60 = 21600
  // bytes, so the file size is 21654.
  fh.bfOffBits = sizeof fh + sizeof ih;
  fh.bfSize = fh.bfOffBits + static_cast<DWORD>(data.size());
  ih.biSize = sizeof ih;
  ih.biWidth = w;
  ih.biHeight = h;
  ih.biPlanes = 1;
  ih.biBitCount = 24;
  HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(f, &fh, sizeof fh, &written, nullptr);
  WriteFile(f, &ih, sizeof ih, &written, nullptr);
  WriteFile(f, data.data(), static_cast<DWORD>(data.size()), &written, nullptr);
  CloseHandle(f);
}

// The values are read while the box is open and checked after it has closed. The defaults describe
// a box that was never found.
struct AboutSeen {
  std::string caption, program, company, link;
  bool picture = false;
  bool linkIsLink = false;
  bool centred = false;
};

AboutSeen RunAbout(const char* shot) {
  AboutSeen seen;
  driver::RunWith([] { return TestApp().HandleCommand(ID_CMD_ABOUT, 0); },
                  [&] {
                    HWND box = driver::FindDialog("About " + std::string(theBrandingInfo.programName));
                    if (!box) return;
                    seen.caption = driver::Text(box);
                    seen.program = driver::ItemText(box, IDC_ABOUT_PROGRAM);
                    seen.company = driver::ItemText(box, IDC_ABOUT_COMPANY);
                    seen.link = driver::ItemText(box, IDC_ABOUT_LINK);
                    seen.picture = SendDlgItemMessageA(box, IDC_ABOUT_PICTURE, STM_GETIMAGE, IMAGE_BITMAP, 0) != 0;
                    // The link takes the framework's window procedure: it is no plain static any more.
                    seen.linkIsLink = static_cast<ULONG_PTR>(GetWindowLongPtrA(GetDlgItem(box, IDC_ABOUT_LINK), GWLP_WNDPROC)) !=
                                      static_cast<ULONG_PTR>(GetClassLongPtrA(GetDlgItem(box, IDC_ABOUT_LINK), GCLP_WNDPROC));
                    RECT r;
                    GetWindowRect(box, &r);
                    const int cx = (r.left + r.right) / 2, sx = GetSystemMetrics(SM_CXSCREEN) / 2;
                    seen.centred = cx > sx - 4 && cx < sx + 4;
                    Shot(box, shot);
                    driver::Press(box, IDOK);
                  });
  return seen;
}

}  // namespace

TEST(AboutBox, BrandingTextsLinkAndPicture) {
  const std::string bmp = DosPath(ScratchPath("about-brand") + ".bmp");
  WriteBitmap(bmp, 120, 60);
  BrandingAs branding("Tarnwick Net", "");
  theBrandingInfo.companyName = "Elbersoft";
  theBrandingInfo.companyHttp = "http://printers.example.invalid/";
  theBrandingInfo.companyBmp = bmp.c_str();
  AboutSeen with = RunAbout("commands_about_with_picture.png");
  EXPECT_EQ(with.caption, "About Tarnwick Net");
  EXPECT_EQ(with.program, "Tarnwick Net");
  EXPECT_EQ(with.company, "Elbersoft");
  EXPECT_EQ(with.link, "http://printers.example.invalid/");
  EXPECT_TRUE(with.picture);
  EXPECT_TRUE(with.linkIsLink);
  EXPECT_TRUE(with.centred);  // no main window: centred on the screen

  theBrandingInfo.companyBmp = DosPath(ScratchPath("about-missing") + ".bmp").c_str();
  AboutSeen without = RunAbout("commands_about_without_picture.png");
  EXPECT_EQ(without.caption, "About Tarnwick Net");
  EXPECT_FALSE(without.picture);
  DeleteFileA(bmp.c_str());
}

TEST(AppCommands, AnswersWithoutAView) {
  // Ctrl+Alt+I: a message of its own.
  std::string text;
  driver::RunWith([] { return TestApp().HandleCommand(ID_CMD_UNUSED9, 0); },
                  [&] { text = driver::TakeMessageBox(AppCaption()); });
  EXPECT_EQ(text, "Unused function 9");
  // Contents: the help index at the application's help.
  TestApp().helps.clear();
  EXPECT_TRUE(TestApp().HandleCommand(ID_CMD_HELP_CONTENTS, 0));
  ASSERT_EQ(TestApp().helps.size(), 1u);
  EXPECT_EQ(TestApp().helps[0].first, 0u);
  EXPECT_EQ(TestApp().helps[0].second, static_cast<UINT>(HELP_INDEX));
  // A view of no usable protocol: 5047 with an empty protocol name.
  BOOL usable = TRUE;
  driver::RunWith([&] { return usable = TestApp().IsProtocolUsable(nullptr); },
                  [&] {
                    HWND box = driver::FindDialog(AppCaption(), 20000, true);
                    if (!box) return;
                    text = driver::ItemText(box, window_finder::kBoxTextId);
                    ScreenShot("commands_box_5047.png");
                    PostMessageA(box, WM_COMMAND, IDOK, 0);
                  });
  EXPECT_FALSE(usable);
  EXPECT_EQ(text, "The  protocol could not be initialized.");
  // Before the view tree is loaded there is no current view (start-up binds the tree before the
  // first command): the commands that need one carry on as for a view of no usable protocol, and
  // the new-view wizard still opens.
  TestApp().InstallViewServices(stand_in::StandInServices());
  TestApp().GetViewManager().Unload();
  struct Case {
    UINT id;
    std::vector<std::string> windows;
  } cases[] = {{ID_CMD_REFRESH_LIST, {"The  protocol could not be initialized."}},
               {ID_CMD_VIRTUAL_PORT, {"Protocol not supported"}},
               {ID_CMD_STOP, {}},
               {ID_CMD_TREE_OPEN, {}},
               {ID_CMD_NEW_VIEW, {"New View"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(FindCommand(c.id)->name);
    BOOL handled = FALSE;
    EXPECT_EQ(commands_test::WindowsWhile([&] { handled = TestApp().HandleCommand(c.id, 0); }, IDCANCEL), c.windows);
    EXPECT_TRUE(handled);
    EXPECT_EQ(TestApp().GetViewManager().GetNodeCount(), 0);
  }
}

TEST(AppCommands, SupportMailOpensTheMailtoHandler) {
  ASSERT_FALSE(ShellRecorderProgram().empty());
  ShellHandlers handlers({"mailto"});
  ShellRecord record(DosPath(ScratchPath("shell-mail") + ".txt"));
  ShellHandlers::Register("mailto", ShellRecorderProgram());
  struct Case {
    const char* address;
    const char* program;
    const char* url;
  } cases[] = {
      {"help@example.org", "Tarnwick", "\"mailto:help@example.org?subject=Tarnwick%20Support&body=%0D%0A\""},
      // No address still opens the mail program; a name with blanks and "&" stays one subject.
      {"", "Tarnwick Net & Co", "\"mailto:?subject=Tarnwick%20Net%20%26%20Co%20Support&body=%0D%0A\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    record.Clear();
    BrandingAs branding(c.program, c.address);
    EXPECT_TRUE(TestApp().HandleCommand(ID_CMD_EMAIL_SUPPORT, 0));
    const std::vector<std::string> lines = record.WaitFor(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(EndsWith(lines[0], c.url)) << lines[0];
  }
  // No mailto handler: the shell fails and the user is told.
  ShellHandlers::Remove("mailto");
  BrandingAs branding("Tarnwick", "help@example.org");
  std::string text = "<no box>";
  driver::RunWith([] { return TestApp().HandleCommand(ID_CMD_EMAIL_SUPPORT, 0); },
                  [&] { text = driver::TakeMessageBox(AppCaption()); });
  EXPECT_EQ(text, "Unable to launch e-mail application.\n");
}
