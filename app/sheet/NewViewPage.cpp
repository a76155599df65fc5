// The New View page: protocols offered, the checks of a new view's name, creating the view with
// Next (in the wizard's folder) or with Finish (default settings, in the folder "TCP/IP").
// Windows Sockets before the Windows header that the page's header brings.
#include <winsock2.h>

#include "NewViewPage.h"

#include "CustomizeViewPropSheet.h"
#include "DeviceColumns.h"
#include "ErrorReport.h"
#include "NetworkEnv.h"
#include "NodeNames.h"
#include "ViewDefinition.h"
#include "ViewManager.h"
#include "ViewNode.h"
#include "ViewRegistryNames.h"
#include "sheet_res.h"

namespace {

// Creates a view from the wizard's first entries, by one of two ways. Next makes it in the given
// folder and leaves the working definition for the following pages to edit; Finish makes it in the
// TCP/IP folder and saves it at once. Both create the node first, which loads it into the
// definition, and then put the default settings on top. The created node is remembered, so going
// back and pressing Next does not make a second one. SetView has to run before either way is used.
constexpr DWORD kTcpIpFolderIcon = 7;
// The order counts: each column's index here becomes its position in the view, 0 to 4.
constexpr int kDefaultColumns[] = {COLUMN_SYSTEM_NAME, COLUMN_IP_ADDRESS, COLUMN_HW_ADDRESS, COLUMN_VIRTUAL_PORT,
                                   COLUMN_PORT_NUMBER};

int ProbeFlags() { return theNetworkEnv.GetFlags(); }
int (*g_networkFlags)() = ProbeFlags;

}  // namespace

// Null puts the normal probe back. The flags are read when a page initialises, so a page already
// open does not notice the change.
void CNewViewPage::SetNetworkFlagsSource(int (*source)()) { g_networkFlags = source != nullptr ? source : ProbeFlags; }

CNewViewPage::CNewViewPage()
    : CPropertyPage(IDD_NEW_VIEW_PAGE),
      m_bDefaults(0),
      m_pManager(nullptr),
      m_pCreatedView(nullptr),
      m_pParentFolder(nullptr),
      m_pDefinition(nullptr) {}

// Forgets any view created earlier, so the next Next creates one. Without a folder the manager's
// root takes its place.
void CNewViewPage::SetView(CViewDefinition* definition, CViewManager* manager, CViewNode* parentFolder) {
  m_pDefinition = definition;
  m_pManager = manager;
  m_pCreatedView = nullptr;
  m_pParentFolder = parentFolder != nullptr ? parentFolder : (manager != nullptr ? manager->GetRootNode() : nullptr);
}

void CNewViewPage::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_NEW_PROTOCOL, m_protocolBox);
  DDX_Control(pDX, IDC_NEW_NAME, m_nameEdit);
  DDX_Check(pDX, IDC_NEW_DEFAULTS, m_bDefaults);
  DDX_Text(pDX, IDC_NEW_NAME, m_strName);
}

BOOL CNewViewPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // TCP/IP is offered only if the network flags report UDP. Otherwise the box stays empty, and
  // creating a view is refused with a message.
  if (g_networkFlags() & kNetworkUdp) {
    const int entry = m_protocolBox.AddString(LoadText(IDS_VIEW_TYPE_TCPIP));
    m_protocolBox.SetItemData(entry, kViewTypeTcpIp);
  }
  m_protocolBox.SetCurSel(m_protocolBox.GetCount() > 0 ? 0 : -1);
  m_nameEdit.SetFocus();
  UpdateData(FALSE);
  // FALSE tells the dialog that the focus has been set here; TRUE would let it move the focus away
  // from the name.
  return FALSE;
}

// Makes all its checks before it creates anything, so a refusal leaves no node behind. The name is
// checked against m_pParentFolder, which therefore has to be set before the call.
BOOL CNewViewPage::CreateViewNode() {
  UpdateData(TRUE);
  const NodeNameVerdict verdict = CheckNodeName(m_pManager, m_pParentFolder, m_strName);
  if (verdict == kNodeNameEmpty || verdict == kNodeNameBackslash) {
    ReportError(verdict == kNodeNameEmpty ? IDS_NAME_MISSING : IDS_NAME_HAS_BACKSLASH, kErrorClassView, 0,
                kErrorClassNone, TRUE);
    m_nameEdit.SetFocus();
    return FALSE;
  }
  if (verdict == kNodeNameTaken) {
    AfxMessageBox(IDS_NAME_EXISTS);
    m_nameEdit.SetFocus();
    return FALSE;
  }
  const int choice = m_protocolBox.GetCurSel();
  if (choice < 0) {
    AfxMessageBox(IDS_PROTOCOL_UNAVAILABLE);
    m_nameEdit.SetFocus();
    return FALSE;
  }
  const UINT type = static_cast<UINT>(m_protocolBox.GetItemData(choice));
  CViewNode* node = CreateSavedNode(m_strName, type, kNewViewIcon, m_pParentFolder);
  if (node == nullptr) {
    AfxMessageBox(IDS_NODE_NOT_WRITTEN);
    m_nameEdit.SetFocus();
    return FALSE;
  }
  if (m_pManager != nullptr) m_pManager->AddNode(node);
  // Loads the new node into the working definition. GiveDefaults must come later, because it
  // changes what is loaded here.
  m_pDefinition->Load(node);
  m_pCreatedView = node;
  return TRUE;
}

