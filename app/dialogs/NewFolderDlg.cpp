// The New Folder dialog: eight folder pictures, the parent tree, the name checks and the new node.
#include "NewFolderDlg.h"

#include "Messages.h"
#include "NodeNames.h"
#include "ViewManager.h"
#include "ViewNode.h"
#include "ViewRegistryNames.h"
#include "sheet_res.h"
#include "views_res.h"

namespace {
// Collects a folder's name, picture and parent and, on OK, creates the node and links it into the
// view tree. OnInitDialog gives the picture box and the parent tree one shared image list; OnOK
// takes the parent from the selected item's data, lets CheckNodeName judge the name and
// CreateSavedNode write the node. A refusal keeps the dialog open. m_pNewFolder is set only after
// success, so GetNewFolder gives null after a cancel.
constexpr int kImageWidth = 16;
constexpr COLORREF kImageMask = RGB(255, 0, 255);
constexpr int kFolderPictures = 8;
}  // namespace

CNewFolderDlg::CNewFolderDlg(CViewManager* manager, CViewNode* initialParent, CWnd* pParent)
    : CDialog(IDD_NEW_FOLDER, pParent), m_pManager(manager), m_pNewFolder(nullptr), m_pInitialParent(initialParent) {}

void CNewFolderDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_NF_PICTURE, m_pictureBox);
  DDX_Control(pDX, IDC_NF_NAME, m_nameEdit);
  DDX_Control(pDX, IDC_NF_PARENT, m_parentTree);
  DDX_Text(pDX, IDC_NF_NAME, m_strName);
}

BOOL CNewFolderDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_imageList.Create(IDB_VIEW_TREE, kImageWidth, 0, kImageMask)) m_imageList.SetBkColor(::GetSysColor(COLOR_WINDOW));
  m_pictureBox.SetImageList(m_imageList);
  for (int n = 0; n < kFolderPictures; ++n) {
    // Entry n shows image 2n and packs that number into both halves of its item data: entry 3 uses
    // image 6 and stores 0x60006, which OnOK hands on as the node's icons.
    const int picture = 2 * n;
    m_pictureBox.InsertItem(n, "   ", picture, picture, picture | (picture << 16));
  }
  m_pictureBox.SetCurSel(0);
  m_parentTree.SetImageList(m_imageList, TVSIL_NORMAL);
  if (m_pManager != nullptr) {
    HTREEITEM root = m_pManager->FillViewTree(&m_parentTree, m_pInitialParent != nullptr ? m_pInitialParent->GetName().GetString() : nullptr, TRUE);
    // Without an initial parent the root is selected here, so that the tree starts with a choice.
    if (m_pInitialParent == nullptr && root != nullptr) {
      m_parentTree.SelectItem(root);
      m_parentTree.Expand(root, TVE_EXPAND);
    }
  }
  CenterWindow();
  m_nameEdit.SetFocus();
  // FALSE keeps the focus just set; TRUE would let Windows give it to the first control.
  return FALSE;
}

void CNewFolderDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  HTREEITEM item = m_parentTree.GetSelectedItem();
  CViewNode* parent = item != nullptr ? reinterpret_cast<CViewNode*>(m_parentTree.GetItemData(item)) : nullptr;
  // No parent chosen: the root, never a key outside "Views".
  if (parent == nullptr && m_pManager != nullptr) parent = m_pManager->GetRootNode();
  UINT refusal = 0;
  switch (CheckNodeName(m_pManager, parent, m_strName)) {
    case kNodeNameEmpty:
      refusal = IDS_NAME_MISSING;
      break;
    case kNodeNameBackslash:
      refusal = IDS_NAME_HAS_BACKSLASH;
      break;
    case kNodeNameTaken:
      refusal = IDS_NAME_EXISTS;
      break;
    default:
      break;
  }
  // This also covers a missing manager: the tree is then empty and parent stays null, so
  // m_pManager is not reached below.
  if (refusal == 0 && parent == nullptr) refusal = IDS_NODE_NOT_WRITTEN;
  CViewNode* folder = nullptr;
  if (refusal == 0) {
    const int choice = m_pictureBox.GetCurSel();
    // GetCurSel gives -1 when nothing is chosen; the first picture is taken then.
    const DWORD icons = static_cast<DWORD>(m_pictureBox.GetItemData(choice >= 0 ? choice : 0));
    folder = CreateSavedNode(m_strName, kViewTypeFolder, icons, parent);
    if (folder == nullptr) refusal = IDS_NODE_NOT_WRITTEN;
  }
  if (refusal != 0) {
    AfxMessageBox(refusal);
    m_nameEdit.SetFocus();
    return;
  }
  m_pManager->InsertNodeAfter(folder, parent);
  m_pNewFolder = folder;
  if (CWnd* main = AfxGetMainWnd()) ::PostMessageA(main->GetSafeHwnd(), WM_APP_VIEWSCHANGED, 0, 0);
  EndDialog(IDOK);
}
