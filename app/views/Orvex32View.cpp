// The device list pane: styles and pictures, the header's sort marker, clicks, keys, the popup
// and the column layout the user changes by dragging or sizing headers.
#include "Orvex32View.h"

#include <algorithm>
#include <cstring>

#include "Messages.h"
#include "PanePopup.h"
#include "SettingsNames.h"
#include "VXMenu.h"
#include "ViewManager.h"
#include "WinApp.h"
#include "menus_res.h"
#include "views_res.h"

namespace {

constexpr int kLargeImageSize = 32;
constexpr int kSmallImageSize = 16;
constexpr COLORREF kRowMask = RGB(255, 255, 255);
constexpr COLORREF kStateMask = RGB(255, 0, 0);
constexpr int kHeaderTextMax = 64;     // the marker column's text as drawn
constexpr int kSortTextMax = 50;       // the text handed to the sort
// Width kept free for the marker: the pixel tables use x from 0 to 7, so a wider triangle needs a
// larger value here.
constexpr int kMarkerRoom = 8;
// A sort column with less room than this text takes is drawn without its marker.
constexpr char kNarrowText[] = " ...";

// Triangle pointing down (ascending) and up (descending), relative to the marker's origin.
const POINT kAscendingShadow[] = {{0, 1}, {1, 1}, {1, 2}, {1, 3}, {2, 3}, {2, 4}, {2, 5}, {3, 5}, {3, 6},
                                  {0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}};
const POINT kAscendingHighlight[] = {{7, 1}, {6, 1}, {6, 2}, {6, 3}, {5, 3}, {5, 4}, {5, 5}, {4, 5}, {4, 6}};
const POINT kDescendingShadow[] = {{0, 6}, {0, 5}, {1, 5}, {1, 4}, {1, 3}, {2, 3}, {2, 2}, {2, 1}, {3, 1}, {3, 0}};
const POINT kDescendingHighlight[] = {{7, 6}, {7, 5}, {6, 5}, {6, 4}, {6, 3}, {5, 3}, {5, 2}, {5, 1}, {4, 1}, {4, 0},
                                      {1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}, {6, 6}};

// The counts are taken from the tables, so points can be added or removed without touching
// anything else.
const SortMarkerPixels kAscending = {kAscendingShadow, static_cast<int>(std::size(kAscendingShadow)),
                                     kAscendingHighlight, static_cast<int>(std::size(kAscendingHighlight))};
const SortMarkerPixels kDescending = {kDescendingShadow, static_cast<int>(std::size(kDescendingShadow)),
                                      kDescendingHighlight, static_cast<int>(std::size(kDescendingHighlight))};

// Measures with the font now selected into dc, so the header's font must be selected first.
int TextWidthIn(HDC dc, const CString& text) {
  SIZE size = {};
  ::GetTextExtentPoint32A(dc, text, text.GetLength(), &size);
  return size.cx;
}

}  // namespace

const SortMarkerPixels& GetSortMarkerPixels(BOOL descending) { return descending ? kDescending : kAscending; }

// A stored 32772 or 32799 is kept; 0 or an unknown number becomes 32774, so a damaged setting
// cannot send some other command to the frame.
UINT DoubleClickCommandOf(UINT stored) {
  return (stored == kDoubleClickVirtualPort || stored == kDoubleClickAccepted) ? stored : kDoubleClickStatus;
}

// The menu lives only until this method returns, so the tracker must be finished with it by then.
// TrackPanePopup ignores a null submenu.
void COrvex32View::ShowPopup(POINT screenPoint) {
  VXMenu menu;
  if (!menu.LoadMenu(IDR_LIST_POPUP)) return;
  menu.SetImageSize(kPanePopupImageSize, kPanePopupImageSize);
  menu.AttachToolbarImages(IDR_TOOLS_TOOLBAR);
  TrackPanePopup(menu.GetSubMenu(0), screenPoint, GetParent());
}

COrvex32View::COrvex32View()
    : m_bMultiSelect(FALSE),
      m_nDoubleClickCommand(kDoubleClickStatus),
      m_pViewManager(nullptr),
      m_nSortColumn(0),
      m_bSortDescending(FALSE) {}

COrvex32View::~COrvex32View() = default;

// Single selection is what lets GetSelectedIndex and SelectItem work with one row number.
BOOL COrvex32View::PreCreateWindow(CREATESTRUCTA& cs) {
  cs.style |= LVS_SHOWSELALWAYS | LVS_SINGLESEL | LVS_AUTOARRANGE;
  return CListView::PreCreateWindow(cs);
}

