// A user's first hour in Kestrune.exe, end to end, in a test network of its own: the simulator's
// servers found by a real search, their extended values read from snmpd, the views customised and
// switched, a virtual COM port carried to a socat terminal behind ser2net, and what a second start
// brings back; then a start without a first search and the states of a build while it runs.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "DialogDriver.h"
#include "KestruneProcess.h"
#include "LoopbackPeers.h"
#include "NetnsHarness.h"
#include "PropertySheet.h"
#include "RegistryTestKey.h"
#include "RemoteControls.h"
#include "VspStubFixture.h"
#include "WindowFinder.h"
#include "WindowShot.h"
#include "WinsockFixture.h"
#include "ports_res.h"
#include "sheet_res.h"
#include "shell_res.h"

using kes::Program;
using netns_test::ServerAddress;

namespace {

constexpr unsigned short kDiscoveryPort = 4201;  // the program's own on a fresh registry
constexpr int kPlainServers = 18;
constexpr int kServers = kPlainServers + 2;  // the last two have serial ports
constexpr DWORD kBuildMs = 60000;
constexpr DWORD kStepMs = 15000;
constexpr char kFirstView[] = "VirtualPortView";
constexpr char kFirstColumns[] = "System Name,IP Address,H/W Address,Serial #,Port Name,Port #,Virtual Port";
constexpr char kLocation[] = "Lab bench 7";  // what snmpd reports for every server
constexpr char kCreateNewView[] = "<<Create New View>>";
constexpr int kPaneText = 0, kPaneCount = 1, kPaneProtocol = 2, kPaneView = 3;

// Twenty servers that hear the searcher's broadcast; the last two serve a serial port.
std::string ServerConfig(const std::string& extra = "") {
  std::string config = "server " + ServerAddress(0) +
                       "\nhw 024B45300001\nname Desk\nmask 255.255.0.0\ngroup 255.255.255.255\n"
                       "port-entry 1 1 PRN1\nrepeat " +
                       std::to_string(kPlainServers) + "\n";
  const char* serial[] = {"Serial-A", "Serial-B"};
  for (int i = 0; i < 2; ++i)
    config += "server " + ServerAddress(kPlainServers + i) + "\ntype 3\nhw 024B453001" + std::to_string(10 + i) +
              "\nname " + serial[i] + "\nserial SR000" + std::to_string(i + 1) +
              "\nmask 255.255.0.0\ngroup 255.255.255.255\nport-entry 1 1 SER1\n";
  return config + extra;
}

std::string Joined(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& s : items) out += (out.empty() ? "" : ",") + s;
  return out;
}

// Host part of a dotted address, for order checks.
unsigned long AddressValue(const std::string& ip) { return ntohl(inet_addr(ip.c_str())); }

// An item's text of a list box or combo box of another process. Asked in UTF-16: Wine hands the
// ANSI form of these messages across processes unconverted.
std::string ItemText(HWND box, UINT lengthMessage, UINT textMessage, int item) {
  wchar_t wide[256] = {};
  if (SendMessageW(box, lengthMessage, WPARAM(item), 0) >= LRESULT(sizeof wide / sizeof wide[0])) return "<too long>";
  SendMessageW(box, textMessage, WPARAM(item), reinterpret_cast<LPARAM>(wide));
  char text[512] = {};
  WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text - 1, nullptr, nullptr);
  return text;
}

// A control's text in another process: asked with WM_GETTEXT (GetWindowText gives only the
// caption the system keeps), in UTF-16 for the same reason as above.
std::string ControlText(HWND control) {
  wchar_t wide[512] = {};
  SendMessageW(control, WM_GETTEXT, sizeof wide / sizeof wide[0], reinterpret_cast<LPARAM>(wide));
  char text[1024] = {};
  WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text - 1, nullptr, nullptr);
  return text;
}

// ---- the program's windows, as a user sees them ----

struct Screen {
  HWND frame = nullptr, list = nullptr, header = nullptr, tree = nullptr, status = nullptr, rebar = nullptr,
       viewBar = nullptr, combo = nullptr;

