// Loading the "Views" tree and the start-up view, the first-view wizard, the view names of a
// combo box and deleting nodes, on the real registry.
#include <gtest/gtest.h>

#include "Controls.h"
#include "SettingsNames.h"
#include "ViewsTestHost.h"

using namespace views_test;

namespace {

struct LoadCase {
  const char* what;
  std::function<void()> fixture;
  std::vector<std::string> nodes;  // names in node-array order, root first
  // Name that the current node must have after loading; the selected node must then be the same
  // node.
  const char* startView;
};

class LoadViewsTable : public PanesTest {};

TEST_F(LoadViewsTable, TreeAndStartUpView) {
  const std::vector<LoadCase> cases = {
      {"a key lacking Type is skipped with all below",
       [] {
         WriteNode("Lab", 2, 0);
         WriteNode("Lab\\A", 6, 16);
         // Broken gets Icons but no Type. Broken\Under is complete in itself, yet its name must be
         // absent too, because loading does not look below a key it skips.
         WriteDword(ViewsPath("Broken"), "Icons", 0);
         WriteNode("Broken\\Under", 6, 16);
       },
       {"Views", "Lab", "A"}, "A"},
      {"a key lacking Icons is skipped with all below",
       [] {
         // The mirror case, Type without Icons. B stands beside the incomplete key and must still
         // load, so such a key costs its own branch and nothing else.
         WriteDword(ViewsPath("NoIcons"), "Type", 2);
         WriteNode("NoIcons\\Under", 6, 16);
         WriteNode("B", 6, 17);
       },
       {"Views", "B"}, "B"},
      {"CurrentView exactly", [] {
         WriteNode("One", 6, 16);
         WriteNode("Two", 6, 16);
         WriteRegistryText(AppKey() + "\\General", "CurrentView", "Two");
       },
       {"Views", "One", "Two"}, "Two"},
      {"CurrentView in other capitals takes the first view", [] {
         WriteNode("One", 6, 16);
         WriteNode("Two", 6, 16);
         // Differs from the key Two in one letter's case. The match is exact, so no node fits and
         // the first view, One, opens.
         WriteRegistryText(AppKey() + "\\General", "CurrentView", "two");
       },
       {"Views", "One", "Two"}, "One"},
      {"CurrentView missing takes the default name", [] {
         WriteNode("Alpha", 6, 16);
         WriteNode("All Print Servers", 6, 16);
       },
       {"Views", "All Print Servers", "Alpha"}, "All Print Servers"},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts each case from an empty key; nodes left by the case before would show up in the names
    // compared below.
    ClearAppKey();
    c.fixture();
    ASSERT_EQ(LoadWithoutFrame(), kLoadViewsDone);
    std::vector<std::string> names;
    for (int i = 0; i < manager->GetNodeCount(); ++i) names.push_back(std::string(manager->GetNode(i)->GetName()));
    EXPECT_EQ(names, c.nodes);
    ASSERT_NE(manager->GetCurrentNode(), nullptr);
    EXPECT_EQ(std::string(manager->GetCurrentNode()->GetName()), c.startView);
    EXPECT_EQ(manager->GetSelectedNode(), manager->GetCurrentNode());
    // Loading does not store the start-up view.
    const std::string stored = ReadText(AppKey() + "\\General", "CurrentView");
    // What may be stored is what a fixture wrote, Two or two, or nothing at all. A start-up choice
    // written back, such as A or One, would fail here.
    EXPECT_TRUE(stored == "<none>" || stored == "<no key>" || stored == "Two" || stored == "two") << stored;
    DropManager();
  }
}

TEST_F(LoadViewsTable, FolderIcons) {
  const struct {
    DWORD stored;
    // Not simply the low word: 0x20002 loads as 2, but 0x60006 loads as 0 although a plain 6 stays
    // 6.
    int loaded;
  } cases[] = {{6, 6}, {0x20002, 2}, {0x60006, 0}, {0x10000, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    ClearAppKey();
    WriteNode("Folder", 2, c.stored);
    WriteNode("Folder\\V", 6, 0x10011);
    ASSERT_EQ(LoadWithoutFrame(), kLoadViewsDone);
    EXPECT_EQ(Node("Folder")->GetIcons(), c.loaded);
    EXPECT_EQ(Node("V")->GetIcons(), 0x11);  // a view keeps its low word
    DropManager();
  }
}

// The sheet as the wizard would end: Cancel, or Finish with the view its New View page made.
ViewSheetOutcome g_sheetAnswer;
// Global, so it outlives a test; a test that counts runs sets it back to 0 first.
int g_sheetRuns = 0;
int g_sheetMode = -1;
// Takes the sheet's place through services.runSheet. It works on a copy of g_sheetAnswer, so a
// node made in one run does not stay in the global answer and a later run makes its own.
ViewSheetOutcome AnswerSheet(CViewManager* manager, CWnd*, int mode, CViewNode*) {
  ++g_sheetRuns;
  g_sheetMode = mode;
  ViewSheetOutcome outcome = g_sheetAnswer;
  // A view is made just for Finish with a working name and no view given; any other answer goes
  // back as it was set.
  if (outcome.result == ID_WIZFINISH && outcome.newView == nullptr && !outcome.workingName.IsEmpty()) {
    auto* node = new CViewNode(outcome.workingName, 6, 16, manager->GetRootNode());
    node->SaveTypeAndIcons();
    manager->AddNode(node);
    outcome.newView = node;
  }
  return outcome;
}

TEST_F(LoadViewsTable, EmptyViewsRunsTheWizardAndNoEndsStartUp) {
  g_sheetAnswer = ViewSheetOutcome{};
  g_sheetRuns = 0;
  services.runSheet = &AnswerSheet;
  BoxAnswer no(IDNO);
  EXPECT_EQ(LoadWithoutFrame(), kLoadViewsRefused);
  EXPECT_TRUE(no.Join()) << "no question came";
  EXPECT_EQ(g_sheetRuns, 1);
  EXPECT_EQ(g_sheetMode, kSheetModeFirstView);
  EXPECT_EQ(no.text,
            "This utility requires that a view be created before it can begin.  Would you like to create a view now?");
}

TEST_F(LoadViewsTable, EmptyViewsYesThenFinishOpensTheNewView) {
  g_sheetAnswer = ViewSheetOutcome{};
  g_sheetRuns = 0;
  // First run cancelled, Yes to the question; the second run finishes with "First".
  BoxAnswer yes(IDYES);
  // The run count is read before AnswerSheet raises it: 0 on the first call leaves the answer
  // cancelled, 1 on the second turns it into Finish with the name First, from which AnswerSheet
  // makes the view.
  struct Flip {
    static ViewSheetOutcome Run(CViewManager* m, CWnd* o, int mode, CViewNode* p) {
      if (g_sheetRuns == 1) {
        g_sheetAnswer.result = ID_WIZFINISH;
        g_sheetAnswer.workingName = "First";
      }
      return AnswerSheet(m, o, mode, p);
    }
  };
  services.runSheet = &Flip::Run;
  EXPECT_EQ(LoadWithoutFrame(), kLoadViewsDone);
  EXPECT_TRUE(yes.Join()) << "no question came";
  EXPECT_EQ(g_sheetRuns, 2);
  ASSERT_NE(manager->GetCurrentNode(), nullptr);
  EXPECT_EQ(std::string(manager->GetCurrentNode()->GetName()), "First");
}

TEST_F(LoadViewsTable, ViewNamesSelectTheExactName) {
  // Lab is also the beginning of Lab 2. A combo box search by prefix could stop at the wrong
  // entry, so the current view is the shorter name.
  WriteNode("Lab 2", 6, 16);
  WriteNode("Lab", 6, 16);
  WriteNode("Folder", 2, 0);
  WriteRegistryText(AppKey() + "\\General", "CurrentView", "Lab");
  ASSERT_EQ(Start(false), kLoadViewsDone);
  CComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 200, 200), frame, 1001));
  CPtrArray nodes;
  manager->FillViewNames(&combo, &nodes);
  ASSERT_EQ(combo.GetCount(), 2);  // views only
  EXPECT_EQ(nodes.GetSize(), 2);
  CString chosen;
  combo.GetLBText(combo.GetCurSel(), chosen);
  EXPECT_EQ(std::string(chosen), "Lab");
  EXPECT_EQ(combo.GetItemDataPtr(combo.GetCurSel()), Node("Lab"));
  combo.DestroyWindow();
}

TEST_F(LoadViewsTable, DeleteNodeRemovesItsKey) {
  WriteNode("Keep", 6, 16);
  WriteNode("Gone", 6, 16);
  // The key then holds a value beyond those WriteNode gives it, and must still go as a whole.
  WriteRegistryText(ViewsPath("Gone"), "Columns", "System Name");
  // As every caller of the program, the case deletes a view that is not the open one.
  WriteRegistryText(AppKey() + "\\General", "CurrentView", "Keep");
  ASSERT_EQ(LoadWithoutFrame(), kLoadViewsDone);
  ASSERT_EQ(manager->GetCurrentNode(), Node("Keep"));
  const int before = manager->GetNodeCount();
  manager->DeleteNode(Node("Gone"));
  EXPECT_EQ(manager->GetNodeCount(), before - 1);
  EXPECT_EQ(Node("Gone"), nullptr);
  EXPECT_FALSE(RegistryKeyExists(ViewsPath("Gone")));
  EXPECT_TRUE(RegistryKeyExists(ViewsPath("Keep")));
  EXPECT_EQ(manager->GetRootNode()->GetChildCount(), 1);
}

}  // namespace
