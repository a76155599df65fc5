// A port thread and its status window under Wine with the stand-in control: creation, the status
// view, the control's events running the link to a loopback server, the log and its saving, and
// removal (refused while the application holds the port, and not lost behind a message box).
#include <winsock2.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "PortTestApp.h"
#include "VirtualPortThread.h"
#include "VirtualPortTypes.h"
#include "VspStubFixture.h"
#include "WindowFinder.h"
#include "WindowShot.h"
#include "WinsockFixture.h"
#include "ports_res.h"

namespace {

constexpr char kServerAddress[] = "127.0.83.1";

CPortTestApp theApp("KesPortWindowTest");

std::string Name(int n) { return "COM" + std::to_string(n); }

// The control belongs to the port thread, so reading its text sends a message there and waits
// until that thread handles it. The buffer starts zeroed: an id with no control reads as an empty
// string, and text past 4095 characters is cut.
std::string ItemText(HWND window, int id) {
  char text[4096] = {};
  GetDlgItemTextA(window, id, text, sizeof text);
  return text;
}

std::string WindowText(HWND window) {
  char text[256] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// Binary mode keeps the "\r\n" pairs as they are on disk, so the result can be compared with the
// log text byte for byte. A file that cannot be opened also reads as an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A loopback TCP server that takes one connection and records what it receives.
class LoopbackServer {
 public:
  // The socket is already listening when this returns, so a port thread may connect at once, even
  // before the worker thread reaches accept.
  bool Start() {
    m_listen = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    // The port stays zero, which lets bind pick a free one; getsockname then reads back the number
    // that PortText hands out.
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = inet_addr(kServerAddress);
    if (bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return false;
    int size = sizeof addr;
    getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &size);
    m_port = ntohs(addr.sin_port);
    if (listen(m_listen, 1) != 0) return false;
    // The worker serves one connection and ends when recv returns 0 (peer closed) or an error, or
    // when accept fails because Stop closed the listening socket.
    m_thread = std::thread([this] {
      SOCKET s = accept(m_listen, nullptr, nullptr);
      if (s == INVALID_SOCKET) return;
      // From here Connected() is true and Send can be used from the test thread; the handle is
      // atomic because the two threads share it.
      m_client.store(s);
      char buffer[512];
      int n;
      while ((n = recv(s, buffer, sizeof buffer, 0)) > 0) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_received.append(buffer, size_t(n));
      }
    });
    return true;
  }
  // Closing the listening socket ends a waiting accept, and the shutdown ends a waiting recv; both
  // come before the join, which would otherwise wait on them. Handles are replaced by
  // INVALID_SOCKET as they are taken, so the destructor may run after an explicit Stop without
  // closing anything twice.
  void Stop() {
    if (m_listen != INVALID_SOCKET) closesocket(m_listen);
    m_listen = INVALID_SOCKET;
    SOCKET client = m_client.exchange(INVALID_SOCKET);
    if (client != INVALID_SOCKET) {
      shutdown(client, SD_BOTH);
      closesocket(client);
    }
    if (m_thread.joinable()) m_thread.join();
  }
  ~LoopbackServer() { Stop(); }
  // False when no client has been accepted or when not all bytes were taken. The length comes from
  // the string object, so zero bytes inside the data are sent too.
  bool Send(const std::string& data) {
    const SOCKET s = m_client.load();
    return s != INVALID_SOCKET && send(s, data.data(), int(data.size()), 0) == int(data.size());
  }
  std::string Received() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_received;
  }
  // Tells that a client was accepted and Stop has not run since; a peer that hangs up does not
  // turn it false.
  bool Connected() const { return m_client.load() != INVALID_SOCKET; }
  std::string PortText() const { return std::to_string(m_port); }

 private:
  SOCKET m_listen = INVALID_SOCKET;
  std::atomic<SOCKET> m_client{INVALID_SOCKET};
  std::thread m_thread;
  std::mutex m_lock;
  std::string m_received;
  int m_port = 0;
};

// A visible message box of the given thread, or null.
HWND FindMessageBox(DWORD threadId) {
  // The thread id keeps the search to boxes of the port thread under test.
  DialogQuery query;
  query.threadId = threadId;
  query.messageBox = true;
  return FindDialogWindow(query);
}

class PortWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    OleInitialize(nullptr);
    winsock.Start();
    theApp.UseRegistry();
    ASSERT_TRUE(stub.Load());
  }
  static void TearDownTestSuite() {
    theApp.ClearRegistry();
    winsock.Stop();
    OleUninitialize();
  }
  static inline WinsockSession winsock;
  // With the hook installed, messages are recorded for Texts() and answered in code, IDOK unless a
  // test sets another answer, so no box stops the port thread.
  void SetUp() override { PortMessages::Get().Install(IDOK); }
  // Cleans up after tests that leave their port in place. The application's close comes first
  // because a removal is refused while the port is held. Tests that delete the thread themselves
  // must set it to null, or it would be removed a second time here.
  void TearDown() override {
    if (thread) {
      stub.AppOpen(m_name.c_str(), FALSE);
      EXPECT_TRUE(Remove());
    }
    SetPortMessageHook(nullptr);
  }

  // Starts the port thread of COM<n> and waits for its creation step.
  void Start(int n, const std::string& tcpPort, int flags) {
    m_name = Name(n);
    thread = new CVirtualPortThread;
    thread->SetParameters(kServerAddress, tcpPort.c_str(), m_name.c_str(), flags);
    ASSERT_TRUE(thread->Start());
    // Not busy means that the creation step is over, not that it succeeded; tests that depend on
    // the result check IsCreated().
    ASSERT_TRUE(test_pump::PumpUntil([&] { return !thread->IsBusy(); }));
    // The handle is kept separately so that IsWindow can still be asked about it after the thread
    // object is deleted.
    window = thread->StatusWindow().m_hWnd;
  }
  // Asks for the removal and waits for it; true when the port is gone and the thread ended.
  bool Remove() {
    thread->RequestRemoval();
    // On a timeout or a refusal the thread object is left alone, so the caller can try again, as
    // the COM215 test does after the application's close.
    if (!test_pump::PumpUntil([&] { return !thread->IsBusy(); })) return false;
    if (thread->IsCreated()) return false;
    // The object may be deleted only after its thread has ended, since that thread runs on it
    // until then.
    thread->WaitForEnd();
    delete thread;
    thread = nullptr;
    return true;
  }
  void ShowStatus() {
    thread->ShowStatus();
    ASSERT_TRUE(test_pump::PumpUntil([&] { return thread->StatusWindow().StatusVisible(); }));
  }
  // SendMessage returns after the port thread has handled the click, so its effect on other
  // controls can be checked on the next line without pumping.
  void Click(int id) { SendMessageA(GetDlgItem(window, id), BM_CLICK, 0, 0); }

  static VspStub stub;
  CVirtualPortThread* thread = nullptr;
  HWND window = nullptr;
  std::string m_name;
};

VspStub PortWindowTest::stub;

TEST_F(PortWindowTest, CreationFillsTheWindowAndHidesIt) {
  Start(211, "9203", PORTFLAG_RFC2217 | PORTFLAG_STRICTBAUD);
  ASSERT_TRUE(thread->IsCreated());
  ASSERT_TRUE(IsWindow(window));
  EXPECT_FALSE(IsWindowVisible(window));
  // The creation title stays until the status view is first shown, which changes it to "Virtual
  // Port Status: ...".
  EXPECT_EQ("Creating Virtual Port: COM211", WindowText(window));
  EXPECT_EQ("Closed", ItemText(window, IDC_PORT_STATUS));
  EXPECT_EQ("9203", ItemText(window, IDC_PORT_TCP));
  EXPECT_EQ("0", ItemText(window, IDC_PORT_RX));
  EXPECT_EQ("0", ItemText(window, IDC_PORT_TX));
  EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(window, IDC_PORT_RFC2217));
  EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(window, IDC_PORT_STRICT));
  EXPECT_EQ(BST_UNCHECKED, IsDlgButtonChecked(window, IDC_PORT_LOGGING));
  // Saving and clearing are disabled while logging is off; the COM213 test shows that ticking the
  // logging box enables both.
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, IDC_PORT_SAVE)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, IDC_PORT_CLEAR)));
  EXPECT_EQ(1, stub.CallCount("COM211", VSPORT_SETSTRICTBAUDRATE));
  EXPECT_EQ(1, stub.CallCount("COM211", VSPORT_SETCREATIONOPTION));
  HWND control = thread->StatusWindow().Control().ControlWindow();
  ASSERT_NE(nullptr, control);
  EXPECT_EQ(window, GetParent(control));
  EXPECT_TRUE(PortMessages::Get().Texts().empty());
}

