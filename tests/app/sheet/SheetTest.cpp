// The Customize View sheet as a real window: what OK and Cancel write in modify mode and what
// IsViewSaved says, switching to another view, and both ends of the new-view wizard with the
// checks of a new view's name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ErrorClass.h"
#include "SheetTestSupport.h"
#include "ViewNode.h"
#include "WindowShot.h"
#include "sheet_res.h"

using namespace sheet_user;
using namespace view_fixture;
using Changes = std::vector<std::string>;

namespace {

// Tab positions from left to right. CancelAfterEveryPageWritesNothing also uses them as indexes
// into its picture names, so the two orders must agree.
constexpr int kFilters = 0, kColumns = 1, kGeneral = 2;
// Path of view A below Root() and the prefix of all its entries in a snapshot. In expected changes
// "~" marks changed data, "+" a new key or value and "-" a deleted value.
const std::string kA = "Views\\Office\\A";

// ---- Modify mode: Cancel after every page ------------------------------------------------------

TEST_F(SheetTest, CancelAfterEveryPageWritesNothing) {
  const char* shots[] = {"modify_filters.png", "modify_columns.png", "modify_general.png"};
  for (int page : {kFilters, kColumns, kGeneral}) {
    const SheetRun run = Run(kSheetPageFilters, nullptr, [&](HWND d) {
      // The modify layout: the view name box above the tabs, Apply hidden, Filters in front.
      EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, CCustomizeViewPropSheet::kApplyButton)));
      EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, IDOK)));
      EXPECT_EQ("A", driver::ItemText(d, IDC_SHEET_VIEW_NAME));
      // The box lists the views in this order, not by name, so tests look up an entry by its text
      // and do not count on a position.
      EXPECT_EQ((std::vector<std::string>{"C", "A", "B"}), ComboTexts(d, IDC_SHEET_VIEW_NAME));
      RECT tab, box;
      GetWindowRect(GetDlgItem(d, IDC_SHEET_VIEW_NAME), &box);
      GetWindowRect(reinterpret_cast<HWND>(SendMessageA(d, PSM_GETTABCONTROL, 0, 0)), &tab);
      // Screen coordinates grow downwards, so a tab control below the name box has the larger top
      // value.
      EXPECT_GT(tab.top, box.bottom);
      // The search list belongs to the Filters page alone; finding it on the current page proves
      // which page is in front.
      EXPECT_NE(nullptr, GetDlgItem(CurrentPage(d), IDC_FLT_SEARCH_LIST));
      Tab(d, page);
      HWND p = CurrentPage(d);
      // Every branch makes a change that OK would store or check, so an unchanged registry
      // afterwards is due to Cancel and not to an untouched page.
      if (page == kFilters) {
        driver::Click(p, IDC_FLT_SPECIFY);
      } else if (page == kColumns) {
        Notify(p, IDC_COL_ADD, BN_CLICKED);
      } else {
        driver::Click(p, IDC_GEN_REFRESH);
        Type(p, IDC_GEN_MINUTES, "5");
      }
      Shot(d, shots[page]);
      driver::Press(d, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, run.result) << page;
    EXPECT_FALSE(run.saved);
    // The three passes share one starting snapshot. A value written in an early pass would show up
    // in the later ones too, and the page number tells which pass saw it first.
    EXPECT_EQ(Changes{}, Diffs()) << page;
  }
}

// ---- Modify mode: OK ------------------------------------------------------------------------

struct OkCase {
  // One change on one page. saved is the answer expected from the sheet about whether the view
  // needs a rebuild, and changes is the full list of registry differences, so an extra write fails
  // as well.
  const char* name;
  int page;
  std::function<void(HWND page)> act;
  BOOL saved;
  Changes changes;
};

// Joins the sheet fixture with a parameter, so each case starts from fresh keys and a fresh sheet.
class SheetOkTest : public SheetTest, public ::testing::WithParamInterface<OkCase> {};

