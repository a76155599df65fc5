// Windows: the object found from its handle through every lifetime of window and object and on
// the window's own thread only, Default(), reflection to the child's object, commands dropped by
// their update rule, and the end of a window.
#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

#include "AfxWin.h"
#include "FrameworkTestRes.h"
#include "MessagePump.h"

namespace {

// HandleCommand accepts all three ids, while HandleUpdateCmdUI knows only the first two. A command
// missing from the commands list was therefore stopped before HandleCommand, not turned down by
// it.
const UINT kCmdEnabled = 40001;
const UINT kCmdDisabled = 40002;
const UINT kCmdNoRule = 40003;

// The answer 1234 to WM_APP + 1 is the marker of these tests: a window gives it only while its
// messages reach such an object, otherwise the default answer is 0.
class RecordingWnd : public CWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_APP + 1:
        return 1234;
      case WM_SETTEXT:
        setTextSeen = true;
        // Without this call the new title would never be stored, and the later GetWindowText in
        // the test would still give the old one.
        return Default();  // the system stores the text
      default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
  }
  BOOL HandleCommand(UINT nID, int nCode) override {
    // Recorded before the id is judged, so even a command that is then refused with FALSE shows up
    // in the lists. Id 7 is accepted for the reflection test.
    commands.push_back(nID);
    codes.push_back(nCode);
    return nID == kCmdEnabled || nID == kCmdDisabled || nID == kCmdNoRule || nID == 7;
  }
  BOOL HandleUpdateCmdUI(CCmdUI* pCmdUI) override {
    switch (pCmdUI->m_nID) {
      case kCmdEnabled:
        pCmdUI->Enable(TRUE);
        return TRUE;
      case kCmdDisabled:
        pCmdUI->Enable(FALSE);
        return TRUE;
      default:
        // FALSE means that no rule exists for the id, which differs from a rule that disables: the
        // command still runs, but its menu item can be grayed on request.
        return FALSE;
    }
  }
  // Only a flag is set, since most of these objects live on the stack or inside a scene.
  // SelfDeletingWnd overrides this for an object made with new.
  void PostNcDestroy() override { postNcDestroyed = true; }
  bool setTextSeen = false;
  bool postNcDestroyed = false;
  std::vector<UINT> commands;
  std::vector<int> codes;
};

// A child that takes the notifications its parent reflects to it.
class ReflectingChild : public CWnd {
 public:
  // The message is recorded even when the child then declines it with FALSE, and in that case
  // *pResult stays untouched. The value 77 lets the test tell the child's result from a default
  // one.
  BOOL OnChildNotify(UINT message, WPARAM, LPARAM, LRESULT* pResult) override {
    reflected.push_back(message);
    if (message == WM_COMMAND && !takeCommands) return FALSE;
    *pResult = 77;
    return TRUE;
  }
  BOOL IsCommandBar() const override { return commandBar; }
  std::vector<UINT> reflected;
  bool takeCommands = true;
  bool commandBar = false;
};

// EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value. After a
// failed creation the caller gets the object's m_hWnd as it is, so tests that depend on the window
// check it themselves.
HWND CreateTopLevel(CWnd& w, const char* title = "fw-test") {
  EXPECT_TRUE(w.CreateEx(0, nullptr, title, WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr));
  return w.m_hWnd;
}

}  // namespace

TEST(Window, ObjectIsFoundFromItsHandle) {
  RecordingWnd w;
  HWND h = CreateTopLevel(w);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(h), &w);
  EXPECT_EQ(CWnd::FromHandle(h), &w);
  EXPECT_EQ(w.SendMessage(WM_APP + 1), 1234);
  // This sends WM_SETTEXT through RecordingWnd::WindowProc, so the flag and the text read back
  // together show that the object saw the message and that Default() passed it on.
  w.SetWindowText("changed");
  EXPECT_TRUE(w.setTextSeen);
  CString text;
  w.GetWindowText(text);
  EXPECT_EQ(text, "changed");
  EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
  w.DestroyWindow();
  EXPECT_TRUE(w.postNcDestroyed);
  EXPECT_EQ(w.m_hWnd, nullptr);
  EXPECT_EQ(w.GetSafeHwnd(), nullptr);
}