TEST_F(PortWindowTest, TheStatusViewShowsAndHides) {
  Start(212, "9100", 0);
  ShowStatus();
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ("Virtual Port Status: COM212", WindowText(window));
  EXPECT_EQ("Port Status", ItemText(window, IDC_PORT_STATUS_LABEL));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, IDCANCEL)));
  EXPECT_EQ(BST_UNCHECKED, IsDlgButtonChecked(window, IDC_PORT_STRICT));
  Shot(window, "port_status.png");
  ShowStatus();  // a second time restarts the timer; still shown
  EXPECT_TRUE(IsWindowVisible(window));
  Click(IDOK);
  EXPECT_TRUE(test_pump::PumpUntil([&] { return !thread->StatusWindow().StatusVisible(); }));
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_TRUE(IsWindow(window));  // hidden, never destroyed this way
  ShowStatus();
  SendMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_TRUE(IsWindow(window));
}

TEST_F(PortWindowTest, TheApplicationsTrafficRunsOverTheLinkAndIsLogged) {
  LoopbackServer server;
  ASSERT_TRUE(server.Start());
  Start(213, server.PortText(), 0);
  Click(IDC_PORT_LOGGING);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, IDC_PORT_SAVE)));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, IDC_PORT_CLEAR)));

  ASSERT_TRUE(stub.AppOpen("COM213", TRUE));
  // No pumping is needed: the link is up by the time AppOpen returns. The server's side does need
  // a wait, because its accept runs on the worker thread.
  EXPECT_EQ("Open", ItemText(window, IDC_PORT_STATUS));
  ASSERT_TRUE(test_pump::PumpUntil([&] { return server.Connected(); }));
  ASSERT_TRUE(stub.AppWrite("COM213", "hello", 5));
  EXPECT_TRUE(test_pump::PumpUntil([&] { return server.Received() == "hello"; }));
  ASSERT_TRUE(server.Send("abc"));
  EXPECT_TRUE(test_pump::PumpUntil([&] { return thread->StatusWindow().RxCount() == 3; }));
  EXPECT_EQ("abc", stub.TakeAll("COM213"));
  const long rate = 9600;
  ASSERT_TRUE(stub.Fire("COM213", VSPORT_EV_BAUDRATE, &rate, 1));

  // Lines logged while the window is hidden wait for the status view's timer.
  EXPECT_EQ("", thread->StatusWindow().LogText().str());
  ShowStatus();
  // A log entry starts with its line break instead of ending with one, so the text begins with
  // "\r\n" and has none after "(9600)".
  const std::string expected =
      "\r\n*** Virtual port (COM213) opened ***\r\nPort received 5 byte(s).\r\nGot 3 byte(s) from remote device"
      "\r\nBaudrate  modified (9600)";
  EXPECT_TRUE(test_pump::PumpUntil([&] { return thread->StatusWindow().LogText().str() == expected; }))
      << thread->StatusWindow().LogText().str();
  EXPECT_TRUE(test_pump::PumpUntil([&] { return ItemText(window, IDC_PORT_TX) == "5" && ItemText(window, IDC_PORT_RX) == "3"; }));
  Shot(window, "port_status_log.png");

  ASSERT_TRUE(stub.AppOpen("COM213", FALSE));
  EXPECT_EQ("Closed", ItemText(window, IDC_PORT_STATUS));
  EXPECT_EQ(1, stub.CallCount("COM213", VSPORT_LINKCLOSED));
  EXPECT_TRUE(test_pump::PumpUntil([&] {
    // The size comparison comes first because substr throws when its start lies beyond the end of
    // the string.
    const std::string log = thread->StatusWindow().LogText().str();
    return log.size() > expected.size() && log.substr(expected.size()) == "\r\n*** Virtual port (COM213) closed ***\r\n";
  }));
  EXPECT_TRUE(PortMessages::Get().Texts().empty());
}

