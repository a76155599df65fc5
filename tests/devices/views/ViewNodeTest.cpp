// View tree nodes: registry paths, type and icon values, moves of whole view keys, and the order
// in which a tree control shows folders and views.
#include "RegistryMove.h"
#include "RegistryTree.h"
#include "ViewNode.h"
#include "ViewRegistryNames.h"
#include "ViewTestApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using regtest::Snapshot;

// Runs CViewNode against the real registry and a real tree control. The tests build small trees,
// in which a node joins the children of the parent passed to its constructor, and compare call
// results, registry snapshots or items read back from the control with fixed expectations. This
// fixture clears the test key before and after each of its tests. ViewMoveTest saves a folder tree
// on top of it and keeps a snapshot to compare with after a move, while ViewTreeTest stands apart
// and puts its nodes into a tree control in a hidden window.
class ViewNodeTest : public ::testing::Test {
 protected:
  void SetUp() override { regtest::DeleteTree(kViewTestAppKey); }
  void TearDown() override { regtest::DeleteTree(kViewTestAppKey); }
  // Key("Views\\Lab") gives Software\KesTests\ViewRegistry\Views\Lab, so section takes the same
  // form of path that GetSection builds.
  static std::string Key(const char* section) { return kViewTestAppKey + "\\" + section; }
};

TEST_F(ViewNodeTest, SectionIsThePathFromTheRoot) {
  CViewNode root("Views", kViewTypeRoot, 0, nullptr);
  CViewNode folder("TCP/IP", kViewTypeFolder, 7, &root);
  CViewNode view("All Print Servers", kViewTypeTcpIp, 16, &folder);
  // GetSection appends to what the string already holds, so the prefix stays in front, and a
  // caller that wants the bare path must pass an empty string.
  CString section("prefix:");
  EXPECT_TRUE(view.GetSection(section));
  EXPECT_STREQ(section, "prefix:Views\\TCP/IP\\All Print Servers");
  section.Empty();
  root.GetSection(section);
  EXPECT_STREQ(section, "Views");
  EXPECT_EQ(folder.GetChildCount(), 1);
  EXPECT_EQ(folder.GetChild(0), &view);
  EXPECT_EQ(view.GetParent(), &folder);
  EXPECT_TRUE(view.IsView());
  EXPECT_FALSE(folder.IsView());
  EXPECT_FALSE(root.IsView());
}

TEST_F(ViewNodeTest, TypesAndIcons) {
  CViewNode root("Views", kViewTypeRoot, 0, nullptr);
  // The low 16 bits of 0x00110011 are 0x0011, or 17, and the save writes this kept half, not the
  // full argument.
  CViewNode view("Lab", kViewTypeTcpIp, 0x00110011, &root);
  EXPECT_EQ(view.GetIcons(), 0x11);  // the low half only
  EXPECT_TRUE(view.SaveTypeAndIcons());
  Snapshot s = regtest::Take(Key("Views\\Lab"));
  EXPECT_EQ(s["|Type"], regtest::Dword(6));
  EXPECT_EQ(s["|Icons"], regtest::Dword(0x11));

  // The whole value is written; the node keeps the low half.
  view.SetIcons(0x00120012);
  EXPECT_EQ(view.GetIcons(), 0x12);
  s = regtest::Take(Key("Views\\Lab"));
  EXPECT_EQ(s["|Icons"], regtest::Dword(0x00120012));
  EXPECT_EQ(s["|Type"], regtest::Dword(6));
}

TEST_F(ViewNodeTest, RemoveChildTakesTheFirstEntryOnly) {
  CViewNode root("Views", kViewTypeRoot, 0, nullptr);
  CViewNode a("A", kViewTypeFolder, 0, &root);
  CViewNode b("B", kViewTypeFolder, 0, &root);
  EXPECT_TRUE(root.RemoveChild(&a));
  EXPECT_FALSE(root.RemoveChild(&a));
  EXPECT_EQ(root.GetChildCount(), 1);
  EXPECT_EQ(root.GetChild(0), &b);
}

