// The view manager's builds: opening views, starting and stopping searches, arriving records,
// the automatic refresh, and the Customize View sheet's new and changed views.
#include "ViewManager.h"

#include "DeviceList.h"
#include "DeviceRecord.h"
#include "ErrorClass.h"
#include "ErrorReport.h"
#include "Messages.h"
#include "Orvex32View.h"
#include "PleaseWaitDlg.h"
#include "SettingsNames.h"
#include "ViewNode.h"
#include "ViewRegistryNames.h"
#include "VirtualPortTable.h"
#include "WinApp.h"
#include "Wnd.h"
#include "views_res.h"

namespace {
// OnRefreshTimer counts one tick as this many seconds, so it has to agree with
// kRefreshTimerPeriodMs or views refresh at the wrong interval.
constexpr int kSecondsPerTick = 10;
}

BOOL SetWindowTimer(HWND window, UINT id, UINT periodMs) { return ::SetTimer(window, id, periodMs, nullptr) != 0; }

CWnd* CViewManager::FrameWnd() const { return m_pFrame != nullptr ? m_pFrame->GetFrameWnd() : nullptr; }

HWND CViewManager::FrameHwnd() const {
  CWnd* wnd = FrameWnd();
  return wnd != nullptr ? wnd->GetSafeHwnd() : nullptr;
}

void CViewManager::SendToFrame(UINT message, WPARAM wParam, LPARAM lParam) const {
  if (HWND hwnd = FrameHwnd()) ::SendMessageA(hwnd, message, wParam, lParam);
}

void CViewManager::PostToFrame(UINT message, WPARAM wParam, LPARAM lParam) const {
  if (HWND hwnd = FrameHwnd()) ::PostMessageA(hwnd, message, wParam, lParam);
}

CViewNode* CViewManager::FindViewByName(const CString& name) const {
  for (int i = 0; i < m_arrNodes.GetSize(); ++i) {
    CViewNode* node = GetNode(i);
    if (IsViewType(node->GetType()) && node->GetName().Compare(name) == 0) return node;
  }
  return nullptr;
}

// Loads into the one m_definition that a running search also holds by pointer, so callers stop the
// build first.
void CViewManager::OpenNode(CViewNode* node, BOOL writeCurrent) {
  m_pSelectedNode = node;
  m_definition.Load(node);
  if (writeCurrent) AfxGetApp()->WriteProfileString(kSectionGeneral, kValueCurrentView, node->GetName());
}

void CViewManager::ShowCollection() {
  CreateColumns();
  FillList();
}

void CViewManager::Refresh() {
  RememberSelection();
  Rebuild();
}

void CViewManager::Rebuild() {
  CDeviceList* list = m_definition.GetCollection();
  if (list != nullptr && list->IsBusy()) StopBuild(TRUE);

  // A view without a collection starts no search, so no build state may begin: the frame
  // would wait for an end that never comes.
  if (list != nullptr) {
    m_bBuilding = TRUE;
    SendToFrame(WM_APP_BUILDSTARTED, 0, 0);
  }
  ClearRows();
  CreateColumns();
  m_pShownCollection = list;
  if (list != nullptr) list->StartSearch(&m_definition);

  HWND frame = FrameHwnd();
  if (m_bTimerSet) {
    if (frame != nullptr) ::KillTimer(frame, m_nTimerId);
    m_bTimerSet = FALSE;
  }
  if (m_definition.GetRefresh() != 0) {
    if (frame != nullptr && m_timerSetter(frame, kTimerId, kRefreshTimerPeriodMs)) {
      m_nTimerId = kTimerId;
      m_bTimerSet = TRUE;
    } else {
      ReportError(IDS_NO_REFRESH_TIMER, kErrorClassView, 0, kErrorClassNone, TRUE);
    }
  }
}

void CViewManager::StopBuild(BOOL quiet) {
  CDeviceList* list = m_definition.GetCollection();
  if (list == nullptr) return;
  const BOOL running = m_bBuilding || list->IsBusy();
  if (list->IsBusy()) {
    CPleaseWaitDlg* wait = list->GetWaitWindow();
    if (wait != nullptr && wait->GetSafeHwnd() != nullptr) ::SendMessageA(wait->GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0);
    list->WaitUntilIdle();
  }
  if (quiet) return;
  // A build took the selection with its rows and gets it back; with none running the selection
  // is the user's own, none included, and a command must not act on a row chosen for it.
  if (running) ReselectDevice();
  SendStatusLevel();
}