TEST_P(SheetOkTest, WritesTheChangeAndTellsWhetherToRebuild) {
  const OkCase& c = GetParam();
  const SheetRun run = Run(kSheetPageFilters, nullptr, [&](HWND d) {
    Tab(d, c.page);
    c.act(CurrentPage(d));
    driver::Press(d, IDOK);
  });
  EXPECT_EQ(IDOK, run.result);
  // The cases show the rule: search list and refresh interval count as saved, while columns and
  // icon are written without it.
  EXPECT_EQ(c.saved, run.saved);
  EXPECT_EQ(c.changes, Diffs());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SheetOkTest,
    ::testing::Values(
        OkCase{"columns_only", kColumns, [](HWND p) { Notify(p, IDC_COL_ADD, BN_CLICKED); }, FALSE,
               {"~" + kA + "|Columns=sz:System Name,IP Address,Virtual Port,H/W Address"}},
        OkCase{"search_list", kFilters,
               [](HWND p) {
                 // Deletes the first of two entries. The file entry moves up from dev1 to dev0,
                 // and the dev1 value left over must be deleted, or the old list would be read
                 // back with a double entry.
                 ChooseList(p, IDC_FLT_SEARCH_LIST, 0);
                 driver::Click(p, IDC_FLT_SPECIFY);
                 Notify(p, IDC_FLT_DELETE, BN_CLICKED);
               },
               TRUE, {"~" + kA + "|ListBuild=dword:0x00000001", "~" + kA + "|dev0=sz:File<C:\\lists\\a.txt>", "-" + kA + "|dev1"}},
        OkCase{"half_minute", kGeneral,
               [](HWND p) {
                 driver::Click(p, IDC_GEN_REFRESH);
                 // Minutes are typed and seconds are stored: 0.5 * 60 = 30, which is 0x1E.
                 // Fractions must survive up to the multiplication.
                 Type(p, IDC_GEN_MINUTES, "0.5");
               },
               TRUE, {"~" + kA + "|Refresh=dword:0x0000001E"}},
        OkCase{"1500_minutes", kGeneral,
               [](HWND p) {
                 driver::Click(p, IDC_GEN_REFRESH);
                 // The largest interval allowed: 1500 * 60 = 90000 seconds, 0x15F90. That no
                 // longer fits into 16 bits, so the value has to stay a full dword on its way.
                 Type(p, IDC_GEN_MINUTES, "1500");
               },
               TRUE, {"~" + kA + "|Refresh=dword:0x00015F90"}},
        OkCase{"box_ticked_edit_untouched", kGeneral, [](HWND p) { driver::Click(p, IDC_GEN_REFRESH); }, FALSE, {}},
        OkCase{"icon_18_alone", kGeneral, [](HWND p) { ChooseCombo(p, IDC_GEN_ICON, 2); }, FALSE,
               {"~" + kA + "|Icons=dword:0x00120012"}}),
    [](const ::testing::TestParamInfo<OkCase>& info) { return std::string(info.param.name); });

TEST_F(SheetTest, AnotherFolderMovesTheKeyWhole) {
  const SheetRun run = Run(kSheetPageGeneral, nullptr, [&](HWND d) {
    HWND p = CurrentPage(d);
    EXPECT_EQ("Office", SelectedTreeText(p, IDC_GEN_LOCATION));
    // Choosing a folder in the tree changes nothing yet; the move happens on OK.
    EXPECT_TRUE(SelectTreeItem(p, IDC_GEN_LOCATION, "Empty"));
    driver::Press(d, IDOK);
  });
  EXPECT_EQ(IDOK, run.result);
  const Snapshot now = TakeSnapshot(Root());
  int moved = 0;
  for (const auto& [k, v] : before) {
    // An rfind from position 0 is a test for the prefix: entries outside view A are skipped.
    if (k.rfind(kA, 0) != 0) continue;
    EXPECT_EQ(0u, now.count(k)) << k;
    // Swaps the folder and keeps the rest, so "Views\Office\A|Sort" is looked for as
    // "Views\Empty\A|Sort".
    const std::string there = "Views\\Empty\\A" + k.substr(kA.size());
    // Must stop the test when the entry is missing, since at() on the next check would throw.
    ASSERT_EQ(1u, now.count(there)) << there;
    // The move also writes the page's icon value, the picture in both halves.
    EXPECT_EQ(k == kA + "|Icons" ? "dword:0x00100010" : v, now.at(there)) << there;
    ++moved;
  }
  // Guards against a loop that matched nothing: with no entries under A every check above would
  // pass unseen.
  EXPECT_GT(moved, 8);
  // The node in memory has to move along with the key, not only the registry.
  EXPECT_EQ(frame.Node("Empty"), frame.Node("A")->GetParent());
}

