// One folder or view of the view tree: its key in the registry, its place in the tree, its devices.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "Afx.h"

class CDeviceList;

// Result of CViewNode::MoveTo for the root, which does not move, or a folder put under itself.
constexpr int kMoveNodeRefused = 87;

class CViewNode {
 public:
  // Keeps the low 16 bits of the icon value; appends itself to the parent's children.
  CViewNode(LPCTSTR name, UINT type, DWORD icons, CViewNode* parent);
  // Frees the device collection; the children are owned elsewhere and stay.
  ~CViewNode();
  CViewNode(const CViewNode&) = delete;
  CViewNode& operator=(const CViewNode&) = delete;

  // Appends the node's registry section: "Views", each folder name, the node's name.
  BOOL GetSection(CString& section) const;

  const CString& GetName() const { return m_strName; }
  UINT GetType() const { return m_nType; }
  BOOL IsView() const;
  CViewNode* GetParent() const { return m_pParent; }
  int GetChildCount() const { return m_arrChildren.GetSize(); }
  CViewNode* GetChild(int index) const { return static_cast<CViewNode*>(m_arrChildren.GetAt(index)); }
  int GetIcons() const { return m_nIcons; }
  HTREEITEM GetTreeItem() const { return m_hTreeItem; }
  void SetTreeItem(HTREEITEM item) { m_hTreeItem = item; }
  HTREEITEM GetParentTreeItem() const { return m_pParent != nullptr ? m_pParent->m_hTreeItem : nullptr; }

  // The view's device collection; the node owns what it is given.
  CDeviceList* GetCollection() const { return m_pCollection; }
  void SetCollection(CDeviceList* collection);

  // Removes the first entry of node among the children; FALSE when it is not one.
  BOOL RemoveChild(CViewNode* node);

  // Writes "Type" and, when that worked, "Icons" into the node's key, creating the key.
  BOOL SaveTypeAndIcons();
  // Keeps the low 16 bits; the whole value is written as "Icons".
  void SetIcons(DWORD icons);

  // Re-parents the node and moves its key under the application's key; a MoveRegistryKey code.
  int MoveTo(CViewNode* newParent);
  // Re-parents the node in memory only (puts a node back after its key could not move).
  BOOL Reparent(CViewNode* newParent);

  // Inserts the node and its subtree under parentItem; the subtree's item of the node whose name
  // equals select is selected and expanded. With foldersOnly, views are left out.
  HTREEITEM InsertTree(HWND tree, HTREEITEM parentItem, LPCTSTR select, BOOL foldersOnly);
  // Inserts this node alone under its parent's item (inserting the parent first when needed).
  HTREEITEM InsertItem(HWND tree);

  // Folders before views, then names without regard to case.
  static int CompareNodes(const CViewNode* a, const CViewNode* b);

 private:
  BOOL IsBelow(const CViewNode* node) const;

  CString m_strName;
  CViewNode* m_pParent;
  CPtrArray m_arrChildren;
  UINT m_nType;
  int m_nIcons;
  HTREEITEM m_hTreeItem;
  CDeviceList* m_pCollection;
};