// Changes the working definition only. Finish on this page saves it itself; after Next it is saved
// when the General page is stored.
void CNewViewPage::GiveDefaults(CViewNode* folder) {
  int position = 0;
  for (int id : kDefaultColumns) m_pDefinition->SetColumn(position++, GetColumnName(id));
  m_pDefinition->SetNetSearchBuild(TRUE);
  m_pDefinition->SetPendingMove(kNewViewIcon, folder);
  m_pDefinition->SetSort(COLUMN_SYSTEM_NAME, FALSE, FALSE);
}

LRESULT CNewViewPage::OnWizardNext() {
  // Back on this page after a view was made: it stands, the wizard goes on with it.
  if (m_pCreatedView == nullptr && !CreateViewNode()) return -1;
  // Also runs when the view was made on an earlier Next, so the defaults are set again at that
  // point.
  GiveDefaults(m_pParentFolder);
  return CPropertyPage::OnWizardNext();
}

// Looks for the exact name among all nodes, then for a child of the root that differs only in
// capitals, and creates the folder last. If a node that is no folder has the name, the root is
// used instead. Null means that the folder could not be written.
CViewNode* CNewViewPage::FindOrMakeTcpIpFolder() {
  CViewNode* root = m_pManager->GetRootNode();
  const CString name = LoadText(IDS_FOLDER_TCPIP);
  for (int i = 0; i < m_pManager->GetNodeCount(); ++i) {
    CViewNode* node = m_pManager->GetNode(i);
    if (node->GetName().Compare(name) == 0) return node->GetType() == kViewTypeFolder ? node : root;
  }
  // The root's key already holds the name in other capitals: that key is the folder's.
  if (CViewNode* twin = FindChildNoCase(root, name)) return twin->GetType() == kViewTypeFolder ? twin : root;
  CViewNode* folder = CreateSavedNode(name, kViewTypeFolder, kTcpIpFolderIcon, root);
  if (folder == nullptr) return nullptr;
  // The new folder has to be entered with the manager, whose node list is what the search above
  // goes through next time.
  m_pManager->InsertNodeAfter(folder, root);
  return folder;
}

BOOL CNewViewPage::OnWizardFinish() {
  UpdateData(TRUE);
  // Checked before the folder is looked for, so that a missing protocol does not leave a newly
  // made, empty folder behind.
  if (m_protocolBox.GetCurSel() < 0) {
    AfxMessageBox(IDS_PROTOCOL_UNAVAILABLE);
    return FALSE;
  }
  if (m_pManager == nullptr) return FALSE;
  CViewNode* folder = FindOrMakeTcpIpFolder();
  if (folder == nullptr) {
    AfxMessageBox(IDS_NODE_NOT_WRITTEN);
    return FALSE;
  }
  // Set before CreateViewNode, which takes the folder from this member both for the name check and
  // as the new view's parent.
  m_pParentFolder = folder;
  if (!CreateViewNode()) return FALSE;
  GiveDefaults(folder);
  // Finish here passes over the later pages and their storing, so the view is saved on the spot.
  m_pDefinition->Save();
  return CPropertyPage::OnWizardFinish();
}

BOOL CNewViewPage::HandleCommand(UINT nID, int nCode) {
  if (nID == IDC_NEW_DEFAULTS && nCode == BN_CLICKED) {
    UpdateData(TRUE);
    // With default settings chosen there is nothing to ask on later pages, so Finish takes the
    // place of Next.
    GetSheet()->SetWizardButtons(m_bDefaults ? PSWIZB_FINISH : PSWIZB_NEXT);
    return TRUE;
  }
  return CPropertyPage::HandleCommand(nID, nCode);
}

BOOL CNewViewPage::OnSetActive() {
  GetSheet()->SetWizardButtons(PSWIZB_NEXT);
  return CPropertyPage::OnSetActive();
}

BOOL CNewViewPage::OnCommandHelp() {
  if (CWinApp* app = AfxGetApp()) app->WinHelp(HELP_NEW_VIEW_PAGE, HELP_CONTEXT);
  return TRUE;
}
