// The bus reset through a recording seam and through the real calls (no driver here), the minimised icon's place,
// and the dialog in-process: its template, its icons, and the buttons (reset keeps it open, Exit ends it).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BusReset.h"
#include "TolvaneDlg.h"

namespace {

// Runs the bus reset against a table of three replaceable calls: open, control and close. The
// fakes write what they are asked into one global record and fail on demand, while a second set
// forwards to the system and notes the outcome. The dialog test uses the fakes as well, driving a
// live modal dialog through messages it posts to itself and storing its findings in members that
// are checked after the dialog has ended. The record is shared, so Reset has to run before each
// scenario.
struct Recorded {
  std::wstring path;
  DWORD access = 0, share = 0, disposition = 0, attributes = 0;
  bool securityNull = false, templateNull = false;
  int opens = 0, ioctls = 0, closes = 0;
  DWORD code = 0;
  bool noBuffers = false, synchronous = false;
  HANDLE closed = nullptr;
};

Recorded g_rec;
bool g_deviceExists = true;
bool g_ioctlOk = true;
// Needs only to differ from null and INVALID_HANDLE_VALUE. It goes to the fakes and never to the
// system, so it does not have to be a real handle.
HANDLE const kFakeDevice = reinterpret_cast<HANDLE>(0x1234);

// On failure it behaves as the real call does: it sets the last error and returns
// INVALID_HANDLE_VALUE, not null.
HANDLE WINAPI FakeCreateFile(LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES sa, DWORD disposition,
                             DWORD attributes, HANDLE tmpl) {
  g_rec.opens++;
  g_rec.path = path;
  g_rec.access = access;
  g_rec.share = share;
  g_rec.securityNull = sa == nullptr;
  g_rec.disposition = disposition;
  g_rec.attributes = attributes;
  g_rec.templateNull = tmpl == nullptr;
  if (!g_deviceExists) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  return kFakeDevice;
}

BOOL WINAPI FakeDeviceIoControl(HANDLE h, DWORD code, LPVOID in, DWORD inSize, LPVOID out, DWORD outSize,
                                LPDWORD returned, LPOVERLAPPED ov) {
  g_rec.ioctls++;
  g_rec.code = code;
  // Also requires the handle that the fake open returned, so a control call on some other handle
  // fails this check too.
  g_rec.noBuffers = h == kFakeDevice && !in && inSize == 0 && !out && outSize == 0;
  g_rec.synchronous = ov == nullptr;
  if (returned) *returned = 0;
  return g_ioctlOk;
}

BOOL WINAPI FakeCloseHandle(HANDLE h) {
  g_rec.closes++;
  g_rec.closed = h;
  return TRUE;
}

const BusResetCalls kFakeCalls = {FakeCreateFile, FakeDeviceIoControl, FakeCloseHandle};

// Clears the counters and sets both outcomes together, so nothing carries over from an earlier
// test or an earlier half of the same one.
void Reset(bool exists, bool ioctlOk) {
  g_rec = Recorded();
  g_deviceExists = exists;
  g_ioctlOk = ioctlOk;
}

}  // namespace

