// CVirtualPortTable: the 255 virtual COM ports, their port threads, and their saved definitions.
//
// Every operation runs on the application's main thread. CreatePort (with wait) and DeletePort
// block it while the port thread does its step.
#pragma once

#include <windows.h>

#include "CString.h"
#include "VirtualPortTypes.h"

class CVirtualPortThread;

// One row: COM<n> is the row with index n - 1.
struct VirtualPortEntry {
  int state = PORTSTATE_FREE;  // a VirtualPortState
  CString name;                // "COM%d" while defined
  CString hwAddress;           // as the device list shows the server's "H/W Address"
  int serverPort = 0;          // the server's serial port, from 0
  CVirtualPortThread* thread = nullptr;  // owned while defined
  int flags = 0;               // PortFlags
  CString tcpPort;             // decimal text
  CString ipAddress;           // dotted text
};

class CVirtualPortTable {
 public:
  // All rows free; the control's start-up call; the system's serial ports marked.
  CVirtualPortTable();
  // Frees the rows; ends no port thread (the owner calls CloseAllPorts first).
  virtual ~CVirtualPortTable();
  CVirtualPortTable(const CVirtualPortTable&) = delete;
  CVirtualPortTable& operator=(const CVirtualPortTable&) = delete;

  // Creates every port whose definition is in the profile, waiting for each.
  void LoadPorts();
  // 0 when the port thread runs (and, with wait, the port was created); 255 when n is outside
  // 1 to 255, the row is not free, or the port was not created.
  int CreatePort(int n, CString hwAddress, int serverPort, CString ipAddress, CString tcpPort, int flags, BOOL wait);
  // 0 when removed or nothing to remove; 255 when the control refused (an application holds the
  // port open: row, thread and port stay, the link is closed).
  int DeletePort(int n);
  // The lowest n with this hardware address (exact) and server port whose port was created; -1.
  int FindOpenPort(CString hwAddress, int serverPort);
  // 0 and the row's values when defined; 255 (out-parameters untouched) otherwise.
  int GetPort(int n, CString& name, CString& hwAddress, int& serverPort, int& flags, CString& tcpPort);
  // The row's VirtualPortState; PORTSTATE_OUTSIDE for n outside 1 to 255.
  int GetPortState(int n);
  // Shows the status window of a defined port whose port was created.
  void ShowPortStatus(int n);
  // Writes the row's definition to its profile section (defined rows only).
  void SavePort(int n);
  // TRUE with the values when the section holds a complete definition; else FALSE, and the
  // section is deleted.
  BOOL LoadPortDefinition(int n, CString& hwAddress, CString& ipAddress, CString& tcpPort, int& serverPort,
                          int& flags);
  // Deletes the profile section of COM<n> with its values.
  void DeletePortKey(int n);
  // DeletePort for n = 1 to 255; results ignored.
  void CloseAllPorts();
  // Marks the numbers that HKEY_LOCAL_MACHINE\HARDWARE\DEVICEMAP\SERIALCOMM names as system ports.
  void MarkSystemPorts();

 private:
  static bool InRange(int n) { return n >= 1 && n <= kVirtualPortCount; }
  static CString SectionName(int n);
  // Tells the row's thread to remove its port and waits for the step; true when the port is gone.
  static bool RemoveThroughThread(CVirtualPortThread* thread);
  static void WaitWhileBusy(CVirtualPortThread* thread);
  static void EndThread(CVirtualPortThread* thread);
  void StartupCall();

  VirtualPortEntry m_ports[kVirtualPortCount];
};