// White in the row pictures and red in the state pictures become transparent.
// LVS_EX_HEADERDRAGDROP lets the user drag columns, which leads to the HDN_ENDDRAG case in
// WindowProc.
void COrvex32View::OnInitialUpdate() {
  CListView::OnInitialUpdate();
  m_imageLarge.Create(IDB_LIST_LARGE, kLargeImageSize, 1, kRowMask);
  m_imageSmall.Create(IDB_LIST_SMALL, kSmallImageSize, 1, kRowMask);
  m_imageState.Create(IDB_LIST_STATE, kSmallImageSize, 1, kStateMask);
  CListCtrl& ctrl = GetListCtrl();
  ctrl.SetImageList(m_imageLarge, LVSIL_NORMAL);
  ctrl.SetImageList(m_imageSmall, LVSIL_SMALL);
  ctrl.SetImageList(m_imageState, LVSIL_STATE);
  ctrl.SetExtendedStyle(LVS_EX_HEADERDRAGDROP | LVS_EX_FULLROWSELECT);
}

// Asks the list for its header on every call, so the handle in m_header does not go stale. The
// result is null while the list has no header, which FindColumn checks for.
CHeaderCtrl& COrvex32View::GetHeader() const {
  m_header.m_hWnd = ListView_GetHeader(m_hWnd);
  return m_header;
}

// The double-click setting is read here and kept, so a changed setting takes effect with the next
// call.
void COrvex32View::SetViewManager(CViewManager* manager) {
  m_pViewManager = manager;
  const UINT stored = AfxGetApp()->GetProfileInt(kSectionGeneral, kValueDoubleClick, kDoubleClickStatus);
  m_nDoubleClickCommand = DoubleClickCommandOf(stored);
}

void COrvex32View::SetMultiSelectMode(BOOL on) {
  m_bMultiSelect = on;
  // The list keeps its own list's handle only; the object still owns and frees the pictures.
  if (!on && m_hWnd != nullptr) GetListCtrl().SetImageList(nullptr, LVSIL_STATE);
}

// Clears the old selection first and then selects item. With row 3 selected, SelectItem(5) clears
// 3 and returns 5. A negative item only clears and returns -1; a row the list refuses also gives
// -1, with the old selection already gone.
int COrvex32View::SelectItem(int item) {
  CListCtrl& ctrl = GetListCtrl();
  const UINT both = LVIS_SELECTED | LVIS_FOCUSED;
  const int current = GetSelectedIndex();
  if (current >= 0 && current != item) ctrl.SetItemState(current, 0, both);
  if (item < 0) return -1;
  if (!ctrl.SetItemState(item, both, both)) return -1;
  ctrl.RedrawItems(item, item);
  return item;
}

// Leaves an existing selection alone and does nothing on an empty list.
void COrvex32View::SelectFirstIfNone() {
  if (GetSelectedIndex() < 0 && GetItemCount() > 0) SelectItem(0);
}

// Searching from -1 includes row 0; the result is -1 when no row is selected.
int COrvex32View::GetSelectedIndex() const { return GetListCtrl().GetNextItem(-1, LVNI_SELECTED); }

int COrvex32View::GetItemCount() const { return GetListCtrl().GetItemCount(); }

// Sets the marker's column and direction without sorting. The text must match the header exactly;
// if none matches, column 0 is marked. Repainting the header then shows the marker through
// OnHeaderCustomDraw.
void COrvex32View::FindColumn(LPCTSTR headerText, BOOL descending) {
  m_bSortDescending = descending;
  m_nSortColumn = 0;
  CHeaderCtrl& header = GetHeader();
  if (header.m_hWnd != nullptr && headerText != nullptr) {
    const int count = header.GetItemCount();
    for (int i = 0; i < count; ++i) {
      if (header.GetItemText(i, kHeaderTextMax).Compare(headerText) == 0) {
        m_nSortColumn = i;
        break;
      }
    }
    ::InvalidateRect(header.m_hWnd, nullptr, TRUE);
  }
}

// Sends, so the frame has handled the command when this returns.
void COrvex32View::SendCommandToFrame(UINT command) {
  HWND frame = ::GetAncestor(m_hWnd, GA_ROOT);
  if (frame != nullptr) ::SendMessageA(frame, WM_COMMAND, command, 0);
}

