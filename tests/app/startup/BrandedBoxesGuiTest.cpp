// Kestrune.exe with a branding file that names the program: every message box a user can open
// with one simulated server on loopback, opened as the user opens it, carries that name as
// caption (the error classes other than the program's own keep their captions).
#include <winsock2.h>

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>

#include "DialogDriver.h"
#include "KestruneProcess.h"
#include "RegistryTestKey.h"
#include "RemoteControls.h"
#include "SimulatorControl.h"
#include "WindowShot.h"
#include "WinsockFixture.h"
#include "dialogs_res.h"
#include "sheet_res.h"
#include "shell_res.h"

using kes::Program;

namespace {

constexpr char kProgramName[] = "Net Tool";
// The one server, answering on a discovery port of this build tree.
constexpr char kServer[] = "127.0.150.1";
constexpr unsigned short kDiscoveryPort = KES_SEARCH_PORTS + 5;
constexpr char kViewColumns[] = "System Name,IP Address,H/W Address,Serial #,Port Name,Port #,Virtual Port";
constexpr DWORD kStepMs = 20000;
// The sheet's pages in their order.
constexpr int kPageColumns = 1, kPageGeneral = 2;

[[nodiscard]] HWND MessageBoxOf(DWORD pid) { return kes::FindProcessDialog(pid, kStepMs, nullptr, true); }

// The program as the steps drive it: its frame and the dialog a step left open.
struct Ui {
  Program& p;
  HWND frame;
  HWND list = nullptr;
  HWND dialog = nullptr;  // the dialog or sheet the step's box came from
  HWND page = nullptr;