// A parent, owner, place or menu that the caller leaves out (a NULL object pointer) stands for
// no handle, without a call through the NULL pointer.
TEST(Window, LeftOutObjectsStandForNoHandle) {
  EXPECT_EQ(AfxGetSafeHwnd(nullptr), nullptr);
  EXPECT_EQ(AfxGetSafeHmenu(nullptr), nullptr);
  CMenu menu;
  // An object that exists but has no menu yet gives the same answer as no object at all.
  EXPECT_EQ(AfxGetSafeHmenu(&menu), nullptr);
  ASSERT_TRUE(menu.CreatePopupMenu());
  EXPECT_EQ(AfxGetSafeHmenu(&menu), menu.m_hMenu);

  CWnd top;
  ASSERT_TRUE(top.CreateEx(0, nullptr, "fw-null-parent", WS_POPUP, CRect(10, 10, 110, 60), nullptr, 0));
  EXPECT_EQ(AfxGetSafeHwnd(&top), top.m_hWnd);
  EXPECT_EQ(::GetParent(top.m_hWnd), nullptr);
  CWnd child;
  ASSERT_TRUE(child.CreateEx(0, nullptr, "", WS_CHILD, CRect(0, 0, 20, 20), &top, 7));
  child.SetParent(nullptr);  // no parent: the child window leaves its parent
  EXPECT_FALSE(::IsChild(top.m_hWnd, child.m_hWnd));
  // Here the NULL is the window to be placed behind. The zero width and height are ignored because
  // of SWP_NOSIZE; only the position 30, 40 counts.
  EXPECT_TRUE(top.SetWindowPos(nullptr, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE));
  top.CenterWindow(nullptr);  // no owner: centred in the work area
  CClientDC screen(nullptr);  // no window: the screen
  EXPECT_NE(screen.m_hDC, nullptr);
  // The child left its parent above, so destroying top would no longer take it along; it has to be
  // destroyed by itself.
  child.DestroyWindow();
  top.DestroyWindow();
}

TEST(Window, ForeignWindowsGetTemporaryWrappersUntilIdle) {
  // Made with the plain API call, so no CWnd knows this window and FromHandle has to supply a
  // wrapper.
  HWND h = CreateWindowExA(0, "STATIC", "plain", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(h, nullptr);
  CWnd* temp = CWnd::FromHandle(h);
  ASSERT_NE(temp, nullptr);
  EXPECT_EQ(temp->m_hWnd, h);
  EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
  EXPECT_EQ(CWnd::FromHandle(h), temp);  // the same wrapper until idle time
  // The wrapper is dropped here, so temp must not be used from this line on. The lookups that
  // follow can then only find what SubclassWindow binds.
  AfxDeleteTempWindows();
  CWnd owner;
  EXPECT_TRUE(owner.SubclassWindow(h));
  EXPECT_EQ(CWnd::FromHandle(h), &owner);
  // The window itself goes on living after this; only its tie to owner ends, which is why it is
  // destroyed separately by its handle.
  owner.UnsubclassWindow();
  EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
  DestroyWindow(h);
  AfxDeleteTempWindows();
}

namespace {

// Answers the marker message as RecordingWnd does: a dialog object of the lookup cases.
class MarkedDlg : public CDialog {
 public:
  MarkedDlg() : CDialog(IDD_FW_TEST) {}
  // The exchange ties combo to the dialog's control. That is why the dialog case expects combo as
  // the object of that control, while the edit control, which is not named here, has none.
  void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_FW_COMBO, combo); }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    return message == WM_APP + 1 ? 1234 : CDialog::WindowProc(message, wParam, lParam);
  }
  RecordingWnd combo;
};

// Such an object must come from new, and its pointer is dead once its window has been destroyed.
class SelfDeletingWnd : public RecordingWnd {
 public:
  void PostNcDestroy() override { delete this; }
};