  bool Find(HWND f) {
    frame = f;
    list = kes::FindChild(f, "SysListView32");
    tree = kes::FindChild(f, "SysTreeView32");
    status = kes::FindChild(f, "msctls_statusbar32");
    rebar = kes::FindChild(f, "ReBarWindow32");
    header = list ? reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0)) : nullptr;
    for (HWND c = rebar ? GetWindow(rebar, GW_CHILD) : nullptr; c; c = GetWindow(c, GW_HWNDNEXT))
      if (kes::ClassOf(c) == "ToolbarWindow32" && GetDlgItem(c, IDC_VIEW_COMBO)) viewBar = c;
    combo = viewBar ? GetDlgItem(viewBar, IDC_VIEW_COMBO) : nullptr;
    return list && header && tree && status && viewBar && combo;
  }

  std::string Pane(int pane) const { return remote::PaneText(status, pane); }
  std::vector<std::string> Columns() const { return remote::HeaderTexts(header); }
  int Column(const std::string& name) const {
    const std::vector<std::string> c = Columns();
    const auto it = std::find(c.begin(), c.end(), name);
    return it == c.end() ? -1 : int(it - c.begin());
  }
  int Rows() const { return remote::ItemCount(list); }
  std::string Cell(int row, const std::string& column) const {
    const int c = Column(column);
    return c < 0 ? "<no column " + column + ">" : remote::ItemText(list, row, c);
  }
  std::vector<std::string> ColumnTexts(const std::string& column) const {
    std::vector<std::string> out;
    for (int r = 0; r < Rows(); ++r) out.push_back(Cell(r, column));
    return out;
  }
  int RowOf(const std::string& column, const std::string& text) const {
    for (int r = 0; r < Rows(); ++r)
      if (Cell(r, column) == text) return r;
    return -1;
  }
  bool Enabled(int command) const { return SendMessageA(viewBar, TB_ISBUTTONENABLED, command, 0) != 0; }
  bool Busy() const { return Enabled(ID_CMD_STOP) && !Enabled(ID_CMD_REFRESH_LIST); }
  bool Idle() const { return !Enabled(ID_CMD_STOP) && Enabled(ID_CMD_REFRESH_LIST); }
  std::string ComboText() const {
    const int at = int(SendMessageA(combo, CB_GETCURSEL, 0, 0));
    return at < 0 ? "" : ItemText(combo, CB_GETLBTEXTLEN, CB_GETLBTEXT, at);
  }
  std::vector<std::string> ComboItems() const {
    std::vector<std::string> items;
    const int n = int(SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) items.push_back(ItemText(combo, CB_GETLBTEXTLEN, CB_GETLBTEXT, i));
    return items;
  }
  // The combo choice as the user makes it: the item, then the notification its owner gets.
  void Choose(const std::string& item) const {
    const std::vector<std::string> items = ComboItems();
    const auto it = std::find(items.begin(), items.end(), item);
    ASSERT_NE(it, items.end()) << item;
    SendMessageA(combo, CB_SETCURSEL, WPARAM(it - items.begin()), 0);
    PostMessageA(viewBar, WM_COMMAND, MAKEWPARAM(IDC_VIEW_COMBO, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
  }
  void ClickRow(int row) const {
    SendMessageA(list, LVM_ENSUREVISIBLE, WPARAM(row), FALSE);
    const RECT r = remote::ItemRect(list, row);
    remote::Click(list, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  void ClickHeader(const std::string& column) const {
    const RECT r = remote::HeaderItemRect(header, Column(column));
    remote::Click(header, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  // A click on a tree item's text; false when there is no such item.
  bool ClickTree(const std::string& name) const {
    HTREEITEM item = remote::FindTreeItem(tree, name);
    if (!item) return false;
    SendMessageA(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
    const RECT r = remote::TreeItemRect(tree, item);
    remote::Click(tree, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    return true;
  }
  void Key(UINT vk) const {
    PostMessageA(frame, WM_KEYDOWN, vk, 1);
    PostMessageA(frame, WM_KEYUP, vk, 0xC0000001);
  }
  void Command(int id) const { PostMessageA(frame, WM_COMMAND, id, 0); }

  // A picture of the frame with a row and the list's last columns in view.
  void ShotOfRow(int row, const char* file) const {
    SendMessageA(list, LVM_ENSUREVISIBLE, WPARAM(row), FALSE);
    SendMessageA(list, LVM_SCROLL, 2000, 0);
    Shot(frame, file);
    SendMessageA(list, LVM_SCROLL, WPARAM(-2000), 0);
  }

  // The build the last action started has ended and the list shows rows rows.
  [[nodiscard]] bool WaitBuilt(int rows, DWORD ms = kBuildMs) const {
    return test_pump::PollUntil([&] { return Idle() && Rows() == rows && Pane(kPaneCount) == "Count: " + std::to_string(rows); },
                     ms);
  }
};

// The rebar's bands as the user sees them: the bars' ids in screen order, with their rows.
std::string BandLayout(HWND rebar) {
  struct Band {
    RECT r;
    int id;
  };
  std::vector<Band> bands;
  for (HWND c = GetWindow(rebar, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (!IsWindowVisible(c)) continue;
    const int id = kes::BandIdOf(c);
    if (id == 0) continue;
    RECT r;
    GetWindowRect(c, &r);
    bands.push_back({r, id});
  }
  std::sort(bands.begin(), bands.end(), [](const Band& a, const Band& b) {
    return a.r.top != b.r.top ? a.r.top < b.r.top : a.r.left < b.r.left;
  });
  std::string out;
  for (const Band& b : bands) out += std::to_string(b.id) + "@" + std::to_string(b.r.top) + "," + std::to_string(b.r.left) + " ";
  return out;
}

std::vector<std::string> ListBoxTexts(HWND box) {
  std::vector<std::string> out;
  const int n = int(SendMessageA(box, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) out.push_back(ItemText(box, LB_GETTEXTLEN, LB_GETTEXT, i));
  return out;
}

// ---- the application side of a virtual COM port, played from this process ----

class RemotePortApp {
 public:
  explicit RemotePortApp(DWORD pid) : m_pid(pid) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = Receive;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "KesJourneyPortApp";
    RegisterClassA(&wc);
    m_window = CreateWindowA(wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    SetWindowLongPtrA(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~RemotePortApp() { DestroyWindow(m_window); }

  // The stand-in's window of port name in the program's process, or NULL.
  HWND Port(const std::string& name) const {
    for (HWND w = FindWindowExA(HWND_MESSAGE, nullptr, VSPSTUB_MESSAGE_CLASS, name.c_str()); w;
         w = FindWindowExA(HWND_MESSAGE, w, VSPSTUB_MESSAGE_CLASS, name.c_str())) {
      DWORD pid = 0;
      GetWindowThreadProcessId(w, &pid);
      if (pid == m_pid) return w;
    }
    return nullptr;
  }
  bool Open(const std::string& name, bool open) { return Send(name, VSPSTUB_REMOTE_OPEN, open ? "\1" : "\0", 1) != 0; }
  bool Write(const std::string& name, const std::string& bytes) {
    return Send(name, VSPSTUB_REMOTE_WRITE, bytes.data(), bytes.size()) != 0;
  }
  // What the program handed to the application, gathered until it holds want or ms pass (the
  // caller compares it with want).
  [[nodiscard]] std::string TakeUntil(const std::string& name, const std::string& want, DWORD ms) {
    m_taken.clear();
    static_cast<void>(test_pump::PollUntil([&] {
      Send(name, VSPSTUB_REMOTE_TAKE, nullptr, 0);
      return m_taken.find(want) != std::string::npos;
    }, ms));
    return m_taken;
  }

 private:
  LRESULT Send(const std::string& name, ULONG_PTR what, const void* data, size_t size) {
    HWND port = Port(name);
    if (!port) return 0;
    COPYDATASTRUCT cd = {what, DWORD(size), const_cast<void*>(data)};
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(port, WM_COPYDATA, reinterpret_cast<WPARAM>(m_window), reinterpret_cast<LPARAM>(&cd),
                             SMTO_NORMAL, 30000, &result))
      return 0;
    return LRESULT(result);
  }
  static LRESULT CALLBACK Receive(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COPYDATA) {
      auto* self = reinterpret_cast<RemotePortApp*>(GetWindowLongPtrA(h, GWLP_USERDATA));
      const auto* cd = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      if (self && cd && cd->dwData == VSPSTUB_REMOTE_TAKE && cd->lpData)
        self->m_taken.append(static_cast<const char*>(cd->lpData), cd->cbData);
      return 1;
    }
    return DefWindowProcA(h, msg, wParam, lParam);
  }

  DWORD m_pid;
  HWND m_window = nullptr;
  std::string m_taken;
};

// ---- the test network ----

class Journey : public ::testing::Test {
 protected:
  void SetUp() override {
    if (netns_test::ServersNamespace().empty() || !std::getenv("KES_JOURNEY_PEERS"))
      GTEST_SKIP() << "runs only in its own test network with its peers (journey_peers.sh under netns_run.sh)";
    ASSERT_TRUE(m_winsock.Start());
    ASSERT_TRUE(m_stub.Load());
  }
  void StartSimulator(const std::string& config) {
    std::string why;
    m_log = ScratchPath("journey-sim") + ".log";
    ASSERT_TRUE(m_sim.Start("journey", config, kDiscoveryPort, ServerAddress(0), &why, m_log)) << why;
  }
  void TearDown() override {
    m_sim.Stop();
    if (!m_log.empty()) DeleteFileA(netns_test::DosPath(m_log).c_str());
  }
  int Requests() const {
    const std::string out = m_sim.Output();
    int n = 0;
    for (size_t at = out.find("request "); at != std::string::npos; at = out.find("request ", at + 1)) ++n;
    return n;
  }

  WinsockSession m_winsock;
  VspStub m_stub;
  netns_test::NetnsSimulator m_sim;
  std::string m_log;
};

}  // namespace

TEST_F(Journey, FirstHour) {
  StartSimulator(ServerConfig());
  Program p("Journey", KESTRUNE_EXE);
  p.AllowSearch(true);
  ASSERT_TRUE(p.Start());
  HWND frame = p.Frame();
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(test_pump::PollUntil([&] { return IsWindowVisible(frame) != FALSE; }, kStepMs));
  Screen s;
  ASSERT_TRUE(s.Find(frame));

  // 1. The default view of a first start, accepted as it comes; every server's row fills in.
  EXPECT_TRUE(test_pump::PollUntil([&] { return s.ComboText() == kFirstView; }, kStepMs)) << s.ComboText();
  EXPECT_TRUE(test_pump::PollUntil([&] { return s.Pane(kPaneView) == std::string("View: ") + kFirstView; }, kStepMs))
      << s.Pane(kPaneView);
  EXPECT_EQ(s.Pane(kPaneProtocol), "Protocol: TCP/IP");
  ASSERT_TRUE(s.WaitBuilt(kServers)) << "rows " << s.Rows() << ", " << s.Pane(kPaneCount);
  EXPECT_EQ(Joined(s.Columns()), kFirstColumns);
  std::set<std::string> addresses;
  for (const std::string& ip : s.ColumnTexts("IP Address")) addresses.insert(ip);
  for (int n = 0; n < kServers; ++n) EXPECT_EQ(addresses.count(ServerAddress(n)), 1u) << ServerAddress(n);
  const int serialRow = s.RowOf("IP Address", ServerAddress(kPlainServers));
  ASSERT_GE(serialRow, 0);
  EXPECT_EQ(s.Cell(serialRow, "System Name"), "Serial-A");
  EXPECT_EQ(s.Cell(serialRow, "Serial #"), "SR0001");
  EXPECT_EQ(s.Cell(serialRow, "Port Name"), "SER1");
  EXPECT_EQ(s.Cell(serialRow, "H/W Address"), "024B45300110");
  EXPECT_EQ(s.Cell(s.RowOf("IP Address", ServerAddress(0)), "Port Name"), "PRN1");
  // The count pane sits at the right of the status bar, after the text pane.
  RECT textPane = {}, countPane = {};
  {
    remote::Process proc(s.status);
    remote::Block b(proc.Handle(), remote::kBlockSize);
    SendMessageA(s.status, SB_GETRECT, kPaneText, reinterpret_cast<LPARAM>(b.At(0)));
    b.Read(0, &textPane, sizeof textPane);
    SendMessageA(s.status, SB_GETRECT, kPaneCount, reinterpret_cast<LPARAM>(b.At(0)));
    b.Read(0, &countPane, sizeof countPane);
  }
  EXPECT_GT(countPane.left, textPane.left);
  EXPECT_EQ(s.Pane(kPaneCount), "Count: " + std::to_string(kServers));
  Shot(frame, "journey_01_list_filled_from_the_simulator.png");

  // 2. Sorted by IP address (a fresh view's sort), by its number; a click on the header turns it
  // round, a second click back.
  auto order = [&] {
    std::vector<unsigned long> v;
    for (const std::string& ip : s.ColumnTexts("IP Address")) v.push_back(AddressValue(ip));
    return v;
  };
  std::vector<unsigned long> ascending = order();
  EXPECT_TRUE(std::is_sorted(ascending.begin(), ascending.end()));
  s.ClickHeader("IP Address");
  EXPECT_TRUE(test_pump::PollUntil([&] {
    std::vector<unsigned long> v = order();
    return std::is_sorted(v.rbegin(), v.rend()) && v.front() > v.back();
  }, kStepMs)) << "the header click turns the order round";
  Shot(frame, "journey_02_sorted_by_ip_descending.png");
  s.ClickHeader("IP Address");
  EXPECT_TRUE(test_pump::PollUntil([&] {
    std::vector<unsigned long> v = order();
    return std::is_sorted(v.begin(), v.end()) && v.front() < v.back();
  }, kStepMs));
  std::string sort;
  EXPECT_TRUE(ReadRegistryText(p.Key(std::string("Views\\") + kFirstView), "Sort", &sort));
  EXPECT_EQ(sort.substr(1), "IP Address");
  Shot(frame, "journey_03_sorted_by_ip_ascending.png");

  // 3. Customize View: the Columns page, "Location" added, OK. The column shows with the value
  // snmpd gives, and the view's key holds it.
  s.Command(ID_CMD_MODIFY_VIEW);
  HWND sheet = kes::FindProcessDialog(p.Pid(), kStepMs, nullptr);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(driver::Text(sheet), "Modify View");
  SendMessageA(sheet, PSM_SETCURSEL, 1, 0);  // Filters, Columns, General
  HWND page = nullptr;
  ASSERT_TRUE(test_pump::PollUntil([&] {
    page = reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    return page && GetDlgItem(page, IDC_COL_SERVER_LIST);
  }, kStepMs));
  HWND available = GetDlgItem(page, IDC_COL_SERVER_LIST);
  const int location = int(SendMessageA(available, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>("Location")));
  ASSERT_GE(location, 0) << Joined(ListBoxTexts(available));
  SendMessageA(available, LB_SETCURSEL, location, 0);
  SendMessageA(GetDlgItem(page, IDC_COL_PORT_LIST), LB_SETCURSEL, WPARAM(-1), 0);
  SendMessageA(GetDlgItem(page, IDC_COL_SHOWN_LIST), LB_SETCURSEL, WPARAM(-1), 0);
  driver::Press(page, IDC_COL_ADD);
  HWND shown = GetDlgItem(page, IDC_COL_SHOWN_LIST);
  EXPECT_TRUE(test_pump::PollUntil([&] { return ListBoxTexts(shown).size() == 8; }, kStepMs));
  EXPECT_EQ(Joined(ListBoxTexts(shown)), std::string(kFirstColumns) + ",Location");
  Shot(sheet, "journey_04_customize_view_location_added.png");
  driver::Press(sheet, IDOK);
  ASSERT_TRUE(kes::WaitGone(sheet, kStepMs));
  std::string columns;
  EXPECT_TRUE(ReadRegistryText(p.Key(std::string("Views\\") + kFirstView), "Columns", &columns));
  EXPECT_EQ(columns, std::string(kFirstColumns) + ",Location");
  EXPECT_TRUE(test_pump::PollUntil([&] { return s.Column("Location") >= 0; }, kStepMs)) << Joined(s.Columns());
  ASSERT_TRUE(s.WaitBuilt(kServers));
  const std::vector<std::string> locations = s.ColumnTexts("Location");
  EXPECT_EQ(std::count(locations.begin(), locations.end(), std::string(kLocation)), kServers) << Joined(locations);
  SendMessageA(s.list, LVM_SCROLL, 2000, 0);  // the new column is the last, at the right
  Shot(frame, "journey_05_location_column_from_snmpd.png");
  SendMessageA(s.list, LVM_SCROLL, WPARAM(-2000), 0);

  // 4. A new view with the wizard, from the combo's last item: "Lab", with the defaults, which
  // puts it in a new folder "TCP/IP".
  EXPECT_EQ(s.ComboItems().back(), kCreateNewView);
  s.Choose(kCreateNewView);
  HWND wizard = kes::FindProcessDialog(p.Pid(), kStepMs, nullptr);
  ASSERT_NE(wizard, nullptr);
  HWND newPage = nullptr;
  ASSERT_TRUE(test_pump::PollUntil([&] {
    newPage = reinterpret_cast<HWND>(SendMessageA(wizard, PSM_GETCURRENTPAGEHWND, 0, 0));
    return newPage && GetDlgItem(newPage, IDC_NEW_NAME);
  }, kStepMs));
  SendMessageA(GetDlgItem(newPage, IDC_NEW_NAME), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Lab"));
  SendMessageA(GetDlgItem(newPage, IDC_NEW_NAME), EM_SETMODIFY, TRUE, 0);
  SendMessageA(GetDlgItem(newPage, IDC_NEW_DEFAULTS), BM_CLICK, 0, 0);
  EXPECT_EQ(SendMessageA(GetDlgItem(newPage, IDC_NEW_DEFAULTS), BM_GETCHECK, 0, 0), BST_CHECKED);
  Shot(wizard, "journey_06_new_view_wizard.png");
  driver::Press(wizard, ID_WIZFINISH);
  ASSERT_TRUE(kes::WaitGone(wizard, kStepMs));
  DWORD type = 0;
  EXPECT_TRUE(ReadRegistryDword(p.Key("Views\\TCP/IP"), "Type", &type));
  EXPECT_EQ(type, 2u) << "a folder";
  EXPECT_TRUE(ReadRegistryDword(p.Key("Views\\TCP/IP\\Lab"), "Type", &type));
  EXPECT_EQ(type, 6u);
  EXPECT_TRUE(test_pump::PollUntil([&] { return s.Pane(kPaneView) == "View: Lab"; }, kStepMs)) << s.Pane(kPaneView);
  ASSERT_TRUE(s.WaitBuilt(kServers));
  EXPECT_EQ(s.ComboText(), "Lab");
  EXPECT_EQ(Joined(s.ComboItems()), std::string(kFirstView) + ",Lab," + kCreateNewView);
  EXPECT_NE(remote::FindTreeItem(s.tree, "TCP/IP"), nullptr);
  EXPECT_NE(remote::FindTreeItem(s.tree, "Lab"), nullptr);
  EXPECT_EQ(remote::SelectedTreeText(s.tree), "Lab");
  EXPECT_EQ(s.Column("Location"), -1) << "the new view has its own columns";
  Shot(frame, "journey_07_new_view_lab_in_folder_tcpip.png");

  // 5. Views switched with the combo, then with the tree.
  s.Choose(kFirstView);
  EXPECT_TRUE(test_pump::PollUntil([&] { return s.Pane(kPaneView) == std::string("View: ") + kFirstView; }, kStepMs));
  EXPECT_TRUE(test_pump::PollUntil([&] { return remote::SelectedTreeText(s.tree) == kFirstView; }, kStepMs));
  ASSERT_TRUE(s.WaitBuilt(kServers));
  EXPECT_GE(s.Column("Location"), 0);
  Shot(frame, "journey_08_switched_by_combo.png");
  ASSERT_TRUE(s.ClickTree("Lab"));
  EXPECT_TRUE(test_pump::PollUntil([&] { return s.Pane(kPaneView) == "View: Lab"; }, kStepMs)) << s.Pane(kPaneView);
  EXPECT_TRUE(test_pump::PollUntil([&] { return s.ComboText() == "Lab"; }, kStepMs)) << s.ComboText();
  ASSERT_TRUE(s.WaitBuilt(kServers));
  Shot(frame, "journey_09_switched_by_tree.png");
  ASSERT_TRUE(s.ClickTree(kFirstView));
  EXPECT_TRUE(test_pump::PollUntil([&] { return s.ComboText() == kFirstView; }, kStepMs)) << s.ComboText();
  ASSERT_TRUE(s.WaitBuilt(kServers));

  // 6. A virtual COM port on the serial row: RFC 2217, connected at start.
  int row = s.RowOf("IP Address", ServerAddress(kPlainServers));
  ASSERT_GE(row, 0);
  s.ClickRow(row);
  ASSERT_TRUE(test_pump::PollUntil([&] { return remote::SelectedItem(s.list) == row; }, kStepMs));
  s.Command(ID_CMD_VIRTUAL_PORT);
  HWND add = kes::FindProcessDialog(p.Pid(), kStepMs, "Add Virtual COM port");
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(ControlText(GetDlgItem(add, IDC_ADD_IP)), ServerAddress(kPlainServers));
  const std::string serverPort = ControlText(GetDlgItem(add, IDC_ADD_SERVERPORT));
  EXPECT_FALSE(serverPort.empty());
  HWND numbers = GetDlgItem(add, IDC_ADD_PORTLIST);
  SendMessageA(numbers, CB_SETCURSEL, 0, 0);
  const int com = int(SendMessageA(numbers, CB_GETITEMDATA, 0, 0));
  ASSERT_GT(com, 0);
  const std::string comName = "COM" + std::to_string(com);
  SendMessageA(GetDlgItem(add, IDC_ADD_AUTOSTART), BM_CLICK, 0, 0);
  EXPECT_EQ(SendMessageA(GetDlgItem(add, IDC_ADD_AUTOSTART), BM_GETCHECK, 0, 0), BST_CHECKED);
  Shot(add, "journey_10_add_virtual_com_port.png");
  driver::Press(add, IDC_ADD_ADVANCED);
  HWND advanced = kes::FindProcessDialog(p.Pid(), kStepMs, "Advanced");
  ASSERT_NE(advanced, nullptr);
  SendMessageA(GetDlgItem(advanced, IDC_ADV_RFC2217), BM_CLICK, 0, 0);
  EXPECT_EQ(SendMessageA(GetDlgItem(advanced, IDC_ADV_RFC2217), BM_GETCHECK, 0, 0), BST_CHECKED);
  Shot(advanced, "journey_11_advanced_rfc2217.png");
  driver::Press(advanced, IDOK);
  ASSERT_TRUE(kes::WaitGone(advanced, kStepMs));
  driver::Press(add, IDOK);
  ASSERT_TRUE(kes::WaitGone(add, kStepMs));
  const std::string portKey = p.Key("Ports\\" + comName);
  // The section is written value by value; its flags come last.
  EXPECT_TRUE(test_pump::PollUntil([&] {
    DWORD flags = 0;
    return ReadRegistryDword(portKey, "PortFlags", &flags);
  }, kStepMs)) << "saved for the next start";
  std::string tcpPort, portIp;
  ReadRegistryText(portKey, "DevTcpPrt", &tcpPort);
  ReadRegistryText(portKey, "DevIpAddr", &portIp);
  EXPECT_EQ(tcpPort, "9200") << "RFC 2217 on the server's first port, shown as " << serverPort;
  EXPECT_EQ(portIp, ServerAddress(kPlainServers));
  RemotePortApp app(p.Pid());
  EXPECT_TRUE(test_pump::PollUntil([&] { return app.Port(comName) != nullptr; }, kStepMs)) << "the stand-in holds " << comName;
  EXPECT_TRUE(test_pump::PollUntil([&] {
    const int r = s.RowOf("IP Address", ServerAddress(kPlainServers));
    return s.Idle() && r >= 0 && s.Cell(r, "Virtual Port") == comName;
  }, kBuildMs)) << "the row shows its port";
  s.ShotOfRow(s.RowOf("IP Address", ServerAddress(kPlainServers)), "journey_12_row_with_virtual_port.png");

  // 7. Bytes through the port: the application opens it, writes; the terminal behind ser2net
  // reads them and answers; the application reads the answer.
  const char* farEnd = std::getenv("KES_JOURNEY_FAR_END");
  ASSERT_NE(farEnd, nullptr);
  const std::string farEndText = farEnd;
  const std::string farIp = farEndText.substr(0, farEndText.find(':'));
  const unsigned short farPort = static_cast<unsigned short>(std::atoi(farEndText.c_str() + farIp.size() + 1));
  test_peers::PeerSocket terminal;
  ASSERT_TRUE(test_pump::PollUntil([&] { return (terminal = test_peers::ConnectTo(farIp.c_str(), farPort)).Valid(); }, kStepMs));
  ASSERT_TRUE(app.Open(comName, true));
  const std::string out = "AT journey\r\n";
  ASSERT_TRUE(app.Write(comName, out));
  const test_peers::Bytes heard = terminal.Receive(out.size());
  EXPECT_EQ(std::string(heard.begin(), heard.end()), out) << "the terminal reads what the application wrote";
  const std::string answer = "OK from the serial line\r\n";
  terminal.Send(test_peers::Bytes(answer.begin(), answer.end()));
  EXPECT_EQ(app.TakeUntil(comName, answer, kStepMs), answer);
  ASSERT_TRUE(app.Open(comName, false));
  terminal.Close();

  // 8. Closed and started again: the port, the views, the window's place and the bars return.
  RECT placed;
  GetWindowRect(frame, &placed);
  const std::string bands = BandLayout(s.rebar);
  ASSERT_EQ(p.Close(), 0);
  EXPECT_TRUE(RegistryKeyExists(portKey));
  ASSERT_TRUE(p.Start());
  frame = p.Frame();
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(test_pump::PollUntil([&] { return IsWindowVisible(frame) != FALSE; }, kStepMs));
  ASSERT_TRUE(s.Find(frame));
  RECT again;
  GetWindowRect(frame, &again);
  EXPECT_EQ(again.left, placed.left);
  EXPECT_EQ(again.top, placed.top);
  EXPECT_EQ(again.right, placed.right);
  EXPECT_EQ(again.bottom, placed.bottom);
  EXPECT_EQ(BandLayout(s.rebar), bands);
  EXPECT_TRUE(IsWindowVisible(s.status));
  EXPECT_EQ(s.ComboText(), kFirstView);
  // Both views and the last item; the views in the order the registry lists them now.
  std::vector<std::string> items = s.ComboItems();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items.back(), kCreateNewView);
  EXPECT_EQ((std::set<std::string>{items[0], items[1]}), (std::set<std::string>{kFirstView, "Lab"}));
  EXPECT_NE(remote::FindTreeItem(s.tree, "TCP/IP"), nullptr);
  EXPECT_NE(remote::FindTreeItem(s.tree, "Lab"), nullptr);
  RemotePortApp secondApp(p.Pid());
  EXPECT_TRUE(test_pump::PollUntil([&] { return secondApp.Port(comName) != nullptr; }, kStepMs)) << comName << " made again";
  ASSERT_TRUE(s.WaitBuilt(kServers));
  EXPECT_GE(s.Column("Location"), 0);
  row = s.RowOf("IP Address", ServerAddress(kPlainServers));
  ASSERT_GE(row, 0);
  EXPECT_EQ(s.Cell(row, "Virtual Port"), comName);
  s.ShotOfRow(s.RowOf("IP Address", ServerAddress(kPlainServers)), "journey_13_second_start.png");

  // 9. The port deleted: the same row's Virtual Port asks to delete it.
  s.ClickRow(row);
  ASSERT_TRUE(test_pump::PollUntil([&] { return remote::SelectedItem(s.list) == row; }, kStepMs));
  s.Command(ID_CMD_VIRTUAL_PORT);
  const std::string deleteCaption = "Delete virtual port " + comName;
  HWND del = kes::FindProcessDialog(p.Pid(), kStepMs, deleteCaption.c_str());
  ASSERT_NE(del, nullptr);
  Shot(del, "journey_14_delete_virtual_port.png");
  driver::Press(del, IDOK);
  ASSERT_TRUE(kes::WaitGone(del, kStepMs));
  EXPECT_TRUE(test_pump::PollUntil([&] { return !RegistryKeyExists(portKey); }, kStepMs));
  EXPECT_TRUE(test_pump::PollUntil([&] { return secondApp.Port(comName) == nullptr; }, kStepMs));
  EXPECT_TRUE(test_pump::PollUntil([&] {
    const int r = s.RowOf("IP Address", ServerAddress(kPlainServers));
    return s.Idle() && r >= 0 && s.Cell(r, "Virtual Port").empty();
  }, kBuildMs));
  s.ShotOfRow(s.RowOf("IP Address", ServerAddress(kPlainServers)), "journey_15_port_deleted.png");
  EXPECT_EQ(p.Close(), 0);
  EXPECT_FALSE(RegistryKeyExists(portKey));
}

// A start with /ns: the first Refresh List only shows the window; F5 then builds. While a build
// runs (servers that answer late keep it going) the status bar shows its text and the view-select
// bar offers Stop; after it the text is gone and Refresh List is back. Esc and the Stop button end
// a build early.
TEST_F(Journey, NoSearchStartAndTheStatesOfABuild) {
  std::string late;
  const char* delays[] = {"2000", "4500", "7000", "9500"};
  for (int i = 0; i < 4; ++i)
    late += "server " + ServerAddress(kServers + i) + "\nhw 024B453002" + std::to_string(10 + i) + "\nname Late-" +
            std::to_string(i) + "\nmask 255.255.0.0\ngroup 255.255.255.255\nport-entry 1 1 PRN1\nbehaviour late " +
            delays[i] + "\n";
  StartSimulator(ServerConfig(late));
  constexpr int kAll = kServers + 4;
  Program p("JourneyNs", KESTRUNE_EXE);
  ASSERT_TRUE(p.Start());  // "/ns" first
  HWND frame = p.Frame();
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(test_pump::PollUntil([&] { return IsWindowVisible(frame) && GetForegroundWindow() == frame; }, kStepMs));
  Screen s;
  ASSERT_TRUE(s.Find(frame));
  // The start's own Refresh List came before anything posted now; it only focused the window.
  EXPECT_TRUE(test_pump::PollUntil([&] { return s.Idle(); }, kStepMs));
  EXPECT_EQ(s.Rows(), 0);
  EXPECT_EQ(s.Pane(kPaneCount), "Count: 0");
  EXPECT_EQ(Requests(), 0) << m_sim.Output();
  Shot(frame, "journey_ns_01_started_without_search.png");

  // F5 builds: while it runs, pane 0 shows the search, Stop is offered and Refresh List is not.
  s.Key(VK_F5);
  ASSERT_TRUE(test_pump::PollUntil([&] { return s.Busy(); }, kStepMs)) << "F5 starts a build";
  EXPECT_TRUE(test_pump::PollUntil([&] { return !s.Pane(kPaneText).empty(); }, kStepMs));
  EXPECT_FALSE(s.Pane(kPaneText).empty());
  EXPECT_TRUE(test_pump::PollUntil([&] { return s.Rows() >= kServers; }, kBuildMs));
  EXPECT_TRUE(s.Busy()) << "the late servers keep the build going";
  Shot(frame, "journey_ns_02_status_and_toolbar154_during_a_build.png");
  ASSERT_TRUE(s.WaitBuilt(kAll)) << s.Rows();
  EXPECT_EQ(s.Pane(kPaneText), "");
  EXPECT_TRUE(s.Enabled(ID_CMD_REFRESH_LIST));
  EXPECT_FALSE(s.Enabled(ID_CMD_STOP));
  EXPECT_GT(Requests(), 0);
  Shot(frame, "journey_ns_03_status_and_toolbar154_after_a_build.png");

  // Esc ends a build, then the Stop button of the view-select bar does: both long before the late
  // servers would have let it end (more than 12 s).
  struct Ender {
    const char* what;
    std::function<void()> end;
  } enders[] = {{"Esc", [&] { s.Key(VK_ESCAPE); }},
                {"Stop button", [&] {
                   PostMessageA(frame, WM_COMMAND, MAKEWPARAM(ID_CMD_STOP, BN_CLICKED), reinterpret_cast<LPARAM>(s.viewBar));
                 }}};
  for (const Ender& e : enders) {
    SCOPED_TRACE(e.what);
    s.Key(VK_F5);
    ASSERT_TRUE(test_pump::PollUntil([&] { return s.Busy(); }, kStepMs));
    const DWORD started = GetTickCount();
    e.end();
    constexpr DWORD kEndsEarlyMs = 6000;
    EXPECT_TRUE(test_pump::PollUntil([&] { return s.Idle(); }, kEndsEarlyMs)) << GetTickCount() - started << " ms";
    EXPECT_EQ(s.Pane(kPaneText), "");
    EXPECT_EQ(s.RowOf("IP Address", ServerAddress(kServers + 3)), -1) << "the last late server was not waited for";
  }
  Shot(frame, "journey_ns_04_build_stopped.png");
  EXPECT_EQ(p.Close(), 0);
}