// A folder "Lab" with two views, each with settings, and an empty folder "Archive".
class ViewMoveTest : public ViewNodeTest {
 protected:
  void SetUp() override {
    ViewNodeTest::SetUp();
    // A failed ASSERT here leaves SetUp, and the test body is then skipped. root_ is not saved;
    // the Views key comes into being with the keys below it.
    for (CViewNode* n : {&lab_, &printers_, &serial_, &archive_}) ASSERT_TRUE(n->SaveTypeAndIcons());
    regtest::SetValue(Key("Views\\Lab\\Printers"), "Columns", regtest::Text("System Name,IP Address"));
    regtest::SetValue(Key("Views\\Lab\\Printers"), "dev0", regtest::Text("10.0.0.*"));
    regtest::SetValue(Key("Views\\Lab\\Serial"), "Refresh", regtest::Dword(30));
    lab_before_ = regtest::Take(Key("Views\\Lab"));
  }

  // Members are constructed in this order, so a parent must stand above the nodes that take its
  // address.
  CViewNode root_{"Views", kViewTypeRoot, 0, nullptr};
  CViewNode lab_{"Lab", kViewTypeFolder, 2, &root_};
  CViewNode printers_{"Printers", kViewTypeTcpIp, 16, &lab_};
  CViewNode serial_{"Serial", kViewTypeSerial, 17, &lab_};
  CViewNode archive_{"Archive", kViewTypeFolder, 4, &root_};
  Snapshot lab_before_;
};

TEST_F(ViewMoveTest, AFolderMovesWithBothViewsAndEveryValue) {
  EXPECT_EQ(lab_.MoveTo(&archive_), kMoveKeyDone);
  // The two snapshots come from keys at different paths and can be equal only because their
  // entries are relative to the key taken.
  EXPECT_EQ(regtest::Take(Key("Views\\Archive\\Lab")), lab_before_);
  EXPECT_FALSE(regtest::KeyExists(Key("Views\\Lab")));
  EXPECT_EQ(lab_.GetParent(), &archive_);
  EXPECT_EQ(root_.GetChildCount(), 1);
  ASSERT_EQ(archive_.GetChildCount(), 1);
  EXPECT_EQ(archive_.GetChild(0), &lab_);
  CString section;
  printers_.GetSection(section);
  EXPECT_STREQ(section, "Views\\Archive\\Lab\\Printers");
}

TEST_F(ViewMoveTest, AKeyOfTheSameNameInTheTargetStopsTheMove) {
  // One value is enough for the target key to exist. MoveTo then neither merges nor overwrites:
  // both keys keep their values.
  regtest::SetValue(Key("Views\\Archive\\Printers"), "Type", regtest::Dword(6));
  const Snapshot archive = regtest::Take(Key("Views\\Archive"));
  EXPECT_EQ(printers_.MoveTo(&archive_), kMoveKeyTargetExists);
  EXPECT_EQ(regtest::Take(Key("Views\\Archive")), archive);
  EXPECT_EQ(regtest::Take(Key("Views\\Lab")), lab_before_);
  // The tree itself follows the move whatever the registry did.
  EXPECT_EQ(printers_.GetParent(), &archive_);
}

TEST_F(ViewMoveTest, MovingUnderTheSameParentKeepsTheKeyAndPutsTheNodeLast) {
  // Source and target are the same key here, hence the target-exists result. The node is still
  // unlinked and appended, so printers_ goes from index 0 to 1.
  EXPECT_EQ(printers_.MoveTo(&lab_), kMoveKeyTargetExists);
  EXPECT_EQ(regtest::Take(Key("Views\\Lab")), lab_before_);
  ASSERT_EQ(lab_.GetChildCount(), 2);
  EXPECT_EQ(lab_.GetChild(0), &serial_);
  EXPECT_EQ(lab_.GetChild(1), &printers_);
}

// A node cannot go below itself: root_ under lab_, or lab_ under itself or its child printers_,
// would close a loop with no way up to a root. A null target is refused as well, and the parent
// links and the Lab key stay as they were.
TEST_F(ViewMoveTest, RefusedMovesChangeNothing) {
  EXPECT_EQ(root_.MoveTo(&lab_), kMoveNodeRefused);
  EXPECT_EQ(lab_.MoveTo(&lab_), kMoveNodeRefused);
  EXPECT_EQ(lab_.MoveTo(&printers_), kMoveNodeRefused);
  EXPECT_EQ(lab_.MoveTo(nullptr), kMoveNodeRefused);
  EXPECT_EQ(lab_.GetParent(), &root_);
  EXPECT_EQ(root_.GetParent(), nullptr);
  EXPECT_EQ(root_.GetChildCount(), 2);
  EXPECT_EQ(regtest::Take(Key("Views\\Lab")), lab_before_);
}

