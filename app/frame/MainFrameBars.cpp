// The main frame's bars: the two toolbars, the animation and the rebar bands in their saved
// order, the status bar, the view combo, showing and hiding bars, and the list style.
#include "MainFrame.h"

#include "Orvex32View.h"
#include "SettingsNames.h"
#include "shell_res.h"

namespace {

// Builds the bars and carries their layout from one run to the next. CreateBars makes the
// toolbars, the animation and the rebar, then the combo inside the view-select toolbar;
// InsertBands then fits the toolbars and adds the bands in the order PlanBands derives from the
// saved records, and the status bar comes last. SaveBands writes the rebar's present order back to
// the same numbered records. Bands are found by their child window, because the user can drag them
// to other positions. The list style is read from and written to the list window itself, so no
// copy of it can go stale.
const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_COUNT, ID_INDICATOR_PROTOCOL, ID_INDICATOR_VIEW,
                            ID_INDICATOR_FILTER};

// Sizes the toolbar's window to its buttons, so that the band and the saved width follow them.
void FitToolbar(CToolBar& bar) {
  SIZE size = {0, 0};
  ::SendMessageA(bar.m_hWnd, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&size));
  RECT rc;
  // The last button's lower right corner counts too: a reported width of 180 with that button
  // ending at 210 gives 210. An empty toolbar has no last button to ask about.
  if (bar.GetCount() > 0) {
    bar.GetItemRect(bar.GetCount() - 1, &rc);
    if (rc.right > size.cx) size.cx = rc.right;
    if (rc.bottom > size.cy) size.cy = rc.bottom;
  }
  ::SetWindowPos(bar.m_hWnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int WindowWidth(HWND h) {
  RECT rc;
  ::GetWindowRect(h, &rc);
  return rc.right - rc.left;
}

int WindowHeight(HWND h) {
  RECT rc;
  ::GetWindowRect(h, &rc);
  return rc.bottom - rc.top;
}

}  // namespace

BOOL CMainFrame::CreateBars() {
  const DWORD barStyle = WS_CHILD | WS_VISIBLE | CCS_TOP;
  if (!m_wndToolsBar.CreateEx(this, TBSTYLE_FLAT, barStyle, AFX_IDW_TOOLBAR) ||
      !m_wndToolsBar.LoadToolBar(IDR_TOOLSBAR))
    return FALSE;
  if (!m_wndViewSelectBar.CreateEx(this, TBSTYLE_FLAT, barStyle, AFX_IDW_TOOLBAR) ||
      !m_wndViewSelectBar.LoadToolBar(IDR_VIEWSELECTBAR))
    return FALSE;
  if (!m_wndAnimate.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, kAnimationWidth, 20), this, IDC_ANIMATION)) return FALSE;
  // A clip that cannot be opened leaves the band without one; the window is made all the same.
  if (!theBrandingInfo.companyAvi.IsEmpty()) m_wndAnimate.Open(theBrandingInfo.companyAvi);
  if (!m_wndReBar.Create(this, RBS_BANDBORDERS,
                         WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CCS_TOP | CCS_NODIVIDER,
                         AFX_IDW_REBAR))
    return FALSE;
  // Has to precede InsertBands, which measures the toolbar: the combo's place must already have
  // its full width, or the band would come out too narrow.
  if (!CreateViewCombo()) return FALSE;
  if (!InsertBands()) return FALSE;
  if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CCS_BOTTOM | SBARS_SIZEGRIP, AFX_IDW_STATUS_BAR) ||
      !m_wndStatusBar.SetIndicators(kIndicators, static_cast<int>(sizeof kIndicators / sizeof kIndicators[0])))
    return FALSE;
  return TRUE;
}

