// The stand-in control object: dispatch members, events, in-place window, and the test side channel.
#include "VspStubInternal.h"

#include <olectl.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

namespace {

constexpr UINT kFireMessage = WM_APP + 1;
constexpr char kMessageClass[] = VSPSTUB_MESSAGE_CLASS;
constexpr char kViewClass[] = "KesVspStubView";
// Advise, Unadvise and Fire index m_sinks up to this bound, so the array in the class must hold at
// least this many slots. Cookies run from 1 to this value.
constexpr int kMaxSinks = 8;
// Exclusive bound of the call counters: ids 0 to 31 are counted, and VspStubCallCount answers 0
// for anything outside that range.
constexpr int kMaxDispId = 32;

// One event on its way to the port's thread. The arguments stand in their natural order here; Fire
// reverses them for IDispatch. The count must not exceed kVSPortEventMaxArgs, which
// FireOnPortThread checks before it fills the record.
struct FireRecord {
  long id;
  long args[kVSPortEventMaxArgs];
  int count;
};

// Guards the port map, the refused names, the call counters and the accept limit, and also the
// name and byte buffers of each control, because the side channel may run on another thread than
// the host.
CRITICAL_SECTION g_lock;
// Port name to the control that owns it. The pointers are not counted references; ForgetPort takes
// the entry out when the port is removed or the control is destroyed.
std::map<std::string, CStubControl*>* g_ports;
std::set<std::string>* g_refused;
// Calls per dispatch id summed over all controls, so the numbers outlive any single instance.
long g_globalCalls[kMaxDispId];
// Largest number of bytes one write to the application may take; a negative value means no limit.
long g_acceptLimit = -1;
bool g_hideClassInfo = false;

struct Guard {
  Guard() { EnterCriticalSection(&g_lock); }
  ~Guard() { LeaveCriticalSection(&g_lock); }
};

// Converts into a separate variant so that the host's argument stays unchanged. Anything that
// cannot become a 32-bit integer counts as 0, so callers cannot tell a failed conversion from a
// real zero. The result is a plain VT_I4 and needs no VariantClear.
long ToLong(const VARIANT& v) {
  VARIANT copy;
  VariantInit(&copy);
  if (FAILED(VariantChangeType(&copy, const_cast<VARIANT*>(&v), 0, VT_I4))) return 0;
  return copy.lVal;
}

// The byte pointer of an argument passed by reference (VT_BYREF with a one-byte type), or null.
BYTE* BytePointer(const VARIANT& v) {
  if (v.vt == (VT_BYREF | VT_UI1) || v.vt == (VT_BYREF | VT_I1)) return v.pbVal;
  return nullptr;
}

// The application side played from another process (a test that drives the program across
// processes): WM_COPYDATA to the port's message window, handled on the port thread.
LRESULT OnRemoteApplication(CStubControl* control, HWND sender, const COPYDATASTRUCT* data);

LRESULT CALLBACK MessageWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* control = reinterpret_cast<CStubControl*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  switch (msg) {
    case kFireMessage: {
      const auto* record = reinterpret_cast<const FireRecord*>(wParam);
      if (control && record) control->Fire(record->id, record->args, record->count);
      return 1;
    }
    case WM_COPYDATA:
      return control ? OnRemoteApplication(control, reinterpret_cast<HWND>(wParam),
                                           reinterpret_cast<const COPYDATASTRUCT*>(lParam))
                     : 0;
    default:
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

LRESULT CALLBACK ViewWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT rc;
    GetClientRect(hwnd, &rc);
    FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
    FrameRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    // The previous font has to go back into the device context before EndPaint, so it is kept
    // here.
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    DrawTextA(dc, "VSP", -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, old);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Both classes are registered from one structure, with only the differing fields changed in
// between. The instance handle must be the one passed to CreateWindowA later, or the classes are
// not found.
void RegisterClasses() {
  WNDCLASSA wc = {};
  wc.hInstance = g_stubModule;
  wc.lpfnWndProc = MessageWindowProc;
  wc.lpszClassName = kMessageClass;
  RegisterClassA(&wc);
  wc.lpfnWndProc = ViewWindowProc;
  wc.lpszClassName = kViewClass;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  RegisterClassA(&wc);
}

// Call with g_lock held, and use the returned pointer only while it is held: the destructor
// removes its map entry under the same lock. Names are compared byte by byte, so "COM5" and "com5"
// are two different ports.
CStubControl* FindPort(const char* name) {
  if (!name || !g_ports) return nullptr;
  auto it = g_ports->find(name);
  return it == g_ports->end() ? nullptr : it->second;
}

// Hands an event to the thread of the port's instance and waits until the host has handled it.
BOOL FireOnPortThread(const char* name, long id, const long* args, int count) {
  if (count < 0 || count > kVSPortEventMaxArgs) return FALSE;
  FireRecord record = {id, {}, count};
  for (int i = 0; i < count; ++i) record.args[i] = args[i];
  HWND target = nullptr;
  {
    // Only the window handle leaves this block. The lock must be free before the message is sent,
    // because the event handler may call back into Invoke on the port's thread, which takes the
    // same lock while this thread still waits for the handler.
    Guard guard;
    CStubControl* port = FindPort(name);
    if (port) target = port->MessageWindow();
  }
  if (!target) return FALSE;
  DWORD_PTR result = 0;
  // Success means that the window procedure ran, not that a sink was connected or that its handler
  // succeeded. The wait ends with FALSE after 60000 ms.
  return SendMessageTimeoutA(target, kFireMessage, WPARAM(&record), 0, SMTO_NORMAL, 60000, &result) != 0;
}

}  // namespace

const GUID kStubEventsIid = {0xABE292CE, 0xCF74, 0x4E11, {0xA6, 0x37, 0x0C, 0xC5, 0xDB, 0x6A, 0xEC, 0xFC}};
const CLSID kVSPortClsid = {kVSPortClsidData1, kVSPortClsidData2, kVSPortClsidData3,
                            {kVSPortClsidData4[0], kVSPortClsidData4[1], kVSPortClsidData4[2],
                             kVSPortClsidData4[3], kVSPortClsidData4[4], kVSPortClsidData4[5],
                             kVSPortClsidData4[6], kVSPortClsidData4[7]}};

// Has to run before any control is created or any side channel function is called, since they use
// the lock, the containers and the window classes set up here. g_stubModule must already be set,
// as the classes are registered with it.
void StubGlobalsInit() {
  InitializeCriticalSection(&g_lock);
  g_ports = new std::map<std::string, CStubControl*>;
  g_refused = new std::set<std::string>;
  RegisterClasses();
}

// ---- connection point ----

HRESULT STDMETHODCALLTYPE CStubConnectionPoint::QueryInterface(REFIID riid, void** out) {
  if (!out) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IConnectionPoint)) {
    *out = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}