  void Command(int id) const { PostMessageA(frame, WM_COMMAND, id, 0); }
  // A command of the server's row: the row clicked (selected, the list focused), then the command.
  bool RowCommand(int id) const {
    const RECT r = remote::ItemRect(list, 0);
    remote::Click(list, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    if (!test_pump::PollUntil([&] { return remote::SelectedItem(list) == 0; }, kStepMs)) return false;
    Command(id);
    return true;
  }
  bool Search(const char* address) {
    Command(ID_CMD_SEARCH);
    if (!(dialog = kes::FindProcessDialog(p.Pid(), kStepMs, "Search"))) return false;
    driver::SetItemText(dialog, IDC_SEARCH_ADDRESS, address);
    driver::Press(dialog, IDOK);
    return true;
  }
  // The Customize View sheet on one of its pages, opened when it is not open yet.
  bool SheetPage(int index, int control) {
    if (!dialog || !IsWindow(dialog)) {
      Command(ID_CMD_MODIFY_VIEW);
      if (!(dialog = kes::FindProcessDialog(p.Pid(), kStepMs, "Modify View"))) return false;
    }
    SendMessageA(dialog, PSM_SETCURSEL, index, 0);
    return test_pump::PollUntil([&] {
      page = reinterpret_cast<HWND>(SendMessageA(dialog, PSM_GETCURRENTPAGEHWND, 0, 0));
      return page && GetDlgItem(page, control);
    }, kStepMs);
  }
  // The shown column named so selected (or none when name is null), then Remove.
  bool RemoveColumn(const char* name) {
    if (!SheetPage(kPageColumns, IDC_COL_SHOWN_LIST)) return false;
    HWND shown = GetDlgItem(page, IDC_COL_SHOWN_LIST);
    const LRESULT at = name ? SendMessageA(shown, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(name)) : -1;
    if (name && at < 0) return false;
    SendMessageA(shown, LB_SETCURSEL, WPARAM(at), 0);
    driver::Press(page, IDC_COL_REMOVE);
    return true;
  }
  // Closes the dialog the step left open.
  void CloseDialog() {
    if (dialog && IsWindow(dialog)) {
      driver::Press(dialog, IDCANCEL);
      EXPECT_TRUE(kes::WaitGone(dialog, kStepMs));
    }
    dialog = page = nullptr;
  }
};

struct Step {
  const char* how;
  std::function<bool(Ui&)> open;  // what the user does; false when a window on the way did not come
  const char* text;
  const char* caption;
  const char* shot;
  std::function<void(Ui&)> after;  // what puts the program back for the next step
};

void Nothing(Ui&) {}
void CloseDialog(Ui& ui) { ui.CloseDialog(); }

}  // namespace

TEST(BrandedBoxes, EveryBoxAUserCanReachCarriesTheProgramsName) {
  WinsockSession winsock;  // for the simulator's stop datagram
  ASSERT_TRUE(winsock.Start());
  sim_control::PrintSimulator sim;
  sim_control::SimulatorLaunch launch;
  launch.base = ScratchPath("branded");
  launch.config = std::string("server ") + kServer + "\nhw 024B45150001\nname Branded-One\nport-entry 1 1 PRN1\n";
  launch.port = kDiscoveryPort;
  launch.stopAddress = kServer;
  launch.options = "--verbose";
  std::string why;
  ASSERT_TRUE(sim.Start(launch, &why)) << why;

  Program p("Branded", KESTRUNE_EXE);
  p.SetBranding(std::string("PorgramName=") + kProgramName + "\r\n");
  // The first view asks the one server only, and a query that no server answers gives up soon.
  p.WriteOneEntryView("VirtualPortView", kViewColumns, kServer);
  const std::string root = p.Root();
  WriteRegistryDword(root + "\\Access\\IP", "DiscoveryPort", kDiscoveryPort);
  WriteRegistryDword(root + "\\Timeouts", "Broadcast", 300);
  p.AllowSearch(true);
  // The first start offers an older settings file for import.
  char windows[MAX_PATH] = {};
  GetWindowsDirectoryA(windows, MAX_PATH);
  const std::string ini = std::string(windows) + "\\ORVEXIP.INI";
  ASSERT_TRUE(kes::WriteFileText(ini, "[AllViews]\r\nImported=1\r\n"));
  ASSERT_TRUE(p.Start());
  HWND question = MessageBoxOf(p.Pid());
  DeleteFileA(ini.c_str());
  ASSERT_NE(question, nullptr) << "the import question of the first start";
  EXPECT_EQ(driver::ItemText(question, window_finder::kBoxTextId),
            "Would you like to import views and settings from " + ini + " (16-bit utility file)? ");
  EXPECT_EQ(driver::Text(question), kProgramName);
  Shot(question, "branded_box_import_question.png");
  PostMessageA(question, WM_COMMAND, IDNO, 0);
  HWND frame = p.Frame();
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(test_pump::PollUntil([&] { return IsWindowVisible(frame) != FALSE; }, kStepMs));
  EXPECT_EQ(driver::Text(frame), kProgramName);
  HWND list = kes::FindChild(frame, "SysListView32");
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(test_pump::PollUntil([&] { return remote::ItemCount(list) == 1; }, kStepMs))
      << "the server's row; the list has " << remote::ItemCount(list) << "; the simulator said: " << sim.Output();

  const Step steps[] = {
      {"Connection Status of a row without a port", [](Ui& ui) { return ui.RowCommand(ID_CMD_CONNECTION_STATUS); },
       "No virtual COM port is associated with this server/port", kProgramName, "branded_box_no_port_for_row.png",
       Nothing},
      {"Delete by Number without a port", [](Ui& ui) { return ui.RowCommand(ID_CMD_DELETE_PORT); },
       "No virtual COM ports are defined", kProgramName, "branded_box_no_ports.png", Nothing},
      {"Ctrl+Alt+I", [](Ui& ui) { return ui.RowCommand(ID_CMD_UNUSED9); }, "Unused function 9", kProgramName,
       "branded_box_unused_function.png", Nothing},
      {"Search with no address", [](Ui& ui) { return ui.Search(""); }, "The IP address is invalid. (IP5003)",
       kProgramName, "branded_box_search_no_address.png", CloseDialog},
      {"Search with a text that is no address", [](Ui& ui) { return ui.Search("10.0.0"); },
       "The IP address is invalid. (IP5003)", kProgramName, "branded_box_search_bad_address.png", CloseDialog},
      {"Search for an address no server answers from", [](Ui& ui) { return ui.Search("127.0.0.77"); },
       "The server cannot be found.", kProgramName, "branded_box_server_not_found.png", Nothing},
      {"Delete the open and only view in the tree", [](Ui& ui) { ui.Command(ID_CMD_TREE_DELETE); return true; },
       "At least one view is required. Create a new view before deleting this one.", kProgramName,
       "branded_box_one_view_required.png", Nothing},
      {"New Folder without a name",
       [](Ui& ui) {
         ui.Command(ID_CMD_TREE_NEW_FOLDER);
         if (!(ui.dialog = kes::FindProcessDialog(ui.p.Pid(), kStepMs, "Create a New Folder"))) return false;
         driver::SetItemText(ui.dialog, IDC_NF_NAME, "");
         driver::Press(ui.dialog, IDOK);
         return true;
       },
       "The view must have a name.", kProgramName, "branded_box_folder_without_name.png", CloseDialog},
      {"Customize View: removing a required column", [](Ui& ui) { return ui.RemoveColumn("Virtual Port"); },
       "This is a required column and cannot be removed from the view", kProgramName,
       "branded_box_required_column.png", Nothing},
      // The view class's reports keep their own caption.
      {"Customize View: Remove with no column selected", [](Ui& ui) { return ui.RemoveColumn(nullptr); },
       "There is no column selected. (VW5502)", "Customize View Error", "branded_box_no_column_selected.png",
       Nothing},
      {"Customize View: a refresh period that is no number",
       [](Ui& ui) {
         if (!ui.SheetPage(kPageGeneral, IDC_GEN_MINUTES)) return false;
         driver::SetItemText(ui.page, IDC_GEN_MINUTES, "soon");
         driver::Press(ui.dialog, IDOK);
         return true;
       },
       "Please enter a number.", kProgramName, "branded_box_minutes_not_a_number.png", CloseDialog},
  };
  Ui ui{p, frame, list};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.how);
    ASSERT_TRUE(step.open(ui));
    HWND box = MessageBoxOf(p.Pid());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(driver::ItemText(box, window_finder::kBoxTextId), step.text);
    EXPECT_EQ(driver::Text(box), step.caption);
    Shot(box, step.shot);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(kes::WaitGone(box, kStepMs));
    step.after(ui);
  }
  EXPECT_EQ(p.Close(), 0);
}