BOOL COrvex32View::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message != WM_NOTIFY) return CListView::OnChildNotify(message, wParam, lParam, pResult);
  NMHDR* hdr = reinterpret_cast<NMHDR*>(lParam);
  switch (hdr->code) {
    case LVN_COLUMNCLICK:
      OnColumnClick(reinterpret_cast<NMLISTVIEW*>(lParam));
      if (pResult != nullptr) *pResult = 0;
      return TRUE;
    case LVN_DELETEALLITEMS:
      // Nothing here needs a notice per deleted row; each one would pass through every
      // window above the list.
      if (pResult != nullptr) *pResult = TRUE;
      return TRUE;
    case NM_SETFOCUS: {
      HWND frame = ::GetAncestor(m_hWnd, GA_ROOT);
      if (frame != nullptr) ::SendMessageA(frame, WM_APP_SELECTVIEWITEM, 0, 0);
      if (pResult != nullptr) *pResult = 0;
      return TRUE;
    }
    default:
      return CListView::OnChildNotify(message, wParam, lParam, pResult);
  }
}

// A click on the sort column turns the order round, while a click on another column keeps the
// direction. From column 2 descending, a click on 2 gives ascending, and a click on 4 then sorts
// column 4, still ascending.
BOOL COrvex32View::OnColumnClick(NMLISTVIEW* info) {
  if (info->iSubItem == m_nSortColumn) {
    m_bSortDescending = !m_bSortDescending;
  } else {
    m_nSortColumn = info->iSubItem;
  }
  // The view manager is told the column by its header text, not its index, so m_nSortColumn must
  // be set before this.
  const CString text = GetHeader().GetItemText(m_nSortColumn, kSortTextMax);
  ::InvalidateRect(GetHeader().m_hWnd, nullptr, TRUE);
  if (m_pViewManager != nullptr) m_pViewManager->SortByColumn(text, m_bSortDescending);
  return TRUE;
}

void COrvex32View::OnLButtonDblClk() { SendCommandToFrame(m_nDoubleClickCommand); }

void COrvex32View::OnKeyDown(UINT key) {
  if (key == VK_RETURN) SendCommandToFrame(m_nDoubleClickCommand);
}

// TRUE only for a click on a row's icon, label or state picture. For any other spot WindowProc
// drops the click, so the list does not clear its selection.
BOOL COrvex32View::OnLButtonDown(UINT, POINT point) {
  LVHITTESTINFO hit = {};
  hit.pt = point;
  GetListCtrl().HitTest(&hit);
  return (hit.flags & (LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON)) != 0;
}

void COrvex32View::OnRButtonDown(POINT point) {
  // The list's commands are enabled only while it has the focus, so the popup that offers
  // them must not open with the focus elsewhere.
  if (::GetFocus() != m_hWnd) ::SetFocus(m_hWnd);
  LVHITTESTINFO hit = {};
  hit.pt = point;
  const int row = GetListCtrl().HitTest(&hit);
  // Beside the rows the selection stays as it was, and the popup opens for it.
  if (row >= 0 && (hit.flags & LVHT_ONITEM) != 0) SelectItem(row);
  POINT screen = point;
  ::ClientToScreen(m_hWnd, &screen);
  ShowPopup(screen);
}

