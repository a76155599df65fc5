// The start-up options, network information, search and specify-a-device dialogs as real
// windows: what they show, what the user can do in them, and what they hand back or write.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include <dlgs.h>

#include "DialogDriver.h"
#include "NetworkEnv.h"
#include "NetworkInfoDlg.h"
#include "ProgramPath.h"
#include "RegistryTestKey.h"
#include "SearchDlg.h"
#include "AddressEntryDlg.h"
#include "AddressEntryLogic.h"
#include "StartupOptionsDlg.h"
#include "WindowShot.h"
#include "dialogs_res.h"

namespace {

constexpr char kCompany[] = "KesDialogsTest";
// The application's name, the caption of its message boxes.
constexpr char kAppName[] = "DialogsTests";
const std::string kGeneralKey = std::string("Software\\") + kCompany + "\\" + kAppName + "\\General";

// The application of the tests: a registry root of its own, and help requests recorded.
class CDialogsTestApp : public CWinApp {
 public:
  CDialogsTestApp() : CWinApp(kAppName) { SetRegistryKey(kCompany); }
  void WinHelp(DWORD_PTR dwData, UINT nCmd) override { helps.push_back({dwData, nCmd}); }
  std::vector<std::pair<DWORD_PTR, UINT>> helps;
};
CDialogsTestApp theApp;

using driver::Checked;
using driver::Click;
using driver::FindDialog;
using driver::ItemText;
using driver::Press;
using driver::SetItemText;
using driver::Shown;

// ---- Options ----------------------------------------------------------------------------------

struct RegValue {
  // True only for a value of type REG_SZ. The data is copied for other types too, so the text
  // alone does not show that a proper string was stored.
  bool present = false;
  std::string data;
};

RegValue ReadRunValue(const char* keyPath, const char* name) {
  RegValue value;
  HKEY key;
  // A missing key gives the same answer as a missing value: not present, with empty data.
  if (RegOpenKeyExA(HKEY_CURRENT_USER, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return value;
  char data[1024] = {};
  // One byte of the zeroed buffer is held back, so the text ends properly even if it was stored
  // without a terminator. A value of more than 1023 bytes makes the query fail and counts as not
  // present.
  DWORD size = sizeof data - 1, type = 0;
  if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size) == ERROR_SUCCESS) {
    value.present = type == REG_SZ;
    value.data = data;
  }
  RegCloseKey(key);
  return value;
}

void WriteRunValue(const char* keyPath, const char* name, const std::string& data) {
  WriteRegistryText(keyPath, name, data.c_str());
}

// A missing key or value is passed over silently, so the test can call this both before and after
// a case.
void DeleteRunValue(const char* keyPath, const char* name) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, keyPath, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
  RegDeleteValueA(key, name);
  RegCloseKey(key);
}

bool ReadFlags(DWORD* flags) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kGeneralKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  DWORD size = sizeof *flags, type = 0;
  const bool ok = RegQueryValueExA(key, "Flags", nullptr, &type, reinterpret_cast<BYTE*>(flags), &size) == ERROR_SUCCESS &&
                  type == REG_DWORD;
  RegCloseKey(key);
  return ok;
}

// Each row holds the registry before the dialog, the user's actions and the registry afterwards.
// For the run value runWritten is looked at first, then runKept; with neither set the value must
// be gone.
struct OptionsCase {
  const char* name;
  bool keyMissing;          // the run key does not exist at the start
  const char* runData;      // the value of our name at the start; NULL: none
  int flags;                // "Flags" at the start; -1: none
  bool startChecked;        // what the boxes show
  bool minimizedChecked;
  // A click toggles a box, so the outcome depends on the state shown at the start: clicking both
  // boxes in "unticked" clears them.
  std::vector<int> clicks;
  int button;               // IDOK or IDCANCEL
  bool runWritten;          // our value afterwards (quoted program path)
  const char* runKept;      // or: the value left as it was (NULL: none)
  int flagsAfter;           // -1: none
};

