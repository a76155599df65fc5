// Hosting of the virtual serial port control: a minimal in-place site, the event sink, the calls.
#include "VSPortAx.h"

#include <olectl.h>

#include "UnknownImpl.h"

// Creates the virtual serial port control as a COM object, activates it in place inside a window
// and carries calls and events between it and the program. Create builds the site, activates the
// object, fetches its IDispatch and subscribes a sink; Destroy undoes this and also serves as the
// failure path and the destructor. Outgoing methods pack their arguments into VARIANTs and go
// through Call, except the property put, which invokes the control itself. Incoming events reach
// CAxSink::Invoke, which turns them into plain longs for the CVSPortAxEvents receiver. The pointer
// members are null whenever nothing is held, and the other methods test this before they use the
// control.
const CLSID CLSID_VSPortAx = {kVSPortClsidData1, kVSPortClsidData2, kVSPortClsidData3,
                              {kVSPortClsidData4[0], kVSPortClsidData4[1], kVSPortClsidData4[2],
                               kVSPortClsidData4[3], kVSPortClsidData4[4], kVSPortClsidData4[5],
                               kVSPortClsidData4[6], kVSPortClsidData4[7]}};

namespace {

constexpr long kHiMetricPerInch = 2540;

// Takes the pointer by reference and nulls it, so a second Destroy finds nothing left to release.
template <class T>
void SafeRelease(T*& p) {
  if (p) p->Release();
  p = nullptr;
}

}  // namespace

// The frame the control asks for during activation; the dialog has no menus or tool space.
class CAxFrame final : public CUnknownImpl<IOleInPlaceFrame> {
 public:
  explicit CAxFrame(HWND window) : m_window(window) {}
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* out) override {
    if (!out) return E_POINTER;
    *out = m_window;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  // Refusing tool space here and in RequestBorderSpace makes the control do without toolbars in
  // the dialog.
  HRESULT STDMETHODCALLTYPE GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
  HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
  HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }
  // S_FALSE says the key was not handled here, so the control goes on processing it.
  HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

 private:
  ~CAxFrame() override = default;
  // One pointer answers all four IDs because these interfaces form a single inheritance chain.
  void* FindInterface(REFIID riid) override {
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IOleWindow) ||
        IsEqualIID(riid, IID_IOleInPlaceUIWindow) || IsEqualIID(riid, IID_IOleInPlaceFrame))
      return static_cast<IOleInPlaceFrame*>(this);
    return nullptr;
  }

  HWND m_window;
};

// The control's site in the dialog: a fixed rectangle of the parent window.
class CAxSite final : public CUnknownImpl<IOleClientSite, IOleInPlaceSite> {
 public:
  CAxSite(HWND parent, const RECT& pos) : m_parent(parent), m_pos(pos) {}

  HRESULT STDMETHODCALLTYPE SaveObject() override { return E_NOTIMPL; }
  // The out pointer is nulled even on failure, as COM callers expect; GetContainer does the same.
  HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** out) override {
    if (out) *out = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** out) override {
    if (out) *out = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }

  HRESULT STDMETHODCALLTYPE GetWindow(HWND* out) override {
    if (!out) return E_POINTER;
    *out = m_parent;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override {
    m_active = true;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnUIActivate() override { return S_OK; }
  // Called by the control during activation. The reference to the new frame passes to the control,
  // which releases it. A null doc means that the document window and the frame window are the
  // same, and position and clip are both the fixed rectangle.
  HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc, LPRECT pos,
                                             LPRECT clip, LPOLEINPLACEFRAMEINFO info) override {
    if (!frame || !doc || !pos || !clip || !info) return E_POINTER;
    *frame = new CAxFrame(m_parent);
    *doc = nullptr;
    *pos = m_pos;
    *clip = m_pos;
    info->fMDIApp = FALSE;
    info->hwndFrame = m_parent;
    info->haccel = nullptr;
    info->cAccelEntries = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Scroll(SIZE) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override {
    m_active = false;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DiscardUndoState() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT) override { return S_OK; }

  bool Active() const { return m_active; }

 private:
  ~CAxSite() override = default;
  // The class has two interface bases, each with its own IUnknown, so the cast decides which
  // pointer goes out. IUnknown must always yield the same pointer, since COM compares it to tell
  // objects apart; here it is the IOleClientSite side.
  void* FindInterface(REFIID riid) override {
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IOleClientSite))
      return static_cast<IOleClientSite*>(this);
    if (IsEqualIID(riid, IID_IOleWindow) || IsEqualIID(riid, IID_IOleInPlaceSite))
      return static_cast<IOleInPlaceSite*>(this);
    return nullptr;
  }

  HWND m_parent;
  RECT m_pos;
  bool m_active = false;
};