TEST_F(PortWindowTest, TheLogIsSavedAsTextAndAnExistingFileIsOnlyReplacedWhenTheUserAgrees) {
  LoopbackServer server;
  ASSERT_TRUE(server.Start());
  Start(214, server.PortText(), 0);
  Click(IDC_PORT_LOGGING);
  ShowStatus();
  ASSERT_TRUE(stub.AppOpen("COM214", TRUE));
  const std::string log = "\r\n*** Virtual port (COM214) opened ***";
  ASSERT_TRUE(test_pump::PumpUntil([&] { return thread->StatusWindow().LogText().str() == log; }));

  const std::string path = "kes_port_window_test_log.txt";
  // A file left by an earlier run would bring up the overwrite question on the first save, which
  // must pass without a message.
  std::remove(path.c_str());
  CVirtualPortDlg& dlg = thread->StatusWindow();
  EXPECT_EQ(PortLogSave::Saved, dlg.SaveLogAs(path.c_str()));
  EXPECT_EQ(log, ReadFile(path));
  EXPECT_TRUE(PortMessages::Get().Texts().empty());

  // Emptying the log first makes the next check meaningful: had the declined save written anyway,
  // the file would now be empty instead of holding the old text.
  Click(IDC_PORT_CLEAR);
  EXPECT_EQ("", dlg.LogText().str());
  PortMessages::Get().Answer(IDNO);
  EXPECT_EQ(PortLogSave::Declined, dlg.SaveLogAs(path.c_str()));
  EXPECT_EQ(log, ReadFile(path));
  ASSERT_EQ(1u, PortMessages::Get().Texts().size());
  EXPECT_EQ("The file \"" + path + "\" already exists.  Overwrite file?", PortMessages::Get().Texts()[0]);

  PortMessages::Get().Answer(IDYES);
  EXPECT_EQ(PortLogSave::Saved, dlg.SaveLogAs(path.c_str()));
  EXPECT_EQ("", ReadFile(path));  // saved right after Clear: empty
  std::remove(path.c_str());

  // Drops the overwrite questions so that the failure text is the one at index 0.
  PortMessages::Get().Clear();
  EXPECT_EQ(PortLogSave::OpenFailed, dlg.SaveLogAs("no_such_dir_kes\\x\\log.txt"));
  ASSERT_EQ(1u, PortMessages::Get().Texts().size());
  EXPECT_EQ("Unable to open the requested file.", PortMessages::Get().Texts()[0]);
}

TEST_F(PortWindowTest, RemovalIsRefusedWhileTheApplicationHoldsThePort) {
  LoopbackServer server;
  ASSERT_TRUE(server.Start());
  Start(215, server.PortText(), 0);
  ASSERT_TRUE(stub.AppOpen("COM215", TRUE));
  ASSERT_TRUE(test_pump::PumpUntil([&] { return server.Connected(); }));
  thread->RequestRemoval();
  ASSERT_TRUE(test_pump::PumpUntil([&] { return !thread->IsBusy(); }));
  EXPECT_TRUE(thread->IsCreated());
  EXPECT_TRUE(IsWindow(window));
  EXPECT_TRUE(stub.PortExists("COM215"));
  EXPECT_EQ("Closed", ItemText(window, IDC_PORT_STATUS));  // the link was closed by the attempt
  // The refused attempt leaves port and thread usable, so once the application lets go, a second
  // removal goes through.
  ASSERT_TRUE(stub.AppOpen("COM215", FALSE));
  EXPECT_TRUE(Remove());
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(stub.PortExists("COM215"));
}

TEST_F(PortWindowTest, ACreationThatFailsTellsTheUserAndWaitsForItsRemoval) {
  stub.RefuseCreate("COM216", TRUE);
  Start(216, "9100", 0);
  EXPECT_FALSE(thread->IsCreated());
  EXPECT_FALSE(thread->IsBusy());
  ASSERT_EQ(1u, PortMessages::Get().Texts().size());
  EXPECT_EQ("Error creating virtual port \"COM216\".", PortMessages::Get().Texts()[0]);
  // A failed creation still leaves a running thread, which has to be removed like that of a
  // working port.
  EXPECT_TRUE(Remove());
  stub.RefuseCreate("COM216", FALSE);
}

