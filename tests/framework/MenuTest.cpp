// Menus found again from their handle, owner-drawn menu items and list-box items reaching
// their objects' DrawItem and MeasureItem, measuring requests found by item data, and typed
// characters of a popup reaching its menu object.
#include <gtest/gtest.h>

#include "AfxWin.h"
#include "FrameworkTestRes.h"

namespace {

class DrawnMenu : public CMenu {
 public:
  void DrawItem(LPDRAWITEMSTRUCT dis) override { drawn = dis->itemID; }
  void MeasureItem(LPMEASUREITEMSTRUCT mis) override {
    measured = mis->itemID;
    mis->itemHeight = 19;
  }
  UINT drawn = 0;
  UINT measured = 0;
};

// Records which request reached it, and answers typed characters with a fixed result.
class RoutedMenu : public CMenu {
 public:
  void MeasureItem(LPMEASUREITEMSTRUCT mis) override {
    measuredData = mis->itemData;
    mis->itemHeight = 23;
  }
  BOOL OnMenuChar(UINT nChar, UINT nFlags, LRESULT* pResult) override {
    gotChar = nChar;
    gotFlags = nFlags;
    *pResult = MAKELRESULT(1, MNC_SELECT);
    return TRUE;
  }
  ULONG_PTR measuredData = 0;
  UINT gotChar = 0;
  UINT gotFlags = 0;
};

class DrawnListBox : public CListBox {
 public:
  void DrawItem(LPDRAWITEMSTRUCT dis) override { drawnItem = static_cast<int>(dis->itemID); }
  void MeasureItem(LPMEASUREITEMSTRUCT mis) override { mis->itemHeight = 21; measured = true; }
  int drawnItem = -1;
  bool measured = false;
};

}  // namespace

TEST(Menu, LoadsAndFindsSubMenusAndObjects) {
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(IDR_FW_FRAME));
  EXPECT_EQ(CMenu::FromHandle(menu.m_hMenu), &menu);
  CMenu* popup = menu.GetSubMenu(0);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->GetMenuItemCount(), 4);
  EXPECT_EQ(popup->GetMenuItemID(3), static_cast<UINT>(ID_FW_APP));
  CString text;
  popup->GetMenuString(ID_FW_APP, text, MF_BYCOMMAND);
  EXPECT_EQ(text, "&Application");
  EXPECT_EQ(CMenu::FromHandlePermanent(popup->m_hMenu), nullptr);  // a temporary wrapper
  AfxDeleteTempMenus();

  DrawnMenu drawn;
  ASSERT_TRUE(drawn.CreatePopupMenu());
  drawn.AppendMenu(MF_OWNERDRAW, 77, nullptr);
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  DRAWITEMSTRUCT dis = {};
  dis.CtlType = ODT_MENU;
  dis.itemID = 77;
  dis.hwndItem = reinterpret_cast<HWND>(drawn.m_hMenu);
  EXPECT_EQ(owner.SendMessage(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis)), TRUE);
  EXPECT_EQ(drawn.drawn, 77u);
  MEASUREITEMSTRUCT mis = {};
  mis.CtlType = ODT_MENU;
  mis.itemID = 77;
  EXPECT_EQ(owner.SendMessage(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis)), TRUE);
  EXPECT_EQ(drawn.measured, 77u);
  EXPECT_EQ(mis.itemHeight, 19u);
  mis.itemID = 78;  // no owner-drawn item with this id
  EXPECT_EQ(owner.SendMessage(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis)), FALSE);
  owner.DestroyWindow();
  HMENU h = drawn.m_hMenu;
  drawn.DestroyMenu();
  EXPECT_FALSE(IsMenu(h));
}

TEST(OwnerDraw, ListBoxItemsReachTheControlsObject) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr));
  DrawnListBox list;
  ASSERT_TRUE(list.Create(WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, CRect(0, 0, 100, 100), &parent, 90));
  list.AddString("bold");
  DRAWITEMSTRUCT dis = {};
  dis.CtlType = ODT_LISTBOX;
  dis.CtlID = 90;
  dis.itemID = 0;
  dis.hwndItem = list.m_hWnd;
  parent.SendMessage(WM_DRAWITEM, 90, reinterpret_cast<LPARAM>(&dis));
  EXPECT_EQ(list.drawnItem, 0);
  MEASUREITEMSTRUCT mis = {};
  mis.CtlType = ODT_LISTBOX;
  mis.CtlID = 90;
  parent.SendMessage(WM_MEASUREITEM, 90, reinterpret_cast<LPARAM>(&mis));
  EXPECT_TRUE(list.measured);
  EXPECT_EQ(mis.itemHeight, 21u);
  parent.DestroyWindow();
}