class StartupOptionsTest : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(StartupOptionsTest, ShowsReadsAndWritesTheTwoChoices) {
  const OptionsCase& c = GetParam();
  // The key lies under the company key, whose whole tree is deleted before the case starts, so it
  // cannot exist yet. The same deletion at the end removes it if the dialog has created it.
  const std::string missingKey = std::string("Software\\") + kCompany + "\\MissingRunKey";
  const char* runKey = c.keyMissing ? missingKey.c_str() : kRunKeyPath;
  // The value is named after the test program itself, so other entries under kRunKeyPath are left
  // alone.
  const char* name = theApp.m_pszExeName;
  // The cleanup at the end is skipped when a fatal assertion leaves the test early, so each case
  // first clears what an earlier one may have left.
  DeleteRegistryTree(HKEY_CURRENT_USER, std::string("Software\\") + kCompany);
  DeleteRunValue(kRunKeyPath, name);
  if (c.runData) WriteRunValue(runKey, name, c.runData);
  // With -1 nothing is written, and the dialog starts without any "Flags" value.
  if (c.flags >= 0) theApp.WriteProfileInt("General", "Flags", c.flags);

  const INT_PTR result = driver::RunWith([&] { return RunStartupOptions(nullptr, runKey); }, [&] {
    HWND d = FindDialog("Options");
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(c.startChecked, Checked(d, IDC_OPT_START_WITH_WINDOWS));
    EXPECT_EQ(c.minimizedChecked, Checked(d, IDC_OPT_START_MINIMIZED));
    EXPECT_EQ("&Start when Windows starts", ItemText(d, IDC_OPT_START_WITH_WINDOWS));
    EXPECT_EQ("Start &Minimized", ItemText(d, IDC_OPT_START_MINIMIZED));
    // The clicks come after the checks of the initial state, which they would otherwise change.
    for (int id : c.clicks) Click(d, id);
    if (std::string(c.name) == "both_ticked") Shot(d, "options_both_ticked.png");
    Press(d, c.button);
  });
  EXPECT_EQ(c.button, result);

  const RegValue run = ReadRunValue(runKey, name);
  // The directory already ends in a separator, as none is added here. The quotes are part of the
  // stored text and keep a path with spaces in one piece.
  const std::string ours = "\"" + std::string(GetProgramDirectory()) + name + ".exe\"";
  if (c.runWritten) {
    EXPECT_TRUE(run.present);
    EXPECT_EQ(ours, run.data);
  } else if (c.runKept) {
    EXPECT_TRUE(run.present);
    EXPECT_EQ(c.runKept, run.data);
  } else {
    EXPECT_FALSE(run.present);
  }
  DWORD flags = 0;
  if (c.flagsAfter < 0) {
    EXPECT_FALSE(ReadFlags(&flags));
  } else {
    ASSERT_TRUE(ReadFlags(&flags));
    EXPECT_EQ(static_cast<DWORD>(c.flagsAfter), flags);
  }
  DeleteRunValue(kRunKeyPath, name);
  DeleteRegistryTree(HKEY_CURRENT_USER, std::string("Software\\") + kCompany);
}

// The cases hold only a pointer into this string, so it must live as long as the tests run. At 300
// characters it is longer than MAX_PATH.
const std::string kLongValue(300, 'x');

// Only bit 0x100 follows the minimized box and the others are kept: ticking it turns 0x1201 into
// 0x1301, clearing it turns 0x1100 into 0x1000. In "elsewhere" OK without a click still replaces
// the foreign path by our own. In "key_missing" OK creates the key and writes "Flags" as 0, while
// "cancel" leaves both values as they were despite the clicks.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartupOptionsTest,
    ::testing::Values(
        OptionsCase{"none", false, nullptr, 0, false, false, {}, IDOK, false, nullptr, 0},
        OptionsCase{"both_ticked", false, nullptr, 0x1201, false, false,
                    {IDC_OPT_START_WITH_WINDOWS, IDC_OPT_START_MINIMIZED}, IDOK, true, nullptr, 0x1301},
        OptionsCase{"elsewhere", false, "C:\\Other\\Program.exe", 0x40, true, false, {}, IDOK, true, nullptr, 0x40},
        OptionsCase{"long_value", false, kLongValue.c_str(), 0, true, false, {}, IDOK, true, nullptr, 0},
        OptionsCase{"unticked", false, "C:\\Other\\Program.exe", 0x1100, true, true,
                    {IDC_OPT_START_WITH_WINDOWS, IDC_OPT_START_MINIMIZED}, IDOK, false, nullptr, 0x1000},
        OptionsCase{"key_missing", true, nullptr, -1, false, false, {IDC_OPT_START_WITH_WINDOWS}, IDOK, true, nullptr, 0},
        OptionsCase{"cancel", false, "C:\\Other\\Program.exe", 0x1100, true, true,
                    {IDC_OPT_START_WITH_WINDOWS, IDC_OPT_START_MINIMIZED}, IDCANCEL, false,
                    "C:\\Other\\Program.exe", 0x1100}),
    [](const ::testing::TestParamInfo<OptionsCase>& info) { return std::string(info.param.name); });