// The connection point is a member of the control and has no count of its own. A reference to it
// is a reference to the control, so neither can go away while a host holds the other.
ULONG STDMETHODCALLTYPE CStubConnectionPoint::AddRef() { return m_owner->AddRef(); }
ULONG STDMETHODCALLTYPE CStubConnectionPoint::Release() { return m_owner->Release(); }
HRESULT STDMETHODCALLTYPE CStubConnectionPoint::GetConnectionInterface(IID* iid) {
  if (!iid) return E_POINTER;
  *iid = kStubEventsIid;
  return S_OK;
}
HRESULT STDMETHODCALLTYPE CStubConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** out) {
  if (!out) return E_POINTER;
  *out = static_cast<IConnectionPointContainer*>(m_owner);
  m_owner->AddRef();
  return S_OK;
}
// Asks the sink for the event interface first and falls back to plain IDispatch. The reference
// gained by QueryInterface is the one the slot keeps, until Unadvise or the control's destructor
// releases it.
HRESULT STDMETHODCALLTYPE CStubConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
  if (!sink || !cookie) return E_POINTER;
  IDispatch* dispatch = nullptr;
  if (FAILED(sink->QueryInterface(kStubEventsIid, reinterpret_cast<void**>(&dispatch))) &&
      FAILED(sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))))
    return CONNECT_E_CANNOTCONNECT;
  // The first free slot is taken and its index plus one becomes the cookie, so 0 is never a valid
  // cookie. Freed slots are used again: with cookies 1 to 3 given out and 2 returned, the next
  // sink gets 2.
  for (int i = 0; i < kMaxSinks; ++i) {
    if (!m_owner->m_sinks[i]) {
      m_owner->m_sinks[i] = dispatch;
      *cookie = DWORD(i + 1);
      return S_OK;
    }
  }
  // Every slot is taken, so the reference from QueryInterface has no owner and is given back.
  dispatch->Release();
  return CONNECT_E_ADVISELIMIT;
}
HRESULT STDMETHODCALLTYPE CStubConnectionPoint::Unadvise(DWORD cookie) {
  if (cookie < 1 || cookie > DWORD(kMaxSinks) || !m_owner->m_sinks[cookie - 1]) return CONNECT_E_NOCONNECTION;
  IDispatch* sink = m_owner->m_sinks[cookie - 1];
  // The slot is emptied before the release, so that code running inside Release already finds the
  // sink disconnected.
  m_owner->m_sinks[cookie - 1] = nullptr;
  sink->Release();
  return S_OK;
}
HRESULT STDMETHODCALLTYPE CStubConnectionPoint::EnumConnections(IEnumConnections** out) {
  if (out) *out = nullptr;
  return E_NOTIMPL;
}

