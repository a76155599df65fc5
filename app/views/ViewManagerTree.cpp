// The view manager's tree: loading the "Views" key, the start-up view, filling tree and combo
// controls, and deleting nodes.
#include "ViewManager.h"

#include <vector>

#include "CommonControls.h"
#include "Controls.h"
#include "DeviceColumns.h"
#include "DeviceList.h"
#include "RegistryKey.h"
#include "RegistryMove.h"
#include "SettingsNames.h"
#include "ViewNode.h"
#include "ViewRegistryNames.h"
#include "WinApp.h"
#include "views_res.h"

namespace {

// Folder icon values above the plain indexes keep the picture pair in their high word.
constexpr DWORD kFolderIconPlainMax = 15;

// Reduces a stored folder icon to a plain index. 12 stays 12, 0x00020005 gives its high word 2,
// and 0x00010005 gives 0, because only the high words 0 and 2 are accepted.
DWORD FolderIcon(DWORD icons) {
  if (icons <= kFolderIconPlainMax) return icons;
  const DWORD high = icons >> 16;
  return (high == 0 || high == 2) ? high : 0;
}

}  // namespace

ViewSheetOutcome CViewManager::RunSheet(int mode, CViewNode* parentFolder) {
  if (m_sheetRunner == nullptr) return ViewSheetOutcome{};
  return m_sheetRunner(this, FrameWnd(), mode, parentFolder);
}

CViewManager::CViewManager()
    : m_pPortTable(nullptr),
      m_nTimerId(0),
      m_bTimerSet(FALSE),
      m_nTickCount(0),
      m_pFrame(nullptr),
      m_pSelectedNode(nullptr),
      m_bShowPorts(FALSE),
      m_nColumnCount(0),
      m_pListView(nullptr),
      m_pRootNode(nullptr),
      m_nRememberedPort(0),
      m_bBuilding(FALSE),
      m_pShownCollection(nullptr),
      m_pMeasure(nullptr),
      m_bRowsHeld(FALSE),
      m_sheetRunner(nullptr),
      m_selectViewRunner(nullptr),
      m_timerSetter(&SetWindowTimer) {}

CViewManager::~CViewManager() { Unload(); }

void CViewManager::Unload() {
  // The definition may hold a collection whose search still runs; it must end before the
  // collection goes with its node.
  if (m_definition.GetCollection() != nullptr) StopBuild(TRUE);
  HWND frame = FrameHwnd();
  if (m_bTimerSet && frame != nullptr) ::KillTimer(frame, m_nTimerId);
  m_bTimerSet = FALSE;
  m_nTickCount = 0;
  ReleaseMeasure();
  m_definition.Reset();
  bool rootInArray = false;
  for (int i = 0; i < m_arrNodes.GetSize(); ++i) {
    CViewNode* node = GetNode(i);
    if (node == m_pRootNode) rootInArray = true;
    delete node;
  }
  if (!rootInArray) delete m_pRootNode;
  m_arrNodes.RemoveAll();
  m_pRootNode = nullptr;
  m_pSelectedNode = nullptr;
  m_pShownCollection = nullptr;
  m_bBuilding = FALSE;
  m_bRowsHeld = FALSE;
  m_nColumnCount = 0;
  m_strRememberedDevice.Empty();
  m_nRememberedPort = 0;
  m_pListView = nullptr;
  m_pFrame = nullptr;
}

