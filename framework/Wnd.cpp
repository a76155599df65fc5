// The window base: the per-thread map from handle to object, creation through a thread hook, the
// window procedure with reflection of child notifications, and the one-line wrappers that need code.
#include "Wnd.h"

#include <exception>
#include <map>
#include <mutex>

#include "Gdi.h"
#include "Menu.h"
#include "WinApp.h"

namespace {

const char kDefaultClass[] = "KesWnd";

// The objects of this thread's windows. Every message looks its window's object up here, so the
// lookup must not ask the system (under Wine a window property is a round trip to its server);
// a window is used on the thread that made it, so the map needs no lock.
thread_local std::map<HWND, CWnd*>* t_pWindows = nullptr;

void ForgetWindow(HWND hWnd) {
  if (!t_pWindows) return;
  t_pWindows->erase(hWnd);
  if (t_pWindows->empty()) {
    delete t_pWindows;  // a thread whose windows are all gone keeps nothing
    t_pWindows = nullptr;
  }
}

// The object that the window being created on this thread belongs to.
thread_local CWnd* t_pWndInit = nullptr;
thread_local HHOOK t_hCbtHook = nullptr;
// Temporary wrappers of windows without an object, freed at idle time.
thread_local std::map<HWND, CWnd*>* t_pTempWindows = nullptr;

}  // namespace

// Nested creations on a thread share the hook: a window made during another's WM_CREATE finds it
// installed or, after an inner EndCreation has removed it, installs it again.
void CWnd::PrepareCreation() {
  t_pWndInit = this;
  if (!t_hCbtHook) t_hCbtHook = ::SetWindowsHookExA(WH_CBT, AfxCbtHookProc, nullptr, ::GetCurrentThreadId());
}

void CWnd::EndCreation() {
  // Still set if creation failed before the hook ran; left so, the next window of the thread would
  // be attached to this object.
  t_pWndInit = nullptr;
  if (t_hCbtHook) {
    ::UnhookWindowsHookEx(t_hCbtHook);
    t_hCbtHook = nullptr;
  }
}

LRESULT CALLBACK AfxCbtHookProc(int nCode, WPARAM wParam, LPARAM lParam) {
  if (nCode == HCBT_CREATEWND && t_pWndInit) {
    CWnd* pWnd = t_pWndInit;
    t_pWndInit = nullptr;  // only the first window; its children are created after it
    HWND hWnd = reinterpret_cast<HWND>(wParam);
    // The handle is new: an entry under its value is left by an attached window that was
    // destroyed without being let go.
    ForgetWindow(hWnd);
    pWnd->SubclassWindow(hWnd);
    pWnd->m_bOwnsWindow = TRUE;
  }
  return ::CallNextHookEx(t_hCbtHook, nCode, wParam, lParam);
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
  if (!pWnd) return ::DefWindowProcA(hWnd, message, wParam, lParam);
  CWnd::CurrentMessage current = {message, wParam, lParam};
  // Messages nest: a WM_SIZE sent while WM_COMMAND is being handled gets its own record, and the
  // outer one is restored afterwards so that a later Default still passes on WM_COMMAND.
  const CWnd::CurrentMessage* pSaved = pWnd->m_pCurrent;
  pWnd->m_pCurrent = &current;
  LRESULT result = 0;
  try {
    result = pWnd->WindowProc(message, wParam, lParam);
  } catch (const std::exception& e) {
    // An exception must not unwind through the system's frames; the message counts as handled.
    ::OutputDebugStringA(e.what());
  }
  pWnd->m_pCurrent = pSaved;
  if (message == WM_NCDESTROY) {
    ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pWnd->m_pfnSuper));
    pWnd->m_pfnSuper = nullptr;
    pWnd->Detach();
    pWnd->m_bOwnsWindow = FALSE;
    // The main window of a thread takes the thread's message loop with it.
    CWinThread* pThread = AfxGetThread();
    if (pThread && pThread->m_pMainWnd == pWnd) {
      pThread->m_pMainWnd = nullptr;
      ::PostQuitMessage(0);
    }
    CWinApp* pApp = AfxGetApp();
    if (pApp && pApp->m_pMainWnd == pWnd) pApp->m_pMainWnd = nullptr;
    // Comes last, because an override may delete the object, as CView's does; only the local
    // result is used after it.
    pWnd->PostNcDestroy();
  }
  return result;
}