// ---- the control ----

CStubControl::CStubControl() : m_point(this) {
  StubObjectCount(+1);
  // A message-only window ties the control to its creating thread. That thread must process
  // messages, or events sent from other threads are not delivered.
  m_messageWindow = CreateWindowA(kMessageClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, g_stubModule, nullptr);
  SetWindowLongPtrA(m_messageWindow, GWLP_USERDATA, LONG_PTR(this));
}

CStubControl::~CStubControl() {
  // Comes first so that the side channel can no longer find this control by name while the rest is
  // torn down.
  ForgetPort();
  for (auto& sink : m_sinks) {
    if (sink) sink->Release();
    sink = nullptr;
  }
  if (m_view) DestroyWindow(m_view);
  if (m_site) m_site->Release();
  if (m_messageWindow) DestroyWindow(m_messageWindow);
  StubObjectCount(-1);
}

void CStubControl::ForgetPort() {
  {
    Guard guard;
    if (!m_name.empty() && FindPort(m_name.c_str()) == this) g_ports->erase(m_name);
    m_name.clear();
  }
  if (m_messageWindow) SetWindowTextA(m_messageWindow, "");
}

// Returns the pointer without adding a reference. With several COM bases each cast selects a
// different address, and IUnknown must always give the same one, here that of the IDispatch base,
// because COM compares objects by it.
void* CStubControl::FindInterface(REFIID riid) {
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch)) return static_cast<IDispatch*>(this);
  if (IsEqualIID(riid, IID_IOleObject)) return static_cast<IOleObject*>(this);
  if (IsEqualIID(riid, IID_IOleInPlaceObject) || IsEqualIID(riid, IID_IOleWindow))
    return static_cast<IOleInPlaceObject*>(this);
  if (IsEqualIID(riid, IID_IConnectionPointContainer)) return static_cast<IConnectionPointContainer*>(this);
  // With the flag set, a host sees a control that offers no class information and has to find the
  // event interface in some other way.
  if ((IsEqualIID(riid, IID_IProvideClassInfo) || IsEqualIID(riid, IID_IProvideClassInfo2)) && !g_hideClassInfo)
    return static_cast<IProvideClassInfo2*>(this);
  return nullptr;
}

// IDispatch

HRESULT STDMETHODCALLTYPE CStubControl::GetTypeInfoCount(UINT* count) {
  // No type information is offered and GetIDsOfNames knows no name, so callers have to use the
  // numeric dispatch ids.
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}
HRESULT STDMETHODCALLTYPE CStubControl::GetTypeInfo(UINT, LCID, ITypeInfo** out) {
  if (out) *out = nullptr;
  return E_NOTIMPL;
}
HRESULT STDMETHODCALLTYPE CStubControl::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
  return DISP_E_UNKNOWNNAME;
}

