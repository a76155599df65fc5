// The main frame's side of the view manager: binding it to the panes and the combo, keeping
// tree, combo and list in step, device records, the state of a build, the refresh timer,
// deleting a view or folder, the status panes and the command states.
#include <string>
#include <vector>

#include "DeviceRecord.h"
#include "ErrorReport.h"
#include "LeftView.h"
#include "MainFrame.h"
#include "Messages.h"
#include "NodeNames.h"
#include "Orvex32View.h"
#include "SettingsNames.h"
#include "ViewCombo.h"
#include "ViewManager.h"
#include "ViewNode.h"
#include "commands_res.h"
#include "shell_res.h"
#include "views_res.h"

namespace {

// The combo's items as texts, for the exact name match.
std::vector<std::string> ComboTexts(const CComboBox& combo) {
  std::vector<std::string> items;
  const int count = combo.GetCount();
  for (int i = 0; i < count; ++i) {
    CString text;
    combo.GetLBText(i, text);
    items.emplace_back(static_cast<LPCTSTR>(text));
  }
  return items;
}

// Returns 0 for a type without a protocol text, and the caller then shows the pane's default text.
// A missing node is passed as type 0 and ends there too.
UINT ProtocolTextId(UINT type) {
  switch (type) {
    case 6:
      return IDS_PROTOCOL_TCPIP;
    case 7:
      return IDS_PROTOCOL_NETWARE;
    case 8:
      return IDS_PROTOCOL_SERIAL;
    case 9:
      return IDS_PROTOCOL_IPX;
    default:
      return 0;
  }
}

}  // namespace

// The combo's parent is the toolbar, not the frame, so the combo catches its own reflected
// selection change and calls the frame directly. Until SetFrame has run, the message goes to the
// base class.
BOOL CViewCombo::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE && m_pFrame) {
    m_pFrame->OnViewComboSelChange();
    if (pResult) *pResult = 0;
    return TRUE;
  }
  return CComboBox::OnChildNotify(message, wParam, lParam, pResult);
}

CWnd* CMainFrame::GetFrameWnd() { return this; }

void CMainFrame::AttachViewManager(CViewManager* pViewManager) {
  COrvex32View* list = GetListView();
  CLeftView* tree = GetLeftView();
  if (list) list->SetViewManager(pViewManager);
  if (tree) tree->SetViewManager(pViewManager);
  // Must be set before FillViewCombo, which returns at once while the pointer is null.
  m_pViewManager = pViewManager;
  m_wndViewCombo.SetFrame(this);
  FillViewCombo();
  // Tree shown, splitter width, list style and refresh-always, as saved.
  ApplyPaneSettings();
  // These three calls follow ApplyPaneSettings because it loads the port and refresh options from
  // the profile; made earlier, they would pass on the values from before.
  if (m_pViewManager) m_pViewManager->SetShowPorts(m_bByPort);
  if (list) list->SetMultiSelectMode(m_bMultiSelect);
  if (tree) tree->SetRefreshAlways(m_bRefreshAlways);
}

void CMainFrame::FillViewCombo() {
  if (!m_pViewManager || !m_wndViewCombo.GetSafeHwnd()) return;
  m_wndViewCombo.ResetContent();
  m_pViewManager->FillViewNames(&m_wndViewCombo, nullptr);
  const int item = m_wndViewCombo.AddString(LoadText(IDS_CREATE_NEW_VIEW_ITEM));
  // Null item data marks the entry that creates a view; the other entries lead
  // OnViewComboSelChange to a node.
  m_wndViewCombo.SetItemData(item, 0);
  // ResetContent dropped the selection, so the current view is chosen again.
  SelectComboName(m_pViewManager->GetCurrentViewName());
}

void CMainFrame::SelectComboName(const CString& name) {
  const std::vector<std::string> items = ComboTexts(m_wndViewCombo);
  const int index = FindExactName(items.data(), static_cast<int>(items.size()), static_cast<LPCTSTR>(name));
  // SetCurSel sends no CBN_SELCHANGE, so this cannot lead back into OnViewComboSelChange and open
  // a view. A name that is not in the combo leaves the selection as it was.
  if (index >= 0) m_wndViewCombo.SetCurSel(index);
}