TEST(ViewNodeOrder, FoldersBeforeViewsThenNamesWithoutCase) {
  CViewNode root("Views", kViewTypeRoot, 0, nullptr);
  CViewNode viewB("B view", kViewTypeTcpIp, 16, &root);
  CViewNode folderA("a folder", kViewTypeFolder, 0, &root);
  CViewNode folderZ("Z folder", kViewTypeFolder, 0, &root);
  CViewNode viewC("c view", kViewTypeIpx, 16, &root);
  EXPECT_LT(CViewNode::CompareNodes(&folderA, &viewB), 0);
  EXPECT_GT(CViewNode::CompareNodes(&viewB, &folderA), 0);
  EXPECT_GT(CViewNode::CompareNodes(&viewB, &folderZ), 0);  // a view after every folder
  // By character code a (97) would follow Z (90); ignoring case is what puts "a folder" first.
  EXPECT_LT(CViewNode::CompareNodes(&folderA, &folderZ), 0);
  EXPECT_LT(CViewNode::CompareNodes(&viewB, &viewC), 0);
  EXPECT_EQ(CViewNode::CompareNodes(&viewB, &viewB), 0);
  // By name alone "Views" would come after "B view", so the negative result comes from the type.
  EXPECT_LT(CViewNode::CompareNodes(&root, &viewB), 0);  // the root counts as a folder
}

// Images the tree window gives items whose image is asked for by callback.
constexpr int kCallbackImage = 42;
// Both values differ from each other and from the icons of the test nodes, so a result shows where
// an image came from.
constexpr int kCallbackSelectedImage = 43;

// The tree asks its parent for an image only when the item was inserted with the callback value,
// and takes the answer from the fields filled in here. The mask says which of them it wants.
LRESULT CALLBACK TreeParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == TVN_GETDISPINFOA) {
    auto* info = reinterpret_cast<NMTVDISPINFOA*>(lParam);
    if (info->item.mask & TVIF_IMAGE) info->item.iImage = kCallbackImage;
    if (info->item.mask & TVIF_SELECTEDIMAGE) info->item.iSelectedImage = kCallbackSelectedImage;
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// A real tree control in a hidden window that answers the tree's image requests.
class ViewTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    INITCOMMONCONTROLSEX init{sizeof init, ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&init);
    WNDCLASSA wc{};
    wc.lpfnWndProc = TreeParentProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "KesViewTreeTestParent";
    // From the second test of a run onwards this call fails because the class is already
    // registered; window creation then uses that class, so the result is not checked.
    RegisterClassA(&wc);
    parent_ = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 200, 300, nullptr, nullptr,
                              wc.hInstance, nullptr);
    ASSERT_NE(parent_, nullptr);
    tree_ = CreateWindowExA(0, WC_TREEVIEWA, "", WS_CHILD | TVS_HASBUTTONS, 0, 0, 200, 300, parent_,
                            nullptr, wc.hInstance, nullptr);
    ASSERT_NE(tree_, nullptr);
  }
  // Destroying the parent destroys the tree too, while the nodes its items point to are still
  // alive as members.
  void TearDown() override { DestroyWindow(parent_); }

  std::string Text(HTREEITEM item) {
    char text[64] = "";
    TVITEMA tv{};
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = text;
    tv.cchTextMax = sizeof text;
    TreeView_GetItem(tree_, &tv);
    return text;
  }
  // For callback items this read makes the control query TreeParentProc, so the image fields hold
  // its answer and not the callback marker.
  TVITEMA Item(HTREEITEM item) {
    TVITEMA tv{};
    tv.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE;
    tv.stateMask = TVIS_EXPANDED;
    tv.hItem = item;
    TreeView_GetItem(tree_, &tv);
    return tv;
  }
  // The labels of the children of item in the order the control shows them.
  std::vector<std::string> Children(HTREEITEM item) {
    std::vector<std::string> names;
    for (HTREEITEM c = TreeView_GetChild(tree_, item); c != nullptr; c = TreeView_GetNextSibling(tree_, c)) {
      names.push_back(Text(c));
    }
    return names;
  }
  HTREEITEM Child(HTREEITEM item, const std::string& name) {
    for (HTREEITEM c = TreeView_GetChild(tree_, item); c != nullptr; c = TreeView_GetNextSibling(tree_, c)) {
      if (Text(c) == name) return c;
    }
    return nullptr;
  }

  HWND parent_ = nullptr;
  HWND tree_ = nullptr;
  CViewNode root_{"Views", kViewTypeRoot, 0, nullptr};
  CViewNode group_{"Group", kViewTypeFolder, 6, &root_};
  // The children are linked as "B printers", "a folder", "A printers", an order that differs from
  // the one expected in the control.
  CViewNode viewB_{"B printers", kViewTypeTcpIp, 17, &group_};
  CViewNode folderA_{"a folder", kViewTypeFolder, 2, &group_};
  CViewNode viewA_{"A printers", kViewTypeTcpIp, 18, &group_};
  CViewNode inner_{"Inner", kViewTypeTcpIp, 19, &folderA_};
};

