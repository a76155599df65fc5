// The TCP/IP device collection: starting its search thread, the thread's course through the view's settings, find-or-query.
#include "IpDeviceList.h"

#include <cstring>
#include <string>

#include "DottedQuad.h"
#include "IpDeviceRecord.h"
#include "Messages.h"
#include "PleaseWaitDlg.h"
#include "ViewCollection.h"
#include "ViewDefinition.h"
#include "ViewSearchEntry.h"
#include "search_res.h"

namespace {

// Runs a view's search on a worker thread and looks up or queries single addresses for the caller.
// StartSearch empties the list and starts the thread, which broadcasts, walks the view's search
// entries and ends by posting WM_APP_BUILDDONE. FindOrQuery searches the held records first and
// then queries on the calling thread. Both paths share the one wait window, and m_busy tells other
// threads whether the search thread may still touch the object.
HWND CurrentMainWindow() { return AfxGetSafeHwnd(AfxGetMainWnd()); }

// On the search thread this is a wrapper of the handle, freed when the thread ends (a window's
// object is found on its own thread only); the wait window uses no more than the handle.
CWnd* MainWindowObject(HWND window) { return window != nullptr ? CWnd::FromHandle(window) : nullptr; }

std::string Piece(const char* text, const SearchEntryParts& parts) {
  return std::string(text + parts.argumentStart, parts.argumentLength);
}

}  // namespace

CDeviceList* MakeIpDeviceList() { return new CIpDeviceList; }
void FreeIpDeviceList(CDeviceList* list) { delete list; }

void RegisterIpDeviceLists() { SetIpDeviceListFactory(MakeIpDeviceList, FreeIpDeviceList); }

CIpDeviceList::CIpDeviceList() : m_mainWindow(nullptr) { m_kind = kDeviceListKindIp; }

CIpDeviceList::~CIpDeviceList() {
  // The thread runs members of this class; it must be gone before the object is.
  if (m_busy.load()) WaitUntilIdle();
}

HWND CIpDeviceList::WaitHwnd() const { return m_waitWindow->GetSafeHwnd(); }

void CIpDeviceList::StartSearch(CViewDefinition* definition) {
  // Two threads on one wait window would take each other's notifications.
  if (m_busy.load()) WaitUntilIdle();
  // Set before the thread exists: set after the resume, it could overwrite the FALSE of a search
  // that had already ended, and WaitUntilIdle would then never return.
  m_busy = TRUE;
  m_definition = definition;
  m_mainWindow = CurrentMainWindow();
  RemoveAllDevices();
  // Created suspended so that the id is stored before the thread runs; an MFC thread object
  // deletes itself by default when its thread ends, so reading it after the resume could touch
  // freed memory.
  CWinThread* thread = AfxBeginThread(&CIpDeviceList::SearchThread, this, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  if (thread != nullptr) {
    m_searchThreadId = thread->m_nThreadID;
    thread->ResumeThread();
  } else {
    // No thread: the build still ends, as an empty one.
    m_busy = FALSE;
    if (m_mainWindow != nullptr) ::PostMessageA(m_mainWindow, WM_APP_BUILDDONE, 0, 0);
  }
}

UINT __cdecl CIpDeviceList::SearchThread(LPVOID list) {
  static_cast<CIpDeviceList*>(list)->RunSearch();
  return 0;
}

void CIpDeviceList::RunSearch() {
  // Read before busy is cleared: after that the list may be gone.
  const HWND mainWindow = m_mainWindow;
  m_waitWindow->ShowDialog(MainWindowObject(mainWindow), nullptr);
  m_waitWindow->LoadStatusText(IDS_SEARCH_LOCAL_NETWORK, FALSE);

  CViewDefinition* definition = m_definition;
  if (definition != nullptr) {
    // One column from any of the four groups is enough to turn this on, and it is settled before
    // the first request goes out.
    ReadExtendedInfoFlag = definition->HasPortColumns() || definition->HasWirelessColumns() ||
                           definition->HasLocationColumn() || definition->HasFirmwareColumn();
    int r = kStepDone;
    if (definition->GetNetSearchBuild()) r = DiscoveryRound(DiscoveryWire::kLimitedBroadcastAddress, 0);
    // Only a cancel skips the search list; a broadcast that got no socket (-1) still lets it run.
    if (r != kStepCancelled && definition->GetListBuild()) RunSearchList();
  }

  m_waitWindow->Hide();
  // Must follow the last use of the list and its wait window: a destructor waiting in
  // WaitUntilIdle goes on once this is FALSE and deletes both.
  m_busy = FALSE;
  if (mainWindow != nullptr) ::PostMessageA(mainWindow, WM_APP_BUILDDONE, 0, 0);
}

void CIpDeviceList::RunSearchList() {
  m_waitWindow->LoadStatusText(IDS_SEARCH_SPECIFIC_SERVERS, FALSE);
  std::string multicast;
  {
    CString text;
    multicast = text.LoadString(IDS_DISCOVERY_MULTICAST_ADDRESS) && !text.IsEmpty()
                    ? text.str()
                    : DiscoveryWire::kDefaultMulticastAddress;
  }
  // Any non-zero value ends the walk, so a DiscoveryRound without a socket (-1) stops it just as a
  // cancel (2) does.
  int stop = 0;
  for (LPCTSTR entry = m_definition->GetNextSearchEntry(TRUE); entry != nullptr && stop == 0;
       entry = m_definition->GetNextSearchEntry(FALSE)) {
    const SearchEntryParts parts = ParseSearchEntry(entry);
    switch (parts.kind) {
      case SearchEntryKind::Range:
        stop = RangeScan(entry);
        break;
      case SearchEntryKind::DirectedBroadcast:
        stop = DiscoveryRound(Piece(entry, parts).c_str(), 0);
        break;
      case SearchEntryKind::Multicast:
        stop = DiscoveryRound(multicast.c_str(), parts.ttl);
        break;
      case SearchEntryKind::File:
        // An unreadable or partly silent file does not end the search list.
        SearchFromFile(Piece(entry, parts).c_str());
        break;
      case SearchEntryKind::Address:
        // A single address that does not answer returns -1, which becomes 0 here so that the
        // entries after it are still tried.
        stop = QueryAddress(entry, TRUE) == kStepCancelled ? 1 : 0;
        break;
    }
  }
}

int CIpDeviceList::FindOrQuery(const char* text) {
  if (text == nullptr) return kFindNone;
  for (int i = 0; i < GetSize(); ++i) {
    const CDeviceRecord* record = GetDevice(i);
    if (record == nullptr) continue;
    for (int id = 0; id < kDeviceColumnCount; ++id) {
      // The match is exact and covers every column, so a name or hardware address finds a record
      // as well as an IP address does; the lowest index wins.
      const char* field = record->GetField(id);
      if (field != nullptr && std::strcmp(field, text) == 0) return i;
    }
  }
  std::uint32_t address = 0;
  if (ParseDottedQuad(text, &address) != 0) return kFindNone;

  m_mainWindow = CurrentMainWindow();
  m_waitWindow->ShowDialog(MainWindowObject(m_mainWindow), nullptr);
  m_waitWindow->LoadStatusText(IDS_SEARCH_LOCAL_NETWORK, FALSE);
  const int r = QueryAddress(text, FALSE);
  m_waitWindow->Hide();
  // Cancelled (2) and unanswered (-1) both come back as kFindNone.
  return r != 0 ? kFindNone : kFindQueried;
}