// The windows and objects of one lifetime case, made fresh for each; what is left is destroyed
// at the end, the windows first.
struct LookupScene {
  // Every case starts with one window that no object knows, whether or not its steps use it.
  LookupScene() { plain = MakePlain(); }
  // This body runs before the destructors of a, b and dialog, so windows they are only tied to go
  // first. The IsWindow check is needed because several cases destroy plain themselves, and child
  // stays NULL in most.
  ~LookupScene() {
    for (HWND h : {plain, child})
      if (h && IsWindow(h)) DestroyWindow(h);
  }
  // For a child window the menu argument of the call carries its id, hence the cast; a popup is
  // made with id 0, which means no menu. The one-letter text matters too: a case later expects a
  // text length of 1.
  static HWND MakePlain(HWND parent = nullptr, int id = 0) {
    return CreateWindowExA(0, "STATIC", "p", parent ? WS_CHILD : WS_POPUP, 0, 0, 10, 10, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  }
  RecordingWnd a, b;
  MarkedDlg dialog;
  HWND plain = nullptr;  // a window without an object, of a class of the system
  HWND child = nullptr;
};

// What the lookups of one handle give after a case's steps: the object (NULL: none; FromHandle
// then gives a wrapper of the handle) and whether the object takes the window's messages.
struct Bound {
  // When object is NULL, takesMessages is not looked at; the cases set it to false there.
  HWND hWnd;
  CWnd* object;
  bool takesMessages;
};

// The steps run against a fresh scene and return the handles to look up, including handles of
// windows already destroyed. The name goes into the trace of a failure.
struct LookupCase {
  const char* name;
  std::function<std::vector<Bound>(LookupScene&)> steps;
};

// A window of a thread of its own, with its object, kept until the test lets it go.
class WindowOfAnotherThread {
 public:
  // The constructor returns after the event is signalled, so handle, object and seenOnItsThread
  // are set before the test reads them. If the window is not made within 10 seconds the wait fails
  // the test.
  WindowOfAnotherThread() {
    thread_ = std::thread([this] {
      // The object lives on the stack of the thread that made the window, so its destructor also
      // runs there. The system lets only the owning thread destroy a window.
      RecordingWnd own;
      CreateTopLevel(own, "fw-other-thread");
      handle = own.m_hWnd;
      seenOnItsThread = CWnd::FromHandlePermanent(own.m_hWnd) == &own;
      object = &own;
      SetEvent(made_);
      // No messages are dispatched during this wait, so a message sent to the window from another
      // thread would get no answer until the thread moves on. Tests should only look the handle
      // up.
      WaitForSingleObject(release_, 10000);
      object = nullptr;
    });
    EXPECT_EQ(WaitForSingleObject(made_, 10000), WAIT_OBJECT_0) << "the other thread's window";
  }
  // The order matters: the thread waits on release_, so it must be signalled, then joined, and
  // only then may the handles be closed. Destroying a std::thread that was not joined would end
  // the program.
  ~WindowOfAnotherThread() {
    SetEvent(release_);
    thread_.join();
    CloseHandle(made_);
    CloseHandle(release_);
  }
  HWND handle = nullptr;
  CWnd* object = nullptr;
  bool seenOnItsThread = false;