TEST_F(ViewTreeTest, InsertTreeShowsFoldersFirstThenViewsByName) {
  // The name passed third picks the item that ends up selected and expanded; FALSE keeps the views
  // in.
  HTREEITEM top = root_.InsertTree(tree_, TVI_ROOT, "a folder", FALSE);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(Children(TVI_ROOT), (std::vector<std::string>{"Views"}));
  HTREEITEM group = Child(top, "Group");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(Children(group), (std::vector<std::string>{"a folder", "A printers", "B printers"}));

  HTREEITEM folder = Child(group, "a folder");
  EXPECT_EQ(Children(folder), (std::vector<std::string>{"Inner"}));
  const TVITEMA item = Item(folder);
  EXPECT_EQ(item.iImage, 2);
  EXPECT_EQ(item.iSelectedImage, 2);
  EXPECT_EQ(item.lParam, reinterpret_cast<LPARAM>(&folderA_));
  EXPECT_EQ(TreeView_GetSelection(tree_), folder);
  EXPECT_NE(item.state & TVIS_EXPANDED, 0u);
  // Inserting a subtree leaves the nodes' own items alone.
  EXPECT_EQ(folderA_.GetTreeItem(), nullptr);
}

TEST_F(ViewTreeTest, FoldersOnlyLeavesEveryViewOut) {
  EXPECT_EQ(viewB_.InsertTree(tree_, TVI_ROOT, nullptr, TRUE), nullptr);
  HTREEITEM top = root_.InsertTree(tree_, TVI_ROOT, nullptr, TRUE);
  HTREEITEM group = Child(top, "Group");
  EXPECT_EQ(Children(group), (std::vector<std::string>{"a folder"}));
  EXPECT_TRUE(Children(Child(group, "a folder")).empty());
}

TEST_F(ViewTreeTest, InsertItemPutsInTheParentsFirstAndKeepsTheOrder) {
  // The parents have no items yet: they are inserted on the way.
  HTREEITEM b = viewB_.InsertItem(tree_);
  ASSERT_NE(b, nullptr);
  // Unlike InsertTree, InsertItem records the new handle in the node, and also in the parents it
  // inserts.
  EXPECT_EQ(viewB_.GetTreeItem(), b);
  EXPECT_NE(group_.GetTreeItem(), nullptr);
  EXPECT_NE(root_.GetTreeItem(), nullptr);
  EXPECT_EQ(viewB_.GetParentTreeItem(), group_.GetTreeItem());
  EXPECT_EQ(root_.GetParentTreeItem(), nullptr);

  viewA_.InsertItem(tree_);
  folderA_.InsertItem(tree_);
  EXPECT_EQ(Children(group_.GetTreeItem()), (std::vector<std::string>{"a folder", "A printers", "B printers"}));
  // Views show their icon; folders and the root ask the tree window for theirs.
  EXPECT_EQ(Item(b).iImage, 17);
  EXPECT_EQ(Item(b).iSelectedImage, 17);
  // folderA_ has icon 2, so getting 42 proves that the callback supplied the image.
  EXPECT_EQ(Item(folderA_.GetTreeItem()).iImage, kCallbackImage);
  EXPECT_EQ(Item(folderA_.GetTreeItem()).iSelectedImage, kCallbackSelectedImage);
  EXPECT_EQ(Item(root_.GetTreeItem()).iSelectedImage, kCallbackSelectedImage);
  EXPECT_EQ(Item(folderA_.GetTreeItem()).lParam, reinterpret_cast<LPARAM>(&folderA_));
}

}  // namespace
