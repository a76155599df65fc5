// Hosting the virtual serial port control by its class id: activation, calls, results and events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VSPortAx.h"
#include "VspStubFixture.h"

namespace {

// Create receives only the parent window and this number, so the fixture's child window must carry
// the same id for the control to be placed over it.
constexpr int kPlaceholderId = 1200;

struct Event {
  long id;
  std::vector<long> args;
};

// Stores the events in order of arrival. With readOnData set it also calls back into the control
// from inside the event, so ax must point to the wrapper before such an event can come.
class Recorder : public CVSPortAxEvents {
 public:
  void OnVSPortEvent(long id, const long* args, int count) override {
    events.push_back({id, std::vector<long>(args, args + count)});
    if (id == VSPORT_EV_DATAWRITTEN && readOnData) {
      // The size goes in as the room offered, kept below the 1024 bytes of the buffer.
      long size = 1022;
      uint8_t buffer[1024];
      const long got = ax->ReadFromApp(buffer, &size);
      // A negative result is taken as zero; cast to size_t directly it would become a huge length.
      read.append(reinterpret_cast<char*>(buffer), size_t(got > 0 ? got : 0));
    }
  }
  std::vector<Event> events;
  CVSPortAx* ax = nullptr;
  bool readOnData = false;
  std::string read;
};

class VSPortAxTest : public ::testing::Test {
 protected:
  // OLE has to be initialised on this thread before a control can be hosted. The position 20, 30
  // and size 32 by 30 of the placeholder are the numbers the activation test expects of the
  // control.
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    ASSERT_TRUE(stub.Load());
    window = CreateWindowA("STATIC", "host", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    placeholder = CreateWindowA("STATIC", "", WS_CHILD | WS_VISIBLE, 20, 30, 32, 30, window,
                                reinterpret_cast<HMENU>(kPlaceholderId), nullptr, nullptr);
    ASSERT_TRUE(window && placeholder);
    recorder.ax = &ax;
  }
  // The controls go first, while their parent window and OLE still exist, and OLE is closed last.
  // Destroy also runs on wrappers that were not created or were already destroyed by the test.
  void TearDown() override {
    ax.Destroy();
    other.Destroy();
    DestroyWindow(window);
    OleUninitialize();
  }

  VspStub stub;
  HWND window = nullptr;
  HWND placeholder = nullptr;
  CVSPortAx ax;
  CVSPortAx other;
  Recorder recorder;
};

TEST_F(VSPortAxTest, CreatedByClassIdAndActiveInPlaceOverThePlaceholder) {
  ASSERT_EQ(S_OK, ax.Create(window, kPlaceholderId, &recorder));
  EXPECT_TRUE(ax.IsCreated());
  HWND control = ax.ControlWindow();
  ASSERT_NE(nullptr, control);
  EXPECT_EQ(window, GetParent(control));
  EXPECT_FALSE(IsWindowVisible(placeholder));
  RECT rc;
  GetWindowRect(control, &rc);
  // Treats the rectangle as two points and converts them from screen to client coordinates of the
  // host, so they can be compared with the placeholder's position.
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rc), 2);
  EXPECT_EQ(20, rc.left);
  EXPECT_EQ(30, rc.top);
  EXPECT_EQ(32, rc.right - rc.left);
  EXPECT_EQ(30, rc.bottom - rc.top);
  ax.Destroy();
  EXPECT_FALSE(ax.IsCreated());
  EXPECT_FALSE(IsWindow(control));
}