// ---- Network information ----------------------------------------------------------------------

struct NetworkRows {
  std::string winsock, host, address, ipxSubnet, hardware, system, ip, ipx, vines, novell;
};

// With a null pointer the dialog shows the state of theNetworkEnv; otherwise it shows the values
// passed in. The rows are copied while the window exists and compared by the caller after it has
// closed.
NetworkRows ShowNetworkInfo(const NetworkInfoValues* values, const char* shot) {
  NetworkRows rows;
  CNetworkInfoDlg dlg(nullptr, values);
  driver::RunWith([&] { return dlg.DoModal(); }, [&] {
    HWND d = FindDialog("Network Information");
    ASSERT_NE(nullptr, d);
    rows = {ItemText(d, IDC_NI_WINSOCK),   ItemText(d, IDC_NI_HOST_NAME), ItemText(d, IDC_NI_HOST_ADDRESS),
            ItemText(d, IDC_NI_IPX_SUBNET), ItemText(d, IDC_NI_HARDWARE_ADDRESS), ItemText(d, IDC_NI_SYSTEM),
            ItemText(d, IDC_NI_IP),        ItemText(d, IDC_NI_IPX),       ItemText(d, IDC_NI_VINES),
            ItemText(d, IDC_NI_NOVELL)};
    if (shot) Shot(d, shot);
    Press(d, IDOK);
  });
  // If the dialog was not found the rows are empty. That passes here but fails the comparisons of
  // the caller.
  for (const std::string* row : {&rows.ip, &rows.ipx, &rows.vines, &rows.novell}) EXPECT_NE("False", *row);
  return rows;
}

TEST(NetworkInfoTest, ShowsTheRealProbe) {
  // The probe has to be started first: the dialog shows its results, and gethostname works only
  // while Windows Sockets is started. Cleanup therefore comes last.
  ASSERT_GT(theNetworkEnv.Initialize(), 0);
  const NetworkRows rows = ShowNetworkInfo(nullptr, "network_information.png");
  char host[256] = {};
  ASSERT_EQ(0, gethostname(host, sizeof host));
  EXPECT_EQ(host, rows.host);
  EXPECT_EQ(std::string(theNetworkEnv.GetHostAddress()), rows.address);
  EXPECT_NE("Unknown", rows.winsock);
  EXPECT_NE("Unknown", rows.system);
  EXPECT_EQ("Unknown", rows.ipxSubnet);
  EXPECT_EQ("Unknown", rows.hardware);
  EXPECT_EQ("Yes", rows.ip);
  // Wine lists an IPX protocol, though no IPX network is there.
  EXPECT_EQ((theNetworkEnv.GetFlags() & kNetworkIpx) ? "Yes" : "No", rows.ipx);
  EXPECT_EQ("No", rows.vines);
  EXPECT_EQ("No", rows.novell);
  theNetworkEnv.Cleanup();
}

