// The stand-in control's object and module globals, shared by its two source files.
#pragma once

#include <windows.h>
#include <ocidl.h>
#include <oleidl.h>

#include <string>

#include "UnknownImpl.h"
#include "VSPortIds.h"
#include "VspStub.h"

// Declares the control object that a host creates through COM and that the tests drive from the
// application's side. The host calls it through IDispatch and the OLE interfaces, and subscribes
// to events through the connection point embedded in it. Bytes wait in one buffer per direction,
// while events go out through Fire to the advised sinks. Host and tests may work on different
// threads, hence the lock around the shared fields.
extern HINSTANCE g_stubModule;
extern const CLSID kVSPortClsid;
extern const GUID kStubEventsIid;

// DllMain runs this at process attach, inside the loader lock, so it must not load libraries or
// wait for another thread.
void StubGlobalsInit();
// Live objects of the module (controls and factory locks), for DllCanUnloadNow.
LONG StubObjectCount(LONG delta);

// The connection point keeps a pointer to the control, while the control holds the connection
// point by value and needs that type complete first.
class CStubControl;

// The one connection point of the control, for its event interface.
class CStubConnectionPoint : public IConnectionPoint {
 public:
  // The owner is stored without a reference. The connection point is a member of the control, so a
  // pointer to it is good only while the control lives.
  explicit CStubConnectionPoint(CStubControl* owner) : m_owner(owner) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override;
  HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** out) override;
  HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override;
  HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override;
  HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** out) override;

 private:
  CStubControl* m_owner;
};

// One instance of the control: at most one virtual port, its application side played by the tests.
class CStubControl final : public CUnknownImpl<IDispatch, IOleObject, IOleInPlaceObject, IConnectionPointContainer,
                                                IProvideClassInfo2> {
 public:
  CStubControl();

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** out) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
  // DISPPARAMS holds positional arguments last first: with two of them, the first is rgvarg[1] and
  // the second rgvarg[0].
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* excep, UINT* argErr) override;

  HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* site) override;
  HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** out) override;
  HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR app, LPCOLESTR obj) override;
  HRESULT STDMETHODCALLTYPE Close(DWORD option) override;
  HRESULT STDMETHODCALLTYPE SetMoniker(DWORD which, IMoniker* moniker) override;
  HRESULT STDMETHODCALLTYPE GetMoniker(DWORD assign, DWORD which, IMoniker** out) override;
  HRESULT STDMETHODCALLTYPE InitFromData(IDataObject* data, BOOL creation, DWORD reserved) override;
  HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD reserved, IDataObject** out) override;
  HRESULT STDMETHODCALLTYPE DoVerb(LONG verb, LPMSG msg, IOleClientSite* site, LONG index, HWND parent,
                                   LPCRECT pos) override;
  HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB** out) override;
  HRESULT STDMETHODCALLTYPE Update() override;
  HRESULT STDMETHODCALLTYPE IsUpToDate() override;
  HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID* out) override;
  HRESULT STDMETHODCALLTYPE GetUserType(DWORD form, LPOLESTR* out) override;
  HRESULT STDMETHODCALLTYPE SetExtent(DWORD aspect, SIZEL* size) override;
  HRESULT STDMETHODCALLTYPE GetExtent(DWORD aspect, SIZEL* size) override;
  // IOleObject's own subscription, for IAdviseSink. Its Unadvise has the same signature as
  // IConnectionPoint's, so a single class could not tell the two apart; event sinks go through
  // CStubConnectionPoint instead.
  HRESULT STDMETHODCALLTYPE Advise(IAdviseSink* sink, DWORD* cookie) override;
  HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override;
  HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA** out) override;
  HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD aspect, DWORD* status) override;
  HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE* palette) override;

  HRESULT STDMETHODCALLTYPE GetWindow(HWND* out) override;
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL enter) override;
  HRESULT STDMETHODCALLTYPE InPlaceDeactivate() override;
  HRESULT STDMETHODCALLTYPE UIDeactivate() override;
  HRESULT STDMETHODCALLTYPE SetObjectRects(LPCRECT pos, LPCRECT clip) override;
  HRESULT STDMETHODCALLTYPE ReactivateAndUndo() override;

  HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** out) override;
  HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID riid, IConnectionPoint** out) override;

  HRESULT STDMETHODCALLTYPE GetClassInfo(ITypeInfo** out) override;
  // With GUIDKIND_DEFAULT_SOURCE_DISP_IID a host asks for the event interface's id, which it can
  // then pass to FindConnectionPoint.
  HRESULT STDMETHODCALLTYPE GetGUID(DWORD kind, GUID* out) override;

  // Raises an event to every advised sink; runs on the instance's own thread.
  void Fire(long id, const long* args, int count);
  HWND MessageWindow() const { return m_messageWindow; }

  // Side-channel state, guarded by the module lock.
  bool m_appOpen = false;
  std::string m_fromApp;  // written by the application, waiting for ReadFromApp
  std::string m_toApp;    // handed to the application by WriteToApp
  // Valid indexes are 0 to 31; a dispatch id needs a range check first, since DISPID_UNKNOWN is
  // -1.
  long m_calls[32] = {};
  // Room for eight sinks, all null at the start. The pointers are raw, so a reference held here
  // must be released explicitly.
  IDispatch* m_sinks[8] = {};

 private:
  // Private, so code outside cannot delete a control or put one on the stack; holders end it
  // through Release, as the factory does.
  ~CStubControl() override;
  void* FindInterface(REFIID riid) override;
  bool CreatePort(const char* name);
  bool RemovePort();
  void ForgetPort();

  CStubConnectionPoint m_point;
  IOleClientSite* m_site = nullptr;
  HWND m_view = nullptr;
  HWND m_messageWindow = nullptr;
  bool m_inPlaceSite = false;
  bool m_creationOption = false;
  SIZEL m_extent = {556, 529};
  std::string m_name;
};