TEST(Menu, MeasuringFindsTheItemByItsDataThenByCommand) {
  // Two menus whose items share ids: separators (0) and a popup item hold only their data apart.
  RoutedMenu first, second;
  ASSERT_TRUE(first.CreatePopupMenu());
  ASSERT_TRUE(second.CreatePopupMenu());
  static int tags[4];
  ULONG_PTR data[4];
  for (int i = 0; i < 4; i++) data[i] = reinterpret_cast<ULONG_PTR>(&tags[i]);
  HMENU inner = ::CreatePopupMenu();
  first.AppendMenu(MF_OWNERDRAW | MF_SEPARATOR, 0, reinterpret_cast<LPCTSTR>(data[0]));
  first.AppendMenu(MF_OWNERDRAW, 40, reinterpret_cast<LPCTSTR>(data[1]));
  second.AppendMenu(MF_OWNERDRAW | MF_SEPARATOR, 0, reinterpret_cast<LPCTSTR>(data[2]));
  second.AppendMenu(MF_OWNERDRAW | MF_POPUP, reinterpret_cast<UINT_PTR>(inner), reinterpret_cast<LPCTSTR>(data[3]));
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));

  struct Case {
    UINT itemID;
    ULONG_PTR itemData;
    RoutedMenu* expected;
  } cases[] = {
      {0, data[0], &first},   {0, data[2], &second},  // separators: id 0 in both
      {40, data[1], &first},                          // a plain item
      {0, data[3], &second},                          // the popup item: its id is no command
      {40, 0, &first},                                // no data: the command id decides
  };
  for (const Case& c : cases) {
    first.measuredData = second.measuredData = 1;
    MEASUREITEMSTRUCT mis = {};
    mis.CtlType = ODT_MENU;
    mis.itemID = c.itemID;
    mis.itemData = c.itemData;
    EXPECT_EQ(owner.SendMessage(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis)), TRUE) << c.itemData;
    EXPECT_EQ(c.expected->measuredData, c.itemData);
    EXPECT_EQ((c.expected == &first ? second : first).measuredData, 1u) << "the other menu was asked";
    EXPECT_EQ(mis.itemHeight, 23u);
  }
  // Data that no item holds, with an id that no item has: nobody answers.
  MEASUREITEMSTRUCT none = {};
  none.CtlType = ODT_MENU;
  none.itemID = 41;
  none.itemData = data[0] + 1;
  EXPECT_EQ(owner.SendMessage(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&none)), FALSE);
  owner.DestroyWindow();
}

TEST(Menu, TypedCharactersReachThePermanentMenuOfThePopup) {
  RoutedMenu answering;
  CMenu plain;
  ASSERT_TRUE(answering.CreatePopupMenu());
  ASSERT_TRUE(plain.CreatePopupMenu());
  HMENU foreign = ::CreatePopupMenu();  // no object
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  CSplitterWnd splitter;  // the shell's popups are owned by the splitter
  ASSERT_TRUE(splitter.CreateStatic(&owner, 1, 1));

  for (CWnd* target : {&owner, static_cast<CWnd*>(&splitter)}) {
    answering.gotChar = 0;
    LRESULT r = target->SendMessage(WM_MENUCHAR, MAKEWPARAM('q', MF_POPUP),
                                    reinterpret_cast<LPARAM>(answering.m_hMenu));
    EXPECT_EQ(r, MAKELRESULT(1, MNC_SELECT));
    EXPECT_EQ(answering.gotChar, static_cast<UINT>('q'));
    EXPECT_EQ(answering.gotFlags, static_cast<UINT>(MF_POPUP));
    // A menu without an answer of its own, and one without an object: the default (ignore).
    EXPECT_EQ(HIWORD(target->SendMessage(WM_MENUCHAR, MAKEWPARAM('q', MF_POPUP),
                                         reinterpret_cast<LPARAM>(plain.m_hMenu))),
              MNC_IGNORE);
    EXPECT_EQ(HIWORD(target->SendMessage(WM_MENUCHAR, MAKEWPARAM('q', MF_POPUP), reinterpret_cast<LPARAM>(foreign))),
              MNC_IGNORE);
  }
  owner.DestroyWindow();
  ::DestroyMenu(foreign);
}
