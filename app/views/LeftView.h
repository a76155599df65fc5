// The view tree pane: a tree of the view manager's folders and views. Choosing a view opens it,
// dragging moves a folder or view to another folder, a right click opens the tree popup.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "CommonControls.h"
#include "ImageList.h"

class CViewManager;
class CViewNode;

// Commands that the tree posts to the main window.
constexpr UINT kCommandOpenView = 32835;
constexpr UINT kCommandOpenAndRefresh = 32861;
constexpr UINT kCommandRefreshList = 32789;

// Tree pictures below this index are folders (closed at even, open at odd indexes).
constexpr int kFirstViewImage = 16;

class CLeftView : public CTreeView {
 public:
  CLeftView();
  ~CLeftView() override;

  void OnInitialUpdate() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  void SetViewManager(CViewManager* manager);
  void RebuildTree(CViewNode* node);
  void SelectTreeItem(HTREEITEM item);
  CViewNode* GetSelectedNode() const;
  CViewNode* GetSelectedGroup() const;
  BOOL IsAncestor(HTREEITEM item, HTREEITEM candidate) const;
  BOOL MoveSubtree(HTREEITEM item, HTREEITEM newParent);
  void SetRefreshAlways(BOOL on) { m_bRefreshAlways = on; }

  BOOL IsDragging() const { return m_bDragging; }
  CViewNode* NodeOf(HTREEITEM item) const;
  // The item's picture; folders drawn by callback give their node's picture.
  int ImageOf(HTREEITEM item) const;

 protected:
  void OnLButtonDown(POINT point);
  BOOL OnBeginDrag(NMTREEVIEWA* info);
  void OnMouseMove(POINT point);
  void OnLButtonUp();
  BOOL OnLButtonDblClk();
  void OnRButtonDown(POINT point);
  void OnSelChanged(NMTREEVIEWA* info);
  void OnGetDispInfo(NMTVDISPINFOA* info);
  void Drop();
  void PostCommandToFrame(UINT command);
  HTREEITEM CopyItem(HTREEITEM item, HTREEITEM newParent);

 private:
  CViewManager* m_pViewManager;
  CImageList m_imageList;
  BOOL m_bDragging;
  HTREEITEM m_hDragSource;
  HTREEITEM m_hDropTarget;
  BOOL m_bRefreshAlways;
};