// A removal asked while the port thread shows a real message box (here: the link could not be
// opened) is carried out once the box is closed.
TEST_F(PortWindowTest, ARemovalAskedDuringAMessageBoxIsNotLost) {
  SetPortMessageHook(nullptr);
  // A loopback port that nobody listens on.
  LoopbackServer closed;
  // Binding and closing again yields a port number that was free a moment ago, so the connect is
  // refused.
  ASSERT_TRUE(closed.Start());
  const std::string port = closed.PortText();
  closed.Stop();
  Start(217, port, 0);
  DWORD portThreadId = thread->m_nThreadID;
  // The application opens the port on a thread of its own because AppOpen does not return while
  // the port thread sits in the message box; the test thread has to stay free to find and close
  // that box.
  std::thread app([] { stub.AppOpen("COM217", TRUE); });
  HWND box = nullptr;
  auto findBox = [&] {
    box = FindMessageBox(portThreadId);
    return box != nullptr;
  };
  ASSERT_TRUE(test_pump::PumpUntil(findBox));
  char text[512] = {};
  GetDlgItemTextA(box, window_finder::kBoxTextId, text, sizeof text);
  EXPECT_NE(std::string::npos, std::string(text).find("Unable to open virtual port \"COM217\"")) << text;
  Shot(box, "port_link_error.png");
  thread->RequestRemoval();
  // The application closes the port while the box is shown (its events still arrive); the
  // removal asked meanwhile has reached the box's own loop, which drops thread messages.
  ASSERT_TRUE(stub.AppOpen("COM217", FALSE));
  EXPECT_TRUE(thread->IsBusy());
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  // Joined only after the box has been told to close; before that, the open call would still be
  // waiting.
  app.join();
  ASSERT_TRUE(test_pump::PumpUntil([&] { return !thread->IsBusy(); }));
  EXPECT_FALSE(thread->IsCreated());
  thread->WaitForEnd();
  delete thread;
  thread = nullptr;
}

}  // namespace

namespace {

// A port thread whose loop ends without a removal still gives its port up.
TEST_F(PortWindowTest, AThreadThatEndsOtherwiseGivesItsPortUp) {
  Start(218, "9100", 0);
  ASSERT_TRUE(thread->IsCreated());
  // WM_QUIT ends the thread's message loop directly, without RequestRemoval.
  ASSERT_TRUE(PostThreadMessageA(thread->m_nThreadID, WM_QUIT, 0, 0));
  thread->WaitForEnd();
  EXPECT_TRUE(thread->HasEnded());
  EXPECT_FALSE(thread->IsCreated());
  EXPECT_FALSE(thread->IsBusy());
  EXPECT_FALSE(stub.PortExists("COM218"));
  delete thread;
  thread = nullptr;
}

}  // namespace

namespace {

// In RFC 2217 mode the window's link announces its options, sends the application's settings
// and doubles data bytes FF; the server's Telnet commands are logged, not delivered.
TEST_F(PortWindowTest, AnRfc2217PortSpeaksTelnetToTheServer) {
  LoopbackServer server;
  ASSERT_TRUE(server.Start());
  Start(219, server.PortText(), PORTFLAG_RFC2217);
  Click(IDC_PORT_LOGGING);
  ASSERT_TRUE(stub.AppOpen("COM219", TRUE));
  // The length is given because the text contains a zero byte, which would otherwise end the
  // string after two bytes.
  const std::string will("\xFF\xFB\x00\xFF\xFB\x2C", 6);
  EXPECT_TRUE(test_pump::PumpUntil([&] { return server.Received() == will; }));
  const long rate = 115200;
  ASSERT_TRUE(stub.Fire("COM219", VSPORT_EV_BAUDRATE, &rate, 1));
  // The rate travels as four bytes, highest first: 115200 is 0x0001C200, hence 00 01 C2 00 between
  // the command header and the closing FF F0.
  const std::string baud("\xFF\xFA\x2C\x01\x00\x01\xC2\x00\xFF\xF0", 10);
  EXPECT_TRUE(test_pump::PumpUntil([&] { return server.Received() == will + baud; }));
  ASSERT_TRUE(stub.AppWrite("COM219", "\x41\xFF\x42", 3));
  EXPECT_TRUE(test_pump::PumpUntil([&] { return server.Received() == will + baud + std::string("\x41\xFF\xFF\x42", 4); }));
  // The three bytes written became four on the wire, and those are counted; the 6 bytes of options
  // and 10 of the baud rate are not.
  EXPECT_EQ(4, thread->StatusWindow().TxCount());

  ASSERT_TRUE(server.Send(std::string("\xFF\xFB\x01Z", 4)));
  // Received bytes are counted before Telnet commands are taken out: four arrive, while the
  // application gets just the "Z".
  EXPECT_TRUE(test_pump::PumpUntil([&] { return thread->StatusWindow().RxCount() == 4; }));
  EXPECT_TRUE(test_pump::PumpUntil([&] { return stub.TakeAll("COM219") == "Z"; }));
  ShowStatus();
  EXPECT_TRUE(test_pump::PumpUntil([&] {
    return thread->StatusWindow().LogText().str().find("Received Telnet command from server:\r\n\t0xFF 0xFB 0x01 ") !=
           std::string::npos;
  })) << thread->StatusWindow().LogText().str();
}

}  // namespace

