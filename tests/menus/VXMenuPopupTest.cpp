// Real popups: the tree and list menus built as the shell builds them, tracked with a splitter as
// owner inside a frame, driven by keys sent from a timer; the chosen command reaches the frame's
// route, every item (the popup item "New" too) is measured, typed mnemonics pick their items,
// and a capture of the screen shows the images and the highlight where they belong.
#include <gtest/gtest.h>

#include <functional>

#include "AfxWin.h"
#include "MenuFixtures.h"
#include "MenusTestRes.h"
#include "ScreenShot.h"

namespace {

const UINT kNoResources = 7777;  // a frame without menu, icon or title

struct Measured {
  ULONG_PTR data;
  UINT width, height;
};

// The popups' owner, as in the shell; it notes what it answered for the menus.
class SpySplitter : public CSplitterWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    LRESULT result = CSplitterWnd::WindowProc(message, wParam, lParam);
    if (message == WM_MEASUREITEM) {
      const MEASUREITEMSTRUCT* mis = reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam);
      if (mis->CtlType == ODT_MENU && result) measured.push_back({mis->itemData, mis->itemWidth, mis->itemHeight});
    } else if (message == WM_MENUCHAR) {
      menuChars.push_back(result);
    }
    return result;
  }
  std::vector<Measured> measured;
  std::vector<LRESULT> menuChars;
};

class PaneView : public CView {};

class PopupFrame : public CFrameWnd {
 public:
  BOOL OnCreateClient(LPCREATESTRUCTA, CCreateContext* pContext) override {
    return splitter.CreateStatic(this, 1, 1) && splitter.CreateView(0, 0, new PaneView, CSize(300, 300), pContext);
  }
  BOOL HandleCommand(UINT nID, int) override {
    commands.push_back(nID);
    return TRUE;
  }
  SpySplitter splitter;
  std::vector<UINT> commands;
};

// The open popup windows, first the one opened first.
std::vector<HWND> PopupWindows() {
  std::vector<HWND> found;
  for (HWND h = ::FindWindowExA(nullptr, nullptr, "#32768", nullptr); h; h = ::FindWindowExA(nullptr, h, "#32768", nullptr))
    if (::IsWindowVisible(h)) found.insert(found.begin(), h);
  return found;
}

int Highlighted(HMENU hMenu) {
  for (int i = 0; i < ::GetMenuItemCount(hMenu); i++)
    if (::GetMenuState(hMenu, static_cast<UINT>(i), MF_BYPOSITION) & MF_HILITE) return i;
  return -1;
}

// The steps of one tracking, run from a timer while the popup is open: a step returns true when
// it is done, false to be asked again at the next tick.
class Script {
 public:
  using Step = std::function<bool()>;
  void Run(PopupFrame& frame, CMenu& popup, std::vector<Step> steps) {
    steps_ = std::move(steps);
    next_ = 0;
    current_ = this;
    frame_ = frame.m_hWnd;
    ::SetTimer(frame_, 1, 20, Tick);
    popup.TrackPopupMenu(TPM_RIGHTBUTTON, 120, 90, &frame.splitter);
    ::KillTimer(frame_, 1);
    current_ = nullptr;
    // The chosen command is posted to the owner after the menu closes.
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
  }
  bool Finished() const { return next_ == steps_.size(); }
  void Key(UINT vk) { ::PostMessageA(frame_, WM_KEYDOWN, vk, 1); }
  void Char(char c) { ::PostMessageA(frame_, WM_CHAR, static_cast<WPARAM>(c), 1); }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    Script* self = current_;
    if (!self || PopupWindows().empty()) return;
    // A script that chose nothing closes the popup, a tick later: keys that the menu turns
    // into characters (Enter) are posted after anything already queued.
    if (self->next_ == self->steps_.size()) {
      self->Key(VK_ESCAPE);
      return;
    }
    if (self->steps_[self->next_]()) self->next_++;
  }
  static Script* current_;
  std::vector<Step> steps_;
  size_t next_ = 0;
  HWND frame_ = nullptr;
};
Script* Script::current_ = nullptr;

// A copy of what the screen shows in a rectangle.
struct ScreenCopy {
  explicit ScreenCopy(const RECT& r) : rect(r), canvas(r.right - r.left, r.bottom - r.top) {
    HDC screen = ::GetDC(nullptr);
    ::BitBlt(canvas.dc(), 0, 0, canvas.width(), canvas.height(), screen, r.left, r.top, SRCCOPY);
    ::ReleaseDC(nullptr, screen);
  }
  COLORREF At(int screenX, int screenY) const { return canvas.At(screenX - rect.left, screenY - rect.top); }
  int Count(const RECT& r, COLORREF c) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; y++)
      for (int x = r.left; x < r.right; x++) n += At(x, y) == c;
    return n;
  }
  RECT rect;
  Canvas canvas;
};

// On the screen: without a window the popup's own window places it.
RECT ItemRect(HMENU hMenu, int pos) {
  RECT r = {};
  ::GetMenuItemRect(nullptr, hMenu, static_cast<UINT>(pos), &r);
  return r;
}