TEST_F(VSPortAxTest, PortIsCreatedOnceAndRemovalIsRefusedWhileTheApplicationHoldsIt) {
  ASSERT_EQ(S_OK, ax.Create(window, kPlaceholderId, &recorder));
  // Both wrappers work at once, so the refusal of COM201 below comes from the name being taken.
  // The refusal of COM202, a name nobody has created, covers the other way to fail.
  ASSERT_EQ(S_OK, other.Create(window, kPlaceholderId, &recorder));
  EXPECT_TRUE(ax.CreateComPort("COM201"));
  EXPECT_TRUE(stub.PortExists("COM201"));
  EXPECT_FALSE(other.CreateComPort("COM201"));

  stub.RefuseCreate("COM202", TRUE);
  EXPECT_FALSE(other.CreateComPort("COM202"));
  stub.RefuseCreate("COM202", FALSE);

  ASSERT_TRUE(stub.AppOpen("COM201", TRUE));
  EXPECT_FALSE(ax.RemoveComPort());
  EXPECT_TRUE(stub.PortExists("COM201"));
  ASSERT_TRUE(stub.AppOpen("COM201", FALSE));
  EXPECT_TRUE(ax.RemoveComPort());
  EXPECT_FALSE(stub.PortExists("COM201"));
}

// The argument counts run from none (ring) to six (special characters). IDispatch passes arguments
// last first, so rows with differing values, such as 1 to 5 for the timeouts, would expose a
// missing reversal.
TEST_F(VSPortAxTest, EveryEventArrivesWithItsArgumentsInOrder) {
  ASSERT_EQ(S_OK, ax.Create(window, kPlaceholderId, &recorder));
  ASSERT_TRUE(ax.CreateComPort("COM203"));
  const std::vector<Event> cases = {
      {VSPORT_EV_DATAWRITTEN, {7}},
      {VSPORT_EV_DTR, {1}},
      {VSPORT_EV_RTS, {0}},
      {VSPORT_EV_RING, {}},
      {VSPORT_EV_OPENCLOSE, {1}},
      {VSPORT_EV_TIMEOUTS, {1, 2, 3, 4, 5}},
      {VSPORT_EV_LINECONTROL, {1, 2, 7}},
      {VSPORT_EV_HANDFLOW, {9, 0x80, 100, 200}},
      {VSPORT_EV_SPECIALCHARS, {0x1A, 0, 0, 0, 0x11, 0x13}},
      {VSPORT_EV_BAUDRATE, {115200}},
      {VSPORT_EV_WAITMASK, {0x1FF}},
      {VSPORT_EV_BREAK, {1}},
  };
  for (const Event& e : cases)
    ASSERT_TRUE(stub.Fire("COM203", e.id, e.args.data(), int(e.args.size()))) << e.id;
  // Must stop the test on a mismatch, because the loop below indexes both vectors with the same i.
  ASSERT_EQ(cases.size(), recorder.events.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(cases[i].id, recorder.events[i].id);
    EXPECT_EQ(cases[i].args, recorder.events[i].args) << "event " << cases[i].id;
  }
  EXPECT_TRUE(ax.RemoveComPort());
}

TEST_F(VSPortAxTest, DataPassesBothWaysAndTheCallsReachTheControl) {
  ASSERT_EQ(S_OK, ax.Create(window, kPlaceholderId, &recorder));
  ASSERT_TRUE(ax.CreateComPort("COM204"));
  recorder.readOnData = true;
  // The recorder reads the data while the event is being delivered, so the text is complete once
  // this call returns.
  ASSERT_TRUE(stub.AppWrite("COM204", "hello\xff", 6));
  ASSERT_EQ(1u, recorder.events.size());
  EXPECT_EQ(std::vector<long>{6}, recorder.events[0].args);
  EXPECT_EQ(std::string("hello\xff", 6), recorder.read);

  const uint8_t bytes[] = {0x41, 0x00, 0xFF};
  EXPECT_EQ(3, ax.WriteToApp(bytes, 3));
  // The length is given because the data holds a zero byte, at which a plain literal would end.
  EXPECT_EQ(std::string("A\0\xff", 3), stub.TakeAll("COM204"));
  // With a limit of 0 the application side takes nothing and the write reports 0; -1 lifts the
  // limit again.
  stub.SetAcceptLimit(0);
  EXPECT_EQ(0, ax.WriteToApp(bytes, 3));
  stub.SetAcceptLimit(-1);

  ax.StartupCall();
  ax.LinkClosed();
  ax.SetStrictBaudrate(TRUE);
  ax.SetCreationOption(TRUE);
  // These calls are checked through the stub's counters. At least one is asked for, not exactly
  // one, since WriteToApp has already run twice.
  for (long id : {VSPORT_CREATECOMPORT, VSPORT_WRITETOAPP, VSPORT_READFROMAPP, VSPORT_LINKCLOSED, VSPORT_STARTUPCALL,
                  VSPORT_SETSTRICTBAUDRATE, VSPORT_SETCREATIONOPTION})
    EXPECT_LE(1, stub.CallCount("COM204", id)) << id;
  EXPECT_TRUE(ax.RemoveComPort());
}

