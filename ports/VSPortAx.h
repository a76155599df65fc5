// CVSPortAx: hosts the virtual serial port control in a window by its class id and wraps its
// dispatch members; the control's events go to a CVSPortAxEvents receiver.
//
// Every call, and every event, happens on the thread that called Create; that thread must have
// initialised OLE (OleInitialize) before.
#pragma once

#include <windows.h>
#include <ole2.h>
#include <ocidl.h>

#include <cstdint>

#include "VSPortIds.h"

// Class id of the control.
extern const CLSID CLSID_VSPortAx;

class CVSPortAxEvents {
 public:
  // One event of the control: its id (VSPortEventId) and its arguments in order, as 32-bit values.
  virtual void OnVSPortEvent(long id, const long* args, int count) = 0;

 protected:
  ~CVSPortAxEvents() = default;
};

class CAxSite;
class CAxSink;

class CVSPortAx {
 public:
  CVSPortAx();
  ~CVSPortAx();
  CVSPortAx(const CVSPortAx&) = delete;
  CVSPortAx& operator=(const CVSPortAx&) = delete;

  // Creates an instance of the control and activates it in place over the child window
  // placeholderId of parent (the placeholder is hidden), then connects to its events.
  // S_OK, or the failure of the step that failed (the wrapper then stays empty).
  HRESULT Create(HWND parent, int placeholderId, CVSPortAxEvents* events);
  // Disconnects the events, deactivates and releases the control. Also done by the destructor.
  void Destroy();
  bool IsCreated() const { return m_dispatch != nullptr; }
  // The control's own window while it is active in place, else null.
  HWND ControlWindow() const;

  // The dispatch members; without a control they answer FALSE or 0.
  BOOL CreateComPort(const char* name);
  BOOL RemoveComPort();
  long WriteToApp(const uint8_t* data, long count);
  long ReadFromApp(uint8_t* buffer, long* size);
  BOOL LinkClosed();
  BOOL StartupCall();
  BOOL SetStrictBaudrate(BOOL strict);
  void SetCreationOption(BOOL option);

  // The most arguments that Call passes: the control's members take at most two.
  static constexpr UINT kMaxCallArgs = 2;
  // Invokes member id with the arguments in call order; the result converted to a 32-bit value.
  // More than kMaxCallArgs arguments are refused: 0, and the control is not called.
  long Call(DISPID id, VARIANT* args, UINT count);

 private:
  HRESULT ConnectEvents(CVSPortAxEvents* events);

  CAxSite* m_site;
  IOleObject* m_object;
  IDispatch* m_dispatch;
  IConnectionPoint* m_point;
  DWORD m_cookie;
  CAxSink* m_sink;
};
