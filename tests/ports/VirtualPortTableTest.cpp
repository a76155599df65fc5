// The virtual port table under Wine with the stand-in control: rows and states, system ports,
// creating, finding and deleting ports through their threads, and port definitions in the profile.
#include <gtest/gtest.h>

#include <ole2.h>

#include <string>

#include "PortTestApp.h"
#include "VirtualPortTable.h"
#include "VspStubFixture.h"

namespace {

// Numbers of this test executable only (the stand-in's ports are per process, the device map
// and the registry are shared by the whole test prefix).
constexpr int kSystemA = 250;   // marked through "COM250"
constexpr int kSystemB = 100;   // marked through "COM1000"
// Several tests share these numbers: kPortB and kPortC are each created in two tests. Whoever
// creates a port has to delete it before the test ends, since CreatePort refuses a number that is
// already defined.
constexpr int kPortA = 161;
constexpr int kPortB = 162;
constexpr int kPortC = 163;
constexpr int kRefused = 164;
constexpr int kLoadedA = 165;
constexpr int kLoadedB = 166;
constexpr int kIncomplete = 167;
// The suffixes A, B and C are appended to this prefix for the value names in the shared device
// map, so the entries can be deleted by name without touching others.
constexpr char kSerialValuePrefix[] = "KesPortTableTest";

CPortTestApp theApp("KesPortTableTest");

std::string Name(int n) { return "COM" + std::to_string(n); }

// Full path below HKEY_CURRENT_USER, for direct registry access; 163 gives
// "Software\KesPortTableTest\PortTests\Ports\COM163". The profile calls reach the same key as
// "Ports\COM163", so a change of the application's profile location has to be made here too.
std::string Section(int n) { return "Software\\KesPortTableTest\\PortTests\\Ports\\" + Name(n); }

bool SectionExists(int n) { return RegistryKeyExists(Section(n)); }

// Writes one value of the serial device map, or deletes it when data is null. A failed ASSERT_EQ
// returns from this helper and not from its caller.
void SetSerialComm(const char* name, const char* data) {
  HKEY key;
  // RegCreateKeyExA opens the key if it exists and creates it otherwise, so the device map need
  // not be there beforehand.
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, "HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, nullptr, 0,
                                           KEY_WRITE, nullptr, &key, nullptr));
  // A REG_SZ size counts the terminating null: "COM250" is stored with 7 bytes.
  if (data)
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data), DWORD(strlen(data) + 1));
  else
    RegDeleteValueA(key, name);
  RegCloseKey(key);
}

// All tests share one table and one stub, so rows, refusals and held ports outlive the test that
// made them. Each test therefore returns its numbers to the free state.
class PortTableTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    OleInitialize(nullptr);
    theApp.UseRegistry();
    theApp.ClearRegistry();
    PortMessages::Get().Install(IDOK);
    const std::string a = std::string(kSerialValuePrefix) + "A";
    const std::string b = std::string(kSerialValuePrefix) + "B";
    const std::string c = std::string(kSerialValuePrefix) + "C";
    // The device map has to hold these names before the table is constructed, because that is when
    // system ports are marked.
    SetSerialComm(a.c_str(), "COM250");
    SetSerialComm(b.c_str(), "COM1000");
    SetSerialComm(c.c_str(), "LPT168");
    // The stub is loaded before the table exists, since the table's startup call has to reach it.
    ASSERT_TRUE(stub.Load());
    table = new CVirtualPortTable;
    // The entries can go as soon as the table is built: the tests still expect 250 and 100 to be
    // system ports afterwards, so the marks must not depend on the map any more.
    SetSerialComm(a.c_str(), nullptr);
    SetSerialComm(b.c_str(), nullptr);
    SetSerialComm(c.c_str(), nullptr);
  }
  // Ports are closed while the table still exists, and OleUninitialize comes last to balance the
  // OleInitialize of the setup.
  static void TearDownTestSuite() {
    table->CloseAllPorts();
    delete table;
    table = nullptr;
    theApp.ClearRegistry();
    OleUninitialize();
  }
  // Tests compare the number of recorded messages with 0, 1 or 2, so each one starts from a new
  // installation.
  void SetUp() override { PortMessages::Get().Install(IDOK); }

  // Fixes the IP address and TCP port, leaving the tests to vary what FindOpenPort looks up. With
  // wait left at TRUE, the result already tells whether the port could be created.
  int Create(int n, const char* hw, int serverPort, int flags = 0, BOOL wait = TRUE) {
    return table->CreatePort(n, hw, serverPort, "127.0.83.1", "9101", flags, wait);
  }

  // Static because googletest constructs a new fixture object for each test, while these two must
  // last for the whole suite.
  static VspStub stub;
  static CVirtualPortTable* table;
};