TEST(NetworkInfoTest, AnUnstartedProbeShowsUnknownAndNo) {
  // Initialize is not called on this object, so its flags and texts are those of a probe that
  // never ran.
  CNetworkEnv unstarted;
  NetworkInfoValues values = NetworkInfoValues::FromProbe(unstarted);
  values.system.Empty();  // the one text a failed start still has
  const NetworkRows rows = ShowNetworkInfo(&values, nullptr);
  for (const std::string& text : {rows.winsock, rows.host, rows.address, rows.ipxSubnet, rows.hardware, rows.system})
    EXPECT_EQ("Unknown", text);
  for (const std::string& flag : {rows.ip, rows.ipx, rows.vines, rows.novell}) EXPECT_EQ("No", flag);
}

TEST(NetworkInfoTest, EveryBitShowsYes) {
  NetworkInfoValues values;
  // -1 has every bit set, so each of the four protocol rows must say Yes whichever bit it tests.
  values.flags = -1;
  values.ipxNetworks = "1: 0000ABCD";
  const NetworkRows rows = ShowNetworkInfo(&values, nullptr);
  for (const std::string& flag : {rows.ip, rows.ipx, rows.vines, rows.novell}) EXPECT_EQ("Yes", flag);
  EXPECT_EQ("1: 0000ABCD", rows.ipxSubnet);
}

// ---- Search -----------------------------------------------------------------------------------

// Types text into the dialog's edit as key strokes, so that its limit applies.
void Type(HWND d, int id, const std::string& text) {
  HWND edit = GetDlgItem(d, id);
  // Going through unsigned char keeps a character above 127 from being extended to a negative
  // code. The 1 is the repeat count of the key stroke.
  for (char ch : text) SendMessageA(edit, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(ch)), 1);
}

