// The virtual-port commands under Wine with the stand-in control, a real port table and the
// view manager on a stand-in search: adding with and without RFC 2217 and connect-at-start,
// the delete mode of an existing port, deletes that the control refuses while an application
// has the port open (in the delete mode; by number with No and Yes to the key question), Delete
// by Number of a defined port, a record without a reply asked again in place, no port for the
// status, Delete by Number with none.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "DialogDriver.h"
#include "IpDeviceRecord.h"
#include "Orvex32App.h"
#include "ProgramTestApp.h"
#include "CommandsTestHost.h"
#include "VirtualPortTable.h"
#include "VspStubFixture.h"
#include "ports_res.h"
#include "shell_res.h"

namespace {

using namespace views_test;

CProgramTestApp theApp("CommandsPorts");
VspStub stub;

class PortCommands : public commands_test::CommandsTest {
 protected:
  void SetUp() override {
    PanesTest::SetUp();
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    ASSERT_TRUE(stub.Load());
    // The application hands its port table to the commands and the view manager.
    table = new CVirtualPortTable;
    TestApp().SetPortTable(table);
    Server serial{"PS-SERIAL", "127.0.0.1", "024B45000031", 3, true, {}};
    serial.portNames[0] = "P1";
    serial.portNames[1] = "P2";
    serial.portNames[2] = "P3";
    FoundServers() = {serial};
    // A port column lists one row per server port.
    WriteNode("All Print Servers", 6, 16);
    WriteRegistryText(ViewsPath("All Print Servers"), "Columns", "System Name,Port Name");
    WriteRegistryText(ViewsPath("All Print Servers"), "ColWidths", "Auto");
    WriteRegistryText(ViewsPath("All Print Servers"), "Sort", ">System Name");
    ASSERT_EQ(Start(), kLoadViewsDone);
  }
  void TearDown() override {
    if (!appOpened.empty()) EXPECT_TRUE(AppOpen(appOpened, FALSE)) << "the stand-in's application closing " << appOpened;
    TestApp().SetPortTable(nullptr);
    table->CloseAllPorts();
    delete table;
    PanesTest::TearDown();
    OleUninitialize();
  }
  // Selects the row of the server's port index and gives the list the focus.
  void SelectPort(int port) {
    ASSERT_EQ(List().GetItemCount(), 3);
    for (int i = 0; i < List().GetItemCount(); ++i)
      if (HIWORD(static_cast<DWORD>(List().GetItemData(i))) == port) frame->GetListView()->SelectItem(i);
    frame->GetListView()->SetFocus();
    selectedPort = port;
  }
  struct Added {
    std::string caption;
    int number = -1;
    bool atStartChecked = false;
  };
  // Runs Virtual Port; the user picks the first free number, the options, and OK.
  Added RunVirtualPort(bool rfc2217, bool atStart) {
    Added added;
    bool advancedClosed = true;
    driver::RunWith([] { return TestApp().HandleCommand(ID_CMD_VIRTUAL_PORT, 0); },
                    [&] {
                      HWND dlg = driver::FindDialog("Add Virtual COM port", 5000);
                      if (!dlg) dlg = driver::FindDialog("Delete virtual port COM", 100);
                      if (!dlg) {
                        DialogQuery q;
                        q.processId = GetCurrentProcessId();
                        dlg = FindDialogWindow(q);
                      }
                      if (!dlg) return;
                      added.caption = driver::Text(dlg);
                      HWND list = GetDlgItem(dlg, IDC_ADD_PORTLIST);
                      if (added.caption == "Add Virtual COM port") {
                        SendMessageA(list, CB_SETCURSEL, 0, 0);
                        added.number = static_cast<int>(SendMessageA(list, CB_GETITEMDATA, 0, 0));
                        if (atStart) {
                          driver::Click(dlg, IDC_ADD_AUTOSTART);
                          added.atStartChecked = driver::Checked(dlg, IDC_ADD_AUTOSTART);
                        }
                        if (rfc2217) {
                          driver::Press(dlg, IDC_ADD_ADVANCED);
                          HWND adv = driver::FindDialog("Advanced", 5000);
                          if (adv) {
                            driver::Click(adv, IDC_ADV_RFC2217);
                            driver::Press(adv, IDOK);
                            advancedClosed = test_pump::PollUntil([&] { return !IsWindow(adv); });
                          }
                        }
                      }
                      driver::Press(dlg, IDOK);
                    });
    EXPECT_TRUE(advancedClosed) << "the Advanced dialog closed with OK";
    EXPECT_TRUE(WaitForBuildEnd()) << "no build left running after Virtual Port";
    // The port is made without waiting: its thread reports it created a little later.
    if (added.number > 0) {
      EXPECT_TRUE(test_pump::PumpUntil(
          [&] { return table->FindOpenPort("024B45000031", selectedPort) == added.number; }, 10000))
          << "COM" << added.number << " made for server port " << selectedPort;
    }
    test_pump::DispatchPending();
    return added;
  }
  bool Saved(int n) { return ReadText(AppKey() + "\\Ports\\COM" + std::to_string(n), "Address") != "<no key>"; }
  // The stand-in's application opens or closes the port. Nothing listens for the port's server
  // here, so the port's thread says so in a box meanwhile, which the user closes. False when the
  // application failed, or did not finish, or a box did not go.
  [[nodiscard]] bool AppOpen(const std::string& name, BOOL open) {
    std::atomic<int> result{-1};
    bool boxesClosed = true;
    std::thread player([&] { result = stub.AppOpen(name.c_str(), open) ? 1 : 0; });
    const bool finished = test_pump::PumpUntil(
        [&] {
          DialogQuery q;
          q.processId = GetCurrentProcessId();
          q.messageBox = true;
          if (HWND box = FindDialogWindow(q)) {
            linkBox = driver::ItemText(box, window_finder::kBoxTextId);
            PostMessageA(box, WM_COMMAND, IDOK, 0);
            boxesClosed = test_pump::PollUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); }, 5000) && boxesClosed;
          }
          return result >= 0;
        },
        70000);
    player.join();
    appOpened = open ? name : "";
    return finished && boxesClosed && result == 1;
  }
  // Virtual Port on the selected row of a port that exists: OK in the delete dialog; the text
  // of the box that follows ("" when none comes before the command returns).
  std::string RunDeleteMode(int number) {
    return RunPortDialog(ID_CMD_VIRTUAL_PORT, "Delete virtual port COM" + std::to_string(number), nullptr, IDOK);
  }
  // Delete Port by Number: COM<number> chosen and Delete pressed; the box that follows is
  // answered with answer and its text returned ("" when none comes).
  std::string RunDeleteByNumber(int number, int answer) {
    return RunPortDialog(ID_CMD_DELETE_PORT, "Delete Virtual COM Port", [number](HWND dlg) {
      HWND list = GetDlgItem(dlg, IDC_DEL_PORTLIST);
      const int count = static_cast<int>(SendMessageA(list, CB_GETCOUNT, 0, 0));
      for (int i = 0; i < count; ++i)
        if (SendMessageA(list, CB_GETITEMDATA, i, 0) == number) SendMessageA(list, CB_SETCURSEL, i, 0);
    }, answer);
  }
  // A port command whose dialog (caption) fill sets before OK; the box that follows is answered
  // with answer and its text returned ("" when none comes before the command returns).
  std::string RunPortDialog(UINT command, const std::string& caption, const std::function<void(HWND)>& fill,
                            int answer) {
    std::string text;
    bool shown = false;
    std::atomic<bool> done{false};
    driver::RunWith(
        [&] {
          TestApp().HandleCommand(command, 0);
          return done = true;
        },
        [&] {
          HWND dlg = driver::FindDialog(caption, 10000);
          if (!dlg) return;
          shown = true;
          if (fill) fill(dlg);
          driver::Press(dlg, IDOK);
          text = driver::AnswerBoxUnless(done, AppCaption(), answer);
        });
    EXPECT_TRUE(shown) << "the dialog \"" << caption << "\"";
    test_pump::DispatchPending();
    return text;
  }
  std::string BoxOf(UINT command, int answer) {
    BoxAnswer box(answer);
    TestApp().HandleCommand(command, 0);
    EXPECT_TRUE(box.Join()) << "no box came for command " << command;
    return box.text;
  }

  CVirtualPortTable* table = nullptr;
  int selectedPort = 0;
  std::string appOpened;  // the port the stand-in's application holds open
  std::string linkBox;    // what the port's thread said when the application opened it
};

}  // namespace