 private:
  HANDLE made_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE release_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::thread thread_;
};

// To add a case, act on the scene and return what each handle should give afterwards. For example
// {s.plain, &s.b, false} means that lookups find b, but the marker message is answered by the
// window's own procedure.
const LookupCase kLookupCases[] = {
    {"made by its object",
     [](LookupScene& s) -> std::vector<Bound> {
       CreateTopLevel(s.a);
       return {{s.a.m_hWnd, &s.a, true}};
     }},
    {"a child made by its object",
     [](LookupScene& s) -> std::vector<Bound> {
       CreateTopLevel(s.a);
       EXPECT_TRUE(s.b.Create("STATIC", "c", 0, CRect(0, 0, 20, 20), &s.a, 55));
       // The parent is listed as well, to show that binding the child leaves the parent's own
       // binding in place.
       return {{s.a.m_hWnd, &s.a, true}, {s.b.m_hWnd, &s.b, true}};
     }},
    {"subclassed",
     [](LookupScene& s) -> std::vector<Bound> {
       EXPECT_TRUE(s.a.SubclassWindow(s.plain));
       return {{s.plain, &s.a, true}};
     }},
    {"subclassed, then unsubclassed",
     [](LookupScene& s) -> std::vector<Bound> {
       EXPECT_TRUE(s.a.SubclassWindow(s.plain));
       EXPECT_EQ(s.a.UnsubclassWindow(), s.plain);
       return {{s.plain, nullptr, false}};
     }},
    {"a dialog item subclassed",
     [](LookupScene& s) -> std::vector<Bound> {
       CreateTopLevel(s.a);
       // Keeping the handle in the scene lets its destructor clean up, and id 56 is what
       // SubclassDlgItem searches for among the children of a.
       s.child = LookupScene::MakePlain(s.a.m_hWnd, 56);
       EXPECT_TRUE(s.b.SubclassDlgItem(56, &s.a));
       return {{s.child, &s.b, true}};
     }},
    {"attached",
     [](LookupScene& s) -> std::vector<Bound> {
       EXPECT_TRUE(s.a.Attach(s.plain));
       // Attach ties the handle to the object without replacing the window procedure. The marker
       // message therefore reaches the STATIC class, which answers 0 instead of 1234.
       return {{s.plain, &s.a, false}};
     }},
    {"attached, detached, attached to another object",
     [](LookupScene& s) -> std::vector<Bound> {
       EXPECT_TRUE(s.a.Attach(s.plain));
       // The handle has to be let go first, as a window holds one object at a time; the case of
       // the refused second object shows the other outcome.
       EXPECT_EQ(s.a.Detach(), s.plain);
       EXPECT_TRUE(s.b.Attach(s.plain));
       return {{s.plain, &s.b, false}};
     }},
    {"a second object refused",
     [](LookupScene& s) -> std::vector<Bound> {
       EXPECT_TRUE(s.a.SubclassWindow(s.plain));
       EXPECT_FALSE(s.b.Attach(s.plain));
       EXPECT_FALSE(s.b.SubclassWindow(s.plain));
       // A refusal must leave b without a handle, and the returned entry checks that the first
       // binding to a survived both attempts.
       EXPECT_EQ(s.b.m_hWnd, nullptr);
       return {{s.plain, &s.a, true}};
     }},
    {"destroyed through its object",
     [](LookupScene& s) -> std::vector<Bound> {
       // The handle is copied because destroying the window clears m_hWnd, and the lookup
       // afterwards still needs the old value.
       HWND h = CreateTopLevel(s.a);
       EXPECT_TRUE(s.a.DestroyWindow());
       EXPECT_TRUE(s.a.postNcDestroyed);
       EXPECT_EQ(s.a.m_hWnd, nullptr);
       return {{h, nullptr, false}};
     }},
    {"a subclassed window destroyed while its object lives",
     [](LookupScene& s) -> std::vector<Bound> {
       EXPECT_TRUE(s.a.SubclassWindow(s.plain));
       // The window ends through the API, not through the object. The object still learns of it
       // from the window's messages, which it receives since SubclassWindow, and so its m_hWnd is
       // cleared.
       DestroyWindow(s.plain);
       EXPECT_EQ(s.a.m_hWnd, nullptr);
       return {{s.plain, nullptr, false}};
     }},
    {"an attached window destroyed before its object let it go",
     [](LookupScene& s) -> std::vector<Bound> {
       EXPECT_TRUE(s.a.Attach(s.plain));
       // Unlike the subclassed case, the object receives no messages of this window and so is not
       // told of its end. The lookup must still not return it for the dead handle.
       DestroyWindow(s.plain);
       return {{s.plain, nullptr, false}};
     }},
    {"an object that deletes itself after the last message",
     [](LookupScene&) -> std::vector<Bound> {
       SelfDeletingWnd* w = new SelfDeletingWnd;
       HWND h = CreateTopLevel(*w);
       // The destruction ends in PostNcDestroy, which deletes the object, so there is no delete
       // here and w is not touched again.
       DestroyWindow(h);
       return {{h, nullptr, false}};
     }},
    {"an object deleted while the window it subclassed lives",
     [](LookupScene& s) -> std::vector<Bound> {
       RecordingWnd* w = new RecordingWnd;
       EXPECT_TRUE(w->SubclassWindow(s.plain));
       delete w;
       EXPECT_TRUE(IsWindow(s.plain));
       // The length 1 is that of the text "p". Getting it after the delete shows that messages no
       // longer go to the deleted object.
       EXPECT_EQ(SendMessageA(s.plain, WM_GETTEXTLENGTH, 0, 0), 1);  // its own procedure again
       return {{s.plain, nullptr, false}};
     }},
    {"an object deleted with the window it made",
     [](LookupScene&) -> std::vector<Bound> {
       RecordingWnd* w = new RecordingWnd;
       HWND h = CreateTopLevel(*w);
       delete w;
       // The counterpart of the case above: a window created by the object goes with it, whereas
       // one it only subclassed stays.
       EXPECT_FALSE(IsWindow(h));
       return {{h, nullptr, false}};
     }},
    {"an object made again on a new window",
     [](LookupScene& s) -> std::vector<Bound> {
       HWND first = CreateTopLevel(s.a);
       s.a.DestroyWindow();
       HWND second = CreateTopLevel(s.a);
       // Both handles are returned: the same object must be found from the second and no longer
       // from the first.
       EXPECT_NE(second, first);
       return {{first, nullptr, false}, {second, &s.a, true}};
     }},
    {"a new window after a window of an object has gone",
     [](LookupScene& s) -> std::vector<Bound> {
       HWND first = CreateTopLevel(s.a);
       s.a.DestroyWindow();
       HWND second = CreateTopLevel(s.b);
       return {{first, nullptr, false}, {second, &s.b, true}};
     }},
    {"a dialog and its controls",
     [](LookupScene& s) -> std::vector<Bound> {
       EXPECT_TRUE(s.dialog.Create(IDD_FW_TEST));
       HWND edit = GetDlgItem(s.dialog.m_hWnd, IDC_FW_NAME);
       EXPECT_NE(edit, nullptr);
       // Three bindings come out of one Create: the dialog itself, the combo tied by
       // DoDataExchange, and the edit control, which gets a temporary wrapper only.
       return {{s.dialog.m_hWnd, &s.dialog, true}, {s.dialog.combo.m_hWnd, &s.dialog.combo, true}, {edit, nullptr, false}};
     }},
    {"a temporary wrapper, then the window's object",
     [](LookupScene& s) -> std::vector<Bound> {
       // The wrapper is made on purpose and not removed before SubclassWindow. Afterwards
       // FromHandle must give the real object, not the wrapper left over from this call.
       CWnd* temp = CWnd::FromHandle(s.plain);
       EXPECT_EQ(temp->m_hWnd, s.plain);
       EXPECT_TRUE(s.a.SubclassWindow(s.plain));
       return {{s.plain, &s.a, true}};
     }},
};

}  // namespace

