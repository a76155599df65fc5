// The stand-in control's module: entry point, class factory, and registration in the machine's classes.
#include "VspStubInternal.h"

#include <olectl.h>

#include <cstring>

// Makes the control available to COM. DllRegisterServer records this DLL's path under the class
// id; when COM loads the DLL from there, DllMain stores the module handle and prepares the
// globals, and DllGetClassObject hands out the one static factory, which creates a new control per
// request. Registration needs the stored handle to find its own path.
HINSTANCE g_stubModule;

namespace {

LONG g_objects;

// Wine's class lookup reads the machine's classes only, so the tests' prefix gets the class there.
const HKEY kRoot = HKEY_LOCAL_MACHINE;
// This text and kVSPortClsid must name the same class, or COM finds the DLL but DllGetClassObject
// turns the request down.
constexpr char kClassKey[] = "Software\\Classes\\CLSID\\" VSPORT_CLSID_TEXT;
constexpr char kServerKey[] = "Software\\Classes\\CLSID\\" VSPORT_CLSID_TEXT "\\InprocServer32";

class CStubFactory : public IClassFactory {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
      *out = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // The factory is static: its count never ends it.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    CStubControl* control = new CStubControl;
    // The new control starts with one reference and a successful query adds the caller's. The
    // Release below drops the first: 1, 2, 1. If the query fails, it goes from 1 to 0 and the
    // control is gone.
    const HRESULT hr = control->QueryInterface(riid, out);
    control->Release();
    return hr;
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
    StubObjectCount(lock ? +1 : -1);
    return S_OK;
  }
};

CStubFactory g_factory;

// A null name sets the key's default value. REG_SZ sizes include the terminator: "Apartment" is
// stored as 10 bytes.
LONG SetText(HKEY key, const char* name, const char* value) {
  return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), DWORD(strlen(value) + 1));
}

}  // namespace

// InterlockedExchangeAdd returns the old value, so delta is added again: from 2 with -1, the
// result is 1.
LONG StubObjectCount(LONG delta) { return InterlockedExchangeAdd(&g_objects, delta) + delta; }

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    g_stubModule = module;
    DisableThreadLibraryCalls(module);
    StubGlobalsInit();
  }
  return TRUE;
}

extern "C" HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID riid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!IsEqualCLSID(clsid, kVSPortClsid)) return CLASS_E_CLASSNOTAVAILABLE;
  return g_factory.QueryInterface(riid, out);
}

// The side channel keeps per-process state, so the module stays once loaded.
extern "C" HRESULT WINAPI DllCanUnloadNow() { return S_FALSE; }

extern "C" HRESULT WINAPI DllRegisterServer() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(g_stubModule, path, sizeof path);
  // A truncated path returns the full buffer size, so 259 characters is the longest accepted.
  if (length == 0 || length >= sizeof path) return SELFREG_E_CLASS;
  HKEY key = nullptr;
  if (RegCreateKeyExA(kRoot, kClassKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return SELFREG_E_CLASS;
  LONG rc = SetText(key, nullptr, "Virtual serial port control (test stand-in)");
  RegCloseKey(key);
  if (rc == ERROR_SUCCESS)
    rc = RegCreateKeyExA(kRoot, kServerKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
  if (rc != ERROR_SUCCESS) return SELFREG_E_CLASS;
  rc = SetText(key, nullptr, path);
  // Lets COM create the control directly on a calling single-threaded apartment's thread, without
  // a proxy.
  if (rc == ERROR_SUCCESS) rc = SetText(key, "ThreadingModel", "Apartment");
  RegCloseKey(key);
  return rc == ERROR_SUCCESS ? S_OK : SELFREG_E_CLASS;
}

extern "C" HRESULT WINAPI DllUnregisterServer() {
  // The subkey goes first, because RegDeleteKeyA refuses a key that still has subkeys.
  RegDeleteKeyA(kRoot, kServerKey);
  const LONG rc = RegDeleteKeyA(kRoot, kClassKey);
  return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND ? S_OK : SELFREG_E_CLASS;
}