TEST_F(PortCommands, AddWithAndWithoutRfc2217AndConnectAtStart) {
  struct Case {
    bool rfc, atStart;
    int flags;
    const char* tcp;
  } cases[] = {{true, false, 1, "9202"}, {false, true, 2, "9102"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tcp);
    SelectPort(2);
    const Added added = RunVirtualPort(c.rfc, c.atStart);
    EXPECT_EQ(added.caption, "Add Virtual COM port");
    ASSERT_GT(added.number, 0);
    EXPECT_EQ(added.atStartChecked, c.atStart);
    CString name, hw, tcp;
    int port = -1, flags = -1;
    ASSERT_EQ(table->GetPort(added.number, name, hw, port, flags, tcp), 0);
    EXPECT_EQ(std::string(tcp), c.tcp);
    EXPECT_EQ(flags, c.flags);
    EXPECT_EQ(port, 2);
    EXPECT_EQ(std::string(hw), "024B45000031");
    // Only a port that connects at start is saved for the next start.
    EXPECT_EQ(Saved(added.number), c.atStart);
    // The same server port again: the dialog deletes, OK removes port and section.
    SelectPort(2);
    const Added again = RunVirtualPort(false, false);
    EXPECT_EQ(again.caption, "Delete virtual port COM" + std::to_string(added.number));
    EXPECT_EQ(table->GetPortState(added.number), PORTSTATE_FREE);
    EXPECT_FALSE(Saved(added.number));
  }
}

