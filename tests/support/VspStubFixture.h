// Test fixture helper: registers the stand-in control in the test prefix and reaches its side channel.
#pragma once

#include <windows.h>

#include <string>

#include "VspStub.h"
#include "WinePath.h"

class VspStub {
 public:
  // Loads the stand-in, registers it in the test prefix (DllRegisterServer), and resolves its side
  // channel.
  bool Load() {
    module = LoadLibraryA(DosPath(KES_VSPSTUB_DLL).c_str());
    if (!module) return false;
    auto reg = reinterpret_cast<HRESULT(WINAPI*)()>(GetProcAddress(module, "DllRegisterServer"));
    if (!reg || FAILED(reg())) return false;
    Fire = Get<VspStubFireFn>(VSPSTUB_FIRE);
    AppOpen = Get<VspStubAppOpenFn>(VSPSTUB_APPOPEN);
    AppWrite = Get<VspStubAppWriteFn>(VSPSTUB_APPWRITE);
    TakeToApp = Get<VspStubTakeToAppFn>(VSPSTUB_TAKETOAPP);
    PortExists = Get<VspStubPortExistsFn>(VSPSTUB_PORTEXISTS);
    CallCount = Get<VspStubCallCountFn>(VSPSTUB_CALLCOUNT);
    RefuseCreate = Get<VspStubRefuseCreateFn>(VSPSTUB_REFUSECREATE);
    SetAcceptLimit = Get<VspStubSetAcceptLimitFn>(VSPSTUB_SETACCEPTLIMIT);
    HideClassInfo = Get<VspStubHideClassInfoFn>(VSPSTUB_HIDECLASSINFO);
    return Fire && AppOpen && AppWrite && TakeToApp && PortExists && CallCount && RefuseCreate && SetAcceptLimit &&
           HideClassInfo;
  }

  // Everything the host handed to the application of port name so far.
  std::string TakeAll(const char* name) {
    std::string out;
    char buffer[512];
    long n;
    while ((n = TakeToApp(name, buffer, sizeof buffer)) > 0) out.append(buffer, size_t(n));
    return out;
  }

  HMODULE module = nullptr;
  VspStubFireFn Fire = nullptr;
  VspStubAppOpenFn AppOpen = nullptr;
  VspStubAppWriteFn AppWrite = nullptr;
  VspStubTakeToAppFn TakeToApp = nullptr;
  VspStubPortExistsFn PortExists = nullptr;
  VspStubCallCountFn CallCount = nullptr;
  VspStubRefuseCreateFn RefuseCreate = nullptr;
  VspStubSetAcceptLimitFn SetAcceptLimit = nullptr;
  VspStubHideClassInfoFn HideClassInfo = nullptr;

 private:
  template <class F>
  F Get(const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  }
};