// Receives the control's events as IDispatch calls of its source interface.
class CAxSink final : public CUnknownImpl<IDispatch> {
 public:
  // The events pointer is borrowed, not owned: the receiver must live until Detach.
  CAxSink(REFIID source, CVSPortAxEvents* events) : m_source(source), m_events(events) {}
  // The control may keep its reference to the sink for longer than the owner lives; after this
  // call Invoke accepts events and drops them.
  void Detach() { m_events = nullptr; }

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** out) override {
    if (out) *out = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return DISP_E_UNKNOWNNAME;
  }
  // Events that are unknown, too short or arriving after Detach are answered with S_OK and
  // ignored, so the control sees no error from them.
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                                   UINT*) override {
    if (result) VariantInit(result);
    if (!params || !m_events) return S_OK;
    const int expected = VSPortEventArgCount(id);
    const UINT argc = params->cArgs;
    // The negative test must come first: cast to UINT, a negative count would become a huge
    // number.
    if (expected < 0 || argc < UINT(expected)) return S_OK;
    // Zero-filled, so an argument that cannot be converted to a long arrives as 0. The event table
    // must not report more than kVSPortEventMaxArgs arguments.
    long args[kVSPortEventMaxArgs] = {};
    for (int i = 0; i < expected; ++i) {
      // Arguments come last-first; by-reference ones are read through.
      VARIANT value;
      VariantInit(&value);
      // With 3 arguments, i = 0 reads rgvarg[2], the first declared one, and i = 2 reads
      // rgvarg[0]. Surplus trailing arguments are left unread. A VT_I4 value owns no memory, so it
      // needs no VariantClear.
      if (SUCCEEDED(VariantChangeType(&value, &params->rgvarg[argc - 1 - UINT(i)], 0, VT_I4))) args[i] = value.lVal;
    }
    m_events->OnVSPortEvent(id, args, expected);
    return S_OK;
  }

 private:
  ~CAxSink() override = default;
  void* FindInterface(REFIID riid) override {
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, m_source))
      return static_cast<IDispatch*>(this);
    return nullptr;
  }

  IID m_source;
  CVSPortAxEvents* m_events;
};

CVSPortAx::CVSPortAx()
    : m_site(nullptr), m_object(nullptr), m_dispatch(nullptr), m_point(nullptr), m_cookie(0), m_sink(nullptr) {}

// Releases COM objects, so it has to run before COM is uninitialised on this thread.
CVSPortAx::~CVSPortAx() { Destroy(); }

// Needs COM initialised on the calling thread. The control takes over the rectangle of the
// placeholder, which is then hidden; without a placeholder it gets 32 by 32 pixels at the parent's
// origin. On failure everything acquired so far is released again and the HRESULT returned.
HRESULT CVSPortAx::Create(HWND parent, int placeholderId, CVSPortAxEvents* events) {
  Destroy();
  HWND placeholder = GetDlgItem(parent, placeholderId);
  RECT pos = {0, 0, 32, 32};
  if (placeholder) {
    GetWindowRect(placeholder, &pos);
    // Converts from screen to parent client coordinates; the RECT is treated as two points, hence
    // the 2.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&pos), 2);
    ShowWindow(placeholder, SW_HIDE);
  }
  HRESULT hr = CoCreateInstance(CLSID_VSPortAx, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IOleObject,
                                reinterpret_cast<void**>(&m_object));
  if (FAILED(hr)) {
    m_object = nullptr;
    return hr;
  }
  m_site = new CAxSite(parent, pos);
  // Stays 0 if the status cannot be read, which selects the usual order: initialise first, then
  // set the site.
  DWORD misc = 0;
  m_object->GetMiscStatus(DVASPECT_CONTENT, &misc);
  // A control with this flag needs its site before InitNew, for instance to read ambient
  // properties while it initialises. The two opposite tests make sure that the site is set exactly
  // once.
  if (misc & OLEMISC_SETCLIENTSITEFIRST) m_object->SetClientSite(m_site);
  IPersistStreamInit* persist = nullptr;
  if (SUCCEEDED(m_object->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&persist)))) {
    persist->InitNew();
    persist->Release();
  }
  if (!(misc & OLEMISC_SETCLIENTSITEFIRST)) m_object->SetClientSite(m_site);
  HDC screen = GetDC(nullptr);
  // Extents are in units of 0.01 mm: 32 pixels at 96 dpi give 32 * 2540 / 96, rounded to 847.
  SIZEL extent = {MulDiv(pos.right - pos.left, kHiMetricPerInch, GetDeviceCaps(screen, LOGPIXELSX)),
                  MulDiv(pos.bottom - pos.top, kHiMetricPerInch, GetDeviceCaps(screen, LOGPIXELSY))};
  ReleaseDC(nullptr, screen);
  m_object->SetExtent(DVASPECT_CONTENT, &extent);
  // The control calls back into the site during this call, GetWindowContext included, so the site
  // must already be set.
  hr = m_object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, m_site, 0, parent, &pos);
  if (SUCCEEDED(hr))
    hr = m_object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&m_dispatch));
  if (SUCCEEDED(hr)) hr = ConnectEvents(events);
  if (FAILED(hr)) Destroy();
  return hr;
}

