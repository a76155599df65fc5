// The General page: protocol text, tree picture, folder, refresh minutes; storing saves the view.
#include "GeneralPage.h"

#include "CustomizeViewPropSheet.h"
#include "NewFolderDlg.h"
#include "NodeNames.h"
#include "ViewDefinition.h"
#include "ViewManager.h"
#include "ViewNode.h"
#include "ViewRegistryNames.h"
#include "sheet_res.h"
#include "views_res.h"

namespace {

// Shows a view's protocol, folder, tree picture and refresh period, and on storing hands them to
// the definition and saves it. Storing checks the minutes and the folder before it changes
// anything in the definition, so a refusal leaves that as it was. The definition counts in seconds
// and the page in minutes; the edit's modify mark decides whether the period is converted back.
// Items of the folder tree carry their node as item data, which both storing and making a new
// folder rely on.
constexpr int kImageWidth = 16;
constexpr COLORREF kImageMask = RGB(255, 0, 255);
// Pictures 16 to 23 of the image list are offered for views. Entry i of the icon box stands for
// picture 16 + i, so entry 2 is picture 18.
constexpr int kFirstViewPicture = 16;
constexpr int kViewPictureCount = 8;
// The upper limit comes to 90000 seconds, well within an int.
constexpr float kMaxMinutes = 1500.0f;
constexpr int kSecondsPerMinute = 60;

// The icon entry chosen last in this run of the program, shared by every General page.
int g_lastIconChoice = 0;

UINT ProtocolTextId(UINT type) {
  switch (type) {
    case kViewTypeTcpIp:
      return IDS_VIEW_TYPE_TCPIP;
    case kViewTypeNetWare:
      return IDS_VIEW_TYPE_NETWARE;
    case kViewTypeSerial:
      return IDS_VIEW_TYPE_SERIAL;
    case kViewTypeIpx:
      return IDS_VIEW_TYPE_IPX;
    default:
      return IDS_VIEW_TYPE_UNKNOWN;
  }
}

}  // namespace

// 1.51 minutes are 90.6 seconds and give 90; anything under one second gives 0, which LoadFromView
// takes as no automatic refresh.
int RefreshSecondsOfMinutes(float minutes) {
  return static_cast<int>(static_cast<double>(minutes) * kSecondsPerMinute);
}

CGeneralPage::CGeneralPage()
    : CPropertyPage(IDD_GENERAL_PAGE),
      m_bRefresh(0),
      m_fMinutes(0.0f),
      m_bInitialised(FALSE),
      m_pDefinition(nullptr),
      m_pManager(nullptr) {}

BOOL CGeneralPage::IsWizard() const {
  const CCustomizeViewPropSheet* sheet = dynamic_cast<CCustomizeViewPropSheet*>(GetSheet());
  return sheet != nullptr && sheet->IsWizard();
}

void CGeneralPage::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_GEN_REFRESH, m_refreshBox);
  DDX_Control(pDX, IDC_GEN_MINUTES, m_minutesEdit);
  DDX_Control(pDX, IDC_GEN_LOCATION, m_locationTree);
  DDX_Control(pDX, IDC_GEN_ICON, m_iconBox);
  DDX_Check(pDX, IDC_GEN_REFRESH, m_bRefresh);
  DDX_Text(pDX, IDC_GEN_PROTOCOL, m_strProtocol);
  DDX_Text(pDX, IDC_GEN_MINUTES, m_fMinutes);
  // Has to follow the exchange of the minutes directly, since a failed check sends the focus to
  // the control exchanged last. The failure makes UpdateData return FALSE, on which SaveToView
  // stops.
  DDV_MinMaxFloat(pDX, m_fMinutes, 0.0f, kMaxMinutes);
}

BOOL CGeneralPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  if (m_imageList.Create(IDB_VIEW_TREE, kImageWidth, 0, kImageMask)) m_imageList.SetBkColor(::GetSysColor(COLOR_WINDOW));
  m_iconBox.SetImageList(m_imageList);
  for (int i = 0; i < kViewPictureCount; ++i) {
    const int picture = kFirstViewPicture + i;
    // The item data holds the picture number in both words, the form in which SaveToView passes it
    // on: picture 18 gives 0x00120012.
    m_iconBox.InsertItem(i, "   ", picture, picture, MAKELONG(picture, picture));
  }
  m_locationTree.SetImageList(m_imageList, TVSIL_NORMAL);
  // Comes after the icon box and the image lists are filled, because loading selects an entry in
  // that box.
  LoadFromView();
  return TRUE;
}