void CMainFrame::SelectNode(CViewNode* node) {
  if (!m_pViewManager || !node) return;
  COrvex32View* list = GetListView();
  if (list) list->SelectFirstIfNone();
  if (CLeftView* tree = GetLeftView()) {
    tree->GetTreeCtrl().SelectItem(node->GetTreeItem());
    // Opens the folders above the node and scrolls to it if necessary.
    tree->GetTreeCtrl().EnsureVisible(node->GetTreeItem());
  }
  SelectComboName(node->GetName());
  if (list) list->SetFocus();
}

CViewNode* CMainFrame::GetSelectedGroup() const {
  CLeftView* tree = GetLeftView();
  return tree ? tree->GetSelectedGroup() : nullptr;
}

void CMainFrame::InsertNodeInTree(CViewNode* node) {
  CLeftView* tree = GetLeftView();
  if (tree && node) node->InsertItem(tree->GetTreeCtrl().m_hWnd);
}

void CMainFrame::OnViewComboSelChange() {
  const int index = m_wndViewCombo.GetCurSel();
  if (index < 0) return;
  CViewNode* node = static_cast<CViewNode*>(m_wndViewCombo.GetItemDataPtr(index));
  if (node) {
    if (CLeftView* tree = GetLeftView()) tree->GetTreeCtrl().SelectItem(node->GetTreeItem());
    // Posted, not sent, so that the combo's notification returns before the view opens.
    PostMessage(WM_COMMAND, m_bRefreshAlways ? ID_CMD_TREE_OPEN_REFRESH : ID_CMD_TREE_OPEN, 0);
    return;
  }
  CString text;
  m_wndViewCombo.GetLBText(index, text);
  // The text is tested as well, so an entry that merely lacks a node starts no wizard.
  if (text == LoadText(IDS_CREATE_NEW_VIEW_ITEM)) {
    // The combo shows the current view again, whether or not the wizard makes a view; a new
    // view is selected in it by the view manager's notification.
    if (m_pViewManager) SelectComboName(m_pViewManager->GetCurrentViewName());
    PostMessage(WM_COMMAND, ID_CMD_NEW_VIEW, 0);
  }
}

LRESULT CMainFrame::OnViewMessage(UINT message, WPARAM wParam) {
  switch (message) {
    case WM_APP_VIEWSELECTED:
      if (m_pViewManager) {
        CViewNode* node = m_pViewManager->GetCurrentNode();
        CLeftView* tree = GetLeftView();
        if (node && tree && tree->GetTreeCtrl().GetSelectedItem() != node->GetTreeItem())
          tree->GetTreeCtrl().SelectItem(node->GetTreeItem());
        CString shown;
        m_wndViewCombo.GetWindowText(shown);
        if (node && shown != node->GetName()) SelectComboName(node->GetName());
        if (COrvex32View* list = GetListView()) list->SetFocus();
      }
      return 1;
    case WM_APP_SELECTVIEWITEM:
      if (m_pViewManager) {
        CViewNode* node = m_pViewManager->GetCurrentNode();
        CLeftView* tree = GetLeftView();
        if (node && tree && tree->GetTreeCtrl().GetSelectedItem() != node->GetTreeItem())
          tree->GetTreeCtrl().SelectItem(node->GetTreeItem());
      }
      return 1;
    case WM_APP_VIEWSCHANGED:
      if (m_pViewManager) {
        if (CLeftView* tree = GetLeftView()) tree->RebuildTree(reinterpret_cast<CViewNode*>(wParam));
        FillViewCombo();
      }
      return 1;
    case WM_APP_DEVICEFOUND:
    case WM_APP_DEVICEADDED: {
      CDeviceRecord* record = reinterpret_cast<CDeviceRecord*>(wParam);
      // A found record outside a build belongs to no list.
      if (m_pViewManager && (message == WM_APP_DEVICEADDED || IsBusy()))
        m_pViewManager->OnDeviceFound(record);
      else
        delete record;
      return 1;
    }
    case WM_APP_STATUSTEXT:
      if (m_wndStatusBar.GetSafeHwnd() && wParam != 0)
        m_wndStatusBar.SetLockedText(LoadText(static_cast<UINT>(wParam)));
      return 1;
    case WM_APP_BUILDSTARTED:
      // The view manager has begun a build (it is busy from now on): the status bar keeps the
      // search's texts and the animation plays until the end.
      m_wndStatusBar.SetLocked(TRUE);
      m_wndAnimate.Play(0, static_cast<UINT>(-1), static_cast<UINT>(-1));
      return 1;
    case WM_APP_BUILDDONE:
      // The manager sorts, sizes and reselects; an end it does not take (none running, or one
      // left over from a stopped search) changes nothing here either.
      if (!m_pViewManager || !m_pViewManager->OnBuildDone()) return 1;
      m_wndAnimate.Stop();
      m_wndAnimate.Seek(0);
      m_wndStatusBar.SetLockedText("");
      m_wndStatusBar.SetLocked(FALSE);
      return 1;
    case WM_APP_SHOWBYPORT:
      if (!m_bByPort) {
        m_bByPort = TRUE;
        if (m_pViewManager) m_pViewManager->SetShowPorts(TRUE);
      }
      return 1;
    default:
      return 0;
  }
}