TEST(SearchDlgTest, RefusesWhatIsNoStrictAddressAndKeepsTheText) {
  for (const char* bad : {"192.168.1.300", "1.2.3", "", "1.2.3.4 "}) {
    SCOPED_TRACE(bad);
    CSearchDlg dlg;
    const INT_PTR result = driver::RunWith([&] { return dlg.DoModal(); }, [&] {
      HWND d = FindDialog("Search");
      ASSERT_NE(nullptr, d);
      SetItemText(d, IDC_SEARCH_ADDRESS, bad);
      Press(d, IDOK);
      // The box has the application's name; when it is gone the dialog stays with the text.
      EXPECT_EQ("The IP address is invalid. (IP5003)", driver::TakeMessageBox(kAppName));
      EXPECT_TRUE(IsWindowVisible(d));
      EXPECT_EQ(bad, ItemText(d, IDC_SEARCH_ADDRESS));
      Press(d, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, result);
  }
}

TEST(SearchDlgTest, TakesAStrictAddressLimitsTheTextAndHelpsWithTopic34) {
  CSearchDlg dlg;
  // Earlier tests may have left requests in the shared application object, and the size is
  // compared with 1 below.
  theApp.helps.clear();
  const INT_PTR result = driver::RunWith([&] { return dlg.DoModal(); }, [&] {
    HWND d = FindDialog("Search");
    ASSERT_NE(nullptr, d);
    Type(d, IDC_SEARCH_ADDRESS, "1234567890123456");
    EXPECT_EQ("123456789012345", ItemText(d, IDC_SEARCH_ADDRESS));
    Shot(d, "search.png");
    // The message is sent, not posted, so the dialog has dealt with it before the address is
    // entered and OK is pressed.
    SendMessageA(d, WM_HELP, 0, 0);
    SetItemText(d, IDC_SEARCH_ADDRESS, "127.0.0.5");
    Press(d, IDOK);
  });
  EXPECT_EQ(IDOK, result);
  // The address is read from the dialog object after DoModal has returned, when the edit control
  // no longer exists.
  EXPECT_EQ("127.0.0.5", std::string(dlg.m_address));
  ASSERT_EQ(1u, theApp.helps.size());
  EXPECT_EQ(34u, theApp.helps[0].first);
  EXPECT_EQ(static_cast<UINT>(HELP_CONTEXT), theApp.helps[0].second);
}

// ---- Specify a Device -------------------------------------------------------------------------

struct EntryCase {
  // One of the kSpecify constants. It decides both how the text is checked and how the entry is
  // written.
  int kind;
  const char* typed;
  const char* entry;  // NULL: refused with 5003
};

// The kind decides the form of the entry: an address or subnet stays as typed, a broadcast gets
// "<DB>" appended, and multicast and file texts are wrapped in a name with angle brackets. An
// empty multicast text is accepted and gives "Multicast<>".
TEST(SpecifyDeviceLogicTest, EntriesByKind) {
  const EntryCase cases[] = {
      {kSpecifyAddress, "10.1.2.3", "10.1.2.3"},
      {kSpecifyAddress, "1.2.3", "1.2.3"},  // the Windows Sockets reading, not the strict one
      {kSpecifyAddress, "printer", nullptr},
      {kSpecifyBroadcast, "10.1.2.255", "10.1.2.255<DB>"},
      {kSpecifyBroadcast, "255.255.255.255", nullptr},
      {kSpecifySubnet, "10.1.2.*", "10.1.2.*"},
      {kSpecifySubnet, "10.1.2.5", nullptr},
      {kSpecifySubnet, "10.1.*.*", nullptr},  // only the first '*' stands for a number
      {kSpecifyMulticast, "5", "Multicast<5>"},
      {kSpecifyMulticast, "", "Multicast<>"},
      {kSpecifyFile, "C:\\nowhere\\list.txt", "File<C:\\nowhere\\list.txt>"},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + c.typed);
    // The starting text shows whether a refused entry leaves the output alone.
    CString entry = "untouched";
    const unsigned int code = BuildSpecifiedEntry(c.kind, c.typed, &entry);
    if (c.entry) {
      // Zero means accepted. Otherwise the code is the string id of the error message.
      EXPECT_EQ(0u, code);
      EXPECT_EQ(c.entry, std::string(entry));
    } else {
      EXPECT_EQ(static_cast<unsigned int>(IDS_ERR_INVALID_ADDRESS), code);
      EXPECT_EQ("untouched", std::string(entry));
    }
  }
}

// This array and the one for the pictures are indexed by the kind, so their order must be that of
// the kSpecify constants, counted from 0.
constexpr int kKindButtons[] = {IDC_SPEC_ADDRESS, IDC_SPEC_BROADCAST, IDC_SPEC_SUBNET, IDC_SPEC_MULTICAST,
                                IDC_SPEC_FILE};
constexpr const char* kKindShots[] = {"specify_address.png", "specify_broadcast.png", "specify_subnet.png",
                                      "specify_multicast.png", "specify_file.png"};

struct SpecifyCase {
  int kind;
  const char* typed;  // NULL: keep the preset
  const char* entry;  // NULL: refused, then cancelled
};

TEST(SpecifyDeviceDlgTest, EachKindShowsItsLabelsPresetAndEntry) {
  const std::string file = std::string(GetProgramDirectory()) + "kvb_addr.txt";
  const SpecifyCase cases[] = {
      {kSpecifyAddress, "10.1.2.3", "10.1.2.3"},
      {kSpecifyBroadcast, "10.1.2.255", "10.1.2.255<DB>"},
      {kSpecifyBroadcast, "255.255.255.255", nullptr},
      {kSpecifySubnet, "10.1.2.*", "10.1.2.*"},
      {kSpecifySubnet, "10.1.2.5", nullptr},
      {kSpecifyMulticast, nullptr, "Multicast<5>"},
      {kSpecifyFile, nullptr, nullptr},  // checked below: "File<" + preset + ">"
  };
  for (const SpecifyCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + (c.typed ? c.typed : "(preset)"));
    CSpecifyDeviceDlg dlg;
    const std::string fileEntry = "File<" + file + ">";
    const bool refused = c.entry == nullptr && c.kind != kSpecifyFile;
    const INT_PTR result = driver::RunWith([&] { return dlg.DoModal(); }, [&] {
      HWND d = FindDialog("Specify a Device");
      ASSERT_NE(nullptr, d);
      Click(d, kKindButtons[c.kind]);
      const bool multicast = c.kind == kSpecifyMulticast, isFile = c.kind == kSpecifyFile;
      EXPECT_EQ(!multicast && !isFile, Shown(d, IDC_SPEC_ADDRESS_LABEL));
      EXPECT_EQ(multicast, Shown(d, IDC_SPEC_TTL_LABEL));
      EXPECT_EQ(isFile, Shown(d, IDC_SPEC_FILE_LABEL));
      EXPECT_EQ(isFile, Shown(d, IDC_SPEC_BROWSE));
      EXPECT_EQ(multicast ? "5" : isFile ? file : "", ItemText(d, IDC_SPEC_VALUE));
      if (c.typed) SetItemText(d, IDC_SPEC_VALUE, c.typed);
      Shot(d, kKindShots[c.kind]);
      Press(d, IDOK);
      if (refused) {
        EXPECT_EQ("The IP address is invalid. (IP5003)", driver::TakeMessageBox(kAppName));
        EXPECT_TRUE(IsWindowVisible(d));
        EXPECT_EQ(c.typed, ItemText(d, IDC_SPEC_VALUE));
        Press(d, IDCANCEL);
      }
    });
    if (refused) {
      EXPECT_EQ(IDCANCEL, result);
    } else {
      EXPECT_EQ(IDOK, result);
      EXPECT_EQ(c.entry ? std::string(c.entry) : fileEntry, std::string(dlg.m_value));
    }
  }
}

