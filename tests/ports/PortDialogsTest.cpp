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

using driver::ItemText;
using driver::Text;

std::vector<std::string> ListTexts(HWND dialog, int id) {
  std::vector<std::string> texts;
  HWND list = GetDlgItem(dialog, id);
  const LRESULT count = SendMessageA(list, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    char text[64] = {};
    SendMessageA(list, CB_GETLBTEXT, WPARAM(i), LPARAM(text));
    texts.push_back(text);
  }
  return texts;
}

std::string Selected(HWND dialog, int id) {
  HWND list = GetDlgItem(dialog, id);
  const LRESULT index = SendMessageA(list, CB_GETCURSEL, 0, 0);
  if (index == CB_ERR) return "";
  char text[64] = {};
  SendMessageA(list, CB_GETLBTEXT, WPARAM(index), LPARAM(text));
  return text;
}

bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

using driver::Press;
HWND WaitForDialog(const std::string& caption) { return driver::FindDialog(caption); }
void Check(HWND dialog, int id) { driver::Click(dialog, id); }
INT_PTR RunWith(CDialog& dialog, std::function<void()> user) {
  return driver::RunWith([&] { return dialog.DoModal(); }, user);
}

class PortDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override { theApp.UseRegistry(); }
};

TEST_F(PortDialogsTest, AddModeListsTheFreeNumbersAndHandsBackTheChoice) {
  CAddVirtualPortDlg dlg;
  dlg.m_highestNumber = 255;
  dlg.m_serverPort = 2;
  dlg.m_portNumber = -1;
  dlg.m_ipAddress = "127.0.83.7";
  dlg.m_freeNumbers[2] = 1;   // COM3
  dlg.m_freeNumbers[4] = 1;   // COM5
  dlg.m_freeNumbers[254] = 1; // COM255
  dlg.m_rfc2217 = 1;          // ignored in add mode
  dlg.m_strict = 1;
  dlg.m_connectAtStart = 1;
  const INT_PTR result = RunWith(dlg, [] {
    HWND d = WaitForDialog("Add Virtual COM port");
    ASSERT_NE(nullptr, d);
    EXPECT_EQ("Add", ItemText(d, IDOK));
    EXPECT_EQ((std::vector<std::string>{"COM3", "COM5", "COM255"}), ListTexts(d, IDC_ADD_PORTLIST));
    EXPECT_EQ("COM3", Selected(d, IDC_ADD_PORTLIST));
    EXPECT_EQ("127.0.83.7", ItemText(d, IDC_ADD_IP));
    EXPECT_EQ("3", ItemText(d, IDC_ADD_SERVERPORT));
    EXPECT_EQ(BST_UNCHECKED, IsDlgButtonChecked(d, IDC_ADD_AUTOSTART));
    EXPECT_TRUE(Enabled(d, IDC_ADD_PORTLIST));
    EXPECT_TRUE(Enabled(d, IDC_ADD_AUTOSTART));
    Shot(d, "add_port.png");
    SendMessageA(GetDlgItem(d, IDC_ADD_PORTLIST), CB_SETCURSEL, 1, 0);
    Check(d, IDC_ADD_AUTOSTART);
    // Advanced options can be changed in add mode.
    Press(d, IDC_ADD_ADVANCED);
    HWND a = WaitForDialog("Advanced");
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(BST_UNCHECKED, IsDlgButtonChecked(a, IDC_ADV_RFC2217));
    EXPECT_EQ(BST_UNCHECKED, IsDlgButtonChecked(a, IDC_ADV_STRICT));
    EXPECT_TRUE(Enabled(a, IDC_ADV_RFC2217));
    Shot(a, "port_advanced.png");
    Check(a, IDC_ADV_RFC2217);
    Press(a, IDOK);
    ASSERT_TRUE(test_pump::PumpUntil([&] { return !IsWindow(a) || !IsWindowVisible(a); }));
    Press(d, IDOK);
  });
  EXPECT_EQ(IDOK, result);
  EXPECT_EQ(5, dlg.m_portNumber);
  EXPECT_EQ(1, dlg.m_connectAtStart);
  EXPECT_EQ(1, dlg.m_rfc2217);
  EXPECT_EQ(0, dlg.m_strict);
}