// A call is counted before its arguments are checked, so failed calls and unknown ids below
// kMaxDispId show up in the counters too. Each case leaves its outcome in value, and boolResult
// decides whether the host gets it as VT_BOOL or VT_I4.
HRESULT STDMETHODCALLTYPE CStubControl::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                               VARIANT* result, EXCEPINFO*, UINT*) {
  if (!params) return E_INVALIDARG;
  const UINT argc = params->cArgs;
  // Arguments come last-first.
  auto arg = [&](UINT i) -> const VARIANT& { return params->rgvarg[argc - 1 - i]; };
  if (id >= 0 && id < kMaxDispId) {
    // The lock covers just the counters here; the cases below take it themselves where they touch
    // shared state.
    Guard guard;
    ++m_calls[id];
    ++g_globalCalls[id];
  }
  long value = 0;
  bool boolResult = true;
  switch (id) {
    case VSPORT_CREATECOMPORT: {
      if (argc != 1) return DISP_E_BADPARAMCOUNT;
      VARIANT name;
      VariantInit(&name);
      if (FAILED(VariantChangeType(&name, const_cast<VARIANT*>(&arg(0)), 0, VT_BSTR))) return DISP_E_TYPEMISMATCH;
      // The buffer starts zeroed and the conversion may fill all but its last byte, so the text is
      // always terminated.
      char text[64] = {};
      WideCharToMultiByte(CP_ACP, 0, name.bstrVal, -1, text, sizeof text - 1, nullptr, nullptr);
      VariantClear(&name);
      value = CreatePort(text);
      break;
    }
    case VSPORT_REMOVECOMPORT:
      value = RemovePort();
      break;
    case VSPORT_WRITETOAPP: {
      if (argc != 2) return DISP_E_BADPARAMCOUNT;
      const BYTE* data = BytePointer(arg(0));
      long count = ToLong(arg(1));
      if (!data || count < 0) return DISP_E_TYPEMISMATCH;
      Guard guard;
      // A limit of 10 turns a write of 25 bytes into one of 10: only the first 10 are stored and
      // 10 is returned, which lets a test provoke partial writes.
      if (g_acceptLimit >= 0 && count > g_acceptLimit) count = g_acceptLimit;
      m_toApp.append(reinterpret_cast<const char*>(data), size_t(count));
      value = count;
      boolResult = false;
      break;
    }
    case VSPORT_READFROMAPP: {
      if (argc != 2) return DISP_E_BADPARAMCOUNT;
      BYTE* buffer = BytePointer(arg(0));
      const VARIANT& sizeArg = arg(1);
      // The size goes both ways, so it must be a reference to a 32-bit integer: the room in the
      // buffer on entry, the bytes delivered on return.
      if (!buffer || sizeArg.vt != (VT_BYREF | VT_I4) || !sizeArg.plVal) return DISP_E_TYPEMISMATCH;
      Guard guard;
      long size = *sizeArg.plVal;
      if (size < 0) size = 0;
      // With 30 bytes waiting and room for 100, the host gets 30 and the queue is empty; with room
      // for 20 it gets the oldest 20 and 10 stay for the next call.
      if (size > long(m_fromApp.size())) size = long(m_fromApp.size());
      std::memcpy(buffer, m_fromApp.data(), size_t(size));
      m_fromApp.erase(0, size_t(size));
      *sizeArg.plVal = size;
      value = size;
      boolResult = false;
      break;
    }
    // These calls have no effect beyond being counted and report success.
    case VSPORT_LINKCLOSED:
    case VSPORT_STARTUPCALL:
    case VSPORT_SETSTRICTBAUDRATE:
      value = 1;
      break;
    case VSPORT_SETCREATIONOPTION:
      // Accepted only as a property assignment; a method call or a property read with this id is
      // answered as an unknown member.
      if (!(flags & DISPATCH_PROPERTYPUT) || argc != 1) return DISP_E_MEMBERNOTFOUND;
      m_creationOption = ToLong(arg(0)) != 0;
      return S_OK;
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
  if (result) {
    VariantInit(result);
    if (boolResult) {
      result->vt = VT_BOOL;
      // VARIANT_TRUE is -1, so the value cannot simply be copied into boolVal.
      result->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    } else {
      result->vt = VT_I4;
      result->lVal = value;
    }
  }
  return S_OK;
}

bool CStubControl::CreatePort(const char* name) {
  {
    Guard guard;
    if (!m_name.empty()) return m_name == name;
    if (!name[0] || g_refused->count(name) || FindPort(name)) return false;
    m_name = name;
    (*g_ports)[m_name] = this;
  }
  // Named after its port, so that another process finds it (FindWindowEx under HWND_MESSAGE).
  SetWindowTextA(m_messageWindow, name);
  return true;
}

// Fails while the application side has the port open. Without a port it still succeeds.
bool CStubControl::RemovePort() {
  if (m_appOpen) return false;
  ForgetPort();
  return true;
}

// Must run on the control's own thread, which MessageWindowProc ensures. The count must already be
// within kVSPortEventMaxArgs.
void CStubControl::Fire(long id, const long* args, int count) {
  VARIANT argv[kVSPortEventMaxArgs];
  for (int i = 0; i < count; ++i) {
    VariantInit(&argv[i]);
    argv[i].vt = VT_I4;
    // IDispatch expects the last argument first: {7, 9} is passed as argv[0] = 9 and argv[1] = 7.
    argv[i].lVal = args[count - 1 - i];
  }
  DISPPARAMS params = {argv, nullptr, UINT(count), 0};
  // A handler may connect or disconnect sinks while the event is running. The loop therefore works
  // on a copy with references of its own; a sink disconnected midway still receives this event,
  // and one connected midway does not.
  IDispatch* sinks[kMaxSinks];
  for (int i = 0; i < kMaxSinks; ++i) {
    sinks[i] = m_sinks[i];
    if (sinks[i]) sinks[i]->AddRef();
  }
  for (IDispatch* sink : sinks) {
    if (!sink) continue;
    sink->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
    sink->Release();
  }
}

// IOleObject

HRESULT STDMETHODCALLTYPE CStubControl::SetClientSite(IOleClientSite* site) {
  // The new site is referenced before the old one is released, so setting the same site again
  // cannot drop its last reference.
  if (site) site->AddRef();
  if (m_site) m_site->Release();
  m_site = site;
  return S_OK;
}
HRESULT STDMETHODCALLTYPE CStubControl::GetClientSite(IOleClientSite** out) {
  if (!out) return E_POINTER;
  *out = m_site;
  if (m_site) m_site->AddRef();
  return S_OK;
}
HRESULT STDMETHODCALLTYPE CStubControl::SetHostNames(LPCOLESTR, LPCOLESTR) { return S_OK; }
HRESULT STDMETHODCALLTYPE CStubControl::Close(DWORD) {
  InPlaceDeactivate();
  return S_OK;
}
HRESULT STDMETHODCALLTYPE CStubControl::SetMoniker(DWORD, IMoniker*) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE CStubControl::GetMoniker(DWORD, DWORD, IMoniker** out) {
  if (out) *out = nullptr;
  return E_NOTIMPL;
}
HRESULT STDMETHODCALLTYPE CStubControl::InitFromData(IDataObject*, BOOL, DWORD) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE CStubControl::GetClipboardData(DWORD, IDataObject** out) {
  if (out) *out = nullptr;
  return E_NOTIMPL;
}

// Each supported verb does the same: it activates the control in place by asking the site for the
// parent window and the position, then creating the view there.
HRESULT STDMETHODCALLTYPE CStubControl::DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND, LPCRECT) {
  if (verb != OLEIVERB_INPLACEACTIVATE && verb != OLEIVERB_SHOW && verb != OLEIVERB_PRIMARY &&
      verb != OLEIVERB_UIACTIVATE)
    return OLEOBJ_E_NOVERBS;
  // Already active, so the site must not be notified a second time.
  if (m_view) return S_OK;
  // The site passed with the verb takes precedence over the one stored by SetClientSite.
  IOleClientSite* client = site ? site : m_site;
  if (!client) return E_UNEXPECTED;
  IOleInPlaceSite* inPlace = nullptr;
  if (FAILED(client->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&inPlace)))) return E_NOINTERFACE;
  HRESULT hr = inPlace->CanInPlaceActivate();
  if (hr == S_OK) hr = inPlace->OnInPlaceActivate();
  HWND parent = nullptr;
  if (SUCCEEDED(hr)) hr = inPlace->GetWindow(&parent);
  IOleInPlaceFrame* frame = nullptr;
  IOleInPlaceUIWindow* doc = nullptr;
  RECT pos = {}, clip = {};
  OLEINPLACEFRAMEINFO info = {};
  info.cb = sizeof info;
  if (SUCCEEDED(hr)) hr = inPlace->GetWindowContext(&frame, &doc, &pos, &clip, &info);
  // GetWindowContext hands out references to both windows. The control uses neither, so they are
  // released at once; they start as null, which covers a call that failed or was skipped.
  if (frame) frame->Release();
  if (doc) doc->Release();
  if (SUCCEEDED(hr)) {
    // The rectangle is in the parent's client coordinates and is turned into a size: left 10 and
    // right 110 give a width of 100.
    m_view = CreateWindowA(kViewClass, "", WS_CHILD | WS_VISIBLE, pos.left, pos.top, pos.right - pos.left,
                           pos.bottom - pos.top, parent, nullptr, g_stubModule, nullptr);
    if (!m_view) hr = E_FAIL;
  }
  if (FAILED(hr) && hr != S_FALSE) inPlace->OnInPlaceDeactivate();
  // Remembers that the site still has to be told about the deactivation, which InPlaceDeactivate
  // does.
  m_inPlaceSite = SUCCEEDED(hr);
  inPlace->Release();
  return SUCCEEDED(hr) ? S_OK : hr;
}