TEST(SpecifyDeviceDlgTest, ARadioClickReplacesTheTextAndHelpIsTopic2) {
  CSpecifyDeviceDlg dlg;
  theApp.helps.clear();
  driver::RunWith([&] { return dlg.DoModal(); }, [&] {
    HWND d = FindDialog("Specify a Device");
    ASSERT_NE(nullptr, d);
    EXPECT_TRUE(Checked(d, IDC_SPEC_ADDRESS));
    SetItemText(d, IDC_SPEC_VALUE, "10.9.9.9");
    Click(d, IDC_SPEC_ADDRESS);  // the same kind again
    EXPECT_EQ("", ItemText(d, IDC_SPEC_VALUE));
    Click(d, IDC_SPEC_FILE);
    EXPECT_NE("", ItemText(d, IDC_SPEC_VALUE));
    Click(d, IDC_SPEC_ADDRESS);
    EXPECT_EQ("", ItemText(d, IDC_SPEC_VALUE));
    Press(d, IDC_SPEC_HELP);
    ASSERT_TRUE(test_pump::PollUntil([&] { return !theApp.helps.empty(); }));
    Press(d, IDCANCEL);
  });
  ASSERT_EQ(1u, theApp.helps.size());
  EXPECT_EQ(2u, theApp.helps[0].first);
}

TEST(SpecifyDeviceDlgTest, BrowseChoosesAFileThroughTheOpenDialog) {
  const std::string fixture = std::string(GetProgramDirectory()) + "browse_fixture.txt";
  {
    HANDLE f = CreateFileA(fixture.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, f);
    CloseHandle(f);
  }
  CSpecifyDeviceDlg dlg;
  const INT_PTR result = driver::RunWith([&] { return dlg.DoModal(); }, [&] {
    HWND d = FindDialog("Specify a Device");
    ASSERT_NE(nullptr, d);
    Click(d, IDC_SPEC_FILE);
    Press(d, IDC_SPEC_BROWSE);
    HWND open = FindDialog("Select Address List File");
    ASSERT_NE(nullptr, open);
    Shot(open, "specify_browse.png");
    // The file name box of the open dialog (an edit, or the edit of a combo box).
    HWND name = GetDlgItem(open, cmb13);
    if (name == nullptr) name = GetDlgItem(open, edt1);
    ASSERT_NE(nullptr, name);
    SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(fixture.c_str()));
    PostMessageA(open, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(open, IDOK)));
    ASSERT_TRUE(test_pump::PollUntil([&] { return !IsWindow(open); }));
    EXPECT_EQ(0, lstrcmpiA(fixture.c_str(), ItemText(d, IDC_SPEC_VALUE).c_str()));
    Press(d, IDOK);
  });
  EXPECT_EQ(IDOK, result);
  EXPECT_EQ(0, lstrcmpiA(("File<" + fixture + ">").c_str(), dlg.m_value));
  DeleteFileA(fixture.c_str());
}

}  // namespace
