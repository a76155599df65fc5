// The add, advanced and delete port dialogs as windows: what they show, what the user can change,
// and what they hand back after OK or Cancel. A driver thread plays the user.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "AddVirtualPortDlg.h"
#include "DeleteVirtualPortDlg.h"
#include "DialogDriver.h"
#include "PortAdvancedDlg.h"
#include "PortTestApp.h"
#include "WindowFinder.h"
#include "WindowShot.h"
#include "ports_res.h"

namespace {

CPortTestApp theApp("KesPortDialogsTest");

using driver::ComboTexts;
using driver::Enabled;
using driver::ItemText;
using driver::Text;

// Returns the text of the selected entry, or an empty string when nothing is selected, so a
// missing selection shows up as a failed comparison instead of a read at index -1.
std::string Selected(HWND dialog, int id) {
  HWND list = GetDlgItem(dialog, id);
  const LRESULT index = SendMessageA(list, CB_GETCURSEL, 0, 0);
  if (index == CB_ERR) return "";
  char text[64] = {};
  SendMessageA(list, CB_GETLBTEXT, WPARAM(index), LPARAM(text));
  return text;
}

using driver::Press;
using driver::FindDialog;
void Check(HWND dialog, int id) { driver::Click(dialog, id); }
INT_PTR RunWith(CDialog& dialog, std::function<void()> user) {
  return driver::RunWith([&] { return dialog.DoModal(); }, user);
}

class PortDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override { theApp.UseRegistry(); }
};

// The add dialog in its two modes: a new port (editable) or the existing one (read-only, to
// delete it); what it and its Advanced dialog show, what the user changes, what comes back.
struct PortModeCase {
  const char* name;
  // The dialog's inputs.
  int serverPort;
  int portNumber;  // -1: add
  const char* ip;
  std::vector<int> freeNumbers;  // entries set in m_freeNumbers (COM<n + 1>)
  BYTE rfc2217, strict, connectAtStart;
  // What it shows.
  const char* caption;
  const char* okText;
  std::vector<std::string> numbers;
  const char* selected;
  const char* serverPortText;
  bool editable;  // the number list, the box and the Advanced options
  UINT autostartShown;
  const char* shot;
  std::function<void(HWND dialog)> change;
  UINT rfc2217Shown, strictShown;
  const char* advancedShot;  // null: none taken
  std::function<void(HWND advanced)> changeAdvanced;
  // What OK hands back.
  int numberBack;
  BYTE connectBack, rfc2217Back, strictBack;
};

class PortModeTest : public PortDialogsTest, public ::testing::WithParamInterface<PortModeCase> {};