// Each case on real windows; then every handle it names is looked up (FromHandlePermanent,
// FromHandle, a message through the window's procedure).
TEST(Window, LookupFollowsEveryLifetimeOfAWindowAndItsObject) {
  for (const LookupCase& c : kLookupCases) {
    SCOPED_TRACE(c.name);
    // Declared inside the loop, so each case begins with unbound objects and a new plain window,
    // and its leftovers are gone before the next one.
    LookupScene scene;
    ASSERT_NE(scene.plain, nullptr);
    const std::vector<Bound> bound = c.steps(scene);
    for (const Bound& b : bound) {
      ASSERT_NE(b.hWnd, nullptr);
      EXPECT_EQ(CWnd::FromHandlePermanent(b.hWnd), b.object);
      CWnd* any = CWnd::FromHandle(b.hWnd);
      ASSERT_NE(any, nullptr);
      if (b.object) {
        EXPECT_EQ(any, b.object);
        EXPECT_EQ(b.object->m_hWnd, b.hWnd);
        // The plain SendMessageA goes through the window's procedure and not through the object,
        // so it shows who really answers: 1234 from a bound object, 0 for a handle that is merely
        // attached.
        EXPECT_EQ(SendMessageA(b.hWnd, WM_APP + 1, 0, 0), b.takesMessages ? 1234 : 0);
      } else {
        // This branch also covers destroyed windows: FromHandle still wraps the handle value
        // without asking whether the window exists.
        EXPECT_EQ(any->m_hWnd, b.hWnd);  // a wrapper of the handle, none of the case's objects
        EXPECT_NE(any, &scene.a);
        EXPECT_NE(any, &scene.b);
        EXPECT_NE(any, &scene.dialog);
      }
    }
    // Wrappers must not carry over: the system may give a handle value out again, and the next
    // case would then find the old wrapper.
    AfxDeleteTempWindows();
  }
}