VspStub PortTableTest::stub;
CVirtualPortTable* PortTableTest::table = nullptr;

// Valid numbers run from 1 to 255, so 0 and 256 probe just outside the table and 255 its last row.
TEST_F(PortTableTest, StatesOfNumbersInsideAndOutsideTheTable) {
  struct Case {
    int n;
    int state;
  } cases[] = {
      {0, PORTSTATE_OUTSIDE}, {256, PORTSTATE_OUTSIDE}, {-1, PORTSTATE_OUTSIDE},
      {255, PORTSTATE_FREE},  {kPortA, PORTSTATE_FREE},
      {kSystemA, PORTSTATE_SYSTEM},  // "COM250"
      {kSystemB, PORTSTATE_SYSTEM},  // "COM1000" reads as 100
      {168, PORTSTATE_FREE},         // "LPT168" has no "COM"
  };
  for (const Case& c : cases) EXPECT_EQ(c.state, table->GetPortState(c.n)) << c.n;
}

// Holds in any test order: the suite constructs a single table, and creating ports must not repeat
// the call.
TEST_F(PortTableTest, TheStartupCallReachedTheControlOnce) {
  EXPECT_EQ(1, stub.CallCount(nullptr, VSPORT_STARTUPCALL));
}

TEST_F(PortTableTest, CreateFindAndDeleteAPort) {
  ASSERT_EQ(PORTTABLE_OK, Create(kPortA, "02:4B:45:11:22:33", 2, PORTFLAG_RFC2217 | PORTFLAG_STRICTBAUD));
  EXPECT_EQ(PORTSTATE_DEFINED, table->GetPortState(kPortA));
  EXPECT_TRUE(stub.PortExists(Name(kPortA).c_str()));
  EXPECT_EQ(1, stub.CallCount(Name(kPortA).c_str(), VSPORT_SETSTRICTBAUDRATE));
  EXPECT_EQ(1, stub.CallCount(Name(kPortA).c_str(), VSPORT_SETCREATIONOPTION));

  CString name, hw, tcp;
  int serverPort = -1, flags = -1;
  ASSERT_EQ(PORTTABLE_OK, table->GetPort(kPortA, name, hw, serverPort, flags, tcp));
  EXPECT_STREQ(Name(kPortA).c_str(), name);
  EXPECT_STREQ("02:4B:45:11:22:33", hw);
  EXPECT_EQ(2, serverPort);
  EXPECT_EQ(PORTFLAG_RFC2217 | PORTFLAG_STRICTBAUD, flags);
  EXPECT_STREQ("9101", tcp);

  // A match needs both the hardware address and the server port; the next two lookups each change
  // one of them and must give -1.
  EXPECT_EQ(kPortA, table->FindOpenPort("02:4B:45:11:22:33", 2));
  EXPECT_EQ(-1, table->FindOpenPort("02:4B:45:11:22:33", 1));
  EXPECT_EQ(-1, table->FindOpenPort("02:4b:45:11:22:33", 2));  // case counts

  // A defined number, a system port and numbers outside the table are refused unchanged.
  EXPECT_EQ(PORTTABLE_FAILED, Create(kPortA, "other", 0));
  EXPECT_EQ(PORTTABLE_FAILED, Create(kSystemA, "other", 0));
  EXPECT_EQ(PORTTABLE_FAILED, Create(0, "other", 0));
  EXPECT_EQ(PORTTABLE_FAILED, Create(256, "other", 0));
  EXPECT_EQ(PORTSTATE_SYSTEM, table->GetPortState(kSystemA));
  // Reading the row again shows that the refused call with "other" did not overwrite it.
  ASSERT_EQ(PORTTABLE_OK, table->GetPort(kPortA, name, hw, serverPort, flags, tcp));
  EXPECT_STREQ("02:4B:45:11:22:33", hw);

  // The status window of the port, shown from this thread.
  table->ShowPortStatus(kPortA);
  // "#32770" is the window class of Windows dialogs. The title contains the port name, which
  // singles out this port's window.
  HWND status = FindWindowA("#32770", ("Virtual Port Status: " + Name(kPortA)).c_str());
  ASSERT_NE(nullptr, status);
  DWORD process = 0;
  // The window must belong to another thread than the caller, although the caller asked for it to
  // be shown. The process check rules out a window of the same title from another program.
  EXPECT_NE(GetCurrentThreadId(), GetWindowThreadProcessId(status, &process));
  EXPECT_EQ(GetCurrentProcessId(), process);
  EXPECT_TRUE(IsWindowVisible(status));

  EXPECT_EQ(PORTTABLE_OK, table->DeletePort(kPortA));
  // The window must be gone by the time DeletePort returns, with no waiting in between.
  EXPECT_FALSE(IsWindow(status));
  EXPECT_EQ(PORTSTATE_FREE, table->GetPortState(kPortA));
  EXPECT_FALSE(stub.PortExists(Name(kPortA).c_str()));
  EXPECT_EQ(-1, table->FindOpenPort("02:4B:45:11:22:33", 2));
  // A preset text reveals whether a failed GetPort writes to its output arguments.
  name = "untouched";
  EXPECT_EQ(PORTTABLE_FAILED, table->GetPort(kPortA, name, hw, serverPort, flags, tcp));
  EXPECT_STREQ("untouched", name);
  EXPECT_TRUE(PortMessages::Get().Texts().empty());
}