void CGeneralPage::LoadFromView() {
  // Leaves m_bInitialised as it is, so a page that never had a definition has nothing to store.
  if (m_pDefinition == nullptr) return;
  CViewNode* node = m_pDefinition->GetNode();
  const CViewNode* parent = node != nullptr ? node->GetParent() : nullptr;
  if (m_pManager != nullptr) m_pManager->FillViewTree(&m_locationTree, parent != nullptr ? parent->GetName().GetString() : nullptr, TRUE);
  const int icon = node != nullptr ? node->GetIcons() : -1;
  const bool viewPicture = icon >= kFirstViewPicture && icon < kFirstViewPicture + kViewPictureCount;
  // Picture 18 selects entry 2. A node without one of the view pictures gets the entry chosen last
  // in this run.
  m_iconBox.SetCurSel(viewPicture ? icon - kFirstViewPicture : g_lastIconChoice);
  // The divisor becomes a float here, so 90 seconds show as 1.5 minutes.
  m_fMinutes = static_cast<float>(m_pDefinition->GetRefresh()) / kSecondsPerMinute;
  m_bRefresh = m_fMinutes != 0.0f ? 1 : 0;
  m_minutesEdit.EnableWindow(m_bRefresh);
  CString protocol;
  protocol.LoadString(ProtocolTextId(node != nullptr ? node->GetType() : 0));
  m_strProtocol = protocol;
  UpdateData(FALSE);
  // Keeps an untouched period exact. 50 seconds show as 0.833333 minutes, which would convert back
  // to 49.99998 and be cut to 49.
  m_minutesEdit.SetModify(FALSE);
  m_bInitialised = TRUE;
}

// TRUE also stands for "nothing to store", so a page never opened does not hold up the sheet.
BOOL CGeneralPage::SaveToView() {
  if (!m_bInitialised || m_pDefinition == nullptr) return TRUE;
  if (!UpdateData(TRUE)) return FALSE;
  CViewNode* node = m_pDefinition->GetNode();
  HTREEITEM item = m_locationTree.GetSelectedItem();
  CViewNode* folder = item != nullptr ? reinterpret_cast<CViewNode*>(m_locationTree.GetItemData(item)) : nullptr;
  // With no folder selected in the tree the view stays where it is.
  if (folder == nullptr && node != nullptr) folder = node->GetParent();
  // Registry keys ignore case: a folder holding a name like the view's cannot take its key.
  if (node != nullptr && folder != nullptr && folder != node->GetParent() &&
      FindChildNoCase(folder, node->GetName(), node) != nullptr) {
    AfxMessageBox(IDS_NAME_EXISTS);
    m_locationTree.SetFocus();
    return FALSE;
  }
  const int choice = m_iconBox.GetCurSel();
  if (choice >= 0) g_lastIconChoice = choice;
  // If the box has no selection, the last choice of this run supplies the picture.
  const DWORD icons = static_cast<DWORD>(m_iconBox.GetItemData(choice >= 0 ? choice : g_lastIconChoice));
  if (!m_bRefresh) {
    // Zero is how "no automatic refresh" is stored; the minutes left in the edit are not used.
    m_pDefinition->SetRefresh(0);
  } else if (m_minutesEdit.GetModify()) {
    m_pDefinition->SetRefresh(RefreshSecondsOfMinutes(m_fMinutes));
  }
  // Folder and picture are handed over before Save, so that they are in the definition when it is
  // saved.
  m_pDefinition->SetPendingMove(icons, folder);
  m_pDefinition->Save();
  // The period now matches the definition, so storing again does not convert it a second time.
  m_minutesEdit.SetModify(FALSE);
  return TRUE;
}

void CGeneralPage::OnNewFolder() {
  HTREEITEM item = m_locationTree.GetSelectedItem();
  CViewNode* folder = item != nullptr ? reinterpret_cast<CViewNode*>(m_locationTree.GetItemData(item)) : nullptr;
  if (folder == nullptr) return;
  CNewFolderDlg dlg(m_pManager, folder, this);
  if (dlg.DoModal() != IDOK || dlg.GetNewFolder() == nullptr) return;
  // Builds the tree anew so that it holds the new folder, and passes that folder's name where
  // loading passes the parent's.
  m_pManager->FillViewTree(&m_locationTree, dlg.GetNewFolder()->GetName(), TRUE);
}

void CGeneralPage::OnRefreshBox() {
  // Reads the check box alone. UpdateData(TRUE) would check the minutes as well and could answer a
  // mere click with an error message.
  m_bRefresh = m_refreshBox.GetCheck() == BST_CHECKED ? 1 : 0;
  m_minutesEdit.EnableWindow(m_bRefresh);
}

BOOL CGeneralPage::HandleCommand(UINT nID, int nCode) {
  if (nCode == BN_CLICKED) {
    switch (nID) {
      case IDC_GEN_NEW_FOLDER:
        OnNewFolder();
        return TRUE;
      case IDC_GEN_REFRESH:
        OnRefreshBox();
        return TRUE;
      default:
        break;
    }
  }
  return CPropertyPage::HandleCommand(nID, nCode);
}

BOOL CGeneralPage::OnSetActive() {
  // In the wizard this page ends the run, so Finish is offered here beside Back.
  if (IsWizard()) GetSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
  // Showing the page again rewrites the minutes; whether the user changed them stays known.
  const BOOL modified = m_minutesEdit.m_hWnd != nullptr && m_minutesEdit.GetModify();
  const BOOL result = CPropertyPage::OnSetActive();
  if (modified) m_minutesEdit.SetModify(TRUE);
  return result;
}

BOOL CGeneralPage::OnCommandHelp() {
  if (CWinApp* app = AfxGetApp()) app->WinHelp(IsWizard() ? HELP_GENERAL_WIZARD : HELP_GENERAL_MODIFY, HELP_CONTEXT);
  return TRUE;
}