BOOL CMainFrame::CreateViewCombo() {
  const int index = m_wndViewSelectBar.CommandToIndex(ID_CMD_VIEW_COMBO_PLACE);
  // The toolbar must contain the placeholder button; without it the creation of the whole frame
  // fails.
  if (index < 0) return FALSE;
  // For a separator the last argument is a width in pixels, so the placeholder turns into a
  // 150-pixel gap that now carries the combo's own id.
  m_wndViewSelectBar.SetButtonInfo(index, IDC_VIEW_COMBO, TBSTYLE_SEP, kViewComboWidth);
  RECT rc;
  // Read after the widening, so that the combo fills the new gap. A drop-down combo's creation
  // height includes its dropped list, hence top 1 and bottom 251.
  m_wndViewSelectBar.GetItemRect(index, &rc);
  rc.top = 1;
  rc.bottom = rc.top + kViewComboDropHeight;
  if (!m_wndViewCombo.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN, rc, &m_wndViewSelectBar,
                             IDC_VIEW_COMBO))
    return FALSE;
  // A stock font belongs to the system and needs no deleting.
  m_wndViewCombo.SetFont(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
  return TRUE;
}

BOOL CMainFrame::InsertBands() {
  CWinApp* app = AfxGetApp();
  BandRecord records[kControlBarCount];
  for (int i = 0; i < kControlBarCount; ++i) {
    // The sections are numbered from 1 and the array from 0.
    const CString section = GetControlBarSection(i + 1);
    records[i].id = static_cast<int>(app->GetProfileInt(section, kValueBarId, kDefaultBarId));
    records[i].width = static_cast<int>(app->GetProfileInt(section, kValueBarWidth, kDefaultBarWidth));
    records[i].style = static_cast<int>(app->GetProfileInt(section, kValueBarStyle, kDefaultBarStyle));
  }
  // The toolbars get their size before the loop, which reads their window heights for the bands.
  FitToolbar(m_wndToolsBar);
  FitToolbar(m_wndViewSelectBar);
  for (const BandPlacement& plan : PlanBands(records)) {
    CWnd* child = plan.id == kBandToolsBar ? static_cast<CWnd*>(&m_wndToolsBar)
                  : plan.id == kBandViewSelectBar ? static_cast<CWnd*>(&m_wndViewSelectBar)
                                                  : static_cast<CWnd*>(&m_wndAnimate);
    REBARBANDINFOA band = {};
    band.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE;
    band.fStyle = plan.style;
    band.hwndChild = child->m_hWnd;
    band.cxMinChild = static_cast<UINT>(plan.minChildWidth);
    // At least the minimum height, and no less than the bar's buttons need.
    const int height = WindowHeight(child->m_hWnd);
    band.cyMinChild = static_cast<UINT>(height > kBandMinChildHeight ? height : kBandMinChildHeight);
    // Leaving out RBBIM_SIZE lets the rebar choose the width; passing 0 with the flag would ask
    // for an empty band.
    if (plan.width != 0) {
      band.fMask |= RBBIM_SIZE;
      band.cx = static_cast<UINT>(plan.width);
    }
    if (plan.idealFromWidth) {
      band.fMask |= RBBIM_IDEALSIZE;
      band.cxIdeal = static_cast<UINT>(plan.savedWidth);
    }
    // Index -1 appends, so the order of the plan becomes the order of the bands.
    if (!m_wndReBar.InsertBand(static_cast<UINT>(-1), &band)) return FALSE;
  }
  // The bars' commands and notifications come to the frame, not to the rebar that holds them.
  ::SendMessageA(m_wndToolsBar.m_hWnd, TB_SETPARENT, reinterpret_cast<WPARAM>(m_hWnd), 0);
  ::SendMessageA(m_wndViewSelectBar.m_hWnd, TB_SETPARENT, reinterpret_cast<WPARAM>(m_hWnd), 0);
  return TRUE;
}

int CMainFrame::FindBand(HWND hChild) const {
  const int count = m_wndReBar.GetBandCount();
  for (int i = 0; i < count; ++i) {
    REBARBANDINFOA band = {};
    band.fMask = RBBIM_CHILD;
    if (m_wndReBar.GetBandInfo(static_cast<UINT>(i), &band) && band.hwndChild == hChild) return i;
  }
  return -1;
}