TEST_F(PortCommands, StatusWithoutPortAndDeleteByNumberWithNone) {
  SelectPort(1);
  EXPECT_EQ(BoxOf(ID_CMD_CONNECTION_STATUS, IDOK), "No virtual COM port is associated with this server/port");
  EXPECT_EQ(BoxOf(ID_CMD_DELETE_PORT, IDOK), "No virtual COM ports are defined");
}

TEST_F(PortCommands, DeleteByNumberRemovesPortAndSectionAndBuildsTheListAgain) {
  SelectPort(1);
  const Added added = RunVirtualPort(false, true);
  ASSERT_GT(added.number, 0);
  const int n = added.number;
  ASSERT_TRUE(Saved(n));
  const int searches = SearchCount();
  // The control takes the port away: no question, the section goes, the list is built again.
  EXPECT_EQ(RunDeleteByNumber(n, IDOK), "");
  EXPECT_EQ(table->GetPortState(n), PORTSTATE_FREE);
  EXPECT_FALSE(stub.PortExists(("COM" + std::to_string(n)).c_str()));
  EXPECT_FALSE(Saved(n));
  EXPECT_TRUE(WaitForBuildEnd()) << "the end of the list's new build";
  EXPECT_EQ(SearchCount(), searches + 1);
}

TEST_F(PortCommands, DeletesThatTheControlRefusesWhileAnApplicationHasThePortOpen) {
  SelectPort(1);
  const Added added = RunVirtualPort(false, true);
  ASSERT_GT(added.number, 0);
  const int n = added.number;
  const std::string name = "COM" + std::to_string(n);
  ASSERT_TRUE(Saved(n));
  ASSERT_TRUE(AppOpen(name, TRUE));
  EXPECT_NE(linkBox.find("Unable to open virtual port"), std::string::npos) << linkBox;
  // The delete mode: refused, the port and its section stay.
  SelectPort(1);
  EXPECT_EQ(RunDeleteMode(n), "Unable to delete virtual port " + name + "\nAn application may have the port open.");
  EXPECT_EQ(table->GetPortState(n), PORTSTATE_DEFINED);
  EXPECT_EQ(table->FindOpenPort("024B45000031", 1), n);
  EXPECT_TRUE(Saved(n));
  // By number: the key question. No keeps the section; Yes removes it and builds the list
  // again, while the port itself stays (it is not made again at the next start).
  const std::string question = "Unable to delete virtual port " + name +
                               "\nAn application may have the port open.\nDo you want to delete the Registry key for "
                               "this port?";
  EXPECT_EQ(RunDeleteByNumber(n, IDNO), question);
  EXPECT_TRUE(Saved(n));
  const int searches = SearchCount();
  EXPECT_EQ(RunDeleteByNumber(n, IDYES), question);
  EXPECT_FALSE(Saved(n));
  EXPECT_EQ(table->GetPortState(n), PORTSTATE_DEFINED);
  EXPECT_TRUE(stub.PortExists(name.c_str()));
  EXPECT_TRUE(WaitForBuildEnd()) << "the end of the list's new build";
  EXPECT_EQ(SearchCount(), searches + 1);
}