int CViewManager::LoadViews(CViewFrame* frame) {
  Unload();
  // The views name their columns; the names must be there before the first view is read, not
  // only once a device collection exists.
  LoadColumnNames();
  m_pFrame = frame;
  const CString rootName = LoadText(IDS_VIEWS_ROOT);
  m_pRootNode = new CViewNode(rootName, kViewTypeRoot, 0, nullptr);

  CWinApp* app = AfxGetApp();
  HKEY key = app->GetSectionKey(rootName);
  if (key != nullptr) {
    m_arrNodes.Add(m_pRootNode);
    LoadNodes(key, m_pRootNode);
    RegCloseKey(key);
  }

  m_pListView = frame != nullptr ? frame->GetListView() : nullptr;

  const CString wanted = app->GetProfileString(kSectionGeneral, kValueCurrentView, kDefaultCurrentView);
  CViewNode* startView = nullptr;
  for (int i = 0; i < m_arrNodes.GetSize() && startView == nullptr; ++i) {
    CViewNode* node = GetNode(i);
    if (IsViewType(node->GetType()) && node->GetName().Compare(wanted) == 0) startView = node;
  }
  for (int i = 0; i < m_arrNodes.GetSize() && startView == nullptr; ++i) {
    if (IsViewType(GetNode(i)->GetType())) startView = GetNode(i);
  }

  while (startView == nullptr) {
    const ViewSheetOutcome outcome = RunSheet(kSheetModeFirstView, nullptr);
    if (outcome.result == ID_WIZFINISH) {
      startView = outcome.newView;  // Finish without a new view asks again
      continue;
    }
    if (outcome.newView != nullptr) DeleteNode(outcome.newView);
    const CString question = LoadText(IDS_CREATE_FIRST_VIEW);
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return kLoadViewsRefused;
  }

  m_pSelectedNode = startView;
  m_definition.Load(startView);
  return kLoadViewsDone;
}