TEST(Window, AWindowOfAnotherThreadHasItsObjectThereOnly) {
  WindowOfAnotherThread other;
  ASSERT_NE(other.handle, nullptr);
  EXPECT_TRUE(other.seenOnItsThread);
  // The window and its object both exist at this moment; the lookup fails only because it is made
  // from a different thread.
  EXPECT_EQ(CWnd::FromHandlePermanent(other.handle), nullptr);
  CWnd* wrapper = CWnd::FromHandle(other.handle);  // the handle only, for this thread
  ASSERT_NE(wrapper, nullptr);
  // Only the addresses are compared. The object belongs to the other thread and is not used from
  // here.
  EXPECT_NE(wrapper, other.object);
  EXPECT_EQ(wrapper->m_hWnd, other.handle);
  // A binding here would not be seen by the window's messages, which run there.
  CWnd here;
  EXPECT_FALSE(here.Attach(other.handle));
  EXPECT_FALSE(here.SubclassWindow(other.handle));
  EXPECT_EQ(here.m_hWnd, nullptr);
  AfxDeleteTempWindows();
}

TEST(Window, ReflectsChildNotificationsToTheChildsObject) {
  RecordingWnd parent;
  CreateTopLevel(parent);
  ReflectingChild child;
  ASSERT_TRUE(child.Create("STATIC", "child", WS_VISIBLE, CRect(0, 0, 50, 20), &parent, 55));
  HWND hc = child.m_hWnd;

  // The parent finds the child by the handle in lParam, and the 77 set by OnChildNotify comes back
  // as the result of the message.
  EXPECT_EQ(parent.SendMessage(WM_CTLCOLORSTATIC, 0, reinterpret_cast<LPARAM>(hc)), 77);
  NMHDR hdr = {hc, 55, 0};
  EXPECT_EQ(parent.SendMessage(WM_NOTIFY, 55, reinterpret_cast<LPARAM>(&hdr)), 77);
  DRAWITEMSTRUCT dis = {};
  // Any type other than ODT_MENU makes hwndItem a window handle, through which the parent can find
  // the child.
  dis.CtlType = ODT_BUTTON;
  dis.CtlID = 55;
  dis.hwndItem = hc;
  // Here the result is TRUE and not the child's 77: for this message the answer only says that it
  // was handled.
  EXPECT_EQ(parent.SendMessage(WM_DRAWITEM, 55, reinterpret_cast<LPARAM>(&dis)), TRUE);
  parent.SendMessage(WM_COMMAND, MAKEWPARAM(55, STN_CLICKED), reinterpret_cast<LPARAM>(hc));
  EXPECT_TRUE(parent.commands.empty());  // the child took it
  ASSERT_EQ(child.reflected.size(), 4u);
  EXPECT_EQ(child.reflected[0], static_cast<UINT>(WM_CTLCOLORSTATIC));
  EXPECT_EQ(child.reflected[1], static_cast<UINT>(WM_NOTIFY));
  EXPECT_EQ(child.reflected[2], static_cast<UINT>(WM_DRAWITEM));
  EXPECT_EQ(child.reflected[3], static_cast<UINT>(WM_COMMAND));

  child.takeCommands = false;
  // The child now declines, so the parent's HandleCommand gets the two halves of wParam: 7 as the
  // id and EN_CHANGE as the code.
  parent.SendMessage(WM_COMMAND, MAKEWPARAM(7, EN_CHANGE), reinterpret_cast<LPARAM>(hc));
  ASSERT_EQ(parent.commands.size(), 1u);  // then the parent's own handling, with the code
  EXPECT_EQ(parent.commands[0], 7u);
  EXPECT_EQ(parent.codes[0], EN_CHANGE);
  parent.DestroyWindow();
}

