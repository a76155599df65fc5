// Select a View and New Folder as real windows over a real view tree: why each node can or
// cannot be deleted, both answers to Delete, the New Folder checks, the picture after a reload,
// and the help context.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Messages.h"
#include "NewFolderDlg.h"
#include "ProgramTestApp.h"
#include "SelectViewDlg.h"
#include "ViewNode.h"
#include "ViewRegistryNames.h"
#include "ViewTreeFixture.h"
#include "WindowShot.h"
#include "sheet_res.h"

using namespace view_fixture;
using Changes = std::vector<std::string>;

namespace {

CProgramTestApp theApp("ViewDialogsTests");

class ViewDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteViewTree(theApp.SettingsKey());
    ASSERT_TRUE(frame.Open()) << "the main frame and the view tree";
    before = TakeSnapshot(theApp.SettingsKey());
    TakeHelps();
  }
  void TearDown() override { frame.Close(); }
  Changes Diffs() const { return Diff(before, TakeSnapshot(theApp.SettingsKey())); }
  template <class Dialog>
  INT_PTR RunDialog(Dialog& dlg, const char* caption, const std::function<void(HWND)>& user) {
    return driver::RunWith([&] { return dlg.DoModal(); }, [&] {
      HWND d = driver::FindDialog(caption);
      if (d == nullptr) {
        ADD_FAILURE() << "no dialog";
        return;
      }
      user(d);
      if (!Closed(d)) {
        ADD_FAILURE() << "the dialog stayed open";
        PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
      }
    });
  }

  ViewTreeHost frame;
  CViewManager& manager = TestApp().GetViewManager();
  Snapshot before;
};

const std::string kApp = theApp.m_pszAppName;  // the caption of the program's message boxes

TEST_F(ViewDialogsTest, SelectAViewSaysWhyANodeCannotGo) {
  struct Row {
    const char* label;
    bool deletable;
    std::string text;
  };
  const std::vector<Row> rows = {
      {"Views", false, "That view cannot be deleted."},
      {"Office", false, "Delete sub-views before deleting group."},
      {"A", false, "The selected view is currently open and cannot be deleted. First open a different view, then delete the view."},
      {"B", true, ""},
      {"Empty", true, ""},
      {"C", true, ""},
  };
  CSelectViewDlg dlg(&manager, frame.Wnd());
  RunDialog(dlg, "Select a View", [&](HWND d) {
    HWND tree = GetDlgItem(d, IDC_SEL_TREE);
    // Folders first, then views, each by name.
    HTREEITEM root = TreeView_GetRoot(tree);
    EXPECT_EQ("Views", TreeText(tree, root));
    HTREEITEM first = TreeView_GetChild(tree, root);
    EXPECT_EQ("Empty", TreeText(tree, first));
    EXPECT_EQ("Office", TreeText(tree, TreeView_GetNextSibling(tree, first)));
    for (const Row& r : rows) {
      ASSERT_TRUE(SelectTreeItem(d, IDC_SEL_TREE, r.label)) << r.label;
      EXPECT_EQ(r.deletable, Enabled(d, IDC_SEL_DELETE)) << r.label;
      EXPECT_EQ(r.text, driver::ItemText(d, IDC_SEL_TEXT)) << r.label;
    }
    SelectTreeItem(d, IDC_SEL_TREE, "A");
    Shot(d, "select_a_view.png");
    // Nothing selected: Delete says so.
    TreeView_SelectItem(tree, nullptr);
    EXPECT_EQ("", driver::ItemText(d, IDC_SEL_TEXT));
    PostMessageA(d, WM_COMMAND, MAKEWPARAM(IDC_SEL_DELETE, BN_CLICKED), 0);
    EXPECT_EQ("There is no view selected.", driver::AnswerBox(kApp, IDOK));
    // A stale Delete on the open view asks nothing and deletes nothing.
    SelectTreeItem(d, IDC_SEL_TREE, "A");
    PostMessageA(d, WM_COMMAND, MAKEWPARAM(IDC_SEL_DELETE, BN_CLICKED), 0);
    EXPECT_EQ(nullptr, driver::FindDialog(kApp, 1500, true));
    driver::Press(d, IDOK);
  });
  EXPECT_EQ(Changes{}, Diffs());
  EXPECT_NE(nullptr, frame.Node("A"));
}

