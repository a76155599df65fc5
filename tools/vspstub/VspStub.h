// Test side channel of the stand-in virtual serial port control: plays the application that
// opens a virtual COM port, and shows what the program handed to that application.
//
// The stand-in is an in-process COM server registered under the control's class id in the test
// Wine prefix only (DllRegisterServer writes HKEY_LOCAL_MACHINE\Software\Classes). A test loads
// the same DLL with LoadLibrary and calls these exports; calls that raise an event hand it to the
// thread that created the control instance (the port thread) and return after the host's event
// handler has run.
#pragma once

#include <windows.h>

extern "C" {
// Raises event id with count 32-bit arguments on the port "COMn"; FALSE when no such port exists.
typedef BOOL (*VspStubFireFn)(const char* name, long eventId, const long* args, int count);
// The application opens (TRUE) or closes (FALSE) the port: sets the open state, raises event 5.
typedef BOOL (*VspStubAppOpenFn)(const char* name, BOOL open);
// The application writes bytes: they wait for ReadFromApp; raises event 1 with the bytes waiting.
typedef BOOL (*VspStubAppWriteFn)(const char* name, const void* data, long length);
// Moves up to size bytes that the host handed to the application (WriteToApp) into buffer.
typedef long (*VspStubTakeToAppFn)(const char* name, void* buffer, long size);
// TRUE while the port exists (created and not removed).
typedef BOOL (*VspStubPortExistsFn)(const char* name);
// How often dispatch member dispId was called on the port's instance; name null: on all instances.
typedef long (*VspStubCallCountFn)(const char* name, long dispId);
// Makes CreateComPort refuse (TRUE) or accept (FALSE) this name.
typedef void (*VspStubRefuseCreateFn)(const char* name, BOOL refuse);
// At most this many bytes are taken by one WriteToApp on any port; negative: no limit.
typedef void (*VspStubSetAcceptLimitFn)(long limit);
// New instances answer (FALSE) or hide (TRUE) IProvideClassInfo2, so a host must find the event
// interface by enumerating the connection points.
typedef void (*VspStubHideClassInfoFn)(BOOL hide);
}

// Export names, for GetProcAddress.
#define VSPSTUB_FIRE "VspStubFire"
#define VSPSTUB_APPOPEN "VspStubAppOpen"
#define VSPSTUB_APPWRITE "VspStubAppWrite"
#define VSPSTUB_TAKETOAPP "VspStubTakeToApp"
#define VSPSTUB_PORTEXISTS "VspStubPortExists"
#define VSPSTUB_CALLCOUNT "VspStubCallCount"
#define VSPSTUB_REFUSECREATE "VspStubRefuseCreate"
#define VSPSTUB_SETACCEPTLIMIT "VspStubSetAcceptLimit"
#define VSPSTUB_HIDECLASSINFO "VspStubHideClassInfo"

// The application side from another process: WM_COPYDATA (wParam: the sender's window) to the
// port's message window, of class VSPSTUB_MESSAGE_CLASS under HWND_MESSAGE, titled "COMn" while
// the port exists. dwData says what: open or close (one byte, nonzero opens), write the bytes, or
// take what the host handed over (sent back to the sender's window as WM_COPYDATA with the same
// dwData while the request waits). The result is 0 when the request was not understood.
#define VSPSTUB_MESSAGE_CLASS "KesVspStubEvents"
#define VSPSTUB_REMOTE_OPEN 0x4B530001
#define VSPSTUB_REMOTE_WRITE 0x4B530002
#define VSPSTUB_REMOTE_TAKE 0x4B530003

// Class id of the stand-in's event interface (the control's own is reported through
// IProvideClassInfo2, so the host never needs to know this one).
#define VSPSTUB_EVENTS_IID_TEXT "{ABE292CE-CF74-4E11-A637-0CC5DB6AECFC}"
