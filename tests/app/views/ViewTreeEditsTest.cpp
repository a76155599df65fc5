// Editing the view tree in the program's frame: views and folders moved by a drag in the tree
// and by the General page's folder choice, views and folders deleted, and Select a View as it
// opens. After each edit the tree window, the view combo and the Select a View tree show exactly
// the tree the registry holds: the same names, the same nesting, each once.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "DialogDriver.h"
#include "ScreenShot.h"
#include "ViewTreeFixture.h"
#include "ViewsTestHost.h"
#include "sheet_res.h"
#include "shell_res.h"
#include "views_res.h"

using namespace views_test;
using view_fixture::FindTreeItem;
using view_fixture::TreeText;

namespace {

constexpr char kSelectViewCaption[] = "Select a View";
constexpr char kModifySheetCaption[] = "Modify View";
constexpr char kCreateNewViewItem[] = "<<Create New View>>";
constexpr DWORD kTypeFolder = 2;
constexpr DWORD kTypeTcpIp = 6;
constexpr DWORD kTypeNetWare = 7;
constexpr DWORD kTypeSerial = 8;
// The General page's place among the modify sheet's pages.
constexpr int kGeneralPageIndex = 2;

// A tree as text: a name, then its children in braces, sorted by name. What counts here is what
// holds what; the windows' own order is theirs.
std::string Braced(const std::string& name, std::vector<std::string> children) {
  std::sort(children.begin(), children.end());
  std::string text = name;
  if (children.empty()) return text;
  text += "{";
  for (size_t i = 0; i < children.size(); ++i) text += (i > 0 ? "," : "") + children[i];
  return text + "}";
}

bool HasDword(HKEY key, const char* name) {
  DWORD type = 0, value = 0, size = sizeof value;
  return RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS &&
         type == REG_DWORD;
}

DWORD Dword(HKEY key, const char* name) {
  DWORD type = 0, value = 0, size = sizeof value;
  RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  return value;
}

// A key of the "Views" tree and what lies below it, as the view tree loads them: keys with a
// "Type" and "Icons"; views (a Type above 5) are collected into views.
std::string RegistryNode(HKEY key, const std::string& name, std::vector<std::string>* views) {
  std::vector<std::string> children;
  for (DWORD index = 0;; ++index) {
    char sub[260];
    DWORD length = sizeof sub;
    if (RegEnumKeyExA(key, index, sub, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    HKEY child = nullptr;
    if (RegOpenKeyExA(key, sub, 0, KEY_READ, &child) != ERROR_SUCCESS) continue;
    if (HasDword(child, "Type") && HasDword(child, "Icons")) {
      if (Dword(child, "Type") > 5) views->push_back(sub);
      children.push_back(RegistryNode(child, sub, views));
    }
    RegCloseKey(child);
  }
  return Braced(name, children);
}

// The registry's tree, "Views{...}", and its views.
std::string RegistryTree(std::vector<std::string>* views = nullptr) {
  std::vector<std::string> ignored;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, ViewsPath().c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return "<no Views>";
  const std::string text = RegistryNode(key, "Views", views != nullptr ? views : &ignored);
  RegCloseKey(key);
  return text;
}

// A tree window's items from item and its following siblings, as text.
std::vector<std::string> TreeItems(HWND tree, HTREEITEM item) {
  std::vector<std::string> items;
  for (; item != nullptr; item = TreeView_GetNextSibling(tree, item))
    items.push_back(Braced(TreeText(tree, item), TreeItems(tree, TreeView_GetChild(tree, item))));
  return items;
}

// The whole tree window: the one root item with everything below it.
std::string TreeWindow(HWND tree) {
  const std::vector<std::string> top = TreeItems(tree, TreeView_GetRoot(tree));
  if (top.size() != 1) return "<" + std::to_string(top.size()) + " top items>";
  return top.front();
}

class TreeEdits : public PanesTest {
 protected:
  HTREEITEM Item(const char* name) {
    HTREEITEM item = FindTreeItem(TreeHwnd(), TreeView_GetRoot(TreeHwnd()), name);
    EXPECT_NE(item, nullptr) << name << " is not in the tree window";
    return item;
  }
  // The user drags the item of source over the item of target, lets go there and answers Yes
  // to the question whether to move it.
  void DragInto(const char* source, const char* target) {
    ExpandAll();
    HTREEITEM from = Item(source);
    HTREEITEM to = Item(target);
    if (from == nullptr || to == nullptr) return;
    BoxAnswer yes(IDYES);
    Drag(from, to);
    EXPECT_TRUE(yes.Join()) << "no question came for the move of " << source;
    EXPECT_EQ(yes.text.rfind("Move the ", 0), 0u) << yes.text;
  }
  // The General page of the modify sheet of the selected view moves it into folder.
  void MoveByGeneralPage(const char* view, const char* folder) {
    ExpandAll();
    Tree()->SelectTreeItem(Item(view));
    bool chosen = false;
    driver::RunWith([&] { return frame->SendMessage(WM_COMMAND, ID_CMD_TREE_MODIFY, 0); }, [&] {
      HWND sheet = driver::FindDialog(kModifySheetCaption);
      if (sheet == nullptr) return;
      SendMessageA(sheet, PSM_SETCURSEL, kGeneralPageIndex, 0);
      HWND page = view_fixture::CurrentPage(sheet);
      chosen = view_fixture::SelectTreeItem(page, IDC_GEN_LOCATION, folder);
      driver::Press(sheet, IDOK);
    });
    EXPECT_TRUE(chosen) << "the General page did not offer " << folder;
    test_pump::DispatchPending();
  }
  // What Select a View shows of the tree, read while it is open; it is closed with Done.
  std::string SelectViewTree() {
    std::string shown = "<no dialog>";
    driver::RunWith([&] { return frame->SendMessage(WM_COMMAND, ID_CMD_SELECT_VIEWS, 0); }, [&] {
      HWND dialog = driver::FindDialog(kSelectViewCaption);
      if (dialog == nullptr) return;
      shown = TreeWindow(GetDlgItem(dialog, IDC_SEL_TREE));
      driver::Press(dialog, IDOK);
    });
    test_pump::DispatchPending();
    return shown;
  }
  // Tree window, combo and Select a View against the registry.
  void ExpectTheWindowsShowTheRegistry(const std::string& step) {
    SCOPED_TRACE(step);
    std::vector<std::string> views;
    const std::string registry = RegistryTree(&views);
    EXPECT_EQ(TreeWindow(TreeHwnd()), registry) << "the tree window";
    std::vector<std::string> combo = ComboItems();
    ASSERT_FALSE(combo.empty());
    EXPECT_EQ(combo.back(), kCreateNewViewItem);
    combo.pop_back();
    std::sort(combo.begin(), combo.end());
    std::sort(views.begin(), views.end());
    EXPECT_EQ(combo, views) << "the combo's views";
    EXPECT_EQ(ComboText(), std::string(manager->GetCurrentViewName())) << "the combo shows the current view";
    EXPECT_EQ(SelectViewTree(), registry) << "the Select a View tree";
  }
};

// A view with two columns and nothing else set.
void WriteView(const std::string& path, DWORD type = kTypeTcpIp) {
  ViewValues view;
  view.name = path;
  view.type = type;
  view.columns = "System Name,IP Address";
  view.widths = nullptr;
  view.sort = nullptr;
  views_test::WriteView(view);
}

struct Move {
  const char* node;
  const char* into;
  bool byGeneralPage;  // else by a drag in the tree
};

struct MoveCase {
  const char* what;
  std::function<void()> tree;
  const char* current;
  std::vector<Move> moves;
};

TEST_F(TreeEdits, AfterMovesTheWindowsShowTheRegistryTree) {
  const std::vector<MoveCase> cases = {
      {"the view into a folder that comes after it",
       [] {
         WriteView("All Print Servers");
         WriteNode("Zeta", kTypeFolder, 0);
       },
       "All Print Servers",
       {{"All Print Servers", "Zeta", false}}},
      {"a folder with a view into a folder that comes after it",
       [] {
         WriteView("Top");
         WriteNode("Alpha", kTypeFolder, 0);
         WriteView("Alpha\\A1");
         WriteNode("Zeta", kTypeFolder, 2);
       },
       "Top",
       {{"Alpha", "Zeta", false}}},
      {"moves in a row: into a later folder, that folder into another, back to the root",
       [] {
         WriteView("B1");
         WriteView("B2");
         WriteNode("F1", kTypeFolder, 0);
         WriteNode("F2", kTypeFolder, 2);
         WriteView("F2\\Inside");
       },
       "B2",
       {{"B1", "F2", false}, {"F2", "F1", false}, {"B1", "Views", false}, {"B2", "F2", false}}},
      {"the General page's folder choice",
       [] {
         WriteView("All Print Servers");
         WriteView("Other");
         WriteNode("Zeta", kTypeFolder, 0);
       },
       "All Print Servers",
       {{"All Print Servers", "Zeta", true}, {"Other", "Zeta", true}}},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.what);
    ClearAppKey();
    c.tree();
    WriteRegistryText(AppKey() + "\\General", "CurrentView", c.current);
    ASSERT_EQ(Start(), kLoadViewsDone);
    ExpectTheWindowsShowTheRegistry("as loaded");
    for (const Move& m : c.moves) {
      const std::string step = std::string(m.node) + " into " + m.into;
      if (m.byGeneralPage)
        MoveByGeneralPage(m.node, m.into);
      else
        DragInto(m.node, m.into);
      ExpectTheWindowsShowTheRegistry(step);
    }
    ExpandAll();
    if (c.moves.size() == 1 && !c.moves.front().byGeneralPage) ShotFrame("tree_after_a_move_into_a_later_folder.png");
    DropManager();
  }
}

struct DeleteCase {
  const char* what;
  const char* node;
  const char* box;      // the question, or the refusal when nothing may go
  bool deleted;
};

// Views {"All Print Servers", "Serial1" (serial), "NW1" (NetWare), "FiltView", folder "F" holding
// "Inner" and folder "G" holding "Deep" and folder "H" holding "Deepest"}; the current view is
// "All Print Servers".
void WriteDeleteTree() {
  WriteView("All Print Servers");
  WriteView("Serial1", kTypeSerial);
  WriteView("NW1", kTypeNetWare);
  WriteView("FiltView");
  WriteNode("F", kTypeFolder, 0);
  WriteView("F\\Inner");
  WriteNode("G", kTypeFolder, 2);
  WriteView("G\\Deep");
  WriteNode("G\\H", kTypeFolder, 4);
  WriteView("G\\H\\Deepest");
  WriteNode("Holder", kTypeFolder, 6);
  WriteView("Holder\\Open");
}

TEST_F(TreeEdits, AfterDeletesTheWindowsShowTheRegistryTree) {
  const std::vector<DeleteCase> cases = {
      {"a view", "FiltView", "Delete the view \"FiltView\"?", true},
      {"a folder holding a view", "F", "Delete the group \"F\"?", true},
      {"a folder holding a view and a folder with a view", "G", "Delete the group \"G\"?", true},
      {"a nested folder", "H", "Delete the group \"H\"?", true},
      {"a folder holding the open view",
       "Holder",
       "The selected view is currently open and cannot be deleted. First open a different view, then delete the view.",
       false},
  };
  for (const DeleteCase& c : cases) {
    SCOPED_TRACE(c.what);
    ClearAppKey();
    WriteDeleteTree();
    WriteRegistryText(AppKey() + "\\General", "CurrentView", c.deleted ? "All Print Servers" : "Open");
    ASSERT_EQ(Start(), kLoadViewsDone);
    ExpandAll();
    const std::string before = RegistryTree();
    Tree()->SelectTreeItem(Item(c.node));
    BoxAnswer yes(c.deleted ? IDYES : IDOK);
    frame->SendMessage(WM_COMMAND, ID_CMD_TREE_DELETE, 0);
    EXPECT_TRUE(yes.Join()) << "no box came";
    EXPECT_EQ(yes.text, c.box);
    test_pump::DispatchPending();
    const std::string after = RegistryTree();
    EXPECT_EQ(after != before, c.deleted) << after;
    EXPECT_EQ(after.find(std::string(c.node) + "{") == std::string::npos &&
                  after.find("," + std::string(c.node) + ",") == std::string::npos,
              c.deleted)
        << after;
    ExpectTheWindowsShowTheRegistry("after the delete");
    if (std::string(c.node) == "F") {
      // The combo's list open, as the user looks at it after the delete.
      IdleUpdate();
      frame->ViewCombo().SendMessage(CB_SHOWDROPDOWN, TRUE, 0);
      test_pump::PumpFor(300);  // the dropped list paints itself
      ScreenShot("combo_after_a_folder_delete.png");
      frame->ViewCombo().SendMessage(CB_SHOWDROPDOWN, FALSE, 0);
    }
    DropManager();
  }
}

TEST_F(TreeEdits, SelectAViewOpensWithNothingSelectedAndDeleteSaysSo) {
  WriteDeleteTree();
  ASSERT_EQ(Start(), kLoadViewsDone);
  struct Seen {
    bool shown = false;
    bool selection = true;
    std::string text = "<unread>";
    bool deleteEnabled = false;
    std::string box;
    bool rootExplained = false;
    std::string rootText;
    bool deleteAfterRoot = true;
  } seen;
  driver::RunWith([&] { return frame->SendMessage(WM_COMMAND, ID_CMD_SELECT_VIEWS, 0); }, [&] {
    HWND dialog = driver::FindDialog(kSelectViewCaption);
    if (dialog == nullptr) return;
    seen.shown = true;
    HWND tree = GetDlgItem(dialog, IDC_SEL_TREE);
    seen.selection = TreeView_GetSelection(tree) != nullptr;
    seen.text = driver::ItemText(dialog, IDC_SEL_TEXT);
    seen.deleteEnabled = view_fixture::Enabled(dialog, IDC_SEL_DELETE);
    Shot(dialog, "select_a_view_on_opening.png");
    // Delete before any choice says that nothing is selected.
    driver::Press(dialog, IDC_SEL_DELETE);
    seen.box = driver::TakeMessageBox(AppCaption());
    // A choice of the root says why it cannot go.
    TreeView_SelectItem(tree, TreeView_GetRoot(tree));
    seen.rootExplained = test_pump::PollUntil([&] { return !driver::ItemText(dialog, IDC_SEL_TEXT).empty(); }, 2000);
    seen.rootText = driver::ItemText(dialog, IDC_SEL_TEXT);
    seen.deleteAfterRoot = view_fixture::Enabled(dialog, IDC_SEL_DELETE);
    driver::Press(dialog, IDOK);
  });
  ASSERT_TRUE(seen.shown) << "Select a View did not open";
  EXPECT_FALSE(seen.selection) << "an item was selected on opening";
  EXPECT_EQ(seen.text, "");
  EXPECT_TRUE(seen.deleteEnabled);
  EXPECT_EQ(seen.box, "There is no view selected.");
  EXPECT_TRUE(seen.rootExplained) << "no text came for the root";
  EXPECT_EQ(seen.rootText, "That view cannot be deleted.");
  EXPECT_FALSE(seen.deleteAfterRoot);
}

}  // namespace
