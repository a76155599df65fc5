// The Columns and Filters pages as real windows: removing and required columns, the sort column
// through every move, the filter types and what each stores, values seen from device records,
// the search list; the help contexts of every page.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DeviceColumns.h"
#include "DeviceList.h"
#include "IpDeviceRecord.h"
#include "Messages.h"
#include "ReplyBytes.h"
#include "SheetTestSupport.h"
#include "ViewNode.h"
#include "WindowShot.h"
#include "dialogs_res.h"
#include "sheet_res.h"

using namespace sheet_user;
using namespace view_fixture;
using Changes = std::vector<std::string>;
using Texts = std::vector<std::string>;

namespace {

// Tab positions handed to Tab(), from left to right. The kSheetPage constants passed to Run choose
// the page on which a sheet opens instead.
constexpr int kFilters = 0, kColumns = 1, kGeneral = 2;
// Path of view A below Root(), as the snapshots spell it. In an expected change the first
// character tells what happened: "~" a value got other data, "+" a key or value is new, "-" a
// value is gone. After the bar come the value's name, its type and its data.
const std::string kA = "Views\\Office\\A";

std::string SortText(HWND p) { return driver::ItemText(p, IDC_COL_SORT); }

// ---- Columns -----------------------------------------------------------------------------------

TEST_F(SheetTest, ColumnsRemoveLimitsRequiredColumnsAndTakenBackLast) {
  const SheetRun run = Run(kSheetPageColumns, nullptr, [&](HWND d) {
    HWND p = CurrentPage(d);
    EXPECT_EQ((Texts{"System Name", "IP Address", "Virtual Port"}), ListTexts(p, IDC_COL_SHOWN_LIST));
    EXPECT_EQ("IP Address", SortText(p));
    EXPECT_EQ((Texts{"Port Name", "Port #"}), ListTexts(p, IDC_COL_PORT_LIST));
    EXPECT_EQ(17u, ListTexts(p, IDC_COL_SERVER_LIST).size());
    // Nothing selected in the shown list.
    PostMessageA(p, WM_COMMAND, MAKEWPARAM(IDC_COL_REMOVE, BN_CLICKED), 0);
    // The click is posted, not sent: the message box runs inside the page's handler, so a sent
    // click would not return until somebody closed the box, and this line is what closes it.
    EXPECT_NE(std::string::npos, driver::AnswerBox("Customize View Error", IDOK).find("There is no column selected."));
    ChooseList(p, IDC_COL_SHOWN_LIST, 0);
    // System Name goes first. IP Address, the sort column, then moves up to index 0 and is the
    // next one removed.
    Notify(p, IDC_COL_REMOVE, BN_CLICKED);
    // The sort column goes: the first shown column sorts.
    ChooseList(p, IDC_COL_SHOWN_LIST, 0);
    Notify(p, IDC_COL_REMOVE, BN_CLICKED);
    EXPECT_EQ((Texts{"Virtual Port"}), ListTexts(p, IDC_COL_SHOWN_LIST));
    EXPECT_EQ("Virtual Port", SortText(p));
    // Removed columns go to the end of the server list in the order of their removal, so System
    // Name comes before IP Address there.
    const Texts server = ListTexts(p, IDC_COL_SERVER_LIST);
    ASSERT_GE(server.size(), 2u);
    EXPECT_EQ("System Name", server[server.size() - 2]);
    EXPECT_EQ("IP Address", server.back());
    // The last column stays.
    ChooseList(p, IDC_COL_SHOWN_LIST, 0);
    PostMessageA(p, WM_COMMAND, MAKEWPARAM(IDC_COL_REMOVE, BN_CLICKED), 0);
    EXPECT_NE(std::string::npos, driver::AnswerBox("Customize View Error", IDOK).find("You must have at least one column."));
    // A required column stays too.
    ChooseList(p, IDC_COL_SERVER_LIST, 0);
    // Clearing the selection in the shown list makes Add append. With an entry selected the new
    // column would go in front of it, as ColumnsSortChoiceFollowsItsColumn shows. Two columns are
    // now shown, so the refusal below cannot come from the check for the last column.
    SendDlgItemMessageA(p, IDC_COL_SHOWN_LIST, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    Notify(p, IDC_COL_ADD, BN_CLICKED);
    ChooseList(p, IDC_COL_SHOWN_LIST, ListIndex(p, IDC_COL_SHOWN_LIST, "Virtual Port"));
    PostMessageA(p, WM_COMMAND, MAKEWPARAM(IDC_COL_REMOVE, BN_CLICKED), 0);
    // This refusal comes under the program's caption, while the two before it came as "Customize
    // View Error". Waiting for the wrong caption would miss the box.
    EXPECT_EQ("This is a required column and cannot be removed from the view", driver::AnswerBox(AppCaption(), IDOK));
    EXPECT_EQ((Texts{"Virtual Port", "H/W Address"}), ListTexts(p, IDC_COL_SHOWN_LIST));
    driver::Press(d, IDOK);
  });
  EXPECT_EQ(IDOK, run.result);
  // The columns are stored as one comma-separated value in the order shown. The stored sort column
  // carries a direction sign in front of its name, here ">".
  EXPECT_EQ((Changes{"~" + kA + "|Columns=sz:Virtual Port,H/W Address", "~" + kA + "|Sort=sz:>Virtual Port"}), Diffs());
}

TEST_F(SheetTest, ColumnsSortChoiceFollowsItsColumn) {
  const SheetRun run = Run(kSheetPageColumns, nullptr, [&](HWND d) {
    HWND p = CurrentPage(d);
    // Index 1 is IP Address, the sort column. Moving it must reorder the sort box along with the
    // list and leave the choice on the same name, not on the same position.
    ChooseList(p, IDC_COL_SHOWN_LIST, 1);
    Notify(p, IDC_COL_UP, BN_CLICKED);
    EXPECT_EQ((Texts{"IP Address", "System Name", "Virtual Port"}), ListTexts(p, IDC_COL_SHOWN_LIST));
    EXPECT_EQ((Texts{"IP Address", "System Name", "Virtual Port"}), ComboTexts(p, IDC_COL_SORT));
    EXPECT_EQ("IP Address", SortText(p));
    Notify(p, IDC_COL_UP, BN_CLICKED);  // at the top: nothing
    // From index 0 of three entries the first two moves reach 1 and 2; the third has nowhere to go
    // and must leave order and selection alone.
    Notify(p, IDC_COL_DOWN, BN_CLICKED);
    Notify(p, IDC_COL_DOWN, BN_CLICKED);
    Notify(p, IDC_COL_DOWN, BN_CLICKED);  // at the bottom: nothing
    EXPECT_EQ((Texts{"System Name", "Virtual Port", "IP Address"}), ListTexts(p, IDC_COL_SHOWN_LIST));
    EXPECT_EQ(2, static_cast<int>(SendDlgItemMessageA(p, IDC_COL_SHOWN_LIST, LB_GETCURSEL, 0, 0)));
    EXPECT_EQ("IP Address", SortText(p));
    // A column added before it.
    ChooseList(p, IDC_COL_SHOWN_LIST, 0);
    // The shown list has index 0 selected, so the added H/W Address lands in front of System Name
    // and pushes the sort column from index 2 to 3.
    ChooseList(p, IDC_COL_SERVER_LIST, 0);
    Notify(p, IDC_COL_ADD, BN_CLICKED);
    EXPECT_EQ((Texts{"H/W Address", "System Name", "Virtual Port", "IP Address"}), ListTexts(p, IDC_COL_SHOWN_LIST));
    EXPECT_EQ("IP Address", SortText(p));
    Shot(d, "columns_bold_sort.png");
    // A port column shown outside the wizard asks the main window to list by port.
    SendDlgItemMessageA(p, IDC_COL_SHOWN_LIST, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    // Choosing an entry by message does not move the focus, so the focus notification is sent by
    // hand. It makes the page drop the selection in the server list, and Add then takes its column
    // from the port list.
    Notify(p, IDC_COL_PORT_LIST, LBN_SETFOCUS);
    ChooseList(p, IDC_COL_PORT_LIST, 0);
    EXPECT_EQ(-1, static_cast<int>(SendDlgItemMessageA(p, IDC_COL_SERVER_LIST, LB_GETCURSEL, 0, 0)));
    Notify(p, IDC_COL_ADD, BN_CLICKED);
    // Double click makes the entry the sort choice.
    ChooseList(p, IDC_COL_SHOWN_LIST, 1);
    // Index 1 is System Name at this point. The double click changes the sort choice only; the
    // stored column order below still has H/W Address first.
    Notify(p, IDC_COL_SHOWN_LIST, LBN_DBLCLK);
    EXPECT_EQ("System Name", SortText(p));
    driver::Press(d, IDOK);
  });
  EXPECT_EQ(IDOK, run.result);
  // A change of columns alone does not count as a saved view here, although both values below are
  // written.
  EXPECT_FALSE(run.saved);
  EXPECT_TRUE(frame.Got(WM_APP_SHOWBYPORT));
  EXPECT_EQ((Changes{"~" + kA + "|Columns=sz:H/W Address,System Name,Virtual Port,IP Address,Port Name",
                     "~" + kA + "|Sort=sz:>System Name"}),
            Diffs());
}

TEST_F(SheetTest, ColumnsWithoutASortChoiceStillStoreTheColumns) {
  // Location is not among the shown columns, so the sort box finds nothing to select and stays
  // empty. OK must then leave the stored Sort value as it is and still write the columns.
  WriteRegistryText(Root() + "\\Views\\Office\\A", "Sort", "<Location");
  // The snapshot is taken again after the direct write, otherwise Diffs() would report the
  // prepared Sort value as a change made by the sheet.
  before = TakeSnapshot(Root());
  const SheetRun run = Run(kSheetPageColumns, nullptr, [&](HWND d) {
    HWND p = CurrentPage(d);
    EXPECT_EQ("", SortText(p));
    // No entry was chosen in either list, yet Add takes the first server column, H/W Address, and
    // appends it.
    Notify(p, IDC_COL_ADD, BN_CLICKED);
    driver::Click(p, IDC_COL_AUTO_WIDTHS);
    driver::Press(d, IDOK);
  });
  EXPECT_EQ(IDOK, run.result);
  EXPECT_EQ((Changes{"~" + kA + "|ColWidths=sz:0", "~" + kA + "|Columns=sz:System Name,IP Address,Virtual Port,H/W Address"}),
            Diffs());
}

TEST_F(SheetTest, WizardPortColumnDoesNotAskForListingByPort) {
  const SheetRun run = Run(kSheetModeNewView, nullptr, [&](HWND d) {
    // The name page needs a name before Next is accepted. The two steps then lead over the Filters
    // page to the Columns page.
    Type(CurrentPage(d), IDC_NEW_NAME, "Ports");
    ASSERT_TRUE(WizardStep(d, ID_WIZNEXT));
    ASSERT_TRUE(WizardStep(d, ID_WIZNEXT));
    HWND p = CurrentPage(d);
    Notify(p, IDC_COL_PORT_LIST, LBN_SETFOCUS);
    ChooseList(p, IDC_COL_PORT_LIST, 0);
    Notify(p, IDC_COL_ADD, BN_CLICKED);
    driver::Press(d, IDCANCEL);
  });
  EXPECT_FALSE(frame.Got(WM_APP_SHOWBYPORT));
  // The view exists from the moment Next leaves the name page, so Cancel does not undo it and the
  // test has to delete it.
  if (run.newView != nullptr) manager.DeleteNode(run.newView);
}

// ---- Filters ---------------------------------------------------------------------------------

// A record of the simulated server's reply with these texts.
CIpDeviceRecord* MakeRecord(uint8_t last, const char* productType, const char* port0, const char* port1) {
  replybytes::Reply reply;
  // The last byte goes into both the hardware and the IP address, so records made with different
  // values stay distinct when they are added with AddUniqueDevice.
  reply.hw[5] = last;
  reply.ip[3] = last;
  reply.productType = productType;
  const std::vector<uint8_t> bytes = replybytes::Build(reply);
  CIpDeviceRecord* record = new CIpDeviceRecord(nullptr);
  record->ParseReply(bytes.data(), static_cast<int>(bytes.size()));
  record->SetPortName(0, port0);
  record->SetPortName(1, port1);
  return record;
}

// One filter change and what OK stores for it. A null column leaves the prepared Status filter
// chosen, so that only its values change; act then works on the page as the user would.
struct FilterCase {
  const char* name;
  const char* column;
  std::function<void(HWND page)> act;
  Changes changes;
};

// Joins the sheet fixture with a parameter, so each case gets its own registry keys, frame and
// open sheet.
class SheetFilterTest : public SheetTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(SheetFilterTest, StoresByFilterType) {
  const FilterCase& c = GetParam();
  WriteRegistryText(Root() + "\\Views\\Office\\A", "Filter", "Status");
  WriteRegistryText(Root() + "\\Views\\Office\\A", "FilterValue", "Good");
  before = TakeSnapshot(Root());
  CDeviceList* devices = frame.Node("A")->GetCollection();
  ASSERT_NE(nullptr, devices);
  // The three records repeat a product type and a port name and leave some ports empty. The value
  // lists must show each text once and no empty entry: two product types, and COM3, COM4 and COM5
  // from both ports together.
  devices->AddUniqueDevice(MakeRecord(1, "NetPrint 300", "COM3", ""));
  devices->AddUniqueDevice(MakeRecord(2, "Floor 2, Room 5", "COM4", "COM5"));
  devices->AddUniqueDevice(MakeRecord(3, "NetPrint 300", "", "COM3"));
  const SheetRun run = Run(kSheetPageFilters, nullptr, [&](HWND d) {
    HWND p = CurrentPage(d);
    EXPECT_EQ("Status", driver::ItemText(p, IDC_FLT_FILTER_COLUMN));
    EXPECT_EQ((Texts{"Error", "Good", "Warning"}), ListTexts(p, IDC_FLT_VALUES_LIST));
    // LB_GETSEL gives a positive number for a selected item, 0 for an unselected one and -1 for an
    // error, so a mere test for nonzero would accept a missing item. Index 1 is Good, the stored
    // value.
    EXPECT_GT(SendDlgItemMessageA(p, IDC_FLT_VALUES_LIST, LB_GETSEL, 1, 0), 0);
    if (c.column != nullptr) ChooseCombo(p, IDC_FLT_FILTER_COLUMN, FindComboText(p, IDC_FLT_FILTER_COLUMN, c.column));
    c.act(p);
    driver::Press(d, IDOK);
  });
  EXPECT_EQ(IDOK, run.result);
  EXPECT_EQ(c.changes, Diffs());
}

void SelectAll(HWND p) {
  // Index -1 addresses every item of a multiple-selection list. A selection made by message sends
  // no LBN_SELCHANGE, so the next line supplies it for the page to notice.
  SendDlgItemMessageA(p, IDC_FLT_VALUES_LIST, LB_SETSEL, TRUE, -1);
  Notify(p, IDC_FLT_VALUES_LIST, LBN_SELCHANGE);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SheetFilterTest,
    ::testing::Values(
        FilterCase{"free_text_untouched", "IP Address",
                   [](HWND p) {
                     // A free-text column shows the edit field in place of the list. It starts
                     // with "*", and that is stored even when nobody types.
                     EXPECT_TRUE(driver::Shown(p, IDC_FLT_VALUE));
                     EXPECT_FALSE(driver::Shown(p, IDC_FLT_VALUES_LIST));
                     EXPECT_EQ("*", driver::ItemText(p, IDC_FLT_VALUE));
                   },
                   {"~" + kA + "|Filter=sz:IP Address", "~" + kA + "|FilterValue=sz:*"}},
        FilterCase{"free_text_typed", "IP Address", [](HWND p) { Type(p, IDC_FLT_VALUE, "10.1.*"); },
                   {"~" + kA + "|Filter=sz:IP Address", "~" + kA + "|FilterValue=sz:10.1.*"}},
        FilterCase{"fixed_values", nullptr,
                   [](HWND p) {
                     // Good is selected already, so adding index 2, Warning, gives "Good,Warning".
                     // The column stays Status and only FilterValue changes.
                     SendDlgItemMessageA(p, IDC_FLT_VALUES_LIST, LB_SETSEL, TRUE, 2);
                     Notify(p, IDC_FLT_VALUES_LIST, LBN_SELCHANGE);
                   },
                   {"~" + kA + "|FilterValue=sz:Good,Warning"}},
        FilterCase{"values_seen_with_a_comma", "Product Type",
                   [](HWND p) {
                     // Commas separate the stored values, so a comma inside a value is written as
                     // "*": "Floor 2, Room 5" becomes "Floor 2* Room 5" and the two values still
                     // read as two.
                     EXPECT_EQ((Texts{"Floor 2, Room 5", "NetPrint 300"}), ListTexts(p, IDC_FLT_VALUES_LIST));
                     SelectAll(p);
                   },
                   {"~" + kA + "|Filter=sz:Product Type", "~" + kA + "|FilterValue=sz:Floor 2* Room 5,NetPrint 300"}},
        FilterCase{"values_seen_on_every_port", "Virtual Port",
                   [](HWND p) {
                     EXPECT_EQ((Texts{"COM3", "COM4", "COM5"}), ListTexts(p, IDC_FLT_VALUES_LIST));
                     SendDlgItemMessageA(p, IDC_FLT_VALUES_LIST, LB_SETSEL, TRUE, 2);
                     Notify(p, IDC_FLT_VALUES_LIST, LBN_SELCHANGE);
                   },
                   {"~" + kA + "|Filter=sz:Virtual Port", "~" + kA + "|FilterValue=sz:COM5"}},
        FilterCase{"new_column_untouched", "Product Type", [](HWND) {},
                   {"~" + kA + "|Filter=sz:Product Type", "~" + kA + "|FilterValue=sz:"}},
        FilterCase{"never_searched_column", "SSID",
                   [](HWND p) {
                     EXPECT_EQ(Texts{}, ListTexts(p, IDC_FLT_VALUES_LIST));
                     // A find result of 0 means that the note starts with this text; a text found
                     // later or not at all fails.
                     EXPECT_EQ(0u, driver::ItemText(p, IDC_FLT_NOTES).find("Value list empty."));
                   },
                   {"~" + kA + "|Filter=sz:SSID", "~" + kA + "|FilterValue=sz:"}},
        FilterCase{"no_filter", "<No Filter>", [](HWND) {}, {"-" + kA + "|Filter", "-" + kA + "|FilterValue"}}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

TEST_F(SheetTest, FiltersValuesWithACommaAreSelectedAgain) {
  WriteRegistryText(Root() + "\\Views\\Office\\A", "Filter", "Product Type");
  // The way back of the comma rule: the stored "*" has to match the comma in the device's text.
  // The record "Other" shows that this selects the one value and not the whole list.
  WriteRegistryText(Root() + "\\Views\\Office\\A", "FilterValue", "Floor 2* Room 5");
  frame.Node("A")->GetCollection()->AddUniqueDevice(MakeRecord(2, "Floor 2, Room 5", "COM4", "COM5"));
  frame.Node("A")->GetCollection()->AddUniqueDevice(MakeRecord(4, "Other", "", ""));
  Run(kSheetPageFilters, nullptr, [&](HWND d) {
    HWND p = CurrentPage(d);
    EXPECT_EQ((Texts{"Floor 2, Room 5", "Other"}), ListTexts(p, IDC_FLT_VALUES_LIST));
    EXPECT_GT(SendDlgItemMessageA(p, IDC_FLT_VALUES_LIST, LB_GETSEL, 0, 0), 0);
    EXPECT_EQ(0, SendDlgItemMessageA(p, IDC_FLT_VALUES_LIST, LB_GETSEL, 1, 0));
    driver::Press(d, IDCANCEL);
  });
}

TEST_F(SheetTest, FiltersSearchListIsStoredSorted) {
  const SheetRun run = Run(kSheetPageFilters, nullptr, [&](HWND d) {
    HWND p = CurrentPage(d);
    driver::Click(p, IDC_FLT_SPECIFY);
    EXPECT_TRUE(Enabled(p, IDC_FLT_ADD));
    // Nothing selected.
    PostMessageA(p, WM_COMMAND, MAKEWPARAM(IDC_FLT_DELETE, BN_CLICKED), 0);
    EXPECT_NE(std::string::npos, driver::AnswerBox("Customize View Error", IDOK).find("There is no address selected."));
    // Posted for the same reason as a click that brings a message: the handler stays inside the
    // "Specify a Device" dialog until that closes.
    PostMessageA(p, WM_COMMAND, MAKEWPARAM(IDC_FLT_ADD, BN_CLICKED), 0);
    HWND specify = driver::FindDialog("Specify a Device");
    ASSERT_NE(nullptr, specify);
    driver::SetItemText(specify, IDC_SPEC_VALUE, "10.0.0.10");
    driver::Press(specify, IDOK);
    EXPECT_TRUE(Closed(specify)) << "Specify a Device closing on OK";
    // The dialog's window can be gone before the page has added the address, so the list is polled
    // until its third entry appears. Pressing OK earlier could store the old two.
    EXPECT_TRUE(test_pump::PollUntil([&] { return ListTexts(p, IDC_FLT_SEARCH_LIST).size() == 3; }))
        << "the third entry in the search list";
    driver::Press(d, IDOK);
  });
  EXPECT_EQ(IDOK, run.result);
  EXPECT_TRUE(run.saved);
  EXPECT_EQ((Changes{"~" + kA + "|ListBuild=dword:0x00000001", "~" + kA + "|dev0=sz:10.0.0.10",
                     "~" + kA + "|dev1=sz:10.0.0.9", "+" + kA + "|dev2=sz:File<C:\\lists\\a.txt>"}),
            Diffs());
}

// ---- Help ------------------------------------------------------------------------------------

TEST_F(SheetTest, HelpAndF1UseTheActivePagesContext) {
  Run(kSheetPageFilters, nullptr, [&](HWND d) {
    for (int page : {kFilters, kColumns, kGeneral}) {
      Tab(d, page);
      Notify(d, IDHELP, BN_CLICKED);
      // Each page is asked twice, by the Help button and by F1's message, hence each context
      // appears twice below. Sorting drops the order, so the check covers which contexts came and
      // how often.
      SendMessageA(CurrentPage(d), WM_HELP, 0, 0);
    }
    driver::Press(d, IDCANCEL);
  });
  std::vector<DWORD_PTR> helps = view_fixture::TakeHelps();
  std::sort(helps.begin(), helps.end());
  EXPECT_EQ((std::vector<DWORD_PTR>{7, 7, 8, 8, 9, 9}), helps);
  const SheetRun run = Run(kSheetModeFirstView, nullptr, [&](HWND d) {
    SendMessageA(CurrentPage(d), WM_HELP, 0, 0);  // the welcome page has none
    ASSERT_TRUE(WizardStep(d, ID_WIZNEXT));
    Type(CurrentPage(d), IDC_NEW_NAME, "Helped");
    for (int step = 0; step < 4; ++step) {
      // Four pages with three Next steps between them give eight requests, contexts 1 to 4 twice
      // each. Here WM_HELP goes to the sheet itself, which must also arrive at the active page's
      // context.
      Notify(d, IDHELP, BN_CLICKED);
      SendMessageA(d, WM_HELP, 0, 0);
      if (step < 3) {
        ASSERT_TRUE(WizardStep(d, ID_WIZNEXT));
      }
    }
    driver::Press(d, IDCANCEL);
  });
  // TakeHelps empties the record as it reads it; the contexts of the first run no longer appear
  // here.
  helps = view_fixture::TakeHelps();
  std::sort(helps.begin(), helps.end());
  EXPECT_EQ((std::vector<DWORD_PTR>{1, 1, 2, 2, 3, 3, 4, 4}), helps);
  if (run.newView != nullptr) manager.DeleteNode(run.newView);
}

}  // namespace
