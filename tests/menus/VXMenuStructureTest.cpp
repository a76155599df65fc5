// The bitmap menu's structure on the real resources: levels, records, toolbar images, aligned
// accelerator texts, the failures, and freeing every handle once.
#include <gtest/gtest.h>

#include <map>

#include "AfxWin.h"
#include "MenuFixtures.h"
#include "MenusTestRes.h"

namespace {

// One expected menu position, compared with both the Windows item and the VXMenuItem record that
// stands behind it.
struct ItemExpect {
  UINT id;  // 0: separator; for a popup item, not checked
  // Built from the MF_ values: 0x100 is MF_OWNERDRAW, 0x900 adds MF_SEPARATOR (0x800) and 0x110
  // adds MF_POPUP (0x10).
  UINT recordFlags;
  // Null skips the text check. The list popup needs this because loading pads its labels with
  // blanks by the menu font's width, so the exact string depends on the system.
  const wchar_t* text;
};

struct LevelExpect {
  const char* name;
  UINT menu;
  // Empty means the first popup itself; {7} means the submenu that opens from position 7 of that
  // popup.
  std::vector<int> path;  // positions from the first popup down to the level
  std::vector<ItemExpect> items;
};

// Built on the first call and kept for the rest of the run, so the returned reference stays valid.
const std::vector<LevelExpect>& Levels() {
  static const std::vector<LevelExpect> levels = {
      {"tree popup", IDR_TREE_POPUP, {}, {{ID_TREE_OPEN, 0x100, L"Open"},
                                          {ID_TREE_OPEN_REFRESH, 0x100, L"Open and Refresh"},
                                          {ID_TREE_OPEN_NEW_WINDOW, 0x100, L"Open in New Window"},
                                          {0, 0x900, L""},
                                          {ID_TREE_MODIFY, 0x100, L"Modify"},
                                          {ID_TREE_DELETE, 0x100, L"Delete"},
                                          {0, 0x900, L""},
                                          {1, 0x110, L"New"}}},
      {"tree New", IDR_TREE_POPUP, {7}, {{ID_TREE_NEW_VIEW, 0x100, L"View"}, {ID_TREE_NEW_FOLDER, 0x100, L"Folder"}}},
      {"list popup", IDR_LIST_POPUP, {}, {{ID_PORT_VIRTUAL, 0x100, nullptr},
                                          {ID_PORT_STATUS, 0x100, nullptr},
                                          {ID_PORT_DELETE_BY_NUMBER, 0x100, nullptr}}},
  };
  return levels;
}

// Counts the program's calls of the platform's DestroyMenu per handle, by replacing the entry of
// this executable's import table for as long as the object lives.
class DestroyMenuCounter {
 public:
  DestroyMenuCounter() {
    current_ = this;
    original_ = reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("user32.dll"), "DestroyMenu")));
    slot_ = FindSlot(reinterpret_cast<void*>(original_));
    if (slot_) Write(reinterpret_cast<void*>(&Counting));
  }
  ~DestroyMenuCounter() {
    if (slot_) Write(reinterpret_cast<void*>(original_));
    current_ = nullptr;
  }
  bool hooked() const { return slot_ != nullptr; }
  std::map<HMENU, int> calls;
  int popupsFreedWithParent = 0;

 private:
  using Fn = BOOL(WINAPI*)(HMENU);
  static BOOL WINAPI Counting(HMENU h) {
    current_->calls[h]++;
    // The platform frees the popups a menu still holds along with it.
    for (int i = 0; i < ::GetMenuItemCount(h); i++)
      if (::GetSubMenu(h, i)) current_->popupsFreedWithParent++;
    return current_->original_(h);
  }
  static void** FindSlot(void* target) {
    BYTE* base = reinterpret_cast<BYTE*>(::GetModuleHandleA(nullptr));
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* imp = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); imp->Name; imp++) {
      for (auto* thunk = reinterpret_cast<void**>(base + imp->FirstThunk); *thunk; thunk++)
        if (*thunk == target) return thunk;
    }
    return nullptr;
  }
  void Write(void* value) {
    DWORD old = 0;
    ::VirtualProtect(slot_, sizeof(void*), PAGE_READWRITE, &old);
    *slot_ = value;
    ::VirtualProtect(slot_, sizeof(void*), old, &old);
  }
  static DestroyMenuCounter* current_;
  Fn original_ = nullptr;
  void** slot_ = nullptr;
};
DestroyMenuCounter* DestroyMenuCounter::current_ = nullptr;