BOOL CMainFrame::OnRefreshTimer(UINT_PTR id) {
  if (id != CViewManager::kTimerId) return FALSE;
  CWinApp* app = AfxGetApp();
  const BOOL errorShown = app && app->GetProfileInt(kSectionError, kValueErrorExist, 0) != 0;
  if (IsWindowEnabled() && !errorShown && !IsBusy() && m_pViewManager) m_pViewManager->OnRefreshTimer();
  return TRUE;
}

void CMainFrame::OnDeleteNode() {
  CLeftView* tree = GetLeftView();
  CViewNode* node = tree ? tree->GetSelectedNode() : nullptr;
  if (!m_pViewManager || !node) return;
  // A folder that holds the open view would take it along: it is refused as the view itself is.
  if (m_pViewManager->HoldsCurrentView(node)) {
    AfxMessageBox(m_wndViewCombo.GetCount() > 2 ? IDS_VIEW_IS_OPEN : IDS_ONE_VIEW_REQUIRED);
    return;
  }
  CString question;
  question.Format(LoadText(IDS_DELETE_NODE_QUESTION),
                  static_cast<LPCTSTR>(LoadText(node->GetType() > 5 ? IDS_KIND_VIEW : IDS_KIND_GROUP)),
                  static_cast<LPCTSTR>(node->GetName()));
  if (AfxMessageBox(question, MB_YESNO) == IDYES) {
    if (CViewNode* parent = node->GetParent()) parent->RemoveChild(node);
    m_pViewManager->DeleteNode(node);
  }
  PostMessage(WM_APP_VIEWSCHANGED, reinterpret_cast<WPARAM>(m_pViewManager->GetCurrentNode()), 0);
}

CommandState CMainFrame::GetCommandState() const {
  CommandState state;
  state.busy = IsBusy() != FALSE;
  CViewNode* node = m_pViewManager ? m_pViewManager->GetCurrentNode() : nullptr;
  state.hasView = node != nullptr;
  state.viewType = node ? node->GetType() : 0;
  COrvex32View* list = GetListView();
  state.listFocusWithRow = list && ::GetFocus() == list->m_hWnd && list->GetSelectedIndex() >= 0;
  return state;
}

BOOL CMainFrame::UpdateViewCommand(CCmdUI* pCmdUI) {
  switch (pCmdUI->m_nID) {
    case ID_INDICATOR_COUNT: {
      COrvex32View* list = GetListView();
      CString text;
      text.Format(LoadText(IDS_STATUS_COUNT), list ? list->GetItemCount() : 0);
      pCmdUI->SetText(text);
      return TRUE;
    }
    case ID_INDICATOR_PROTOCOL:
    case ID_INDICATOR_VIEW:
    case ID_INDICATOR_FILTER: {
      // Before the view manager is bound the panes keep their texts.
      if (!m_pViewManager) return TRUE;
      CViewNode* node = m_pViewManager->GetCurrentNode();
      if (pCmdUI->m_nID == ID_INDICATOR_PROTOCOL) {
        const UINT id = ProtocolTextId(node ? node->GetType() : 0);
        pCmdUI->SetText(id ? LoadText(IDS_STATUS_PROTOCOL) + LoadText(id) : LoadText(ID_INDICATOR_PROTOCOL));
      } else if (pCmdUI->m_nID == ID_INDICATOR_VIEW) {
        pCmdUI->SetText(LoadText(IDS_STATUS_VIEW) + m_pViewManager->GetCurrentViewName());
      } else {
        pCmdUI->SetText(m_pViewManager->GetFilterColumn() != 255 ? LoadText(ID_INDICATOR_FILTER) : CString(""));
      }
      return TRUE;
    }
    default:
      // The application answers for its commands' rules.
      return FALSE;
  }
}