TEST(Window, CommandDisabledByItsUpdateRuleIsDroppedWhateverItsSource) {
  RecordingWnd w;
  CreateTopLevel(w);
  ReflectingChild bar;
  // The child now says it is a command bar, so a click on it stands for a toolbar command. With
  // takeCommands off it declines the message, which leaves the decision to w and its update rules.
  bar.commandBar = true;
  bar.takeCommands = false;
  ASSERT_TRUE(bar.Create("STATIC", "bar", WS_VISIBLE, CRect(0, 0, 50, 20), &w, 59392));
  // The high word of wParam is 0 for a menu and 1 for an accelerator. BN_CLICKED is also 0, so a
  // toolbar click differs from a menu command only by the window handle in lParam.
  struct Case {
    UINT id;
    WPARAM wParam;
    LPARAM lParam;
    bool runs;
  } cases[] = {
      {kCmdEnabled, MAKEWPARAM(kCmdEnabled, 0), 0, true},     // menu
      {kCmdDisabled, MAKEWPARAM(kCmdDisabled, 0), 0, false},  // menu
      {kCmdDisabled, MAKEWPARAM(kCmdDisabled, 1), 0, false},  // accelerator
      {kCmdDisabled, MAKEWPARAM(kCmdDisabled, BN_CLICKED), reinterpret_cast<LPARAM>(bar.m_hWnd), false},  // toolbar
      {kCmdEnabled, MAKEWPARAM(kCmdEnabled, BN_CLICKED), reinterpret_cast<LPARAM>(bar.m_hWnd), true},
      {kCmdNoRule, MAKEWPARAM(kCmdNoRule, 0), 0, true},  // no rule: runs
  };
  for (const Case& c : cases) {
    // Cleared for each case, since a command left from the one before would make a dropped command
    // look as if it had run.
    w.commands.clear();
    w.SendMessage(WM_COMMAND, c.wParam, c.lParam);
    EXPECT_EQ(!w.commands.empty(), c.runs) << c.id << " " << c.lParam;
  }
  // A posted command goes the same way through the message loop's dispatch.
  w.commands.clear();
  // The disabled command is posted first. If it were let through, the list would hold two entries
  // and begin with the wrong id.
  w.PostMessage(WM_COMMAND, kCmdDisabled, 0);
  w.PostMessage(WM_COMMAND, kCmdEnabled, 0);
  test_pump::DispatchPending();
  ASSERT_EQ(w.commands.size(), 1u);
  EXPECT_EQ(w.commands[0], kCmdEnabled);
  // The same rules can be asked directly, without sending a command.
  EXPECT_TRUE(AfxIsCommandEnabled(&w, kCmdEnabled));
  EXPECT_FALSE(AfxIsCommandEnabled(&w, kCmdDisabled));
  w.DestroyWindow();
}

TEST(Window, MenuItemsFollowTheUpdateRules) {
  RecordingWnd w;
  CreateTopLevel(w);
  HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, kCmdEnabled, "On");
  AppendMenuA(menu, MF_STRING, kCmdDisabled, "Off");
  // The separator takes position 2, so the item without a rule is at position 3 in the checks
  // below.
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING, kCmdNoRule, "None");
  // TRUE asks for items without a rule to be disabled. The last item is grayed for that reason,
  // although the same command runs when it is sent to the window.
  AfxUpdateMenuPopup(&w, menu, TRUE);
  EXPECT_FALSE(GetMenuState(menu, 0, MF_BYPOSITION) & MF_GRAYED);
  EXPECT_TRUE(GetMenuState(menu, 1, MF_BYPOSITION) & MF_GRAYED);
  EXPECT_TRUE(GetMenuState(menu, 3, MF_BYPOSITION) & MF_GRAYED);  // no rule, disabled on request
  DestroyMenu(menu);
  w.DestroyWindow();
}