TEST_F(PortDialogsTest, AddModeWithoutFreeNumbersHandsBackNoNumber) {
  CAddVirtualPortDlg dlg;
  dlg.m_highestNumber = 255;
  dlg.m_serverPort = 0;
  const INT_PTR result = RunWith(dlg, [] {
    HWND d = WaitForDialog("Add Virtual COM port");
    ASSERT_NE(nullptr, d);
    EXPECT_TRUE(ListTexts(d, IDC_ADD_PORTLIST).empty());
    Press(d, IDOK);
  });
  EXPECT_EQ(IDOK, result);
  EXPECT_EQ(-1, dlg.m_portNumber);
}

TEST_F(PortDialogsTest, DeleteModeShowsTheExistingPortAndItsOptionsReadOnly) {
  CAddVirtualPortDlg dlg;
  dlg.m_highestNumber = 255;
  dlg.m_serverPort = 5;
  dlg.m_portNumber = 7;
  dlg.m_ipAddress = "127.0.83.8";
  dlg.m_freeNumbers[0] = 1;  // COM1
  dlg.m_rfc2217 = 1;
  dlg.m_strict = 0;
  dlg.m_connectAtStart = 1;
  const INT_PTR result = RunWith(dlg, [] {
    HWND d = WaitForDialog("Delete virtual port COM7");
    ASSERT_NE(nullptr, d);
    EXPECT_EQ("Delete", ItemText(d, IDOK));
    EXPECT_EQ((std::vector<std::string>{"COM1", "COM7"}), ListTexts(d, IDC_ADD_PORTLIST));
    EXPECT_EQ("COM7", Selected(d, IDC_ADD_PORTLIST));
    EXPECT_FALSE(Enabled(d, IDC_ADD_PORTLIST));
    EXPECT_FALSE(Enabled(d, IDC_ADD_AUTOSTART));
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(d, IDC_ADD_AUTOSTART));
    EXPECT_EQ("6", ItemText(d, IDC_ADD_SERVERPORT));
    Shot(d, "delete_port_mode.png");
    Press(d, IDC_ADD_ADVANCED);
    HWND a = WaitForDialog("Advanced");
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(a, IDC_ADV_RFC2217));
    EXPECT_EQ(BST_UNCHECKED, IsDlgButtonChecked(a, IDC_ADV_STRICT));
    EXPECT_FALSE(Enabled(a, IDC_ADV_RFC2217));
    EXPECT_FALSE(Enabled(a, IDC_ADV_STRICT));
    // Even a changed box is not copied back from a read-only dialog.
    SendMessageA(GetDlgItem(a, IDC_ADV_STRICT), BM_SETCHECK, BST_CHECKED, 0);
    Press(a, IDOK);
    ASSERT_TRUE(test_pump::PumpUntil([&] { return !IsWindow(a) || !IsWindowVisible(a); }));
    Press(d, IDOK);
  });
  EXPECT_EQ(IDOK, result);
  EXPECT_EQ(7, dlg.m_portNumber);
  EXPECT_EQ(1, dlg.m_rfc2217);
  EXPECT_EQ(0, dlg.m_strict);
  EXPECT_EQ(1, dlg.m_connectAtStart);
}

TEST_F(PortDialogsTest, CancelInTheAdvancedDialogKeepsThePreviousOptions) {
  CPortAdvancedDlg dlg;
  dlg.SetOptions(TRUE, FALSE, FALSE);
  const INT_PTR result = RunWith(dlg, [] {
    HWND a = WaitForDialog("Advanced");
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
    HWND d = WaitForDialog("Delete Virtual COM Port");
    ASSERT_NE(nullptr, d);
    EXPECT_EQ((std::vector<std::string>{"COM9", "COM12"}), ListTexts(d, IDC_DEL_PORTLIST));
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