HRESULT STDMETHODCALLTYPE CStubControl::EnumVerbs(IEnumOLEVERB** out) {
  if (out) *out = nullptr;
  return E_NOTIMPL;
}
HRESULT STDMETHODCALLTYPE CStubControl::Update() { return S_OK; }
HRESULT STDMETHODCALLTYPE CStubControl::IsUpToDate() { return S_OK; }
HRESULT STDMETHODCALLTYPE CStubControl::GetUserClassID(CLSID* out) {
  if (!out) return E_POINTER;
  *out = kVSPortClsid;
  return S_OK;
}
HRESULT STDMETHODCALLTYPE CStubControl::GetUserType(DWORD, LPOLESTR* out) {
  if (out) *out = nullptr;
  return E_NOTIMPL;
}
HRESULT STDMETHODCALLTYPE CStubControl::SetExtent(DWORD, SIZEL* size) {
  if (!size) return E_POINTER;
  // The extent is only stored for GetExtent; the view takes its size from DoVerb and
  // SetObjectRects.
  m_extent = *size;
  return S_OK;
}
HRESULT STDMETHODCALLTYPE CStubControl::GetExtent(DWORD, SIZEL* size) {
  if (!size) return E_POINTER;
  *size = m_extent;
  return S_OK;
}
HRESULT STDMETHODCALLTYPE CStubControl::Advise(IAdviseSink*, DWORD* cookie) {
  if (cookie) *cookie = 0;
  return OLE_E_ADVISENOTSUPPORTED;
}
HRESULT STDMETHODCALLTYPE CStubControl::Unadvise(DWORD) { return OLE_E_NOCONNECTION; }
HRESULT STDMETHODCALLTYPE CStubControl::EnumAdvise(IEnumSTATDATA** out) {
  if (out) *out = nullptr;
  return OLE_E_ADVISENOTSUPPORTED;
}
HRESULT STDMETHODCALLTYPE CStubControl::GetMiscStatus(DWORD, DWORD* status) {
  if (!status) return E_POINTER;
  *status = OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST | OLEMISC_INSIDEOUT |
            OLEMISC_CANTLINKINSIDE | OLEMISC_RECOMPOSEONRESIZE;
  return S_OK;
}
HRESULT STDMETHODCALLTYPE CStubControl::SetColorScheme(LOGPALETTE*) { return E_NOTIMPL; }