// Finds the control's event source and subscribes a new sink to it. A failure may leave the point
// and the sink behind; Create then calls Destroy, which releases them.
HRESULT CVSPortAx::ConnectEvents(CVSPortAxEvents* events) {
  IConnectionPointContainer* container = nullptr;
  HRESULT hr = m_object->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container));
  if (FAILED(hr)) return hr;
  // The control names its default event interface; else take its first connection point that is
  // not the property-change one.
  IID source = IID_NULL;
  IProvideClassInfo2* info = nullptr;
  if (SUCCEEDED(m_object->QueryInterface(IID_IProvideClassInfo2, reinterpret_cast<void**>(&info)))) {
    if (FAILED(info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &source))) source = IID_NULL;
    info->Release();
  }
  if (!IsEqualIID(source, IID_NULL)) {
    hr = container->FindConnectionPoint(source, &m_point);
  } else {
    IEnumConnectionPoints* points = nullptr;
    hr = container->EnumConnectionPoints(&points);
    if (SUCCEEDED(hr)) {
      // The result if the enumeration ends without a usable connection point.
      hr = CONNECT_E_NOCONNECTION;
      IConnectionPoint* point = nullptr;
      while (points->Next(1, &point, nullptr) == S_OK) {
        IID iid;
        if (SUCCEEDED(point->GetConnectionInterface(&iid)) && !IsEqualIID(iid, IID_IPropertyNotifySink)) {
          // The reference obtained from Next moves into m_point, so the break must skip the
          // Release below, which is for rejected points.
          m_point = point;
          source = iid;
          hr = S_OK;
          break;
        }
        point->Release();
      }
      points->Release();
    }
  }
  container->Release();
  if (FAILED(hr) || !m_point) {
    m_point = nullptr;
    return FAILED(hr) ? hr : CONNECT_E_NOCONNECTION;
  }
  // The sink is given the source ID because a control may query it for exactly that interface
  // during Advise.
  m_sink = new CAxSink(source, events);
  hr = m_point->Advise(m_sink, &m_cookie);
  // A zero cookie means not subscribed, and Destroy then skips Unadvise.
  if (FAILED(hr)) m_cookie = 0;
  return hr;
}

// May be called at any stage of creation and repeatedly. The sink is detached first, so that
// events fired while the control shuts down no longer reach the receiver.
void CVSPortAx::Destroy() {
  if (m_sink) m_sink->Detach();
  if (m_point && m_cookie) m_point->Unadvise(m_cookie);
  m_cookie = 0;
  SafeRelease(m_point);
  SafeRelease(m_sink);
  SafeRelease(m_dispatch);
  if (m_object) {
    IOleInPlaceObject* inPlace = nullptr;
    if (SUCCEEDED(m_object->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace)))) {
      inPlace->InPlaceDeactivate();
      inPlace->Release();
    }
    m_object->Close(OLECLOSE_NOSAVE);
    // Makes the control drop its reference to the site; otherwise the two could keep each other
    // alive.
    m_object->SetClientSite(nullptr);
  }
  SafeRelease(m_object);
  SafeRelease(m_site);
}

// Returns null when there is no control or it has no in-place window. The window still belongs to
// the control.
HWND CVSPortAx::ControlWindow() const {
  HWND window = nullptr;
  if (!m_object) return nullptr;
  IOleInPlaceObject* inPlace = nullptr;
  if (SUCCEEDED(m_object->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace)))) {
    if (FAILED(inPlace->GetWindow(&window))) window = nullptr;
    inPlace->Release();
  }
  return window;
}

