// The device list pane: a report list whose rows the view manager fills; the view draws the
// sort marker, turns header clicks into a sort order, double clicks and Enter into the chosen
// command, right clicks into the list popup, and header drags and resizes into a saved layout.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "CommonControls.h"
#include "ImageList.h"

class CViewManager;

// The double-click command ids that "General" "DoubleClick" may choose; any other is the status.
constexpr UINT kDoubleClickVirtualPort = 32772;
constexpr UINT kDoubleClickStatus = 32774;
constexpr UINT kDoubleClickAccepted = 32799;

// The marker's pixels relative to its origin: (x, y) pairs in the shadow and highlight colours.
struct SortMarkerPixels {
  const POINT* shadow;
  int shadowCount;
  const POINT* highlight;
  int highlightCount;
};
const SortMarkerPixels& GetSortMarkerPixels(BOOL descending);

// The double-click command for a stored "DoubleClick" value.
UINT DoubleClickCommandOf(UINT stored);

class COrvex32View : public CListView {
 public:
  COrvex32View();
  ~COrvex32View() override;

  BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
  void OnInitialUpdate() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  void SetViewManager(CViewManager* manager);
  void SetMultiSelectMode(BOOL on);
  int SelectItem(int item);
  void SelectFirstIfNone();
  int GetSelectedIndex() const;
  int GetItemCount() const;
  void FindColumn(LPCTSTR headerText, BOOL descending);

  CViewManager* GetViewManager() const { return m_pViewManager; }
  int GetSortColumn() const { return m_nSortColumn; }
  BOOL IsSortDescending() const { return m_bSortDescending; }
  CHeaderCtrl& GetHeader() const;

 protected:
  BOOL OnColumnClick(NMLISTVIEW* info);
  void OnLButtonDblClk();
  void OnKeyDown(UINT key);
  BOOL OnLButtonDown(UINT flags, POINT point);
  void OnRButtonDown(POINT point);
  // Menu 141 with toolbar 129's images, owned by the parent (the splitter).
  void ShowPopup(POINT screenPoint);
  LRESULT OnHeaderCustomDraw(NMCUSTOMDRAW* draw);
  void DrawSortHeader(NMCUSTOMDRAW* draw);
  LRESULT OnColumnsMoved(WPARAM headerItem);
  void SendCommandToFrame(UINT command);

 private:
  CImageList m_imageLarge;
  CImageList m_imageSmall;
  CImageList m_imageState;
  BOOL m_bMultiSelect;
  UINT m_nDoubleClickCommand;
  CViewManager* m_pViewManager;
  int m_nSortColumn;
  BOOL m_bSortDescending;
  mutable CHeaderCtrl m_header;
};