// The header first asks about the whole control, and CDRF_NOTIFYITEMDRAW makes it ask again for
// each column. Only the sort column is drawn here, and CDRF_SKIPDEFAULT stops the header from
// painting over it.
LRESULT COrvex32View::OnHeaderCustomDraw(NMCUSTOMDRAW* draw) {
  if (draw->dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
  if (draw->dwDrawStage != CDDS_ITEMPREPAINT) return CDRF_DODEFAULT;
  if (static_cast<int>(draw->dwItemSpec) != m_nSortColumn) return CDRF_DODEFAULT;
  DrawSortHeader(draw);
  return CDRF_SKIPDEFAULT;
}

// Draws background, edge, text and marker of the sort column. For a cell from 100 to 200 with a
// blank 3 wide, the text area runs from 105 to 190 and the marker room from 190 to 198.
void COrvex32View::DrawSortHeader(NMCUSTOMDRAW* draw) {
  HDC dc = draw->hdc;
  RECT rc = draw->rc;
  ::FillRect(dc, &rc, ::GetSysColorBrush(COLOR_BTNFACE));
  ::DrawEdge(dc, &rc, EDGE_RAISED, BF_RECT);
  rc.left += 2;
  rc.right -= 2;
  CString text = GetHeader().GetItemText(static_cast<int>(draw->dwItemSpec), kHeaderTextMax);
  // Shifts the contents right and down while the header is pressed, to match the look of a pushed
  // button.
  if (draw->uItemState == CDIS_SELECTED) {
    rc.left += 1;
    rc.right += 1;
    rc.top += 2;
  }
  // Selected before anything is measured, since the blank, the narrow test and the marker's place
  // all depend on the font.
  HFONT font = reinterpret_cast<HFONT>(::SendMessageA(GetHeader().m_hWnd, WM_GETFONT, 0, 0));
  HGDIOBJ oldFont = font != nullptr ? ::SelectObject(dc, font) : nullptr;
  const int blank = TextWidthIn(dc, " ");
  rc.right -= kMarkerRoom;
  rc.left += blank;
  // The two spaces keep the marker off the text, because they count in the width that places it.
  text += "  ";
  bool marker = true;
  // Too narrow for both: the text gets the marker's room back and no marker is drawn.
  if (rc.right - rc.left < TextWidthIn(dc, kNarrowText)) {
    rc.right += kMarkerRoom;
    marker = false;
  }
  if (!::IsRectEmpty(&rc)) {
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    ::DrawTextA(dc, text, text.GetLength(), &rc, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    ::SetTextColor(dc, oldColour);
    ::SetBkMode(dc, oldMode);
  }
  if (marker) {
    // The marker follows the text but starts no further right than rc.right. With rc from 105 to
    // 190 and a blank of 3, a text 40 wide puts it at 148; one 120 wide would give 228 and is held
    // at 190.
    const int x0 = std::min(static_cast<int>(rc.left + TextWidthIn(dc, text) + blank), static_cast<int>(rc.right));
    // Centres the marker: for a cell from 0 to 20, y0 is 6 and the rows drawn are 6 to 12.
    const int y0 = rc.top + (rc.bottom - rc.top) / 2 - 4;
    const SortMarkerPixels& pixels = GetSortMarkerPixels(m_bSortDescending);
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF highlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    for (int i = 0; i < pixels.shadowCount; ++i) ::SetPixel(dc, x0 + pixels.shadow[i].x, y0 + pixels.shadow[i].y, shadow);
    for (int i = 0; i < pixels.highlightCount; ++i) {
      ::SetPixel(dc, x0 + pixels.highlight[i].x, y0 + pixels.highlight[i].y, highlight);
    }
  }
  // The DC belongs to the header, so it gets its own font back.
  if (oldFont != nullptr) ::SelectObject(dc, oldFont);
}

// Runs from the posted WM_APP_COLUMNSMOVED, once the header has taken over the new order or width,
// so the saved layout is the new one.
LRESULT COrvex32View::OnColumnsMoved(WPARAM headerItem) {
  CListCtrl& ctrl = GetListCtrl();
  // The range includes its last row; an empty list would give 0 to -1 and is left out.
  if (ctrl.GetItemCount() > 0) ctrl.RedrawItems(0, ctrl.GetItemCount() - 1);
  ::UpdateWindow(m_hWnd);
  if (m_pViewManager != nullptr) m_pViewManager->SaveColumnLayout(static_cast<BOOL>(headerItem));
  return 1;
}

LRESULT COrvex32View::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NOTIFY: {
      NMHDR* hdr = reinterpret_cast<NMHDR*>(lParam);
      if (hdr == nullptr || hdr->hwndFrom != ListView_GetHeader(m_hWnd)) break;
      switch (hdr->code) {
        case NM_CUSTOMDRAW:
          return OnHeaderCustomDraw(reinterpret_cast<NMCUSTOMDRAW*>(lParam));
        // The header reorders its columns only after this notification returns, so the saving is
        // posted for later. Returning 0 lets the move go ahead.
        case HDN_ENDDRAG:
          ::PostMessageA(m_hWnd, WM_APP_COLUMNSMOVED, static_cast<WPARAM>(reinterpret_cast<NMHEADERA*>(lParam)->iItem), 0);
          Default();
          return 0;
        case HDN_ENDTRACKA:
        case HDN_ENDTRACKW: {
          const LRESULT result = Default();
          // Widths the view manager sets by itself are not saved as the user's layout.
          if (m_pViewManager == nullptr || !m_pViewManager->IsAutoColumnWidths()) {
            ::PostMessageA(m_hWnd, WM_APP_COLUMNSMOVED, static_cast<WPARAM>(reinterpret_cast<NMHEADERA*>(lParam)->iItem), 0);
          }
          return result;
        }
        default:
          break;
      }
      break;
    }
    case WM_APP_COLUMNSMOVED:
      return OnColumnsMoved(wParam);
    case WM_LBUTTONDBLCLK:
      OnLButtonDblClk();
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(static_cast<UINT>(wParam));
      // The key still goes to the list, so arrows and the other keys keep working.
      break;
    case WM_LBUTTONDOWN: {
      const POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      if (!OnLButtonDown(static_cast<UINT>(wParam), point)) return 0;
      break;
    }
    case WM_RBUTTONDOWN: {
      const POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      OnRButtonDown(point);
      return 0;
    }
    default:
      break;
  }
  return CListView::WindowProc(message, wParam, lParam);
}