// Having nothing to delete counts as success, unlike CreatePort and GetPort, which report failure
// for such numbers.
TEST_F(PortTableTest, DeletingWhatIsNotDefinedDoesNothing) {
  for (int n : {0, 256, kPortB, kSystemA}) EXPECT_EQ(PORTTABLE_OK, table->DeletePort(n)) << n;
  EXPECT_EQ(PORTSTATE_SYSTEM, table->GetPortState(kSystemA));
}

TEST_F(PortTableTest, TwoPortsOfOneServerPortAreFoundByTheLowerNumber) {
  // The higher number, 163, is created first, so finding 162 proves that the number decides and
  // not the order of creation.
  ASSERT_EQ(PORTTABLE_OK, Create(kPortC, "02:4B:45:44:55:66", 0));
  ASSERT_EQ(PORTTABLE_OK, Create(kPortB, "02:4B:45:44:55:66", 0));
  EXPECT_EQ(kPortB, table->FindOpenPort("02:4B:45:44:55:66", 0));
  EXPECT_EQ(PORTTABLE_OK, table->DeletePort(kPortB));
  EXPECT_EQ(kPortC, table->FindOpenPort("02:4B:45:44:55:66", 0));
  EXPECT_EQ(PORTTABLE_OK, table->DeletePort(kPortC));
}

TEST_F(PortTableTest, AFailedCreationWithWaitLeavesTheRowFree) {
  // The refusal stays set in the shared stub until the last line of this test lifts it.
  stub.RefuseCreate(Name(kRefused).c_str(), TRUE);
  EXPECT_EQ(PORTTABLE_FAILED, Create(kRefused, "02:4B:45:77:77:77", 0));
  EXPECT_EQ(PORTSTATE_FREE, table->GetPortState(kRefused));
  const auto texts = PortMessages::Get().Texts();
  ASSERT_EQ(1u, texts.size());
  EXPECT_EQ("Error creating virtual port \"" + Name(kRefused) + "\".", texts[0]);

  // Without wait the row is defined at once; the failed port is passed over and freed on delete.
  EXPECT_EQ(PORTTABLE_OK, Create(kRefused, "02:4B:45:77:77:77", 0, 0, FALSE));
  EXPECT_EQ(PORTSTATE_DEFINED, table->GetPortState(kRefused));
  // Without wait the error arrives after CreatePort has returned. The count is 2 because the first
  // half of the test already left one message.
  EXPECT_TRUE(test_pump::PumpUntil([] { return PortMessages::Get().Texts().size() == 2; }));
  EXPECT_EQ(-1, table->FindOpenPort("02:4B:45:77:77:77", 0));
  table->ShowPortStatus(kRefused);  // nothing to show
  EXPECT_EQ(PORTTABLE_OK, table->DeletePort(kRefused));
  EXPECT_EQ(PORTSTATE_FREE, table->GetPortState(kRefused));
  stub.RefuseCreate(Name(kRefused).c_str(), FALSE);
}