// While this destructor runs, virtual calls reach CWnd's own versions, so the messages that
// DestroyWindow sends no longer arrive in a derived WindowProc or PostNcDestroy. A window can be
// destroyed only by the thread that made it, hence the thread test. A window that was only
// subclassed gets its earlier procedure back and lives on.
CWnd::~CWnd() {
  if (m_bTemporary || !m_hWnd) return;
  if (m_bOwnsWindow && ::IsWindow(m_hWnd) &&
      ::GetWindowThreadProcessId(m_hWnd, nullptr) == ::GetCurrentThreadId()) {
    ::DestroyWindow(m_hWnd);  // WM_NCDESTROY detaches; PostNcDestroy must not delete us now
  }
  if (m_hWnd) {
    if (m_pfnSuper && ::IsWindow(m_hWnd)) UnsubclassWindow();
    Detach();
  }
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
  if (!hWnd || !t_pWindows) return nullptr;
  auto it = t_pWindows->find(hWnd);
  if (it == t_pWindows->end()) return nullptr;
  // An object that does not take the window's messages does not hear of its end either.
  if (!it->second->m_pfnSuper && !::IsWindow(hWnd)) {
    ForgetWindow(hWnd);
    return nullptr;
  }
  return it->second;
}

// Makes a wrapper where no object exists, so a non-null handle gives a non-null result. The
// wrapper may be gone after the next idle round: keep the handle, not the pointer.
CWnd* CWnd::FromHandle(HWND hWnd) {
  if (!hWnd) return nullptr;
  if (CWnd* pWnd = FromHandlePermanent(hWnd)) return pWnd;
  if (!t_pTempWindows) t_pTempWindows = new std::map<HWND, CWnd*>;
  CWnd*& slot = (*t_pTempWindows)[hWnd];
  if (!slot) {
    slot = new CWnd;
    slot->m_hWnd = hWnd;
    slot->m_bTemporary = TRUE;
  }
  return slot;
}

void AfxDeleteTempWindows() {
  AfxDeleteTempDCs();
  AfxDeleteTempMenus();
  if (!t_pTempWindows) return;
  for (auto& entry : *t_pTempWindows) {
    entry.second->m_hWnd = nullptr;
    delete entry.second;
  }
  delete t_pTempWindows;
  t_pTempWindows = nullptr;
}

BOOL CWnd::Attach(HWND hWnd) {
  if (!hWnd || m_hWnd || FromHandlePermanent(hWnd)) return FALSE;
  // Only this thread's map is read by the window's messages.
  if (::GetWindowThreadProcessId(hWnd, nullptr) != ::GetCurrentThreadId()) return FALSE;
  if (!t_pWindows) t_pWindows = new std::map<HWND, CWnd*>;
  (*t_pWindows)[hWnd] = this;
  m_hWnd = hWnd;
  // A temporary wrapper of the same window would now be stale.
  if (t_pTempWindows) {
    auto it = t_pTempWindows->find(hWnd);
    if (it != t_pTempWindows->end()) {
      it->second->m_hWnd = nullptr;
      delete it->second;
      t_pTempWindows->erase(it);
    }
  }
  return TRUE;
}

HWND CWnd::Detach() {
  HWND hWnd = m_hWnd;
  if (hWnd && t_pWindows) {
    auto it = t_pWindows->find(hWnd);
    if (it != t_pWindows->end() && it->second == this) ForgetWindow(hWnd);
  }
  m_hWnd = nullptr;
  return hWnd;
}