// Reads one level of subkeys and calls itself for each accepted one. A node joins the array before
// its children do, so parents precede their children there.
void CViewManager::LoadNodes(HKEY key, CViewNode* parent) {
  const CString typeName = LoadText(IDS_VALUE_TYPE);
  const CString iconsName = LoadText(IDS_VALUE_ICONS);
  for (DWORD index = 0;; ++index) {
    char name[260];
    // The call overwrites the length with that of the name found, so it is set back to the full
    // buffer size in every round.
    DWORD length = sizeof name;
    const LONG rc = RegEnumKeyExA(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (rc == ERROR_NO_MORE_ITEMS) break;
    if (rc != ERROR_SUCCESS) continue;
    HKEY sub = nullptr;
    if (RegOpenKeyExA(key, name, 0, KEY_READ, &sub) != ERROR_SUCCESS) continue;
    DWORD type = 0;
    DWORD icons = 0;
    DWORD size = sizeof type;
    DWORD valueType = 0;
    const bool hasType = RegQueryValueExA(sub, typeName, nullptr, &valueType, reinterpret_cast<BYTE*>(&type), &size) ==
                             ERROR_SUCCESS &&
                         valueType == REG_DWORD;
    // The first query changed the size, so it is set again for the second value.
    size = sizeof icons;
    const bool hasIcons = RegQueryValueExA(sub, iconsName, nullptr, &valueType, reinterpret_cast<BYTE*>(&icons),
                                           &size) == ERROR_SUCCESS &&
                          valueType == REG_DWORD;
    // A key counts as a node only if both values exist as REG_DWORD. Otherwise it is skipped
    // together with everything below it.
    if (hasType && hasIcons) {
      if (type == kViewTypeFolder) icons = FolderIcon(icons);
      CViewNode* node = new CViewNode(name, type, icons, parent);
      m_arrNodes.Add(node);
      LoadNodes(sub, node);
    }
    RegCloseKey(sub);
  }
}

// Inserts through the parent and child links, starting at the root, while FillTree walks the
// array. Without a root or control it returns NULL.
HTREEITEM CViewManager::FillViewTree(CTreeCtrl* tree, LPCTSTR select, BOOL foldersOnly) {
  if (tree == nullptr || m_pRootNode == nullptr) return nullptr;
  tree->DeleteAllItems();
  return m_pRootNode->InsertTree(tree->m_hWnd, TVI_ROOT, select, foldersOnly);
}

void CViewManager::FillTree(CTreeCtrl* tree) {
  if (tree == nullptr) return;
  tree->DeleteAllItems();
  for (int i = 0; i < m_arrNodes.GetSize(); ++i) GetNode(i)->SetTreeItem(nullptr);
  // InsertItem puts a missing parent in first, so a folder that comes later in the array than a
  // node moved into it is in already when the loop reaches it: each node is built once.
  for (int i = 0; i < m_arrNodes.GetSize(); ++i) {
    if (GetNode(i)->GetTreeItem() == nullptr) GetNode(i)->InsertItem(tree->m_hWnd);
  }
}

void CViewManager::FillViewNames(CComboBox* combo, CPtrArray* nodes) {
  if (combo != nullptr) combo->ResetContent();
  if (nodes != nullptr) nodes->RemoveAll();
  for (int i = 0; i < m_arrNodes.GetSize(); ++i) {
    CViewNode* node = GetNode(i);
    if (!IsViewType(node->GetType())) continue;
    if (combo != nullptr) {
      const int item = combo->AddString(node->GetName());
      // The node is attached at the index AddString returned, since a sorted combo may not place
      // the name at the end.
      if (item >= 0) combo->SetItemDataPtr(item, node);
    }
    if (nodes != nullptr) nodes->Add(node);
  }
  // The combo's own select-by-string takes a prefix without regard to case: "Lab 2" would win
  // over "Lab". Only the item equal to the name is selected.
  if (combo != nullptr && GetCurrentNode() != nullptr) {
    for (int i = 0; i < combo->GetCount(); ++i) {
      // Compares node pointers, so two views of the same name in different folders are still told
      // apart.
      if (combo->GetItemDataPtr(i) == GetCurrentNode()) {
        combo->SetCurSel(i);
        break;
      }
    }
  }
}

void CViewManager::DeleteNode(CViewNode* node) {
  if (node == nullptr) return;
  // A folder goes with everything below it, as its registry key does: no node of it may stay in
  // the array (the tree and the combo are filled from there) under a parent that is gone.
  std::vector<CViewNode*> gone;
  CollectSubtree(node, gone);
  for (CViewNode* n : gone) {
    for (int i = 0; i < m_arrNodes.GetSize(); ++i) {
      if (GetNode(i) == n) {
        m_arrNodes.RemoveAt(i);
        break;
      }
    }
  }
  if (node->GetParent() != nullptr) node->GetParent()->RemoveChild(node);
  CString section;
  node->GetSection(section);
  {
    const CRegistryKey appKey(AfxGetApp()->GetAppRegistryKey());
    if (appKey.IsOpen() && !section.IsEmpty()) MoveRegistryKey(appKey.GetHandle(), section, nullptr, TRUE);
  }
  for (CViewNode* n : gone) {
    if (n == m_pSelectedNode) m_pSelectedNode = nullptr;
    if (n->GetCollection() != nullptr && n->GetCollection() == m_pShownCollection) ClearRows();
    // The current definition must not keep a view that is gone.
    if (n == m_definition.GetNode()) m_definition.Reset();
    if (n == m_pRootNode) m_pRootNode = nullptr;
  }
  for (CViewNode* n : gone) delete n;
}

void CViewManager::CollectSubtree(CViewNode* node, std::vector<CViewNode*>& nodes) {
  nodes.push_back(node);
  for (int i = 0; i < node->GetChildCount(); ++i) CollectSubtree(node->GetChild(i), nodes);
}

BOOL CViewManager::HoldsCurrentView(const CViewNode* node) const {
  for (const CViewNode* n = GetCurrentNode(); n != nullptr; n = n->GetParent()) {
    if (n == node) return TRUE;
  }
  return FALSE;
}

// Later nodes move up by one: inserting X after A in A, B gives A, X, B. If after is not in the
// array, the node goes to the end.
void CViewManager::InsertNodeAfter(CViewNode* node, CViewNode* after) {
  for (int i = 0; i < m_arrNodes.GetSize(); ++i) {
    if (GetNode(i) == after) {
      m_arrNodes.InsertAt(i + 1, node);
      return;
    }
  }
  m_arrNodes.Add(node);
}

void CViewManager::SelectViewDialog() {
  if (m_selectViewRunner != nullptr) m_selectViewRunner(this, FrameWnd());
}

void CViewManager::RestoreParent(CViewNode* node, CViewNode* oldParent) {
  // Does nothing if the node is already under the old parent, so it can be called whether or not
  // the move got as far as changing the tree.
  if (node != nullptr && oldParent != nullptr && node->GetParent() != oldParent) node->Reparent(oldParent);
}