TEST_F(PortTableTest, ARemovalRefusedWhileAnApplicationHoldsThePortKeepsTheRow) {
  ASSERT_EQ(PORTTABLE_OK, Create(kPortB, "02:4B:45:99:99:99", 1));
  ASSERT_TRUE(stub.AppOpen(Name(kPortB).c_str(), TRUE));
  EXPECT_EQ(PORTTABLE_FAILED, table->DeletePort(kPortB));
  EXPECT_EQ(PORTSTATE_DEFINED, table->GetPortState(kPortB));
  EXPECT_EQ(kPortB, table->FindOpenPort("02:4B:45:99:99:99", 1));
  // CloseAllPorts meets the same refusal and must keep the row as well.
  table->CloseAllPorts();
  EXPECT_EQ(PORTSTATE_DEFINED, table->GetPortState(kPortB));
  // The application has to let go first, or the port could not be deleted and its number would
  // stay taken for later tests.
  ASSERT_TRUE(stub.AppOpen(Name(kPortB).c_str(), FALSE));
  EXPECT_EQ(PORTTABLE_OK, table->DeletePort(kPortB));
  EXPECT_EQ(PORTSTATE_FREE, table->GetPortState(kPortB));
}

TEST_F(PortTableTest, DefinitionsRoundTripThroughTheProfile) {
  ASSERT_EQ(PORTTABLE_OK, table->CreatePort(kPortC, "02:4B:45:AB:CD:EF", 4, "127.0.83.9", "9204",
                                            PORTFLAG_RFC2217 | PORTFLAG_AUTOSTART, TRUE));
  table->SavePort(kPortC);
  table->SavePort(kPortB);  // not defined: nothing written
  table->SavePort(0);
  EXPECT_FALSE(SectionExists(kPortB));

  HKEY key;
  // Reading the registry directly checks names and types without relying on LoadPortDefinition,
  // which could hide an error made equally in saving and loading.
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, Section(kPortC).c_str(), 0, KEY_READ, &key));
  // The type selects the field that is compared: text for REG_SZ, number for REG_DWORD. Flags are
  // given as the literal 3 to pin the stored bits, so renumbering the constants fails here.
  struct Value {
    const char* name;
    DWORD type;
    std::string text;
    DWORD number;
  } values[] = {
      {"DevHwAddr", REG_SZ, "02:4B:45:AB:CD:EF", 0}, {"DevIpAddr", REG_SZ, "127.0.83.9", 0},
      {"DevTcpPrt", REG_SZ, "9204", 0},              {"ComPrtNum", REG_DWORD, "", DWORD(kPortC)},
      {"DevPrtNum", REG_DWORD, "", 4},               {"PortFlags", REG_DWORD, "", 3},
  };
  for (const Value& v : values) {
    BYTE data[128] = {};
    // RegQueryValueExA replaces size with the bytes it returned, so the full capacity is set again
    // for each value.
    DWORD size = sizeof data, type = 0;
    ASSERT_EQ(ERROR_SUCCESS, RegQueryValueExA(key, v.name, nullptr, &type, data, &size)) << v.name;
    EXPECT_EQ(v.type, type) << v.name;
    if (v.type == REG_SZ)
      EXPECT_EQ(v.text, reinterpret_cast<char*>(data)) << v.name;
    else
      EXPECT_EQ(v.number, *reinterpret_cast<DWORD*>(data)) << v.name;
  }
  RegCloseKey(key);

  CString hw, ip, tcp;
  int serverPort = -1, flags = -1;
  ASSERT_TRUE(table->LoadPortDefinition(kPortC, hw, ip, tcp, serverPort, flags));
  EXPECT_STREQ("02:4B:45:AB:CD:EF", hw);
  EXPECT_STREQ("127.0.83.9", ip);
  EXPECT_STREQ("9204", tcp);
  EXPECT_EQ(4, serverPort);
  EXPECT_EQ(3, flags);

  table->DeletePortKey(kPortC);
  EXPECT_FALSE(SectionExists(kPortC));
  EXPECT_FALSE(table->LoadPortDefinition(kPortC, hw, ip, tcp, serverPort, flags));
  EXPECT_EQ(PORTTABLE_OK, table->DeletePort(kPortC));
}