class VXMenuPopup : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(frame.LoadFrame(kNoResources, WS_OVERLAPPEDWINDOW, nullptr, &context));
    frame.SetWindowPos(nullptr, 0, 0, 640, 480, SWP_NOZORDER);
    frame.ShowWindow(SW_SHOW);
    frame.UpdateWindow();
  }
  void TearDown() override { frame.DestroyWindow(); }

  // Moves the highlight down to a position, one key a tick.
  Script::Step DownTo(HMENU hMenu, int pos) {
    return [this, hMenu, pos]() {
      if (Highlighted(hMenu) == pos) return true;
      script.Key(VK_DOWN);
      return false;
    };
  }

  CCreateContext context;
  PopupFrame frame;
  Script script;
};

}  // namespace

TEST_F(VXMenuPopup, TreeMenuMeasuresNewAndDeliversTheSubmenuCommand) {
  VXMenu tree;
  BuildAsShell(tree, IDR_TREE_POPUP, IDR_TREE_TOOLBAR);
  VXMenu* popup = Popup(tree, 0);
  ASSERT_NE(popup, nullptr);
  popup->EnableMenuItem(ID_TREE_OPEN, MF_BYCOMMAND | MF_GRAYED);  // a view not opened yet
  popup->SetDefaultItem(1, TRUE);
  const HMENU hPopup = popup->m_hMenu;
  const HMENU hNew = Popup(*popup, 7)->m_hMenu;
  bool modifyChecked = false, newOpen = false;

  script.Run(frame, *popup,
             {DownTo(hPopup, 4),
              [&]() {
                // "Modify" highlighted: its image column keeps the menu colour, the rest is highlight.
                ScreenShot("menus_tree_modify_highlighted.png");
                RECT item = ItemRect(hPopup, 4);
                ScreenCopy shot(item);
                const int cx = popup->GetImageWidth(), mid = (item.top + item.bottom) / 2;
                EXPECT_EQ(shot.At(item.left + cx + 6, item.top + 1), Sys(COLOR_HIGHLIGHT));
                EXPECT_EQ(shot.At(item.right - 2, mid), Sys(COLOR_HIGHLIGHT));
                EXPECT_NE(shot.At(item.left + 1, item.top + 1), Sys(COLOR_HIGHLIGHT));
                // The raised frame round the image, and the image's own dark-grey shadow.
                EXPECT_GT(shot.Count(RECT{item.left, item.top, item.left + cx + 5, item.bottom}, Sys(COLOR_BTNSHADOW)), 10);
                modifyChecked = true;
                return true;
              },
              DownTo(hPopup, 7),
              [&]() {
                script.Key(VK_RIGHT);
                return true;
              },
              [&]() {
                if (PopupWindows().size() < 2) return false;
                if (Highlighted(hNew) < 0) {
                  script.Key(VK_DOWN);
                  return false;
                }
                ScreenShot("menus_tree_new_open.png");
                newOpen = true;
                script.Key(VK_RETURN);
                return true;
              }});
  EXPECT_TRUE(modifyChecked);
  EXPECT_TRUE(newOpen);
  ASSERT_EQ(frame.commands.size(), 1u);
  EXPECT_EQ(frame.commands[0], static_cast<UINT>(ID_TREE_NEW_VIEW));

  // Every owner-drawn item of both levels was measured by its own object, "New" included.
  const int height = std::max(::GetSystemMetrics(SM_CYMENU), 15 + 4);
  for (VXMenu* level : {popup, Popup(*popup, 7)}) {
    for (int i = 0; i < level->GetRecordCount(); i++) {
      const VXMenuItem* record = level->GetRecord(i);
      bool found = false;
      for (const Measured& m : frame.splitter.measured) {
        if (m.data != reinterpret_cast<ULONG_PTR>(record)) continue;
        found = true;
        if (record->m_nFlags & MF_SEPARATOR) {
          EXPECT_EQ(m.height, static_cast<UINT>(::GetSystemMetrics(SM_CYMENU) / 2));
        } else if (VXMenuNewShellMark()) {
          EXPECT_EQ(m.height, static_cast<UINT>(height)) << i;
          EXPECT_EQ(m.width, static_cast<UINT>(MenuFontWidth(record->m_strText) + 33)) << i;
        }
      }
      EXPECT_TRUE(found) << "position " << i << " was not measured";
    }
  }
}