namespace {

// What the log box is handed by WM_SETTEXT and by EM_REPLACESEL (on the port thread).
std::atomic<long> g_setTextChars{0};
// Atomic because the window procedure adds to the counters on the port thread while the test
// thread reads them.
std::atomic<long> g_replacedChars{0};
WNDPROC g_logBoxProc = nullptr;

// Counts the characters of both kinds of text message, then passes everything on to the original
// procedure, so the box behaves as before.
LRESULT CALLBACK CountingLogBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETTEXT && lParam) g_setTextChars += long(std::strlen(reinterpret_cast<const char*>(lParam)));
  if (message == EM_REPLACESEL && lParam) g_replacedChars += long(std::strlen(reinterpret_cast<const char*>(lParam)));
  return CallWindowProcA(g_logBoxProc, box, message, wParam, lParam);
}

// Each tick of the status timer hands the log box only the text added since the last one, and
// the box takes more than an edit control's default limit.
TEST_F(PortWindowTest, EachTickAddsOnlyTheNewLogTextAndTheLogHasNoSizeLimit) {
  LoopbackServer server;
  ASSERT_TRUE(server.Start());
  Start(220, server.PortText(), 0);
  Click(IDC_PORT_LOGGING);
  ShowStatus();
  ASSERT_TRUE(stub.AppOpen("COM220", TRUE));
  std::string expected = "\r\n*** Virtual port (COM220) opened ***";
  ASSERT_TRUE(test_pump::PumpUntil([&] { return thread->StatusWindow().LogText().str() == expected; }));
  // This much text was logged before the counting began and is subtracted at the end.
  const size_t before = expected.size();
  HWND logBox = GetDlgItem(window, IDC_PORT_LOG);
  g_logBoxProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(logBox, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingLogBoxProc)));
  ASSERT_NE(nullptr, g_logBoxProc);
  long rate = 1200;
  // Four rounds of 500 entries at 27 characters each, the rates 1200 to 3199 all having four
  // digits, add 54000 characters to the first 38.
  for (int tick = 0; tick < 4; ++tick) {
    for (int i = 0; i < 500; ++i, ++rate) {
      ASSERT_TRUE(stub.Fire("COM220", VSPORT_EV_BAUDRATE, &rate, 1));
      expected += "\r\nBaudrate  modified (" + std::to_string(rate) + ")";
    }
    // Waits for at least one tick between the rounds.
    ASSERT_TRUE(test_pump::PumpUntil([&] { return thread->StatusWindow().LogText().str() == expected; }))
        << thread->StatusWindow().LogText().str().size() << " of " << expected.size();
  }
  EXPECT_GT(expected.size(), 32767u);
  // A single whole-text update would show up here, and appending old text again would push the
  // other counter above the 54000 new characters.
  EXPECT_EQ(0, g_setTextChars.load());
  EXPECT_EQ(long(expected.size() - before), g_replacedChars.load());
  Shot(window, "port_status_long_log.png");
  // The original procedure goes back in before TearDown removes the port and its window.
  SetWindowLongPtrA(logBox, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_logBoxProc));
}

}  // namespace