TEST_F(PortTableTest, LoadPortsCreatesCompleteDefinitionsAndDropsIncompleteOnes) {
  CWinApp* app = AfxGetApp();
  // Writes a definition through the application's profile, bypassing SavePort, so that incomplete
  // ones can be made too. A null string leaves its value out, while an empty one is written as
  // such.
  auto define = [&](int n, const char* hw, const char* ip, const char* tcp, int serverPort, int flags) {
    const std::string section = "Ports\\" + Name(n);
    if (hw) app->WriteProfileString(section.c_str(), "DevHwAddr", hw);
    if (ip) app->WriteProfileString(section.c_str(), "DevIpAddr", ip);
    if (tcp) app->WriteProfileString(section.c_str(), "DevTcpPrt", tcp);
    app->WriteProfileInt(section.c_str(), "DevPrtNum", serverPort);
    app->WriteProfileInt(section.c_str(), "PortFlags", flags);
  };
  define(kLoadedA, "02:4B:45:00:00:01", "127.0.83.2", "9100", 0, PORTFLAG_AUTOSTART);
  define(kLoadedB, "02:4B:45:00:00:02", "127.0.83.3", "9201", 1, PORTFLAG_AUTOSTART | PORTFLAG_RFC2217);
  define(kIncomplete, "02:4B:45:00:00:03", "127.0.83.4", "", 0, 0);  // empty TCP port
  define(kSystemA, "02:4B:45:00:00:04", "127.0.83.5", "9100", 0, 0);  // a system port number
  table->LoadPorts();

  // The lookups follow without pumping messages, so LoadPorts has to leave the ports findable when
  // it returns.
  EXPECT_EQ(kLoadedA, table->FindOpenPort("02:4B:45:00:00:01", 0));
  EXPECT_EQ(kLoadedB, table->FindOpenPort("02:4B:45:00:00:02", 1));
  CString name, hw, tcp;
  int serverPort = 0, flags = 0;
  ASSERT_EQ(PORTTABLE_OK, table->GetPort(kLoadedB, name, hw, serverPort, flags, tcp));
  EXPECT_STREQ("9201", tcp);
  EXPECT_EQ(PORTFLAG_AUTOSTART | PORTFLAG_RFC2217, flags);

  EXPECT_EQ(PORTSTATE_FREE, table->GetPortState(kIncomplete));
  // An incomplete definition is not merely skipped: its section is removed from the profile.
  EXPECT_FALSE(SectionExists(kIncomplete));
  // The system port's number stays a system port, and its definition stays in the profile.
  EXPECT_EQ(PORTSTATE_SYSTEM, table->GetPortState(kSystemA));
  EXPECT_TRUE(SectionExists(kSystemA));

  EXPECT_EQ(PORTTABLE_OK, table->DeletePort(kLoadedA));
  EXPECT_EQ(PORTTABLE_OK, table->DeletePort(kLoadedB));
  // Definitions are removed separately from the rows, so that a later LoadPorts does not find
  // them; kSystemA has a definition to remove but no port.
  table->DeletePortKey(kLoadedA);
  table->DeletePortKey(kLoadedB);
  table->DeletePortKey(kSystemA);
}

}  // namespace