TEST_P(PortModeTest, ShowsTheOptionsAndHandsBackTheChoice) {
  const PortModeCase& c = GetParam();
  CAddVirtualPortDlg dlg;
  dlg.m_highestNumber = 255;
  dlg.m_serverPort = c.serverPort;
  dlg.m_portNumber = c.portNumber;
  dlg.m_ipAddress = c.ip;
  for (int n : c.freeNumbers) dlg.m_freeNumbers[n] = 1;
  dlg.m_rfc2217 = c.rfc2217;
  dlg.m_strict = c.strict;
  dlg.m_connectAtStart = c.connectAtStart;
  const INT_PTR result = RunWith(dlg, [&] {
    HWND d = FindDialog(c.caption);
    ASSERT_NE(nullptr, d) << "the dialog \"" << c.caption << "\"";
    EXPECT_EQ(c.okText, ItemText(d, IDOK));
    EXPECT_EQ(c.numbers, ComboTexts(d, IDC_ADD_PORTLIST));
    EXPECT_EQ(c.selected, Selected(d, IDC_ADD_PORTLIST));
    EXPECT_EQ(c.ip, ItemText(d, IDC_ADD_IP));
    EXPECT_EQ(c.serverPortText, ItemText(d, IDC_ADD_SERVERPORT));
    EXPECT_EQ(c.autostartShown, IsDlgButtonChecked(d, IDC_ADD_AUTOSTART));
    EXPECT_EQ(c.editable, Enabled(d, IDC_ADD_PORTLIST));
    EXPECT_EQ(c.editable, Enabled(d, IDC_ADD_AUTOSTART));
    Shot(d, c.shot);
    c.change(d);
    Press(d, IDC_ADD_ADVANCED);
    HWND a = FindDialog("Advanced");
    ASSERT_NE(nullptr, a) << "the Advanced dialog";
    EXPECT_EQ(c.rfc2217Shown, IsDlgButtonChecked(a, IDC_ADV_RFC2217));
    EXPECT_EQ(c.strictShown, IsDlgButtonChecked(a, IDC_ADV_STRICT));
    EXPECT_EQ(c.editable, Enabled(a, IDC_ADV_RFC2217));
    EXPECT_EQ(c.editable, Enabled(a, IDC_ADV_STRICT));
    if (c.advancedShot != nullptr) Shot(a, c.advancedShot);
    c.changeAdvanced(a);
    Press(a, IDOK);
    ASSERT_TRUE(test_pump::PollUntil([&] { return !IsWindow(a) || !IsWindowVisible(a); }))
        << "the Advanced dialog closing on OK";
    Press(d, IDOK);
  });
  EXPECT_EQ(IDOK, result);
  EXPECT_EQ(c.numberBack, dlg.m_portNumber);
  EXPECT_EQ(c.connectBack, dlg.m_connectAtStart);
  EXPECT_EQ(c.rfc2217Back, dlg.m_rfc2217);
  EXPECT_EQ(c.strictBack, dlg.m_strict);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PortModeTest,
    ::testing::Values(
        // Add: the free numbers listed, the first chosen; the options given are not shown (the
        // RFC 2217 one is ignored in add mode), and can be changed.
        PortModeCase{"add_lists_the_free_numbers", 2, -1, "127.0.83.7", {2, 4, 254}, 1, 1, 1,
                     "Add Virtual COM port", "Add", {"COM3", "COM5", "COM255"}, "COM3", "3", true, BST_UNCHECKED,
                     "add_port.png",
                     [](HWND d) {
                       SendMessageA(GetDlgItem(d, IDC_ADD_PORTLIST), CB_SETCURSEL, 1, 0);
                       Check(d, IDC_ADD_AUTOSTART);
                     },
                     BST_UNCHECKED, BST_UNCHECKED, "port_advanced.png", [](HWND a) { Check(a, IDC_ADV_RFC2217); },
                     5, 1, 1, 0},
        // Delete: the existing port shown among the free numbers, and its options, read-only;
        // even a changed box is not copied back.
        PortModeCase{"delete_shows_the_existing_port_read_only", 5, 7, "127.0.83.8", {0}, 1, 0, 1,
                     "Delete virtual port COM7", "Delete", {"COM1", "COM7"}, "COM7", "6", false, BST_CHECKED,
                     "delete_port_mode.png", [](HWND) {}, BST_CHECKED, BST_UNCHECKED, nullptr,
                     [](HWND a) { SendMessageA(GetDlgItem(a, IDC_ADV_STRICT), BM_SETCHECK, BST_CHECKED, 0); }, 7, 1,
                     1, 0}),
    [](const ::testing::TestParamInfo<PortModeCase>& info) { return std::string(info.param.name); });

TEST_F(PortDialogsTest, AddModeWithoutFreeNumbersHandsBackNoNumber) {
  CAddVirtualPortDlg dlg;
  dlg.m_highestNumber = 255;
  dlg.m_serverPort = 0;
  const INT_PTR result = RunWith(dlg, [] {
    HWND d = FindDialog("Add Virtual COM port");
    ASSERT_NE(nullptr, d);
    EXPECT_TRUE(ComboTexts(d, IDC_ADD_PORTLIST).empty());
    Press(d, IDOK);
  });
  EXPECT_EQ(IDOK, result);
  EXPECT_EQ(-1, dlg.m_portNumber);
}

TEST_F(PortDialogsTest, CancelInTheAdvancedDialogKeepsThePreviousOptions) {
  CPortAdvancedDlg dlg;
  dlg.SetOptions(TRUE, FALSE, FALSE);
  const INT_PTR result = RunWith(dlg, [] {
    HWND a = FindDialog("Advanced");
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(a, IDC_ADV_RFC2217));
    Check(a, IDC_ADV_RFC2217);
    Check(a, IDC_ADV_STRICT);
    Press(a, IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, result);
  BYTE rfc2217 = 9, strict = 9;
  dlg.GetOptions(rfc2217, strict);
  EXPECT_EQ(1, rfc2217);
  EXPECT_EQ(0, strict);
}

TEST_F(PortDialogsTest, DeleteByNumberListsTheDefinedPortsAndHandsBackTheChoice) {
  CDeleteVirtualPortDlg dlg;
  dlg.m_highestNumber = 255;
  dlg.m_definedNumbers[8] = 1;   // COM9
  dlg.m_definedNumbers[11] = 1;  // COM12
  const INT_PTR result = RunWith(dlg, [] {
    HWND d = FindDialog("Delete Virtual COM Port");
    ASSERT_NE(nullptr, d);
    EXPECT_EQ((std::vector<std::string>{"COM9", "COM12"}), ComboTexts(d, IDC_DEL_PORTLIST));
    EXPECT_EQ("COM9", Selected(d, IDC_DEL_PORTLIST));
    EXPECT_EQ("Delete", ItemText(d, IDOK));
    Shot(d, "delete_port_by_number.png");
    SendMessageA(GetDlgItem(d, IDC_DEL_PORTLIST), CB_SETCURSEL, 1, 0);
    Press(d, IDOK);
  });
  EXPECT_EQ(IDOK, result);
  EXPECT_EQ(12, dlg.m_chosenNumber);
}

}  // namespace