TEST_F(VXMenuPopup, ListMenuShowsImagesAndAcceleratorsAndDeliversTheCommand) {
  VXMenu list;
  BuildAsShell(list, IDR_LIST_POPUP, IDR_TOOLS_TOOLBAR);
  VXMenu* popup = Popup(list, 0);
  ASSERT_NE(popup, nullptr);
  popup->EnableMenuItem(ID_PORT_DELETE_BY_NUMBER, MF_BYCOMMAND | MF_GRAYED);
  popup->SetDefaultItem(1, TRUE);
  const HMENU hPopup = popup->m_hMenu;
  bool shot = false;
  script.Run(frame, *popup,
             {DownTo(hPopup, 1), [&]() {
                ScreenShot("menus_list_images_accelerators.png");
                RECT first = ItemRect(hPopup, 0);
                RECT second = ItemRect(hPopup, 1);
                RECT third = ItemRect(hPopup, 2);
                RECT all = {first.left, first.top, third.right, third.bottom};
                ScreenCopy copy(all);
                const int cx = popup->GetImageWidth();
                // Virtual Port's connector (teal) and Connection Status's trace (green), each in its
                // own image column; the grayed item has no image and grey text.
                EXPECT_GT(copy.Count(RECT{first.left, first.top, first.left + cx + 5, first.bottom}, RGB(0, 128, 128)), 20);
                EXPECT_GT(copy.Count(RECT{second.left, second.top, second.left + cx + 5, second.bottom}, RGB(0, 255, 0)), 3);
                EXPECT_EQ(copy.Count(RECT{third.left, third.top, third.left + cx + 5, third.bottom}, RGB(0, 128, 128)), 0);
                EXPECT_GT(copy.Count(third, Sys(COLOR_GRAYTEXT)), 5);
                EXPECT_EQ(copy.At(second.left + cx + 6, second.top + 1), Sys(COLOR_HIGHLIGHT));
                EXPECT_EQ(copy.Count(first, Sys(COLOR_HIGHLIGHT)), 0);
                // The accelerator text ends cx before the item's right edge (the last columns
                // belong to the popup's border).
                int rightmost = -1;
                for (int x = first.left; x < first.right - 2; x++)
                  for (int y = first.top + 1; y < first.bottom - 1; y++)
                    if (copy.At(x, y) == Sys(COLOR_MENUTEXT)) rightmost = std::max(rightmost, x);
                EXPECT_LT(rightmost, first.right - cx);
                EXPECT_GT(rightmost, first.right - cx - 12);
                shot = true;
                script.Key(VK_RETURN);
                return true;
              }});
  EXPECT_TRUE(shot);
  ASSERT_EQ(frame.commands.size(), 1u);
  EXPECT_EQ(frame.commands[0], static_cast<UINT>(ID_PORT_STATUS));
}

TEST_F(VXMenuPopup, TypedMnemonicsRunOrSelectTheirItems) {
  VXMenu menu;
  ASSERT_TRUE(menu.LoadMenu(IDR_TEST_MNEMONICS));
  VXMenu* popup = Popup(menu, 0);
  ASSERT_NE(popup, nullptr);
  const HMENU hPopup = popup->m_hMenu;

  // 'a': the one item with that mnemonic runs.
  script.Run(frame, *popup, {[&]() {
               script.Char('a');
               return true;
             }});
  ASSERT_EQ(frame.commands.size(), 1u);
  EXPECT_EQ(frame.commands[0], static_cast<UINT>(ID_TEST_ALPHA));
  ASSERT_EQ(frame.splitter.menuChars.size(), 1u);
  EXPECT_EQ(frame.splitter.menuChars[0], MAKELRESULT(0, MNC_EXECUTE));

  // 'B' twice moves between "&Beta" and "&Bravo" without a command; 'p' ("&&Plain") and 'z' pick
  // nothing; the script then closes the popup.
  frame.commands.clear();
  frame.splitter.menuChars.clear();
  std::vector<int> highlights;
  auto type = [&](char c) {
    return [&, c]() {
      highlights.push_back(Highlighted(hPopup));
      script.Char(c);
      return true;
    };
  };
  script.Run(frame, *popup, {type('B'), type('b'), type('p'), type('z'), [&]() {
                               highlights.push_back(Highlighted(hPopup));
                               return true;
                             }});
  EXPECT_TRUE(frame.commands.empty());
  ASSERT_EQ(frame.splitter.menuChars.size(), 4u);
  ASSERT_EQ(highlights.size(), 5u);
  EXPECT_EQ(frame.splitter.menuChars[0], MAKELRESULT(1, MNC_SELECT));
  // The second 'b' goes to the B item after the highlighted one, wrapping to "&Beta".
  const int expectedSecond = highlights[1] == 1 ? 2 : 1;
  EXPECT_EQ(frame.splitter.menuChars[1], MAKELRESULT(expectedSecond, MNC_SELECT)) << "highlight " << highlights[1];
  EXPECT_EQ(HIWORD(frame.splitter.menuChars[2]), MNC_IGNORE);
  EXPECT_EQ(HIWORD(frame.splitter.menuChars[3]), MNC_IGNORE);

  // A grayed single match is only selected.
  popup->EnableMenuItem(ID_TEST_ALPHA, MF_BYCOMMAND | MF_GRAYED);
  frame.commands.clear();
  frame.splitter.menuChars.clear();
  script.Run(frame, *popup, {type('a'), [&]() { return true; }});
  EXPECT_TRUE(frame.commands.empty());
  ASSERT_EQ(frame.splitter.menuChars.size(), 1u);
  EXPECT_EQ(frame.splitter.menuChars[0], MAKELRESULT(0, MNC_SELECT));
}