// IOleInPlaceObject

HRESULT STDMETHODCALLTYPE CStubControl::GetWindow(HWND* out) {
  if (!out) return E_POINTER;
  *out = m_view;
  // There is no window before activation or after deactivation, and the host then gets E_FAIL with
  // a null handle.
  return m_view ? S_OK : E_FAIL;
}
HRESULT STDMETHODCALLTYPE CStubControl::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }
// Can be called repeatedly, also through Close: the view pointer and the flag are reset, so a
// second call neither destroys a window nor notifies the site again.
HRESULT STDMETHODCALLTYPE CStubControl::InPlaceDeactivate() {
  if (m_view) {
    DestroyWindow(m_view);
    m_view = nullptr;
  }
  if (m_inPlaceSite && m_site) {
    IOleInPlaceSite* inPlace = nullptr;
    if (SUCCEEDED(m_site->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&inPlace)))) {
      inPlace->OnInPlaceDeactivate();
      inPlace->Release();
    }
  }
  m_inPlaceSite = false;
  return S_OK;
}
HRESULT STDMETHODCALLTYPE CStubControl::UIDeactivate() { return S_OK; }
HRESULT STDMETHODCALLTYPE CStubControl::SetObjectRects(LPCRECT pos, LPCRECT) {
  if (!pos) return E_POINTER;
  // The clipping rectangle is ignored. Without a view the call succeeds and the position is not
  // kept.
  if (m_view) MoveWindow(m_view, pos->left, pos->top, pos->right - pos->left, pos->bottom - pos->top, TRUE);
  return S_OK;
}
HRESULT STDMETHODCALLTYPE CStubControl::ReactivateAndUndo() { return E_NOTIMPL; }