TEST_F(VSPortAxTest, EventsAreFoundWithoutClassInfoByEnumeratingConnectionPoints) {
  stub.HideClassInfo(TRUE);
  const HRESULT hr = ax.Create(window, kPlaceholderId, &recorder);
  // Put back before the assertion, which leaves the test at once when it fails.
  stub.HideClassInfo(FALSE);
  ASSERT_EQ(S_OK, hr);
  ASSERT_TRUE(ax.CreateComPort("COM206"));
  const long state = 1;
  ASSERT_TRUE(stub.Fire("COM206", VSPORT_EV_BREAK, &state, 1));
  ASSERT_EQ(1u, recorder.events.size());
  EXPECT_EQ(VSPORT_EV_BREAK, recorder.events[0].id);
  EXPECT_TRUE(ax.RemoveComPort());
}

// The wrapper carries at most kMaxCallArgs arguments; a call with more never reaches the control
// (it would get arguments the wrapper did not copy).
TEST_F(VSPortAxTest, ACallWithMoreArgumentsThanTheWrapperCarriesIsRefused) {
  ASSERT_EQ(S_OK, ax.Create(window, kPlaceholderId, &recorder));
  ASSERT_TRUE(ax.CreateComPort("COM207"));
  uint8_t bytes[] = {0x31, 0x32, 0x33};
  VARIANT args[CVSPortAx::kMaxCallArgs + 2];
  // Each argument is first the number 3, matching the length of the byte block; the first one is
  // then turned into a pointer to that block.
  for (VARIANT& arg : args) {
    VariantInit(&arg);
    arg.vt = VT_I4;
    arg.lVal = 3;
  }
  args[0].vt = VT_BYREF | VT_UI1;
  args[0].pbVal = bytes;
  // Tries the first count beyond the bound and the one after it. The zero call count shows that
  // the wrapper itself refuses, before the control is reached.
  for (UINT count : {CVSPortAx::kMaxCallArgs + 1, CVSPortAx::kMaxCallArgs + 2}) {
    EXPECT_EQ(0, ax.Call(VSPORT_WRITETOAPP, args, count)) << count;
    EXPECT_EQ(0, stub.CallCount("COM207", VSPORT_WRITETOAPP)) << count;
  }
  EXPECT_EQ("", stub.TakeAll("COM207"));
  // The same call within the bound goes through.
  EXPECT_EQ(3, ax.Call(VSPORT_WRITETOAPP, args, CVSPortAx::kMaxCallArgs));
  EXPECT_EQ(1, stub.CallCount("COM207", VSPORT_WRITETOAPP));
  EXPECT_EQ("123", stub.TakeAll("COM207"));
  EXPECT_TRUE(ax.RemoveComPort());
}

// Create is not called here, so each method meets a wrapper without a control and has to answer
// with false, zero or null.
TEST_F(VSPortAxTest, AnEmptyWrapperAnswersFalseAndZero) {
  uint8_t buffer[4];
  long size = 4;
  EXPECT_FALSE(ax.CreateComPort("COM205"));
  EXPECT_FALSE(ax.RemoveComPort());
  EXPECT_EQ(0, ax.WriteToApp(buffer, 4));
  EXPECT_EQ(0, ax.ReadFromApp(buffer, &size));
  EXPECT_EQ(nullptr, ax.ControlWindow());
}

}  // namespace