TEST_F(ViewDialogsTest, SelectAViewDeleteNoKeepsYesDeletes) {
  CSelectViewDlg dlg(&manager, frame.Wnd());
  RunDialog(dlg, "Select a View", [&](HWND d) {
    ASSERT_TRUE(SelectTreeItem(d, IDC_SEL_TREE, "B"));
    driver::Press(d, IDC_SEL_DELETE);
    EXPECT_EQ("Delete the view \"B\"?", driver::AnswerBox(kApp, IDNO));
    EXPECT_TRUE(FindTreeItem(GetDlgItem(d, IDC_SEL_TREE), TreeView_GetRoot(GetDlgItem(d, IDC_SEL_TREE)), "B") != nullptr);
    driver::Press(d, IDC_SEL_DELETE);
    EXPECT_EQ("Delete the view \"B\"?", driver::AnswerBox(kApp, IDYES));
    EXPECT_TRUE(test_pump::PollUntil([&] { return SelectedTreeText(d, IDC_SEL_TREE) == "Office"; }))
        << "the deleted view's folder selected, it shows " << SelectedTreeText(d, IDC_SEL_TREE);
    // Two views left: C can still go, an emptied folder too.
    ASSERT_TRUE(SelectTreeItem(d, IDC_SEL_TREE, "Empty"));
    driver::Press(d, IDC_SEL_DELETE);
    EXPECT_EQ("Delete the group \"Empty\"?", driver::AnswerBox(kApp, IDYES));
    EXPECT_TRUE(test_pump::PollUntil([&] {
      return FindTreeItem(GetDlgItem(d, IDC_SEL_TREE), TreeView_GetRoot(GetDlgItem(d, IDC_SEL_TREE)), "Empty") == nullptr;
    })) << "the group \"Empty\" leaving the tree";
    ASSERT_TRUE(SelectTreeItem(d, IDC_SEL_TREE, "C"));
    EXPECT_TRUE(Enabled(d, IDC_SEL_DELETE));
    driver::Press(d, IDOK);
  });
  EXPECT_EQ(nullptr, frame.Node("B"));
  EXPECT_EQ(nullptr, frame.Node("Empty"));
  EXPECT_EQ(1, frame.Node("Office")->GetChildCount());
  EXPECT_TRUE(frame.Got(WM_APP_VIEWSCHANGED));
  for (const std::string& change : Diffs())
    EXPECT_TRUE(change.rfind("-Views\\Office\\B", 0) == 0 || change.rfind("-Views\\Empty", 0) == 0) << change;
}

TEST_F(ViewDialogsTest, SelectAViewHelp) {
  CSelectViewDlg dlg(&manager, frame.Wnd());
  RunDialog(dlg, "Select a View", [&](HWND d) {
    driver::Press(d, IDC_SEL_HELP);
    SendMessageA(d, WM_HELP, 0, 0);
    driver::Press(d, IDOK);
  });
  EXPECT_EQ((std::vector<DWORD_PTR>{10, 10}), TakeHelps());
}

struct FolderCase {
  const char* label;
  std::string name;
  const char* parent;  // the item selected in the tree; NULL: none
  std::string message;   // empty: created
  std::string key;       // the key made
};