// Attach comes first, because AfxWndProc finds the object through the property; a message arriving
// without it would get only DefWindowProc.
BOOL CWnd::SubclassWindow(HWND hWnd) {
  if (!Attach(hWnd)) return FALSE;
  WNDPROC old = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AfxWndProc)));
  // With AfxWndProc itself as the earlier procedure, Default would call back into it without end.
  // For the classes registered in DefaultClassName and AfxRegisterWndClass the value is
  // DefWindowProcA, which CView tests to know that it must draw itself.
  m_pfnSuper = (old && old != AfxWndProc) ? old : ::DefWindowProcA;
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
  HWND hWnd = ::GetDlgItem(AfxGetSafeHwnd(pParent), static_cast<int>(nID));
  return hWnd ? SubclassWindow(hWnd) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
  if (m_pfnSuper) ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  m_pfnSuper = nullptr;
  return Detach();
}

LPCTSTR CWnd::DefaultClassName() {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASSA wc = {};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    // A system colour is given as its index plus one, here 5 + 1 = 6, so that index 0 differs from
    // no brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kDefaultClass;
    ::RegisterClassA(&wc);
  });
  return kDefaultClass;
}

LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
  // Equal arguments give an equal name, so they share one class. The map is never deleted and its
  // keys do not move when others are added, so the returned name stays valid.
  static std::map<CString, bool>* names = new std::map<CString, bool>;
  static std::mutex lock;  // windows may be made on several threads
  std::lock_guard<std::mutex> guard(lock);
  CString name;
  name.Format("KesWnd:%x:%p:%p:%p", nClassStyle, static_cast<void*>(hCursor), static_cast<void*>(hbrBackground),
              static_cast<void*>(hIcon));
  auto it = names->find(name);
  if (it == names->end()) {
    WNDCLASSA wc = {};
    wc.style = nClassStyle;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    wc.hIcon = hIcon;
    wc.lpszClassName = name;
    ::RegisterClassA(&wc);
    it = names->emplace(name, true).first;
  }
  return it->first;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
  if (m_hWnd) return FALSE;
  CREATESTRUCTA cs = {};
  cs.lpCreateParams = lpParam;
  cs.hInstance = AfxGetInstanceHandle();
  cs.hMenu = nIDorHMenu;
  cs.hwndParent = hWndParent;
  cs.cy = nHeight;
  cs.cx = nWidth;
  cs.y = y;
  cs.x = x;
  cs.style = static_cast<LONG>(dwStyle);
  cs.lpszName = lpszWindowName;
  cs.lpszClass = lpszClassName;
  cs.dwExStyle = dwExStyle;
  if (!PreCreateWindow(cs)) return FALSE;
  PrepareCreation();
  HWND hWnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass ? cs.lpszClass : DefaultClassName(), cs.lpszName,
                                static_cast<DWORD>(cs.style), cs.x, cs.y, cs.cx, cs.cy, cs.hwndParent, cs.hMenu,
                                cs.hInstance, cs.lpCreateParams);
  EndCreation();
  if (!hWnd) {
    if (m_hWnd) Detach();  // creation refused after the first message
    return FALSE;
  }
  // The hook must have attached this object to the same window; a handle from CreateWindowEx alone
  // is not enough.
  return m_hWnd == hWnd;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCTA&) { return TRUE; }

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
  return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, AfxGetSafeHwnd(pParentWnd),
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID) {
  return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

BOOL CWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  return ::DestroyWindow(m_hWnd);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // CallWindowProc is needed because the stored value can be a system handle for a procedure, not
  // an address to call.
  if (m_pfnSuper) return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

// Passes on the message as it arrived: arguments that an override changed before calling
// CWnd::WindowProc have no effect here. Outside a message the result is 0.
LRESULT CWnd::Default() {
  if (!m_pCurrent) return 0;
  return DefWindowProc(m_pCurrent->message, m_pCurrent->wParam, m_pCurrent->lParam);
}

// FALSE means not handled: the child has no object or its OnChildNotify declined, and the caller
// goes on with its own handling.
BOOL CWnd::ReflectToChild(HWND hWndChild, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  CWnd* pChild = FromHandlePermanent(hWndChild);
  if (!pChild) return FALSE;
  return pChild->OnChildNotify(message, wParam, lParam, pResult);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  switch (message) {
    case WM_COMMAND:
      if (OnCommand(wParam, lParam)) return 0;
      break;
    case WM_NOTIFY: {
      const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
      if (hdr && ReflectToChild(hdr->hwndFrom, message, wParam, lParam, &result)) return result;
      if (OnNotify(wParam, lParam, &result)) return result;
      break;
    }
    case WM_DRAWITEM: {
      const DRAWITEMSTRUCT* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      // For a menu, hwndItem holds the menu's handle, so it must not be looked up as a window. The
      // answer is TRUE whatever the child stored in result.
      if (dis && dis->CtlType != ODT_MENU && ReflectToChild(dis->hwndItem, message, wParam, lParam, &result))
        return TRUE;
      if (dis && dis->CtlType == ODT_MENU) {
        if (CMenu* pMenu = CMenu::FromHandlePermanent(reinterpret_cast<HMENU>(dis->hwndItem))) {
          pMenu->DrawItem(const_cast<LPDRAWITEMSTRUCT>(dis));
          return TRUE;
        }
      }
      break;
    }
    case WM_MEASUREITEM: {
      const MEASUREITEMSTRUCT* mis = reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam);
      // This message carries no window handle: a control is found by its id, a menu item by its id
      // and data.
      if (mis && mis->CtlType != ODT_MENU &&
          ReflectToChild(::GetDlgItem(m_hWnd, static_cast<int>(mis->CtlID)), message, wParam, lParam, &result))
        return TRUE;
      if (mis && mis->CtlType == ODT_MENU) {
        if (CMenu* pMenu = CMenu::FindOwnerDrawnItem(mis->itemID, mis->itemData)) {
          pMenu->MeasureItem(const_cast<LPMEASUREITEMSTRUCT>(mis));
          return TRUE;
        }
      }
      break;
    }
    case WM_MENUCHAR:
      // The popup's owner asks for the menu's own answer; menus without one get the default.
      if (CMenu* pMenu = CMenu::FromHandlePermanent(reinterpret_cast<HMENU>(lParam))) {
        if (pMenu->OnMenuChar(LOWORD(wParam), HIWORD(wParam), &result)) return result;
      }
      break;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      // A dialog's own colour message carries the dialog's handle and would otherwise be reflected
      // to the dialog itself.
      if (reinterpret_cast<HWND>(lParam) != m_hWnd &&
          ReflectToChild(reinterpret_cast<HWND>(lParam), message, wParam, lParam, &result))
        return result;
      break;
    case WM_IDLEUPDATECMDUI:
      return 0;
    default:
      break;
  }
  return Default();
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  // A wParam of 0x030003E9 means notification 0x300 from control 0x3E9.
  UINT nID = LOWORD(wParam);
  int nCode = HIWORD(wParam);
  HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
  if (hWndCtrl) {
    LRESULT result = 0;
    if (ReflectToChild(hWndCtrl, WM_COMMAND, wParam, lParam, &result)) return TRUE;
    CWnd* pCtrl = FromHandlePermanent(hWndCtrl);
    // A button of a command bar takes the same route as a menu command, its own code replaced by
    // CN_COMMAND; other controls keep their code and go to this window's OnCmdMsg.
    if (pCtrl && pCtrl->IsCommandBar()) return AfxRouteCommand(this, nID, TRUE, CN_COMMAND);
    return OnCmdMsg(nID, nCode, nullptr);
  }
  // Menu (code 0), accelerator (code 1) or a WM_COMMAND without a control.
  return AfxRouteCommand(this, nID, TRUE, CN_COMMAND);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM, LRESULT*) { return FALSE; }

BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

void CWnd::PostNcDestroy() {}

CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }

int CWnd::GetDlgItemText(int nID, CString& rString) const {
  HWND hItem = ::GetDlgItem(m_hWnd, nID);
  if (!hItem) {
    rString.Empty();
    return 0;
  }
  return FromHandle(hItem)->GetWindowText(rString);
}

int CWnd::GetWindowText(CString& rString) const {
  int len = ::GetWindowTextLengthA(m_hWnd);
  char* buf = rString.GetBuffer(len + 1);
  int got = ::GetWindowTextA(m_hWnd, buf, len + 1);
  // GetWindowTextLength may report more than there is, so the string is cut to the count really
  // copied.
  rString.ReleaseBuffer(got >= 0 && got <= len ? got : 0);
  return rString.GetLength();
}

void CWnd::ScreenToClient(LPRECT lpRect) const {
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(lpRect));
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(lpRect) + 1);
}

void CWnd::ClientToScreen(LPRECT lpRect) const {
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(lpRect));
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(lpRect) + 1);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
  return ::SetWindowPos(m_hWnd, AfxGetSafeHwnd(pWndInsertAfter), x, y, cx, cy, nFlags);
}

// Climbs only from windows with WS_CHILD, since for a popup GetParent would return the owner and
// the walk would go too far.
CWnd* CWnd::GetTopLevelParent() const {
  HWND h = m_hWnd;
  HWND parent;
  while (h && (::GetWindowLongA(h, GWL_STYLE) & WS_CHILD) && (parent = ::GetParent(h)) != nullptr) h = parent;
  return FromHandle(h);
}