void CMainFrame::SaveBands() {
  CWinApp* app = AfxGetApp();
  const int count = m_wndReBar.GetBandCount();
  // The index is the band's present position, so an order the user dragged the bars into is what
  // gets saved.
  for (int i = 0; i < count && i < kControlBarCount; ++i) {
    REBARBANDINFOA band = {};
    band.fMask = RBBIM_CHILD | RBBIM_STYLE;
    // A band that cannot be read leaves its old record untouched, as does a band with an unknown
    // child below.
    if (!m_wndReBar.GetBandInfo(static_cast<UINT>(i), &band)) continue;
    int id, width;
    if (band.hwndChild == m_wndToolsBar.m_hWnd) {
      id = kBandToolsBar;
      // The toolbar's own window is measured, not the band, which may be stretched: a 200-pixel
      // toolbar saves 209.
      width = WindowWidth(band.hwndChild) + kBandSavedWidthExtra;
    } else if (band.hwndChild == m_wndViewSelectBar.m_hWnd) {
      id = kBandViewSelectBar;
      width = WindowWidth(band.hwndChild) + kBandSavedWidthExtra;
    } else if (band.hwndChild == m_wndAnimate.m_hWnd) {
      id = kBandAnimation;
      width = kBandSavedWidthExtra;
    } else {
      continue;
    }
    const CString section = GetControlBarSection(i + 1);
    app->WriteProfileInt(section, kValueBarId, id);
    app->WriteProfileInt(section, kValueBarWidth, width);
    app->WriteProfileInt(section, kValueBarStyle, static_cast<int>(band.fStyle));
  }
}

void CMainFrame::ToggleBar(CToolBar& bar) {
  const int index = FindBand(bar.m_hWnd);
  if (index < 0) return;
  // The whole band goes, so that no empty band stays behind.
  ::SendMessageA(m_wndReBar.m_hWnd, RB_SHOWBAND, static_cast<WPARAM>(index), bar.IsWindowVisible() ? FALSE : TRUE);
  // Showing or hiding a band can change the rebar's height, and the panes have to follow.
  RecalcLayout();
}

ListStyle CMainFrame::CurrentListStyle() const {
  COrvex32View* list = GetListView();
  // With no list a definite style is still returned, so OnClose always has one to save.
  if (!list) return ListStyle::kDetails;
  switch (list->GetStyle() & LVS_TYPEMASK) {
    case LVS_ICON:
      return ListStyle::kLargeIcons;
    case LVS_LIST:
      return ListStyle::kList;
    case LVS_REPORT:
      return ListStyle::kDetails;
    default:
      return ListStyle::kOther;
  }
}

void CMainFrame::SetListStyle(UINT nID) {
  COrvex32View* list = GetListView();
  if (!list) return;
  DWORD style = LVS_REPORT;
  if (nID == ID_CMD_LARGE_ICONS) style = LVS_ICON | LVS_SORTASCENDING;
  if (nID == ID_CMD_LIST) style = LVS_LIST | LVS_SORTASCENDING;
  list->ModifyStyle(LVS_TYPEMASK | LVS_SORTASCENDING | LVS_SORTDESCENDING, style);
  // The icon styles sort by their own rule; the view's order and widths come back with Details.
  if (m_pViewManager) m_pViewManager->SortAndSize();
}

BOOL CMainFrame::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
  // The rebar grows or shrinks when bands wrap onto another row; without a new layout the panes
  // would overlap it or leave a gap.
  if (hdr && hdr->hwndFrom == m_wndReBar.m_hWnd && hdr->code == RBN_HEIGHTCHANGE) {
    RecalcLayout();
    *pResult = 0;
    return TRUE;
  }
  return CFrameWnd::OnNotify(wParam, lParam, pResult);
}