TEST(Window, DestructorDestroysOnlyWhatItCreated) {
  // Kept outside the block, because the check needs the handle after the object has gone.
  HWND created;
  {
    CWnd w;
    created = CreateTopLevel(w);
  }
  EXPECT_FALSE(IsWindow(created));
  HWND foreign = CreateWindowExA(0, "STATIC", "x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  {
    CWnd w;
    // The object did not create this window, so its destructor must only let go of it and put the
    // former procedure back.
    w.SubclassWindow(foreign);
  }
  EXPECT_TRUE(IsWindow(foreign));
  EXPECT_EQ(CWnd::FromHandlePermanent(foreign), nullptr);
  EXPECT_EQ(SendMessageA(foreign, WM_GETTEXTLENGTH, 0, 0), 1);  // its own procedure again
  DestroyWindow(foreign);
}

TEST(Window, ModifyStyleChangesOnlyTheBitsAskedAndSaysWhetherAnythingChanged) {
  CWnd w;
  ASSERT_NE(CreateTopLevel(w), nullptr);
  // The starting style is read back rather than assumed, since the system may add bits of its own.
  // The later checks are built from this value.
  const DWORD style = w.GetStyle();
  // Setting bits that are already there leaves the style equal to the old one, so the answer is
  // FALSE.
  EXPECT_FALSE(w.ModifyStyle(0, style & WS_CAPTION));  // already set
  EXPECT_TRUE(w.ModifyStyle(WS_MAXIMIZEBOX, WS_VSCROLL, SWP_FRAMECHANGED));
  EXPECT_EQ(w.GetStyle(), (style & ~static_cast<DWORD>(WS_MAXIMIZEBOX)) | WS_VSCROLL);
  const DWORD exStyle = w.GetExStyle();
  EXPECT_FALSE(w.ModifyStyleEx(0, 0));
  EXPECT_TRUE(w.ModifyStyleEx(0, WS_EX_TOOLWINDOW));
  EXPECT_EQ(w.GetExStyle(), exStyle | WS_EX_TOOLWINDOW);
  // Changing the extended style must not disturb the normal one, which still has the two changes
  // made above.
  EXPECT_EQ(w.GetStyle(), (style & ~static_cast<DWORD>(WS_MAXIMIZEBOX)) | WS_VSCROLL);
  w.DestroyWindow();
}

TEST(Window, ListAndComboBoxItemTextsAndBadIndexes) {
  CWnd owner;
  ASSERT_NE(CreateTopLevel(owner), nullptr);
  CListBox list;
  // Neither control has a sort style, so the indexes follow the order of the AddString calls.
  ASSERT_TRUE(list.Create(WS_CHILD | LBS_HASSTRINGS, CRect(0, 0, 100, 60), &owner, 101));
  CComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST | CBS_HASSTRINGS, CRect(0, 0, 100, 60), &owner, 102));
  list.AddString("COM1");
  list.AddString("a longer second item");
  combo.AddString("Raw");
  combo.AddString("RFC 2217");
  // Filled beforehand, so that an untouched text cannot pass for a result. Reading the long item
  // first and then "COM1" also shows that nothing of a longer text is left behind.
  CString text = "stale";
  list.GetText(1, text);
  EXPECT_EQ(text, "a longer second item");
  list.GetText(0, text);
  EXPECT_EQ(text, "COM1");
  // The list has two items, so 5 is past the end; the text must come back empty and must not keep
  // "COM1".
  list.GetText(5, text);
  EXPECT_EQ(text, "");
  combo.GetLBText(1, text);
  EXPECT_EQ(text, "RFC 2217");
  text = "stale";
  // An index of -1 is what a combo box reports when nothing is selected, so callers can easily
  // pass it on; it must empty the text as well.
  combo.GetLBText(-1, text);
  EXPECT_EQ(text, "");
  owner.DestroyWindow();
}