class NewFolderTest : public ViewDialogsTest, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(NewFolderTest, ChecksTheNameAndCreatesTheFolder) {
  const FolderCase& c = GetParam();
  const int nodes = manager.GetNodeCount();
  CNewFolderDlg dlg(&manager, frame.Node("Office"), frame.Wnd());
  const INT_PTR result = RunDialog(dlg, "Create a New Folder", [&](HWND d) {
    EXPECT_EQ("Office", SelectedTreeText(d, IDC_NF_PARENT));
    if (c.parent != nullptr) {
      SelectTreeItem(d, IDC_NF_PARENT, c.parent);
    } else {
      TreeView_SelectItem(GetDlgItem(d, IDC_NF_PARENT), nullptr);
    }
    driver::SetItemText(d, IDC_NF_NAME, c.name);
    ChooseCombo(d, IDC_NF_PICTURE, 3);
    driver::Press(d, IDOK);
    if (!c.message.empty()) {
      EXPECT_NE(std::string::npos, driver::AnswerBox(kApp, IDOK).find(c.message));
      EXPECT_TRUE(IsWindowVisible(d));
      driver::Press(d, IDCANCEL);
    }
  });
  if (!c.message.empty()) {
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_EQ(nullptr, dlg.GetNewFolder());
    EXPECT_EQ(nodes, manager.GetNodeCount());
    EXPECT_EQ(Changes{}, Diffs());
    return;
  }
  EXPECT_EQ(IDOK, result);
  CViewNode* folder = dlg.GetNewFolder();
  ASSERT_NE(nullptr, folder);
  EXPECT_EQ(6, folder->GetIcons());
  // Right after its parent in the node array.
  for (int i = 0; i < manager.GetNodeCount(); ++i)
    if (manager.GetNode(i) == folder->GetParent()) {
      EXPECT_EQ(folder, manager.GetNode(i + 1));
    }
  EXPECT_EQ((Changes{"+" + c.key + "=key", "+" + c.key + "|Icons=dword:0x00000006", "+" + c.key + "|Type=dword:0x00000002"}),
            Diffs());
  EXPECT_TRUE(frame.Got(WM_APP_VIEWSCHANGED));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NewFolderTest,
    ::testing::Values(FolderCase{"empty", "", "Office", "The view must have a name.", ""},
                      FolderCase{"backslash", "x\\y", "Office", "may not contain", ""},
                      FolderCase{"a_view_name", "C", "Office", "A view or group with that name already exists.", ""},
                      FolderCase{"root_name", "Views", "Office", "A view or group with that name already exists.", ""},
                      FolderCase{"sibling_in_other_capitals", "b", "Office", "A view or group with that name already exists.", ""},
                      FolderCase{"too_long", std::string(300, 'f'), "Office", "could not be written to the registry", ""},
                      FolderCase{"capitals_elsewhere", "c", "Office", "", "Views\\Office\\c"},
                      FolderCase{"under_empty", "Inner", "Empty", "", "Views\\Empty\\Inner"},
                      FolderCase{"no_parent_chosen", "Top", nullptr, "", "Views\\Top"}),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.label); });

TEST_F(ViewDialogsTest, NewFolderPictureSixAfterAReload) {
  CNewFolderDlg dlg(&manager, nullptr, frame.Wnd());
  RunDialog(dlg, "Create a New Folder", [&](HWND d) {
    EXPECT_EQ("Views", SelectedTreeText(d, IDC_NF_PARENT));
    EXPECT_EQ(8, static_cast<int>(SendDlgItemMessageA(d, IDC_NF_PICTURE, CB_GETCOUNT, 0, 0)));
    driver::SetItemText(d, IDC_NF_NAME, "Pictured");
    ChooseCombo(d, IDC_NF_PICTURE, 3);
    SendDlgItemMessageA(d, IDC_NF_PICTURE, CB_SHOWDROPDOWN, TRUE, 0);
    Shot(d, "new_folder_pictures_open.png");
    SendDlgItemMessageA(d, IDC_NF_PICTURE, CB_SHOWDROPDOWN, FALSE, 0);
    driver::Press(d, IDOK);
  });
  ASSERT_NE(nullptr, dlg.GetNewFolder());
  // The tree read again from the registry, as a new start reads it.
  ASSERT_EQ(kLoadViewsDone, TestApp().BindViews(TestApp().GetMainFrame()));
  bool found = false;
  for (int i = 0; i < manager.GetNodeCount(); ++i) {
    if (manager.GetNode(i)->GetName() == "Pictured") {
      found = true;
      EXPECT_EQ(6, manager.GetNode(i)->GetIcons());
      EXPECT_EQ(static_cast<UINT>(kViewTypeFolder), manager.GetNode(i)->GetType());
    }
  }
  EXPECT_TRUE(found);
}

}  // namespace
