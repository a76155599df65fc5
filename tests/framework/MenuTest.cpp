// Menus found again from their handle, owner-drawn menu items and list-box items reaching
// their objects' DrawItem and MeasureItem.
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
