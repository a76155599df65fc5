// The device collection of one view: the records it owns, its search state and its silent wait.
#pragma once

#include <windows.h>

#include <atomic>

#include "Afx.h"
#include "DeviceColumns.h"

class CDeviceRecord;
class CPleaseWaitDlg;
class CViewDefinition;

// View types of a collection.
constexpr int kDeviceListKindNone = 0;
constexpr int kDeviceListKindIp = 6;

// FindOrQuery results besides a record's index.
constexpr int kFindNone = -1;
// The text was an address that answered: its record is on its way to the main window.
constexpr int kFindQueried = -2;

class CDeviceList : public CObArray {
 public:
  // Loads the column names, and creates the silent wait window under the main window.
  CDeviceList();
  // Stops a running search first: the search thread waits on the window deleted here.
  ~CDeviceList() override;
  CDeviceList(const CDeviceList&) = delete;
  CDeviceList& operator=(const CDeviceList&) = delete;

  // Removes and deletes the records, last first.
  void RemoveAllDevices();
  // Takes the record: its new index, or -1 when a replied record with the same hardware
  // address is held already (the new one is then deleted).
  int AddUniqueDevice(CDeviceRecord* record);
  // The record at index, or NULL outside the collection.
  CDeviceRecord* GetDevice(int index) const;
  // On the user-interface thread: cancels the search until its thread has ended, then lets
  // the messages it posted be dispatched. A box the search thread shows is closed as with its
  // OK button, and the windows of the calling thread go on painting meanwhile.
  void WaitUntilIdle();

  // The index of a record holding text, else a query of the address (see kFind...).
  virtual int FindOrQuery(const char* text) = 0;
  // Empties the collection and starts searching as the definition says; returns at once.
  virtual void StartSearch(CViewDefinition* definition) = 0;

  BOOL IsBusy() const { return m_busy.load(); }
  int GetKind() const { return m_kind; }
  CPleaseWaitDlg* GetWaitWindow() const { return m_waitWindow; }
  // The thread of the running or last search (0 before the first); its error boxes belong to it.
  DWORD GetSearchThreadId() const { return m_searchThreadId; }
  CViewDefinition* GetDefinition() const { return m_definition; }

  // The column catalogue, shared by every list.
  static const char* GetColumnName(int id) { return ::GetColumnName(id); }
  static int FindColumn(const char* name) { return ::FindColumn(name); }
  static int GetColumnAutoWidth(int id) { return ::GetColumnAutoWidth(id); }
  static void SetColumnWidth(int id, int width) { ::SetColumnWidth(id, width); }
  static BOOL IsPortColumn(int id) { return ::IsPortColumn(id) ? TRUE : FALSE; }
  static BOOL IsWirelessColumn(int id) { return ::IsWirelessColumn(id) ? TRUE : FALSE; }
  static BOOL IsLocationColumn(int id) { return ::IsLocationColumn(id) ? TRUE : FALSE; }
  static BOOL IsFirmwareColumn(int id) { return ::IsFirmwareColumn(id) ? TRUE : FALSE; }

  // WaitUntilIdle's pacing: a poll every 50 ms at most, a Cancel every 300 ms.
  static constexpr DWORD kIdlePollMs = 50;
  static constexpr DWORD kIdleCancelEveryMs = 300;
  // Paint messages dispatched in one poll at most (a window that never validates cannot hold it).
  static constexpr int kIdlePaintsPerPoll = 64;
  static constexpr int kIdleDrainMs = 10;
  // The drain awaits a message id that never reaches the window, so each wait ends by time-out.
  static constexpr int kIdleDrainMessage = 2;

 protected:
  // Set on the user-interface thread when a search starts, cleared by its thread at its end.
  std::atomic<BOOL> m_busy;
  CViewDefinition* m_definition;
  CPleaseWaitDlg* m_waitWindow;
  int m_kind;
  // Set on the user-interface thread when a search thread starts.
  DWORD m_searchThreadId;
};