namespace {

// The query of one record: the server answers (the record then holds a reply) or stays silent.
class CAnsweringServices : public CIpRecordServices {
 public:
  int Query(CIpDeviceRecord& record, unsigned char*) override {
    ++queries;
    if (!answers) return -1;
    record.m_replied = TRUE;
    return 0;
  }
  int ReadExtendedInfo(CIpDeviceRecord&) override { return 0; }
  void ReportBadFormat() override {}
  bool answers = false;
  int queries = 0;
};

}  // namespace

TEST_F(PortCommands, ARecordWithoutReplyIsAskedAgainInPlace) {
  CAnsweringServices services;
  CIpRecordServices* own = GetIpRecordServices();
  SetIpRecordServices(&services);
  struct Case {
    bool answers;
    const char* seen;  // the window that follows
  } cases[] = {{false, "box"}, {true, "Add Virtual COM port"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seen);
    SelectPort(2);
    CDeviceRecord* record = manager->GetSelectedDevice();
    ASSERT_NE(record, nullptr);
    record->m_replied = FALSE;
    services.answers = c.answers;
    services.queries = 0;
    std::string seen, text;
    bool settled = false;
    std::atomic<bool> done{false};
    driver::RunWith(
        [&] {
          TestApp().HandleCommand(ID_CMD_VIRTUAL_PORT, 0);
          return done = true;
        },
        [&] {
          settled = test_pump::PollUntil([&] {
            DialogQuery q;
            q.processId = GetCurrentProcessId();
            HWND window = FindDialogWindow(q);
            if (window == nullptr) return done.load();
            if (GetDlgItem(window, window_finder::kBoxTextId) != nullptr && driver::Text(window) != "Add Virtual COM port") {
              seen = "box";
              text = driver::ItemText(window, window_finder::kBoxTextId);
              PostMessageA(window, WM_COMMAND, IDOK, 0);
            } else {
              seen = driver::Text(window);
              driver::Press(window, IDCANCEL);
            }
            return true;
          });
        });
    EXPECT_TRUE(settled) << "the window after the query, or the command's end";
    test_pump::DispatchPending();
    EXPECT_EQ(services.queries, 1);
    EXPECT_EQ(seen, c.seen);
    if (!c.answers) {
      EXPECT_NE(text.find("Cannot communicate with the server."), std::string::npos) << text;
    }
    // The rows and their records are those of before: nothing was rebuilt under the command.
    EXPECT_EQ(List().GetItemCount(), 3);
    EXPECT_EQ(manager->GetSelectedDevice(), record);
  }
  SetIpRecordServices(own);
}
