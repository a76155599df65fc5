// The view manager: the tree of folders and views, the current view, and the device list's rows.
//
// Everything here runs on the user-interface thread. The one manager is a member of the
// application object, which installs what it runs. The manager reaches the frame only through
// CViewFrame (the main window's handle and its list pane), and the Customize View sheet and the
// Select a View dialog only through the runners it is given (SetSheetRunner,
// SetSelectViewRunner), so each can be replaced by a test stand-in.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "Afx.h"
#include "PropertySheet.h"
#include "ViewDefinition.h"

class CComboBox;
class CDeviceRecord;
class CPleaseWaitDlg;
class CTreeCtrl;
class CTextMeasure;
class CViewNode;
class CVirtualPortTable;
class CWnd;
class COrvex32View;

// What the manager needs of the main frame; the main frame implements it.
class CViewFrame {
 public:
  virtual ~CViewFrame() = default;
  // The main window: messages, the refresh timer and the owner of message boxes.
  virtual CWnd* GetFrameWnd() = 0;
  // The device list pane.
  virtual COrvex32View* GetListView() const = 0;
};

// The results of LoadViews.
constexpr int kLoadViewsDone = 0;
constexpr int kLoadViewsRefused = 10;

// Modes of the Customize View sheet as the manager runs it: the first-view wizard (with its
// welcome page), the new-view wizard; any other value is a modify sheet opening at that page
// (2 General, 3 Filters, 4 and others Columns).
constexpr int kSheetModeFirstView = 0;
constexpr int kSheetModeNewView = 1;
constexpr int kSheetPageGeneral = 2;
constexpr int kSheetPageFilters = 3;
constexpr int kSheetPageColumns = 4;

// What one run of the Customize View sheet gave back.
struct ViewSheetOutcome {
  int result = IDCANCEL;          // IDOK, ID_WIZFINISH (12325) or IDCANCEL
  CViewNode* newView = nullptr;   // the view the wizard created (even a half-made one)
  BOOL viewSaved = FALSE;         // modify: OK saved a definition whose build settings changed
  CViewNode* workingNode = nullptr;  // modify: the view the sheet ended on (NULL: by workingName)
  CString workingName;            // modify: the name of the view the sheet ended on
};

// Runs the sheet modally (caption 3700, owner the main window) for the manager. parentFolder
// is the new view's folder in the wizard modes (NULL: the root).
using ViewSheetRunner = ViewSheetOutcome (*)(class CViewManager* manager, CWnd* owner, int mode,
                                             CViewNode* parentFolder);

// Runs the Select a View dialog modally over owner.
using SelectViewDialogRunner = void (*)(class CViewManager* manager, CWnd* owner);

// Sets a timer on a window; TRUE when it was set. The system's is SetWindowTimer; a test may
// hand in one that fails, as the system's does when it has no timer left to give.
using WindowTimerSetter = BOOL (*)(HWND window, UINT id, UINT periodMs);
BOOL SetWindowTimer(HWND window, UINT id, UINT periodMs);

class CViewManager {
 public:
  CViewManager();
  // Deletes every node (and with it every device collection).
  ~CViewManager();
  CViewManager(const CViewManager&) = delete;
  CViewManager& operator=(const CViewManager&) = delete;

  // What the manager runs: the Customize View sheet (until set, every run ends as Cancel), the
  // Select a View dialog (until set, the command does nothing) and the refresh timer (NULL:
  // the system's).
  void SetSheetRunner(ViewSheetRunner runner) { m_sheetRunner = runner; }
  void SetSelectViewRunner(SelectViewDialogRunner runner) { m_selectViewRunner = runner; }
  void SetTimerSetter(WindowTimerSetter setter) { m_timerSetter = setter != nullptr ? setter : &SetWindowTimer; }

  // Loading and the tree (ViewManagerTree.cpp).
  // Reads the "Views" tree and opens the start-up view; kLoadViewsRefused when the user
  // refuses to create a first view. A tree loaded before is let go first.
  int LoadViews(CViewFrame* frame);
  // Lets the tree go with every device collection; the manager is as constructed, its
  // runners and port table kept. A running build is stopped first.
  void Unload();
  // The frame and its panes are going: nothing of them is touched from now on.
  void DetachFrame();
  void LoadNodes(HKEY key, CViewNode* parent);
  // Clears the control and inserts the root subtree; returns the root's item.
  HTREEITEM FillViewTree(CTreeCtrl* tree, LPCTSTR select, BOOL foldersOnly);
  // Clears the control and inserts every node in array order.
  void FillTree(CTreeCtrl* tree);
  // Every view, in node order, into the combo (name, node as data) and the array; then the
  // current view's name is selected exactly.
  void FillViewNames(CComboBox* combo, CPtrArray* nodes);
  // Removes the node and every node below it from the array, the node from its parent, deletes
  // its registry key (with the keys below) and the nodes.
  void DeleteNode(CViewNode* node);
  // Whether node is the current view or a folder above it.
  BOOL HoldsCurrentView(const CViewNode* node) const;
  // After a failed move: puts the node back under its old parent in memory.
  void RestoreParent(CViewNode* node, CViewNode* oldParent);