// IConnectionPointContainer

namespace {

// Enumerates the control's one connection point.
class CStubEnumPoints final : public CUnknownImpl<IEnumConnectionPoints> {
 public:
  // The reference on the point counts for the control, so an open enumerator keeps the control
  // alive.
  CStubEnumPoints(IConnectionPoint* point, ULONG position) : m_point(point), m_position(position) { m_point->AddRef(); }
  HRESULT STDMETHODCALLTYPE Next(ULONG count, IConnectionPoint** out, ULONG* fetched) override {
    if (!out) return E_POINTER;
    ULONG n = 0;
    if (count > 0 && m_position == 0) {
      out[0] = m_point;
      m_point->AddRef();
      m_position = 1;
      n = 1;
    }
    if (fetched) *fetched = n;
    // S_OK means that the full count was delivered. From the start, a request for 5 yields one
    // point and S_FALSE; the next request for 1 yields none and S_FALSE.
    return n == count ? S_OK : S_FALSE;
  }
  // Skipping 1 from the start gives S_OK; skipping 3 also moves to the end but gives S_FALSE, as
  // only one element was there.
  HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
    if (count > 0 && m_position == 0) {
      m_position = 1;
      return count == 1 ? S_OK : S_FALSE;
    }
    return count == 0 ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Reset() override {
    m_position = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Clone(IEnumConnectionPoints** out) override {
    if (!out) return E_POINTER;
    *out = new CStubEnumPoints(m_point, m_position);
    return S_OK;
  }

 private:
  ~CStubEnumPoints() override { m_point->Release(); }
  void* FindInterface(REFIID riid) override {
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IEnumConnectionPoints))
      return static_cast<IEnumConnectionPoints*>(this);
    return nullptr;
  }

  IConnectionPoint* m_point;
  // 0 stands before the single point, 1 behind it.
  ULONG m_position;
};

}  // namespace

HRESULT STDMETHODCALLTYPE CStubControl::EnumConnectionPoints(IEnumConnectionPoints** out) {
  if (!out) return E_POINTER;
  *out = new CStubEnumPoints(&m_point, 0);
  return S_OK;
}
HRESULT STDMETHODCALLTYPE CStubControl::FindConnectionPoint(REFIID riid, IConnectionPoint** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!IsEqualIID(riid, kStubEventsIid)) return CONNECT_E_NOCONNECTION;
  *out = &m_point;
  // The point shares the control's count, so this is the reference that the caller releases
  // through the point.
  AddRef();
  return S_OK;
}

// IProvideClassInfo2

HRESULT STDMETHODCALLTYPE CStubControl::GetClassInfo(ITypeInfo** out) {
  if (out) *out = nullptr;
  return E_NOTIMPL;
}
HRESULT STDMETHODCALLTYPE CStubControl::GetGUID(DWORD kind, GUID* out) {
  if (!out) return E_POINTER;
  // Only the default event interface can be asked for, which lets a host learn its id without type
  // information.
  if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) return E_INVALIDARG;
  *out = kStubEventsIid;
  return S_OK;
}

// ---- side channel ----