TEST(BusReset, OpensTheControlDeviceAndSendsTheCodeWithoutBuffers) {
  Reset(true, true);
  ResetVirtualBus(kFakeCalls);
  EXPECT_EQ(g_rec.opens, 1);
  EXPECT_EQ(g_rec.path, L"\\\\.\\VSPControl");
  EXPECT_EQ(g_rec.access, static_cast<DWORD>(GENERIC_READ | GENERIC_WRITE));
  // A share mode of 0 asks for exclusive use of the device while the handle is open.
  EXPECT_EQ(g_rec.share, 0u);
  EXPECT_TRUE(g_rec.securityNull);
  EXPECT_EQ(g_rec.disposition, static_cast<DWORD>(OPEN_EXISTING));
  EXPECT_EQ(g_rec.attributes, static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
  EXPECT_TRUE(g_rec.templateNull);
  EXPECT_EQ(g_rec.ioctls, 1);
  // The device type 0x2A sits in the upper word and the function number is shifted left by two, so
  // 2 becomes 8; method and access add nothing because both are 0.
  EXPECT_EQ(g_rec.code, 0x002A0008u);
  // Device type 0x2A, function 2, buffered, any access.
  EXPECT_EQ(CTL_CODE(0x2A, 2, METHOD_BUFFERED, FILE_ANY_ACCESS), IOCTL_BUS_RESET);
  EXPECT_TRUE(g_rec.noBuffers);
  EXPECT_TRUE(g_rec.synchronous);
  EXPECT_EQ(g_rec.closes, 1);
  EXPECT_EQ(g_rec.closed, kFakeDevice);
}

// The two failures need different clean-up. A failed open leaves no handle, so neither a control
// call nor a close may follow. A refused control call comes after a successful open, so the handle
// still has to be closed.
TEST(BusReset, MissingDriverSendsNothingAndARefusalStillCloses) {
  Reset(false, true);
  ResetVirtualBus(kFakeCalls);
  EXPECT_EQ(g_rec.opens, 1);
  EXPECT_EQ(g_rec.ioctls, 0);
  EXPECT_EQ(g_rec.closes, 0);

  Reset(true, false);
  ResetVirtualBus(kFakeCalls);
  EXPECT_EQ(g_rec.ioctls, 1);
  EXPECT_EQ(g_rec.closes, 1);
}

namespace {

// The system's own calls, passed through with a record of what the reset asked and got.
struct Passed {
  std::wstring path;
  int opens = 0, ioctls = 0, closes = 0;
  HANDLE opened = nullptr;
  DWORD openError = 0;
};
Passed g_passed;

HANDLE WINAPI PassCreateFile(LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES sa, DWORD disposition,
                             DWORD attributes, HANDLE tmpl) {
  g_passed.opens++;
  g_passed.path = path;
  HANDLE h = SystemBusResetCalls().createFile(path, access, share, sa, disposition, attributes, tmpl);
  g_passed.opened = h;
  // Read straight after the open, before another call can replace it.
  g_passed.openError = GetLastError();
  return h;
}

BOOL WINAPI PassDeviceIoControl(HANDLE h, DWORD code, LPVOID in, DWORD inSize, LPVOID out, DWORD outSize,
                                LPDWORD returned, LPOVERLAPPED ov) {
  g_passed.ioctls++;
  return SystemBusResetCalls().deviceIoControl(h, code, in, inSize, out, outSize, returned, ov);
}

BOOL WINAPI PassCloseHandle(HANDLE h) {
  g_passed.closes++;
  return SystemBusResetCalls().closeHandle(h);
}

}  // namespace

TEST(BusReset, RealCallsWithoutTheDriverFailToOpenAndSendNothing) {
  // The driver is not installed here: the control device does not open, so nothing is sent
  // and there is nothing to close.
  const BusResetCalls passing = {PassCreateFile, PassDeviceIoControl, PassCloseHandle};
  g_passed = Passed();
  ResetVirtualBus(passing);
  EXPECT_EQ(g_passed.opens, 1);
  EXPECT_EQ(g_passed.path, L"\\\\.\\VSPControl");
  EXPECT_EQ(g_passed.opened, INVALID_HANDLE_VALUE);
  EXPECT_EQ(g_passed.openError, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(g_passed.ioctls, 0);
  EXPECT_EQ(g_passed.closes, 0);

  // With the system's table itself: the same failed open (its error is the last one).
  SetLastError(ERROR_SUCCESS);
  // The run above left the same error code behind, so it was cleared first; finding it again
  // proves that this run failed in the same way. No other system call may come between this one
  // and the check.
  ResetVirtualBus(SystemBusResetCalls());
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(BusReset, MinimisedIconIsCentred) {
  struct Case {
    RECT client;
    int cx, cy;
    LONG x, y;
  } cases[] = {
      {{0, 0, 100, 60}, 32, 32, 34, 14},
      {{0, 0, 33, 33}, 32, 32, 1, 1},
      {{0, 0, 32, 32}, 32, 32, 0, 0},
      {{0, 0, 0, 0}, 32, 32, -15, -15},
      {{10, 10, 60, 60}, 16, 16, 17, 17},  // relative to the client's own origin
  };
  for (const Case& c : cases) {
    // The expected values follow (extent - icon + 1) / 2, rounded towards zero: (100 - 32 + 1) / 2
    // is 34, and an empty client gives -31 / 2, which is -15. For the client that starts at 10
    // only its width of 50 counts: 35 / 2 is 17.
    POINT p = CenteredIconOrigin(c.client, c.cx, c.cy);
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.y, c.y);
  }
}

namespace {

const UINT WM_TEST_STEP = WM_APP + 40;

class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp("Tolvane") {}
};

class StepDlg : public CTolvaneDlg {
 public:
  BOOL OnInitDialog() override {
    BOOL r = CTolvaneDlg::OnInitDialog();
    // Posted, not called, so that the first step runs from the modal loop once initialisation has
    // finished.
    PostMessage(WM_TEST_STEP);
    return r;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TEST_STEP) {
      Step(stepCount++);
      return 0;
    }
    return CTolvaneDlg::WindowProc(message, wParam, lParam);
  }
  // Each message runs one step. Step 0 inspects the dialog, clicks the reset button twice and
  // queues an Enter key; step 1 reads the result and clicks Exit, which ends the modal loop.
  void Step(int n) {
    switch (n) {
      case 0:
        CheckTemplate();
        bigIcon = GetIcon(TRUE);
        smallIcon = GetIcon(FALSE);
        dragIcon = reinterpret_cast<HICON>(SendMessage(WM_QUERYDRAGICON));
        ::SendMessageA(::GetDlgItem(m_hWnd, IDOK), BM_CLICK, 0, 0);
        ::SendMessageA(::GetDlgItem(m_hWnd, IDOK), BM_CLICK, 0, 0);
        // The clicks were sent and not posted, so both resets are complete by now.
        resetsAfterClicks = g_rec.ioctls;
        stillOpenAfterClicks = IsWindowVisible();
        // Enter goes through the modal loop's dialog keys to the default button.
        ::PostMessageA(::GetDlgItem(m_hWnd, IDOK), WM_KEYDOWN, VK_RETURN, 0);
        // Queued behind the Enter key, so the key has been handled by the time step 1 counts the
        // resets.
        PostMessage(WM_TEST_STEP);
        break;
      case 1:
        resetsAfterEnter = g_rec.ioctls;
        ::SendMessageA(::GetDlgItem(m_hWnd, IDCANCEL), BM_CLICK, 0, 0);
        break;
      default:
        break;
    }
  }
  void CheckTemplate() {
    // The client size in dialog units; mapping turns it into pixels for the dialog's font, so the
    // check does not depend on the font's size.
    RECT dlu = {0, 0, 80, 46};
    MapDialogRect(m_hWnd, &dlu);
    CRect client;
    GetClientRect(&client);
    clientMatches = client.Width() == dlu.right && client.Height() == dlu.bottom;
    struct Ctrl {
      int id;
      const char* text;
      RECT place;  // x, y, width, height in dialog units
      DWORD kind;
    } ctrls[] = {{IDOK, "Tolvane", {7, 7, 66, 14}, BS_DEFPUSHBUTTON}, {IDCANCEL, "Exit", {7, 25, 66, 14}, BS_PUSHBUTTON}};
    controlsMatch = true;
    for (const Ctrl& c : ctrls) {
      HWND h = ::GetDlgItem(m_hWnd, c.id);
      char text[32] = {};
      ::GetWindowTextA(h, text, sizeof(text));
      RECT units = c.place;  // x, y, width, height: each mapped on its own, as the dialog manager does
      MapDialogRect(m_hWnd, &units);
      // Mapping the right edge as one number could be a pixel off through rounding. With 5 pixels
      // to 4 units, 7 becomes 9 and 66 becomes 83, together 92, whereas 73 would become 91.
      RECT want = {units.left, units.top, units.left + units.right, units.top + units.bottom};
      RECT got;
      ::GetWindowRect(h, &got);
      ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&got), 2);
      DWORD style = static_cast<DWORD>(::GetWindowLongA(h, GWL_STYLE));
      if (std::string(text) != c.text || !::EqualRect(&want, &got) || (style & BS_TYPEMASK) != c.kind) {
        controlsMatch = false;
        // The flag alone does not tell which control differs, so the details are printed.
        printf("control %d: '%s' (%ld,%ld,%ld,%ld) want (%ld,%ld,%ld,%ld) style %lx\n", c.id, text, got.left, got.top,
               got.right, got.bottom, want.left, want.top, want.right, want.bottom, style);
      }
    }
    char caption[32] = {};
    ::GetWindowTextA(m_hWnd, caption, sizeof(caption));
    captionMatches = std::string(caption) == "Tolvane";
    DWORD style = GetStyle();
    stylesMatch = (style & (WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME)) ==
                      static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME) &&
                  (GetExStyle() & WS_EX_APPWINDOW);
  }
  int stepCount = 0;
  HICON bigIcon = nullptr, smallIcon = nullptr, dragIcon = nullptr;
  int resetsAfterClicks = 0, resetsAfterEnter = 0;
  bool stillOpenAfterClicks = false, clientMatches = false, controlsMatch = false, captionMatches = false,
       stylesMatch = false;
};

}  // namespace

TEST(TolvaneDlg, ResetKeepsTheDialogOpenAndExitEndsIt) {
  TestApp app;
  Reset(true, true);
  StepDlg dlg;
  // Set before the dialog runs, so its clicks reach the fakes and not the system's calls.
  dlg.SetBusResetCalls(&kFakeCalls);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(dlg.captionMatches);
  EXPECT_TRUE(dlg.stylesMatch);
  EXPECT_TRUE(dlg.clientMatches);
  EXPECT_TRUE(dlg.controlsMatch);
  EXPECT_NE(dlg.bigIcon, nullptr);
  EXPECT_NE(dlg.smallIcon, nullptr);
  EXPECT_EQ(dlg.dragIcon, app.LoadIcon(IDR_MAINFRAME));
  EXPECT_EQ(dlg.resetsAfterClicks, 2);
  EXPECT_TRUE(dlg.stillOpenAfterClicks);
  // The counter runs on from the clicks: two of them plus one Enter.
  EXPECT_EQ(dlg.resetsAfterEnter, 3);
  // Each of the three resets opened the device anew and closed it again.
  EXPECT_EQ(g_rec.closes, 3);
}