// Refusals: a message, the sheet stays on its page, Cancel then leaves everything as it was.
struct RefusalCase {
  // One input that OK must turn down, with the exact text of the message that answers it.
  const char* name;
  int page;
  std::function<void(HWND page)> act;
  bool viewMessage;  // the program's caption, else the framework's (also the program's)
  std::string message;
};

class SheetRefusalTest : public SheetTest, public ::testing::WithParamInterface<RefusalCase> {
 protected:
  void AddKeys() override {
    // Puts a view "a" into the folder Empty, for this one case. Moving A there then meets a name
    // that differs only in capitals, and registry key names do not distinguish them.
    if (std::string(GetParam().name) == "case_twin_in_folder") WriteNode(Root() + "\\Views\\Empty\\a", 6, 16);
  }
};

TEST_P(SheetRefusalTest, StaysOpenAndWritesNothing) {
  const RefusalCase& c = GetParam();
  before = TakeSnapshot(Root());
  const SheetRun run = Run(kSheetPageFilters, nullptr, [&](HWND d) {
    Tab(d, c.page);
    HWND p = CurrentPage(d);
    c.act(p);
    driver::Press(d, IDOK);
    // Reads the message and closes it with OK. The sheet is usable again only after that, so the
    // checks on its page come later.
    EXPECT_EQ(c.message, driver::AnswerBox(AppCaption(), IDOK));
    EXPECT_TRUE(IsWindowVisible(d));
    // The same window handle as before means that the refused page is still in front and was not
    // built anew.
    EXPECT_EQ(p, CurrentPage(d));
    driver::Press(d, IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, run.result);
  EXPECT_FALSE(run.saved);
  EXPECT_EQ(Changes{}, Diffs());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SheetRefusalTest,
    ::testing::Values(
        RefusalCase{"both_boxes_off", kFilters, [](HWND p) { driver::Click(p, IDC_FLT_SEARCH_LOCAL); }, true,
                    "No Search Filters were specified."},
        RefusalCase{"list_only_and_empty", kFilters,
                    [](HWND p) {
                      driver::Click(p, IDC_FLT_SEARCH_LOCAL);
                      driver::Click(p, IDC_FLT_SPECIFY);
                      // Both entries are deleted through index 0, because the second moves up once
                      // the first is gone. With index 1 in the second round there would be nothing
                      // to select.
                      for (int i = 0; i < 2; ++i) {
                        ChooseList(p, IDC_FLT_SEARCH_LIST, 0);
                        Notify(p, IDC_FLT_DELETE, BN_CLICKED);
                      }
                    },
                    true, "No devices specified.  Add a specific port, device or network to the search list."},
        RefusalCase{"1501_minutes", kGeneral,
                    [](HWND p) {
                      driver::Click(p, IDC_GEN_REFRESH);
                      // One more than the limit; the case 1500_minutes shows that the limit itself
                      // is accepted.
                      Type(p, IDC_GEN_MINUTES, "1501");
                    },
                    false, "Please enter a number between 0 and 1500."},
        RefusalCase{"no_number", kGeneral,
                    [](HWND p) {
                      driver::Click(p, IDC_GEN_REFRESH);
                      Type(p, IDC_GEN_MINUTES, "abc");
                    },
                    false, "Please enter a number."},
        RefusalCase{"case_twin_in_folder", kGeneral,
                    [](HWND p) { SelectTreeItem(p, IDC_GEN_LOCATION, "Empty"); }, true,
                    "A view or group with that name already exists."}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// ---- Modify mode: choosing another view in the box ----------------------------------------------

// Chooses the view in the box as the user does; posted, since a question may come.
void ChooseView(HWND d, const char* name) {
  HWND box = GetDlgItem(d, IDC_SHEET_VIEW_NAME);
  // CB_SETCURSEL changes the selection without sending CBN_SELCHANGE, so the next line sends the
  // notification with the box's handle, as the control does for a real choice.
  SendMessageA(box, CB_SETCURSEL, static_cast<WPARAM>(FindComboText(d, IDC_SHEET_VIEW_NAME, name)), 0);
  PostMessageA(d, WM_COMMAND, MAKEWPARAM(IDC_SHEET_VIEW_NAME, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box));
}

// What choosing another view in the box does: a question when the shown view has changes
// (answered), none after a page that took them already, the view kept when a page refuses.
struct AnotherViewCase {
  // One switch to another view: what was changed before, which box comes and how it is answered,
  // then the view shown, the page contents and the registry differences.
  const char* name;
  int mode;                          // the page in front when the sheet opens
  std::function<void(HWND sheet)> change;  // what the user changed before choosing
  const char* chosen;
  const char* boxText;  // the question or refusal that comes, null: none comes
  bool programCaption;  // the box is the program's (else the sheet's own question)
  int answer;
  const char* shownAfter;  // the view in the box afterwards
  std::function<void(HWND sheet)> check;  // what the pages show then, before Cancel
  Changes changes;
};

class SheetAnotherViewTest : public SheetTest, public ::testing::WithParamInterface<AnotherViewCase> {};

TEST_P(SheetAnotherViewTest, ChoosingItThenCancel) {
  const AnotherViewCase& c = GetParam();
  const SheetRun run = Run(c.mode, nullptr, [&](HWND d) {
    c.change(d);
    ChooseView(d, c.chosen);
    const std::string caption = c.programCaption ? AppCaption() : "Customize View";
    // With no box expected, the search for one has to come back empty; with one expected, it must
    // be answered, or the switch would stay inside the question.
    if (c.boxText != nullptr)
      EXPECT_EQ(c.boxText, driver::AnswerBox(caption, c.answer));
    else
      EXPECT_EQ(nullptr, driver::FindDialog(caption, 1500, true));
    // The choice was posted, so the switch may still be under way when the box is closed or when
    // none came. Polling waits for the name instead of reading it too early.
    EXPECT_TRUE(test_pump::PollUntil([&] { return driver::ItemText(d, IDC_SHEET_VIEW_NAME) == c.shownAfter; }))
        << "the box showing " << c.shownAfter << ", it shows " << driver::ItemText(d, IDC_SHEET_VIEW_NAME);
    if (c.check) c.check(d);
    driver::Press(d, IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, run.result);
  EXPECT_EQ(c.shownAfter, run.workingName);
  // The Cancel after the switch takes back nothing that was saved during it: a Yes to the question
  // has already written view A.
  EXPECT_EQ(c.changes, Diffs());
}

constexpr char kSaveQuestion[] = "Do you want to save the settings?";

INSTANTIATE_TEST_SUITE_P(
    Cases, SheetAnotherViewTest,
    ::testing::Values(
        AnotherViewCase{"asks_and_no_discards", kSheetPageFilters,
                        [](HWND d) { driver::Click(CurrentPage(d), IDC_FLT_SPECIFY); }, "B", kSaveQuestion, false,
                        IDNO, "B",
                        [](HWND d) {
                          // The Filters page shows B now.
                          EXPECT_TRUE(test_pump::PollUntil(
                              [&] { return ListTexts(CurrentPage(d), IDC_FLT_SEARCH_LIST).size() == 1; }))
                              << "B's one search entry on the Filters page";
                          // View B has this one entry where A has two, so the list proves that the
                          // page was loaded again and not just the name box.
                          EXPECT_EQ((std::vector<std::string>{"192.168.7.1"}),
                                    ListTexts(CurrentPage(d), IDC_FLT_SEARCH_LIST));
                          EXPECT_TRUE(driver::Checked(CurrentPage(d), IDC_FLT_SPECIFY));
                        },
                        {}},
        AnotherViewCase{"asks_and_yes_saves", kSheetPageFilters,
                        [](HWND d) { driver::Click(CurrentPage(d), IDC_FLT_SPECIFY); }, "B", kSaveQuestion, false,
                        IDYES, "B", nullptr, {"~" + kA + "|ListBuild=dword:0x00000001"}},
        AnotherViewCase{"after_the_general_page_asks_nothing", kSheetPageFilters,
                        [](HWND d) {
                          // Leaving the General page makes the sheet take the changes, after which
                          // switching asks no more. The box ticked afterwards is stored without a
                          // question, as the expected ListBuild change shows.
                          Tab(d, kGeneral);
                          Tab(d, kFilters);
                          driver::Click(CurrentPage(d), IDC_FLT_SPECIFY);
                        },
                        "C", nullptr, false, IDOK, "C", nullptr, {"~" + kA + "|ListBuild=dword:0x00000001"}},
        AnotherViewCase{"only_widths_changed_asks", kSheetPageColumns,
                        [](HWND d) { driver::Click(CurrentPage(d), IDC_COL_AUTO_WIDTHS); }, "B", kSaveQuestion,
                        false, IDYES, "B", nullptr, {"~" + kA + "|ColWidths=sz:0"}},
        AnotherViewCase{"with_a_refusing_check_keeps_the_view", kSheetPageFilters,
                        [](HWND d) { driver::Click(CurrentPage(d), IDC_FLT_SEARCH_LOCAL); }, "B",
                        "No Search Filters were specified.", true, IDOK, "A",
                        [](HWND d) { EXPECT_EQ(2u, ListTexts(CurrentPage(d), IDC_FLT_SEARCH_LIST).size()); }, {}}),
    [](const ::testing::TestParamInfo<AnotherViewCase>& info) { return std::string(info.param.name); });

// ---- The wizard -------------------------------------------------------------------------------

TEST_F(SheetTest, WizardNextThroughEveryPageThenFinish) {
  const SheetRun run = Run(kSheetModeFirstView, nullptr, [&](HWND d) {
    Shot(d, "wizard_welcome.png");
    ASSERT_TRUE(WizardStep(d, ID_WIZNEXT));
    HWND p = CurrentPage(d);
    // TCP/IP is the only protocol on offer here; the views made below carry Type 6.
    EXPECT_EQ((std::vector<std::string>{"TCP/IP"}), ComboTexts(p, IDC_NEW_PROTOCOL));
    // Next refuses an empty name, so the name has to be typed before this page can be left.
    Type(p, IDC_NEW_NAME, "Lab");
    Shot(d, "wizard_new_view.png");
    ASSERT_TRUE(WizardStep(d, ID_WIZNEXT));
    Shot(d, "wizard_filters.png");
    ASSERT_TRUE(WizardStep(d, ID_WIZNEXT));
    Shot(d, "wizard_columns.png");
    ASSERT_TRUE(WizardStep(d, ID_WIZNEXT));
    Shot(d, "wizard_general.png");
    driver::Press(d, ID_WIZFINISH);
  });
  // The sheet returns the id of the Finish button, not IDOK, which is how a caller tells a
  // finished wizard from a confirmed sheet.
  EXPECT_EQ(static_cast<INT_PTR>(ID_WIZFINISH), run.result);
  ASSERT_NE(nullptr, run.newView);
  EXPECT_EQ("Lab", std::string(run.newView->GetName()));
  // No parent was given to Run, so going through all the pages puts the view directly below the
  // root.
  EXPECT_EQ(manager.GetRootNode(), run.newView->GetParent());
  EXPECT_EQ((Changes{"+Views\\Lab=key", "+Views\\Lab|Columns=sz:System Name,IP Address,H/W Address,Virtual Port,Port #",
                     "+Views\\Lab|Icons=dword:0x00000010", "+Views\\Lab|Type=dword:0x00000006"}),
            Diffs());
}

TEST_F(SheetTest, WizardFinishWithDefaultsMakesTheTcpIpFolder) {
  CViewNode* empty = frame.Node("Empty");
  // Empty is given as the parent, but Finish with the defaults box ticked does not use it: the
  // view goes into a folder named after its protocol.
  const SheetRun run = Run(kSheetModeNewView, empty, [&](HWND d) {
    HWND p = CurrentPage(d);
    Type(p, IDC_NEW_NAME, "Quick");
    driver::Click(p, IDC_NEW_DEFAULTS);
    driver::Press(d, ID_WIZFINISH);
  });
  EXPECT_EQ(static_cast<INT_PTR>(ID_WIZFINISH), run.result);
  ASSERT_NE(nullptr, run.newView);
  EXPECT_EQ("TCP/IP", std::string(run.newView->GetParent()->GetName()));
  // The new folder takes index 1 in the manager's list of nodes.
  EXPECT_EQ(run.newView->GetParent(), manager.GetNode(1));
  // The folder did not exist before, so it is written too, with Type 2 where the view has Type 6.
  EXPECT_EQ((Changes{"+Views\\TCP/IP=key", "+Views\\TCP/IP\\Quick=key",
                     "+Views\\TCP/IP\\Quick|Columns=sz:System Name,IP Address,H/W Address,Virtual Port,Port #",
                     "+Views\\TCP/IP\\Quick|Icons=dword:0x00000010", "+Views\\TCP/IP\\Quick|Type=dword:0x00000006",
                     "+Views\\TCP/IP|Icons=dword:0x00000007", "+Views\\TCP/IP|Type=dword:0x00000002"}),
            Diffs());
}

class SheetTcpIpTwinTest : public SheetTest {
 protected:
  // Prepares the protocol folder in small letters, a name that the registry treats as equal to
  // "TCP/IP".
  void AddKeys() override { WriteNode(Root() + "\\Views\\tcp/ip", 2, 4); }
};

TEST_F(SheetTcpIpTwinTest, WizardFinishUsesTheFolderInOtherCapitals) {
  const SheetRun run = Run(kSheetModeNewView, nullptr, [&](HWND d) {
    HWND p = CurrentPage(d);
    Type(p, IDC_NEW_NAME, "Quick");
    driver::Click(p, IDC_NEW_DEFAULTS);
    driver::Press(d, ID_WIZFINISH);
  });
  EXPECT_EQ(static_cast<INT_PTR>(ID_WIZFINISH), run.result);
  ASSERT_NE(nullptr, run.newView);
  // The view must go into the folder already there. A second node "TCP/IP" would share its
  // registry key, since key names ignore capitals.
  EXPECT_EQ(frame.Node("tcp/ip"), run.newView->GetParent());
  // Node() compares capitals exactly, so this null proves that no second folder was made.
  EXPECT_EQ(nullptr, frame.Node("TCP/IP"));
  EXPECT_EQ("dword:0x00000006", Value("Views\\tcp/ip\\Quick|Type"));
}

TEST_F(SheetTest, WizardCancelOnFiltersNamesTheHalfMadeView) {
  const SheetRun run = Run(kSheetModeNewView, nullptr, [&](HWND d) {
    Type(CurrentPage(d), IDC_NEW_NAME, "Half");
    // This step already creates the view, with its key and two values. The columns and filters are
    // still missing from it.
    ASSERT_TRUE(WizardStep(d, ID_WIZNEXT));
    driver::Press(d, IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, run.result);
  // After Cancel the caller still gets the half-made view and decides what becomes of it; here the
  // test deletes it.
  ASSERT_NE(nullptr, run.newView);
  EXPECT_EQ("Half", std::string(run.newView->GetName()));
  // Nothing but the node's own values until the General page's Finish.
  EXPECT_EQ((Changes{"+Views\\Half=key", "+Views\\Half|Icons=dword:0x00000010", "+Views\\Half|Type=dword:0x00000006"}),
            Diffs());
  manager.DeleteNode(run.newView);
  // Deleting the node removes its registry key as well, which brings the registry back to the
  // starting snapshot.
  EXPECT_EQ(Changes{}, Diffs());
}

// One name that the wizard must refuse. label names the test, as the name itself may be empty or
// hold characters that a test name cannot.
struct NameCase {
  const char* label;
  std::string name;
  bool udp;
  bool viewError;  // "Customize View Error" with the code, else the program's box
  std::string message;
  bool finishToo = true;  // Finish puts the view into "TCP/IP", where other capitals are free
};

class SheetNameTest : public SheetTest, public ::testing::WithParamInterface<NameCase> {};

// Stands in for the source of the network flags. With no flag set, TCP/IP counts as not available
// and even a good name is refused.
int NoNetwork() { return 0; }

TEST_P(SheetNameTest, RefusesAndCreatesNothing) {
  const NameCase& c = GetParam();
  if (!c.udp) CNewViewPage::SetNetworkFlagsSource(NoNetwork);
  // Counted before the sheet opens, so that a node left behind by a refused name shows up at the
  // end.
  const int nodes = manager.GetNodeCount();
  for (int button : {ID_WIZNEXT, ID_WIZFINISH}) {
    // Next would create "office" beside Office and is refused, whereas Finish would put it into
    // "TCP/IP", where nothing stands in its way.
    if (button == ID_WIZFINISH && !c.finishToo) continue;
    const SheetRun run = Run(kSheetModeNewView, nullptr, [&](HWND d) {
      HWND p = CurrentPage(d);
      Type(p, IDC_NEW_NAME, c.name);
      // Finish on the first page is reached by way of the defaults box, as in the tests that
      // complete the wizard there.
      if (button == ID_WIZFINISH) driver::Click(p, IDC_NEW_DEFAULTS);
      driver::Press(d, button);
      const std::string text = driver::AnswerBox(c.viewError ? "Customize View Error" : AppCaption(), IDOK);
      EXPECT_NE(std::string::npos, text.find(c.message)) << text;
      if (c.viewError) {
        // Messages under this caption carry an error code beginning with "VW" in brackets; the
        // program's own box is not checked for one.
        EXPECT_NE(std::string::npos, text.find("(VW")) << text;
      }
      EXPECT_EQ(p, CurrentPage(d));
      driver::Press(d, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, run.result);
    EXPECT_EQ(nullptr, run.newView);
  }
  // Finish may have added the "TCP/IP" folder, which is taken off the count. Any other difference
  // is a view that should not exist.
  EXPECT_EQ(nodes, manager.GetNodeCount() - (frame.Node("TCP/IP") != nullptr ? 1 : 0));
  // Finish makes the folder "TCP/IP" before it checks the name; nothing else is written.
  for (const std::string& change : Diffs()) EXPECT_EQ(0u, change.find("+Views\\TCP/IP")) << change;
}

// An identical name is refused even when it stands in another folder: "Empty" fails with Finish
// too, though the view would go into "TCP/IP". The name of 300 characters passes the checks on its
// form and fails on writing, as a registry key name holds at most 255.
INSTANTIATE_TEST_SUITE_P(
    Cases, SheetNameTest,
    ::testing::Values(NameCase{"empty", "", true, true, "The view must have a name."},
                      NameCase{"backslash", "a\\b", true, true, "A view or group name may not contain \"\\\"."},
                      NameCase{"root_name", "Views", true, false, "A view or group with that name already exists."},
                      NameCase{"folder_name", "Empty", true, false, "A view or group with that name already exists."},
                      NameCase{"capitals_beside", "office", true, false, "A view or group with that name already exists.", false},
                      NameCase{"too_long", std::string(300, 'n'), true, false, "could not be written to the registry"},
                      NameCase{"no_udp", "Fresh", false, false,
                               "The protocol associated with this view is not currently available."}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.label); });

TEST_F(SheetTest, WizardAcceptsOtherCapitalsInAnotherFolder) {
  // The counterpart of capitals_beside: Office stands below the root and the new view goes into
  // Empty, so the two keys do not collide and the name is accepted.
  const SheetRun run = Run(kSheetModeNewView, frame.Node("Empty"), [&](HWND d) {
    Type(CurrentPage(d), IDC_NEW_NAME, "office");
    ASSERT_TRUE(WizardStep(d, ID_WIZNEXT));
    driver::Press(d, IDCANCEL);
  });
  ASSERT_NE(nullptr, run.newView);
  EXPECT_EQ(frame.Node("Empty"), run.newView->GetParent());
  EXPECT_EQ("dword:0x00000006", Value("Views\\Empty\\office|Type"));
  // Next has created the view and Cancel leaves it in place, so it is removed here.
  manager.DeleteNode(run.newView);
}

}  // namespace
