// Name rules of new folders and views, and nodes whose registry key could not be written.
#include "NodeNames.h"

#include "RegistryKey.h"
#include "RegistryMove.h"
#include "ViewManager.h"
#include "ViewNode.h"
#include "WinApp.h"

CViewNode* FindChildNoCase(const CViewNode* parent, const CString& name, const CViewNode* except) {
  if (parent == nullptr) return nullptr;
  for (int i = 0; i < parent->GetChildCount(); ++i) {
    CViewNode* child = parent->GetChild(i);
    if (child != except && child->GetName().CompareNoCase(name) == 0) return child;
  }
  return nullptr;
}

NodeNameVerdict CheckNodeName(CViewManager* manager, CViewNode* parent, const CString& name,
                              const CViewNode* except) {
  if (name.IsEmpty()) return kNodeNameEmpty;
  if (name.Find('\\') >= 0) return kNodeNameBackslash;
  if (manager != nullptr) {
    for (int i = 0; i < manager->GetNodeCount(); ++i) {
      const CViewNode* node = manager->GetNode(i);
      if (node != except && node->GetName().Compare(name) == 0) return kNodeNameTaken;
    }
    const CViewNode* root = manager->GetRootNode();
    if (root != nullptr && root != except && root->GetName().Compare(name) == 0) return kNodeNameTaken;
  }
  if (FindChildNoCase(parent, name, except) != nullptr) return kNodeNameTaken;
  return kNodeNameOk;
}

CViewNode* CreateSavedNode(const CString& name, UINT type, DWORD icons, CViewNode* parent) {
  CViewNode* node = new CViewNode(name, type, icons, parent);
  CString section;
  node->GetSection(section);
  const CRegistryKey appKey(AfxGetApp()->GetAppRegistryKey());
  CRegistryKey before;
  const bool existed = appKey.IsOpen() && before.Open(appKey.GetHandle(), section, KEY_READ) == ERROR_SUCCESS;
  before.Close();
  if (node->SaveTypeAndIcons()) return node;
  // "Type" may have gone in before "Icons" failed: a key made here goes too, so that no half
  // node stays; a key that was there before is someone else's and stays.
  if (appKey.IsOpen() && !existed) MoveRegistryKey(appKey.GetHandle(), section, nullptr, TRUE);
  if (parent != nullptr) parent->RemoveChild(node);
  delete node;
  return nullptr;
}