// Follows the path one submenu at a time. A null found on the way is carried through the remaining
// steps, so the caller checks only the final result. With {7} it takes popup 0 of the top, then
// the submenu at position 7.
VXMenu* Level(VXMenu& top, const std::vector<int>& path) {
  VXMenu* level = Popup(top, 0);
  for (int pos : path) level = level ? Popup(*level, pos) : nullptr;
  return level;
}

}  // namespace

TEST(VXMenuStructure, TopItemIsPlainAndEveryLevelOwnerDrawn) {
  for (UINT id : {IDR_TREE_POPUP, IDR_LIST_POPUP}) {
    VXMenu menu;
    EXPECT_EQ(menu.GetImageWidth(), 16);
    EXPECT_EQ(menu.GetImageHeight(), 15);
    ASSERT_TRUE(menu.LoadMenu(id));
    ASSERT_EQ(menu.GetMenuItemCount(), 1) << id;
    MENUITEMINFOW top = ItemInfo(menu.m_hMenu, 0);
    EXPECT_FALSE(top.fType & MFT_OWNERDRAW) << id;
    EXPECT_FALSE(top.fState & MFS_GRAYED) << id;
    EXPECT_EQ(ItemString(menu.m_hMenu, 0), L"_POPUP_");
    ASSERT_EQ(menu.GetRecordCount(), 1);
    // MF_POPUP (0x10) with MF_BYPOSITION (0x400). MF_OWNERDRAW (0x100) is absent, which agrees
    // with the plain item type checked above.
    EXPECT_EQ(menu.GetRecord(0)->m_nFlags, 0x410u);
    EXPECT_EQ(menu.GetRecord(0)->m_strText, L"_POPUP_");
    // For an item that opens a submenu, the command field holds the submenu's handle instead of a
    // command id.
    EXPECT_EQ(menu.GetRecord(0)->m_nCommand, reinterpret_cast<UINT_PTR>(top.hSubMenu));
    // The popup is the object the load made, found through the permanent map.
    VXMenu* popup = Popup(menu, 0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(CMenu::FromHandlePermanent(top.hSubMenu), popup);
    EXPECT_EQ(popup->GetImageWidth(), 16);
    EXPECT_EQ(popup->GetImageHeight(), 15);
  }
  for (const LevelExpect& level : Levels()) {
    VXMenu menu;
    ASSERT_TRUE(menu.LoadMenu(level.menu));
    VXMenu* v = Level(menu, level.path);
    ASSERT_NE(v, nullptr) << level.name;
    ASSERT_EQ(v->GetMenuItemCount(), static_cast<int>(level.items.size())) << level.name;
    // The level check below reads records by menu position, so the two counts must agree first.
    ASSERT_EQ(v->GetRecordCount(), v->GetMenuItemCount()) << level.name;
    for (size_t i = 0; i < level.items.size(); i++) {
      const ItemExpect& e = level.items[i];
      MENUITEMINFOW mii = ItemInfo(v->m_hMenu, static_cast<int>(i));
      const VXMenuItem* record = v->GetRecord(static_cast<int>(i));
      SCOPED_TRACE(std::string(level.name) + " position " + std::to_string(i));
      EXPECT_TRUE(mii.fType & MFT_OWNERDRAW);
      EXPECT_EQ(mii.dwItemData, reinterpret_cast<ULONG_PTR>(record));  // element i is position i
      EXPECT_EQ(record->m_nFlags, e.recordFlags);
      // Loading alone gives no images: toolbar and index both stay -1 until a toolbar is attached.
      EXPECT_EQ(record->m_nImageToolbar, -1);
      EXPECT_EQ(record->m_nImageIndex, -1);
      // A popup's record is checked against the submenu handle, which differs from run to run, so
      // the id in its table row (1 for "New") is not used.
      if (e.recordFlags & MF_POPUP) {
        EXPECT_EQ(record->m_nCommand, reinterpret_cast<UINT_PTR>(mii.hSubMenu));
      } else {
        EXPECT_EQ(mii.wID, e.id);
        EXPECT_EQ(record->m_nCommand, e.id);
        // Checks both directions: an id of 0 must be a separator, and an item with a command must
        // not be one.
        EXPECT_EQ((mii.fType & MFT_SEPARATOR) != 0, e.id == 0);
      }
      if (e.text) {
        EXPECT_EQ(record->m_strText, e.text);  // the tree's texts stay as loaded
      }
    }
  }
}

// Checks that each command gets the image of its own toolbar button. The index counts buttons
// only, so it can differ from the position in the toolbar when separators come before it.
TEST(VXMenuStructure, ToolbarImagesGoToTheCommandsOnTheToolbar) {
  struct Case {
    UINT menu, toolbar, command;
    int index;  // -1: no image
    // How many images the whole toolbar's list holds. Rows without an image leave the loop before
    // this is compared, so their 0 is never read.
    int images;
  } cases[] = {
      {IDR_TREE_POPUP, IDR_TREE_TOOLBAR, ID_TREE_MODIFY, 0, 7},
      {IDR_TREE_POPUP, IDR_TREE_TOOLBAR, ID_TREE_DELETE, 1, 7},
      {IDR_TREE_POPUP, IDR_TREE_TOOLBAR, ID_TREE_OPEN_REFRESH, 2, 7},
      {IDR_TREE_POPUP, IDR_TREE_TOOLBAR, ID_TREE_NEW_VIEW, 3, 7},
      {IDR_TREE_POPUP, IDR_TREE_TOOLBAR, ID_TREE_NEW_FOLDER, 4, 7},
      {IDR_TREE_POPUP, IDR_TREE_TOOLBAR, ID_TREE_OPEN_NEW_WINDOW, 5, 7},
      {IDR_TREE_POPUP, IDR_TREE_TOOLBAR, ID_TREE_OPEN, -1, 0},
      {IDR_LIST_POPUP, IDR_TOOLS_TOOLBAR, ID_PORT_VIRTUAL, 1, 8},  // after Exit; separators not counted
      {IDR_LIST_POPUP, IDR_TOOLS_TOOLBAR, ID_PORT_STATUS, 2, 8},
      {IDR_LIST_POPUP, IDR_TOOLS_TOOLBAR, ID_PORT_DELETE_BY_NUMBER, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // A new menu for each case, so no row depends on what an earlier one attached.
    VXMenu menu;
    BuildAsShell(menu, c.menu, c.toolbar);
    int pos = -1;
    // The search starts at the top and goes down the levels. For ID_TREE_NEW_VIEW the holder is
    // the "New" submenu and pos is 0, not a position in the first popup.
    VXMenu* holder = menu.FindPopupOfCommand(c.command, pos);
    ASSERT_NE(holder, nullptr);
    const VXMenuItem* record = holder->GetRecord(pos);
    MENUITEMINFOW mii = ItemInfo(holder->m_hMenu, pos);
    // Attaching images must keep the item pointing at its record, because owner drawing finds the
    // record through this data.
    EXPECT_EQ(mii.dwItemData, reinterpret_cast<ULONG_PTR>(record));
    EXPECT_TRUE(mii.fType & MFT_OWNERDRAW);
    EXPECT_EQ(record->m_nImageIndex, c.index);
    // Stops here because the checks below use the image list, which such a record does not have.
    if (c.index < 0) {
      EXPECT_EQ(record->m_nImageToolbar, -1);
      EXPECT_FALSE(record->m_pImageList);
      continue;
    }
    EXPECT_EQ(record->m_nImageToolbar, static_cast<int>(c.toolbar));
    EXPECT_EQ(record->m_nFlags, 0x100u);
    ASSERT_TRUE(record->m_pImageList);
    int cx = 0, cy = 0;
    ImageList_GetIconSize(record->m_pImageList->GetSafeHandle(), &cx, &cy);
    EXPECT_EQ(cx, 17);  // the top object's size, not the popup's 16 x 15
    EXPECT_EQ(cy, 17);
    EXPECT_EQ(record->m_pImageList->GetImageCount(), c.images);
    // No row expects 99, so a lookup that returned TRUE without storing an index would fail the
    // comparison.
    int index = 99;
    EXPECT_TRUE(menu.GetToolbarImageIndex(c.command, static_cast<int>(c.toolbar), index));
    EXPECT_EQ(index, c.index);
  }
  // ID_TREE_SPARE is on the tree toolbar but not in the menu: nothing of the tree changes for it.
  VXMenu tree;
  BuildAsShell(tree, IDR_TREE_POPUP, IDR_TREE_TOOLBAR);
  // Starts at a plausible position, so the -1 below proves that a failed search overwrites it.
  int pos = 5;
  EXPECT_EQ(tree.FindPopupOfCommand(ID_TREE_SPARE, pos), nullptr);
  EXPECT_EQ(pos, -1);
  EXPECT_EQ(Popup(tree, 0)->GetRecordCount(), 8);
  EXPECT_EQ(Popup(*Popup(tree, 0), 7)->GetRecordCount(), 2);
  EXPECT_EQ(tree.GetRecordCount(), 1);
  int index = 42;
  EXPECT_TRUE(tree.GetToolbarImageIndex(ID_TREE_SPARE, IDR_TREE_TOOLBAR, index));
  // The last of the tree toolbar's 7 images: the toolbar knows the button even though no menu item
  // uses it.
  EXPECT_EQ(index, 6);
  index = 42;
  EXPECT_FALSE(tree.GetToolbarImageIndex(ID_TREE_OPEN, IDR_TREE_TOOLBAR, index));
  EXPECT_EQ(index, 42);  // left as the caller gave it
  // The popup item "New" and the separators keep no image.
  for (int p : {3, 6, 7}) EXPECT_EQ(Popup(tree, 0)->GetRecord(p)->m_nImageToolbar, -1) << p;
}

TEST(VXMenuStructure, ImagesTakeTheCurrentButtonColoursAndLightGreyTurnsTransparent) {
  VXMenu tree;
  BuildAsShell(tree, IDR_TREE_POPUP, IDR_TREE_TOOLBAR);
  int pos = -1;
  VXMenu* holder = tree.FindPopupOfCommand(ID_TREE_MODIFY, pos);
  ASSERT_NE(holder, nullptr);
  const VXMenuItem* record = holder->GetRecord(pos);
  ASSERT_TRUE(record->m_pImageList);
  // Larger than the 17 x 17 image. The canvas begins filled with the sentinel colour, so a pixel
  // the drawing skips can be recognised.
  Canvas canvas(20, 20);
  // ILD_TRANSPARENT leaves masked pixels alone. The sentinel at (0, 0) and at (16, 16), the
  // image's last pixel, therefore shows that the light grey was masked and not painted.
  ASSERT_TRUE(record->m_pImageList->Draw(canvas.dc(), record->m_nImageIndex, POINT{0, 0}, ILD_TRANSPARENT));
  // Pixels of the Modify artwork: black outline, dark grey shadow, white page, light grey ground.
  struct Pixel {
    int x, y;
    COLORREF expected;
  } pixels[] = {{2, 1, Sys(COLOR_BTNTEXT)},
                {12, 5, Sys(COLOR_BTNSHADOW)},
                {5, 3, Sys(COLOR_BTNHIGHLIGHT)},
                {0, 0, Canvas::kSentinel},
                {16, 16, Canvas::kSentinel}};
  for (const Pixel& p : pixels) EXPECT_EQ(canvas.At(p.x, p.y), p.expected) << p.x << "," << p.y;
}

// Every label is filled with blanks up to a common width, so the texts after the tab start in line
// although the font is proportional.
TEST(VXMenuStructure, AcceleratorTextsLineUpInTheMenuFont) {
  VXMenu list;
  ASSERT_TRUE(list.LoadMenu(IDR_LIST_POPUP));
  VXMenu* popup = Popup(list, 0);
  ASSERT_NE(popup, nullptr);
  const wchar_t* labels[] = {L"Virtual Port", L"Connection Status", L"Delete Port by Number"};
  const wchar_t* accelerators[] = {L"Alt+C", L"Alt+S", L"Alt+W"};
  int widest = -1;
  // The target is the widest label plus one blank, measured in the menu font and not in
  // characters.
  for (const wchar_t* label : labels) widest = std::max(widest, MenuFontWidth(std::wstring(label) + L" "));
  for (int i = 0; i < 3; i++) {
    const std::wstring& text = popup->GetRecord(i)->m_strText;
    SCOPED_TRACE(text);
    size_t tab = text.find(L'\t');
    ASSERT_NE(tab, std::wstring::npos);
    EXPECT_EQ(text.find(L'\t', tab + 1), std::wstring::npos);  // one tab
    EXPECT_EQ(text.substr(tab + 1), accelerators[i]);
    std::wstring label = text.substr(0, tab);
    ASSERT_GT(label.size(), wcslen(labels[i]));  // even the widest gains a blank
    EXPECT_EQ(label.substr(0, wcslen(labels[i])), labels[i]);
    // Nothing but blanks may follow the label's own text before the tab.
    EXPECT_EQ(label.find_first_not_of(L' ', wcslen(labels[i])), std::wstring::npos);
    EXPECT_GE(MenuFontWidth(label), widest);
    // Together with the check above this fixes the number of blanks exactly: the fewest that reach
    // the target. The widest label reaches it with one.
    EXPECT_LT(MenuFontWidth(label.substr(0, label.size() - 1)), widest);  // one blank fewer is narrower
  }
}

TEST(VXMenuFailures, MissingResourcesLeaveEverythingAsItWas) {
  VXMenu missing;
  EXPECT_FALSE(missing.LoadMenu(IDR_TEST_MISSING));
  EXPECT_EQ(missing.m_hMenu, nullptr);
  EXPECT_EQ(missing.GetRecordCount(), 0);

  // A missing toolbar: every item keeps its type, state and data, with the states the shell set.
  VXMenu tree;
  ASSERT_TRUE(tree.LoadMenu(IDR_TREE_POPUP));
  VXMenu* popup = Popup(tree, 0);
  // Grayed and checked are set before the failing call, so a failure that had already rewritten an
  // item would show up as a lost state.
  popup->EnableMenuItem(ID_TREE_OPEN, MF_BYCOMMAND | MF_GRAYED);
  popup->CheckMenuItem(ID_TREE_MODIFY, MF_BYCOMMAND | MF_CHECKED);
  std::vector<HMENU> handles;
  CollectHandles(tree.m_hMenu, handles);
  // One flat list over all the menus. The second pass walks the same handles in the same order
  // with n running on, so entry n is the same item both times; here 1 + 8 + 2 = 11 items.
  std::vector<MENUITEMINFOW> before;
  for (HMENU h : handles)
    for (int i = 0; i < ::GetMenuItemCount(h); i++) before.push_back(ItemInfo(h, i));
  EXPECT_FALSE(tree.AttachToolbarImages(IDR_TEST_MISSING));
  size_t n = 0;
  for (HMENU h : handles) {
    for (int i = 0; i < ::GetMenuItemCount(h); i++, n++) {
      MENUITEMINFOW now = ItemInfo(h, i);
      EXPECT_EQ(now.fType, before[n].fType) << n;
      EXPECT_EQ(now.fState, before[n].fState) << n;
      EXPECT_EQ(now.dwItemData, before[n].dwItemData) << n;
    }
  }
  EXPECT_EQ(popup->GetMenuState(ID_TREE_OPEN, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
  for (int i = 0; i < popup->GetRecordCount(); i++) EXPECT_EQ(popup->GetRecord(i)->m_nImageToolbar, -1);

  // A toolbar without its bitmap: the item becomes owner-drawn without an image.
  VXMenu list;
  ASSERT_TRUE(list.LoadMenu(IDR_LIST_POPUP));
  list.SetImageSize(17, 17);
  // The result is TRUE even though no images could be made; only a missing toolbar resource gives
  // FALSE, as above.
  EXPECT_TRUE(list.AttachToolbarImages(IDR_TEST_NO_BITMAP));
  const VXMenuItem* record = Popup(list, 0)->GetRecord(0);
  EXPECT_TRUE(ItemInfo(Popup(list, 0)->m_hMenu, 0).fType & MFT_OWNERDRAW);
  EXPECT_EQ(record->m_nFlags, 0x100u);
  EXPECT_EQ(record->m_nImageToolbar, -1);
  EXPECT_EQ(record->m_nImageIndex, -1);
  EXPECT_FALSE(record->m_pImageList);
}

// A load that fails partway must leave no handle, record or popup behind, so the object is as
// empty as one that was never loaded.
TEST(VXMenuFailures, ShortTemplatesGiveFalseAndAnEmptyObject) {
  for (UINT id : {IDR_TEST_HEADER_ONLY, IDR_TEST_TEXT_CUT, IDR_TEST_POPUP_OPEN, IDR_TEST_OFFSET_PAST}) {
    VXMenu menu;
    EXPECT_FALSE(menu.LoadMenu(id)) << id;
    EXPECT_EQ(menu.m_hMenu, nullptr) << id;
    EXPECT_EQ(menu.GetRecordCount(), 0) << id;
    EXPECT_TRUE(menu.GetPopups().empty()) << id;
    // With no menu handle there is nothing to destroy, which is reported as FALSE.
    EXPECT_FALSE(menu.DestroyMenu());
  }
}

TEST(VXMenuFailures, ImageForACommandNotInTheTreeChangesNothing) {
  VXMenu tree;
  BuildAsShell(tree, IDR_TREE_POPUP, IDR_TREE_TOOLBAR);
  VXMenu* popup = Popup(tree, 0);
  // Writes all three levels as strings, so a single comparison finds any change: "#8" for the
  // popup's count, then "Open|256|-1|-1" for text, flags, toolbar and image index. Each call also
  // checks that every item still points at its record.
  auto snapshot = [&]() {
    std::vector<std::wstring> s;
    for (VXMenu* level : {static_cast<VXMenu*>(&tree), popup, Popup(*popup, 7)}) {
      s.push_back(L"#" + std::to_wstring(level->GetRecordCount()));
      for (int i = 0; i < level->GetRecordCount(); i++) {
        const VXMenuItem* r = level->GetRecord(i);
        s.push_back(r->m_strText + L"|" + std::to_wstring(r->m_nFlags) + L"|" + std::to_wstring(r->m_nImageToolbar) +
                    L"|" + std::to_wstring(r->m_nImageIndex));
        EXPECT_EQ(ItemInfo(level->m_hMenu, i).dwItemData, reinterpret_cast<ULONG_PTR>(r));
      }
    }
    return s;
  };
  std::vector<std::wstring> before = snapshot();
  // The wide and the 8-bit form are both tried with ids that no item has, one with a toolbar and
  // one with -1.
  tree.SetItemImage(L"Ghost", 12345, IDR_TREE_TOOLBAR);
  tree.SetItemImage("Ghost", 12346, -1);
  EXPECT_EQ(snapshot(), before);
  // A command that is there still takes a new text and image through the 8-bit form.
  tree.SetItemImage("Opened", ID_TREE_OPEN, IDR_TREE_TOOLBAR);
  // Read after the call, so this is the record that position 0 holds now.
  const VXMenuItem* open = popup->GetRecord(0);
  EXPECT_EQ(open->m_strText, L"Opened");
  EXPECT_EQ(open->m_nImageToolbar, static_cast<int>(IDR_TREE_TOOLBAR));
  EXPECT_EQ(open->m_nImageIndex, 0);  // not on the toolbar: the first image
}

// Giving an item an image clears its grayed and checked states. Code that builds a menu must
// therefore attach images first and set states afterwards.
TEST(VXMenuFailures, SetItemImageResetsTheItemsStates) {
  VXMenu list;
  ASSERT_TRUE(list.LoadMenu(IDR_LIST_POPUP));
  VXMenu* popup = Popup(list, 0);
  popup->EnableMenuItem(ID_PORT_STATUS, MF_BYCOMMAND | MF_GRAYED);
  popup->CheckMenuItem(ID_PORT_STATUS, MF_BYCOMMAND | MF_CHECKED);
  // The cast selects the wide form, since a bare nullptr would fit the 8-bit form as well.
  list.SetItemImage(static_cast<LPCWSTR>(nullptr), ID_PORT_STATUS, IDR_TOOLS_TOOLBAR);
  UINT state = popup->GetMenuState(ID_PORT_STATUS, MF_BYCOMMAND);
  EXPECT_EQ(state & (MF_GRAYED | MF_CHECKED), 0u);
}

TEST(VXMenuFailures, DestroyFreesEveryHandleOnce) {
  VXMenu never;
  EXPECT_FALSE(never.DestroyMenu());
  EXPECT_FALSE(never.DestroyMenu());
  for (UINT id : {IDR_TREE_POPUP, IDR_LIST_POPUP}) {
    VXMenu menu;
    BuildAsShell(menu, id, id == IDR_TREE_POPUP ? IDR_TREE_TOOLBAR : IDR_TOOLS_TOOLBAR);
    std::vector<HMENU> handles;
    CollectHandles(menu.m_hMenu, handles);
    ASSERT_EQ(handles.size(), id == IDR_TREE_POPUP ? 3u : 2u);
    for (HMENU h : handles) EXPECT_NE(CMenu::FromHandlePermanent(h), nullptr);
    {
      // Each handle destroyed once, by its own object: the parent's destruction would otherwise
      // free its popups' handles a second time, which by then may name another menu.
      DestroyMenuCounter counter;
      ASSERT_TRUE(counter.hooked());
      EXPECT_TRUE(menu.DestroyMenu());
      for (HMENU h : handles) EXPECT_EQ(counter.calls[h], 1) << id;
      EXPECT_EQ(counter.calls.size(), handles.size());
      EXPECT_EQ(counter.popupsFreedWithParent, 0) << id;
    }
    for (HMENU h : handles) {
      EXPECT_FALSE(::IsMenu(h)) << id;
      EXPECT_EQ(CMenu::FromHandlePermanent(h), nullptr) << id;
    }
    EXPECT_EQ(menu.GetRecordCount(), 0);
    EXPECT_FALSE(menu.DestroyMenu());
  }
  AfxDeleteTempMenus();
}