// Invokes a method with arguments given in declared order. It returns 0 when there is no control,
// when there are too many arguments or when the call fails, so callers cannot tell these from a
// genuine 0.
long CVSPortAx::Call(DISPID id, VARIANT* args, UINT count) {
  if (!m_dispatch || count > kMaxCallArgs) return 0;
  VARIANT reversed[kMaxCallArgs];
  // IDispatch wants the last argument first: for WriteToApp, reversed[0] is the count and
  // reversed[1] the data. The copies are shallow, so strings stay the caller's to free.
  for (UINT i = 0; i < count; ++i) reversed[i] = args[count - 1 - i];
  DISPPARAMS params = {reversed, nullptr, count, 0};
  VARIANT result;
  VariantInit(&result);
  if (FAILED(m_dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result, nullptr,
                                nullptr)))
    return 0;
  VARIANT value;
  VariantInit(&value);
  long answer = 0;
  // VARIANT_TRUE is -1, and a plain conversion would return that; booleans are reported as 1 or 0
  // instead.
  if (result.vt == VT_BOOL)
    answer = result.boolVal ? 1 : 0;
  else if (SUCCEEDED(VariantChangeType(&value, &result, 0, VT_I4)))
    answer = value.lVal;
  // The result may hold a string or an interface, which this releases.
  VariantClear(&result);
  return answer;
}

BOOL CVSPortAx::CreateComPort(const char* name) {
  if (!m_dispatch || !name) return FALSE;
  wchar_t wide[64] = {};
  // Writing at most 63 characters leaves the last zero in place, so SysAllocString always finds a
  // terminator.
  MultiByteToWideChar(CP_ACP, 0, name, -1, wide, 63);
  VARIANT arg;
  VariantInit(&arg);
  arg.vt = VT_BSTR;
  arg.bstrVal = SysAllocString(wide);
  const long result = Call(VSPORT_CREATECOMPORT, &arg, 1);
  // Frees the BSTR, which has to live until the call has returned.
  VariantClear(&arg);
  return result != 0;
}

BOOL CVSPortAx::RemoveComPort() { return Call(VSPORT_REMOVECOMPORT, nullptr, 0) != 0; }

long CVSPortAx::WriteToApp(const uint8_t* data, long count) {
  VARIANT args[2];
  VariantInit(&args[0]);
  args[0].vt = VT_BYREF | VT_UI1;
  // VARIANT has no pointer to const, hence the cast. The control gets the address of the first
  // byte and learns the length only from the second argument.
  args[0].pbVal = const_cast<uint8_t*>(data);
  VariantInit(&args[1]);
  args[1].vt = VT_I4;
  args[1].lVal = count;
  return Call(VSPORT_WRITETOAPP, args, 2);
}

// The size goes by reference, so the control can change the caller's variable. Without a control
// the result is 0 and the size stays as it was.
long CVSPortAx::ReadFromApp(uint8_t* buffer, long* size) {
  VARIANT args[2];
  VariantInit(&args[0]);
  args[0].vt = VT_BYREF | VT_UI1;
  args[0].pbVal = buffer;
  VariantInit(&args[1]);
  args[1].vt = VT_BYREF | VT_I4;
  args[1].plVal = size;
  return Call(VSPORT_READFROMAPP, args, 2);
}

BOOL CVSPortAx::LinkClosed() { return Call(VSPORT_LINKCLOSED, nullptr, 0) != 0; }

BOOL CVSPortAx::StartupCall() { return Call(VSPORT_STARTUPCALL, nullptr, 0) != 0; }

BOOL CVSPortAx::SetStrictBaudrate(BOOL strict) {
  VARIANT arg;
  VariantInit(&arg);
  arg.vt = VT_BOOL;
  // Any nonzero BOOL is mapped to VARIANT_TRUE, whose value is -1 and not 1.
  arg.boolVal = strict ? VARIANT_TRUE : VARIANT_FALSE;
  return Call(VSPORT_SETSTRICTBAUDRATE, &arg, 1) != 0;
}

// Sets a property, so it cannot use Call, which invokes methods without named arguments. Does
// nothing without a control, and a failure is not reported.
void CVSPortAx::SetCreationOption(BOOL option) {
  if (!m_dispatch) return;
  VARIANT arg;
  VariantInit(&arg);
  arg.vt = VT_BOOL;
  arg.boolVal = option ? VARIANT_TRUE : VARIANT_FALSE;
  // A property put must label the new value with this named argument; IDispatch implementations
  // commonly reject the call without it.
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params = {&arg, &named, 1, 1};
  m_dispatch->Invoke(VSPORT_SETCREATIONOPTION, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &params, nullptr,
                     nullptr, nullptr);
}