  // Opening, building and the sheet (ViewManagerBuild.cpp).
  void Refresh();
  void Rebuild();
  void StopBuild(BOOL quiet);
  // Takes the record (ownership passes in).
  void OnDeviceFound(CDeviceRecord* record);
  // The end of a build: WM_APP_BUILDDONE through the frame. FALSE, and nothing done, when no
  // build of this manager is running or the message is left over from a search that another
  // one already followed.
  BOOL OnBuildDone();
  void SelectView(CViewNode* node, BOOL rebuild, BOOL force);
  void SelectViewDialog();
  CViewNode* CreateView(CViewNode* parentFolder);
  int ModifyView(int startPage);
  void OnRefreshTimer();
  // TRUE from a search's start until its WM_APP_BUILDDONE was handled: the one "busy" of the
  // program, which the frame's commands, cursor and refresh timer read.
  BOOL IsBuilding() const { return m_bBuilding; }

  // Rows, columns, sorting and selection (ViewManagerRows.cpp).
  void FillList();
  int InsertDeviceRow(int index, BOOL select, BOOL ignoreFilter, int port);
  int AddDeviceRow(CDeviceRecord* record, int index, int port);
  void CreateColumns();
  void SortAndSize();
  // The list's sort callback; sortParam is the manager.
  static int CALLBACK CompareRows(LPARAM key1, LPARAM key2, LPARAM sortParam);
  void SortByColumn(LPCTSTR columnName, BOOL descending);
  CDeviceRecord* RememberSelection() { return GetSelectedDevice(); }
  CDeviceRecord* GetSelectedDevice();
  BOOL ReselectDevice();
  void RefreshSelectedDevice(CPleaseWaitDlg* wait);
  int FindOrAddDevice(LPCTSTR text, BOOL add, int port);
  void SetShowPorts(BOOL on);
  void SaveColumnLayout(BOOL noRefill);

  // Accessors.
  CViewNode* GetRootNode() const { return m_pRootNode; }
  CViewNode* GetCurrentNode() const { return m_definition.GetNode(); }
  CViewNode* GetSelectedNode() const { return m_pSelectedNode; }
  const CString& GetCurrentViewName() const { return m_definition.GetName(); }
  int GetFilterColumn() const { return m_definition.GetFilterColumn(); }
  BOOL IsAutoColumnWidths() { return m_definition.AutoColumnWidths(FALSE, FALSE); }
  BOOL HasPortColumns() const { return m_definition.HasPortColumns(); }
  CViewDefinition& GetDefinition() { return m_definition; }
  int GetNodeCount() const { return m_arrNodes.GetSize(); }
  CViewNode* GetNode(int index) const { return static_cast<CViewNode*>(m_arrNodes.GetAt(index)); }
  // The node array owns every node: the New View page appends the view it makes, a new folder
  // goes right after its parent.
  void AddNode(CViewNode* node) { m_arrNodes.Add(node); }
  void InsertNodeAfter(CViewNode* node, CViewNode* after);
  void SetPortTable(CVirtualPortTable* table) { m_pPortTable = table; }
  BOOL IsTimerSet() const { return m_bTimerSet; }
  int GetTickCount() const { return m_nTickCount; }
  int GetColumnCount() const { return m_nColumnCount; }

  // The automatic-refresh timer's id on the main window.
  static constexpr UINT kTimerId = 26;

 private:
  CWnd* FrameWnd() const;
  HWND FrameHwnd() const;
  void SendToFrame(UINT message, WPARAM wParam, LPARAM lParam) const;
  void PostToFrame(UINT message, WPARAM wParam, LPARAM lParam) const;
  // Makes node the selected node and loads it; writeCurrent stores "General" "CurrentView".
  void OpenNode(CViewNode* node, BOOL writeCurrent);
  // The list shows node's own collection again: columns and rows re-created, no search.
  void ShowCollection();
  void SendStatusLevel();
  int RowIndexOfKey(LPARAM key) const;
  // One row of a record in hand (InsertDeviceRow and AddDeviceRow).
  int AddRow(CDeviceRecord* record, int index, int port, BOOL select, BOOL ignoreFilter);
  void ClearRows();
  // Widths in the list's font through one device context, kept until the fill or build ends.
  int TextWidth(const char* text);
  void ReleaseMeasure();
  // A list that redraws repaints its scroll bar at every inserted row, which costs far more
  // than the row; while more records wait in the frame's queue (nothing is painted before
  // they are handled anyway) the list's redraw is held, and given back at the last one.
  void HoldRows();
  void ShowHeldRows();
  BOOL RecordsWaiting() const;
  CViewNode* FindViewByName(const CString& name) const;
  ViewSheetOutcome RunSheet(int mode, CViewNode* parentFolder);
  static void CollectSubtree(CViewNode* node, std::vector<CViewNode*>& nodes);
  void SortRows();

  CVirtualPortTable* m_pPortTable;
  UINT m_nTimerId;
  BOOL m_bTimerSet;
  int m_nTickCount;
  CViewFrame* m_pFrame;
  CViewNode* m_pSelectedNode;
  BOOL m_bShowPorts;
  int m_nColumnCount;
  COrvex32View* m_pListView;
  CViewDefinition m_definition;
  CPtrArray m_arrNodes;
  CViewNode* m_pRootNode;
  CString m_strRememberedDevice;
  int m_nRememberedPort;
  // A search was started and its end has not arrived yet.
  BOOL m_bBuilding;
  // The collection the list's rows are keyed into (NULL: no rows of any collection).
  class CDeviceList* m_pShownCollection;
  CTextMeasure* m_pMeasure;
  // The list's redraw is off for the rows of arriving records (HoldRows).
  BOOL m_bRowsHeld;
  ViewSheetRunner m_sheetRunner;
  SelectViewDialogRunner m_selectViewRunner;
  WindowTimerSetter m_timerSetter;
};