namespace {
struct DescendantMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  HWND parent;
  BOOL deep;
};

BOOL CALLBACK SendToChild(HWND hWnd, LPARAM lParam) {
  const DescendantMessage* m = reinterpret_cast<const DescendantMessage*>(lParam);
  // EnumChildWindows visits grandchildren too, so without deep only windows directly below the
  // sender get the message.
  if (m->deep || ::GetParent(hWnd) == m->parent) ::SendMessageA(hWnd, m->message, m->wParam, m->lParam);
  return TRUE;
}
}  // namespace

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep) {
  DescendantMessage m = {message, wParam, lParam, m_hWnd, bDeep};
  ::EnumChildWindows(m_hWnd, SendToChild, reinterpret_cast<LPARAM>(&m));
}

namespace {
// index: GWL_STYLE or GWL_EXSTYLE; nFlags, when given, go to SetWindowPos (e.g. SWP_FRAMECHANGED).
BOOL ModifyStyleBits(HWND hWnd, int index, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  DWORD style = static_cast<DWORD>(::GetWindowLongA(hWnd, index));
  // Adding wins over removing, so a bit in both masks ends up set. 0x50000000 less 0x10000000 plus
  // 0x00800000 gives 0x40800000.
  DWORD next = (style & ~dwRemove) | dwAdd;
  if (style == next) return FALSE;
  ::SetWindowLongA(hWnd, index, static_cast<LONG>(next));
  if (nFlags) ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
  return TRUE;
}
}  // namespace

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyStyleBits(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyStyleBits(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) {
  if (!lpszCaption) lpszCaption = AfxGetAppName();
  return ::MessageBoxA(m_hWnd, lpszText, lpszCaption, nType);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner) {
  RECT area;
  HWND hCenter = AfxGetSafeHwnd(pAlternateOwner);
  if (!hCenter) {
    hCenter = (GetStyle() & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
  }
  // Centre within the monitor's work area; over a hidden or minimised owner, the work area alone.
  HMONITOR mon = ::MonitorFromWindow(hCenter ? hCenter : m_hWnd, MONITOR_DEFAULTTONEAREST);
  MONITORINFO mi = {};
  mi.cbSize = sizeof(mi);
  ::GetMonitorInfoA(mon, &mi);
  RECT work = mi.rcWork;
  if (GetStyle() & WS_CHILD) {
    ::GetClientRect(hCenter, &area);
  } else if (hCenter && ::IsWindowVisible(hCenter) && !::IsIconic(hCenter)) {
    ::GetWindowRect(hCenter, &area);
  } else {
    area = work;
  }
  RECT me;
  ::GetWindowRect(m_hWnd, &me);
  int w = me.right - me.left, h = me.bottom - me.top;
  int x = (area.left + area.right) / 2 - w / 2;
  int y = (area.top + area.bottom) / 2 - h / 2;
  if (!(GetStyle() & WS_CHILD)) {
    if (x + w > work.right) x = work.right - w;
    if (x < work.left) x = work.left;
    if (y + h > work.bottom) y = work.bottom - h;
    if (y < work.top) y = work.top;
  }
  ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