void CViewManager::OnDeviceFound(CDeviceRecord* record) {
  if (record == nullptr) return;
  CDeviceList* list = m_definition.GetCollection();
  if (list == nullptr) {
    delete record;
    return;
  }
  if (m_pPortTable != nullptr) {
    const CString hwAddress = record->GetField(COLUMN_HW_ADDRESS);
    for (int port = 0; port < kMaxDevicePorts; ++port) {
      const int com = m_pPortTable->FindOpenPort(hwAddress, port);
      if (com > 0) {
        CString name;
        name.Format("COM%d", com);
        record->SetPortName(port, name);
      }
    }
  }
  const int index = list->AddUniqueDevice(record);
  if (index >= 0) {
    HoldRows();
    for (int port = 0; port < kMaxDevicePorts; ++port) AddDeviceRow(record, index, port);
  }
  if (m_bRowsHeld && !RecordsWaiting()) ShowHeldRows();
}

BOOL CViewManager::RecordsWaiting() const {
  HWND frame = FrameHwnd();
  if (frame == nullptr) return FALSE;
  MSG msg;
  const UINT peek = PM_NOREMOVE | PM_NOYIELD;
  return ::PeekMessageA(&msg, frame, WM_APP_DEVICEFOUND, WM_APP_DEVICEFOUND, peek) ||
         ::PeekMessageA(&msg, frame, WM_APP_DEVICEADDED, WM_APP_DEVICEADDED, peek);
}

BOOL CViewManager::OnBuildDone() {
  if (!m_bBuilding) return FALSE;
  // The search clears its busy mark before it posts its end; a collection still busy runs a
  // newer search, whose own end is still to come.
  CDeviceList* list = m_definition.GetCollection();
  if (list != nullptr && list->IsBusy()) return FALSE;
  m_bBuilding = FALSE;
  SortAndSize();
  ReselectDevice();
  return TRUE;
}

void CViewManager::DetachFrame() {
  ShowHeldRows();
  ReleaseMeasure();
  m_pFrame = nullptr;
  m_pListView = nullptr;
  // The timer went with the window.
  m_bTimerSet = FALSE;
}

void CViewManager::SelectView(CViewNode* node, BOOL rebuild, BOOL force) {
  if (node == nullptr) return;
  RememberSelection();
  // Read before OpenNode, so it tells whether the view already had a collection. Such a view is
  // shown from its records without a new search, unless force is set.
  const BOOL refill = !force && node->GetCollection() != nullptr;
  if (node != m_pSelectedNode) {
    StopBuild(TRUE);
    OpenNode(node, TRUE);
  } else if (!force) {
    return;
  }
  if (rebuild) {
    if (refill) {
      ShowCollection();
    } else {
      Rebuild();
    }
  } else if (m_definition.GetCollection() != m_pShownCollection || m_pShownCollection == nullptr) {
    // The rows must never stay keyed into another view's records.
    ShowCollection();
  }
  SendToFrame(WM_APP_VIEWSELECTED, 0, 0);
}

CViewNode* CViewManager::CreateView(CViewNode* parentFolder) {
  RememberSelection();
  const ViewSheetOutcome outcome = RunSheet(kSheetModeNewView, parentFolder);
  if (outcome.result == ID_WIZFINISH && outcome.newView != nullptr) {
    StopBuild(TRUE);
    // The new view becomes the selected node here, so that the caller's SelectView finds it
    // open and leaves the build started below running.
    OpenNode(outcome.newView, TRUE);
    Rebuild();
    PostToFrame(WM_APP_VIEWSCHANGED, 0, 0);
    return outcome.newView;
  }
  if (outcome.newView != nullptr) DeleteNode(outcome.newView);
  return nullptr;
}

int CViewManager::ModifyView(int startPage) {
  RememberSelection();
  const ViewSheetOutcome outcome = RunSheet(startPage, nullptr);
  if (outcome.result != IDOK) return outcome.result;
  StopBuild(TRUE);
  CViewNode* other = outcome.workingNode;
  if (other == nullptr && outcome.workingName.Compare(GetCurrentViewName()) != 0) {
    other = FindViewByName(outcome.workingName);
  }
  if (other != nullptr && other != GetCurrentNode()) {
    OpenNode(other, FALSE);
    Rebuild();
  } else if (GetCurrentNode() != nullptr) {
    m_definition.Load(GetCurrentNode());
    if (outcome.viewSaved) {
      Rebuild();
    } else {
      ShowCollection();
    }
  }
  PostToFrame(WM_APP_VIEWSCHANGED, 0, 0);
  return outcome.result;
}

void CViewManager::OnRefreshTimer() {
  ++m_nTickCount;
  // With a refresh of 25 seconds, ticks 1 and 2 (10 and 20) return here and tick 3 (30) refreshes.
  if (m_nTickCount * kSecondsPerTick < m_definition.GetRefresh()) return;
  Refresh();
  m_nTickCount = 0;
}