namespace {

LRESULT OnRemoteApplication(CStubControl* control, HWND sender, const COPYDATASTRUCT* data) {
  if (!data) return 0;
  const char* bytes = static_cast<const char*>(data->lpData);
  const long length = data->lpData ? long(data->cbData) : 0;
  switch (data->dwData) {
    case VSPSTUB_REMOTE_OPEN: {
      const bool open = length > 0 && bytes[0] != 0;
      {
        Guard guard;
        control->m_appOpen = open;
        if (!open) control->m_fromApp.clear();
      }
      const long state = open ? 1 : 0;
      control->Fire(VSPORT_EV_OPENCLOSE, &state, 1);
      return 1;
    }
    case VSPSTUB_REMOTE_WRITE: {
      long waiting = 0;
      {
        Guard guard;
        control->m_fromApp.append(bytes, size_t(length));
        waiting = long(control->m_fromApp.size());
      }
      control->Fire(VSPORT_EV_DATAWRITTEN, &waiting, 1);
      return 1;
    }
    case VSPSTUB_REMOTE_TAKE: {
      // The bytes go back to the sender's window, which gets them while its WM_COPYDATA waits.
      std::string taken;
      {
        Guard guard;
        taken.swap(control->m_toApp);
      }
      COPYDATASTRUCT reply = {VSPSTUB_REMOTE_TAKE, DWORD(taken.size()), taken.empty() ? nullptr : &taken[0]};
      if (sender) SendMessageA(sender, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&reply));
      return 1 + LRESULT(taken.size());
    }
    default:
      return 0;
  }
}

}  // namespace

extern "C" BOOL VspStubFire(const char* name, long eventId, const long* args, int count) {
  if (count > 0 && !args) return FALSE;
  return FireOnPortThread(name, eventId, args, count);
}

// The state changes under the lock and the event follows after it is released, so a handler
// already sees the new state. Closing discards what the application wrote and the host has not
// read. FALSE can also mean that the event was not delivered, and the new state stays in that
// case.
extern "C" BOOL VspStubAppOpen(const char* name, BOOL open) {
  {
    Guard guard;
    CStubControl* port = FindPort(name);
    if (!port) return FALSE;
    port->m_appOpen = open != FALSE;
    if (!open) port->m_fromApp.clear();
  }
  const long state = open ? 1 : 0;
  return FireOnPortThread(name, VSPORT_EV_OPENCLOSE, &state, 1);
}

extern "C" BOOL VspStubAppWrite(const char* name, const void* data, long length) {
  if (length < 0 || (length > 0 && !data)) return FALSE;
  long waiting = 0;
  {
    Guard guard;
    CStubControl* port = FindPort(name);
    if (!port) return FALSE;
    port->m_fromApp.append(static_cast<const char*>(data), size_t(length));
    // The event reports everything unread, not just this write: 3 bytes added to 5 waiting ones
    // give 8.
    waiting = long(port->m_fromApp.size());
  }
  return FireOnPortThread(name, VSPORT_EV_DATAWRITTEN, &waiting, 1);
}

// Takes the bytes out of the queue, oldest first, so each byte is seen once. An unknown port and
// an empty queue both give 0.
extern "C" long VspStubTakeToApp(const char* name, void* buffer, long size) {
  Guard guard;
  CStubControl* port = FindPort(name);
  if (!port || !buffer || size <= 0) return 0;
  if (size > long(port->m_toApp.size())) size = long(port->m_toApp.size());
  std::memcpy(buffer, port->m_toApp.data(), size_t(size));
  port->m_toApp.erase(0, size_t(size));
  return size;
}

extern "C" BOOL VspStubPortExists(const char* name) {
  Guard guard;
  return FindPort(name) != nullptr;
}

extern "C" long VspStubCallCount(const char* name, long dispId) {
  if (dispId < 0 || dispId >= kMaxDispId) return 0;
  Guard guard;
  // Without a name the total over all controls is returned, including those that never had a port.
  // With a name it is the count of the control now holding the port, including its calls before
  // the port was created.
  if (!name) return g_globalCalls[dispId];
  CStubControl* port = FindPort(name);
  return port ? port->m_calls[dispId] : 0;
}

// Affects later attempts to create the port; one that already exists stays.
extern "C" void VspStubRefuseCreate(const char* name, BOOL refuse) {
  if (!name) return;
  Guard guard;
  if (refuse)
    g_refused->insert(name);
  else
    g_refused->erase(name);
}

extern "C" void VspStubHideClassInfo(BOOL hide) {
  Guard guard;
  g_hideClassInfo = hide != FALSE;
}

// Applies to all ports from the next write on. 0 makes every write accept nothing, and a negative
// value lifts the limit.
extern "C" void VspStubSetAcceptLimit(long limit) {
  Guard guard;
  g_acceptLimit = limit;
}
