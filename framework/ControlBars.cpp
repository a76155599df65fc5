// Toolbar, status bar and rebar: creation, resources, panes and the idle updates.
#include "ControlBars.h"

#include "Frame.h"
#include "Gdi.h"
#include "WinApp.h"

namespace {

// Creates the toolbar, status bar and rebar windows, fills them from resources or id lists, and
// refreshes their buttons and panes on WM_IDLEUPDATECMDUI. That message reaches
// CControlBar::WindowProc, which finds the frame above the bar and calls the bar's OnUpdateCmdUI;
// the toolbar and status bar then build one update record per button or pane and run it against
// the frame. Toolbar buttons live in the control itself and are read back by message, whereas the
// status bar keeps its panes in m_panes and derives the control's parts from them. A bar's window
// must exist before buttons, panes or bands are added.
const LPCSTR kToolbarResourceType = MAKEINTRESOURCEA(241);

// The update record of one toolbar button.
class ToolCmdUI : public CCmdUI {
 public:
  // TB_ENABLEBUTTON finds the button by command id, not by position, so m_nID and m_pOther must be
  // set before the record is used.
  void Enable(BOOL bOn) override {
    m_bEnableChanged = TRUE;
    m_bEnabled = bOn;
    ::SendMessageA(m_pOther->m_hWnd, TB_ENABLEBUTTON, m_nID, MAKELPARAM(bOn ? TRUE : FALSE, 0));
  }
  // Maps 0, 1 and 2 to off, checked and indeterminate. Both messages go out on each call so that
  // the state left by an earlier value is cleared: for 2, checked is turned off and indeterminate
  // on.
  void SetCheck(int nCheck) override {
    m_nCheck = nCheck;
    ::SendMessageA(m_pOther->m_hWnd, TB_CHECKBUTTON, m_nID, MAKELPARAM(nCheck == 1, 0));
    ::SendMessageA(m_pOther->m_hWnd, TB_INDETERMINATE, m_nID, MAKELPARAM(nCheck == 2, 0));
  }
  // Toolbar buttons have no separate radio look here, so a radio mark is shown as a plain check.
  void SetRadio(BOOL bOn) override { SetCheck(bOn ? 1 : 0); }
  // Text set by an update handler is dropped, so it changes neither the button nor the toolbar's
  // window text.
  void SetText(LPCTSTR) override {}
};

// The update record of one status-bar pane: disabled panes show no text.
class StatusCmdUI : public CCmdUI {
 public:
  void Enable(BOOL bOn) override {
    m_bEnableChanged = TRUE;
    m_bEnabled = bOn;
    if (!bOn) bar->SetPaneText(static_cast<int>(m_nIndex), "");
  }
  // A pane has no check mark to draw; the value is only recorded.
  void SetCheck(int nCheck) override { m_nCheck = nCheck; }
  void SetText(LPCTSTR lpszText) override {
    m_bTextSet = TRUE;
    m_strText = lpszText;
    bar->SetPaneText(static_cast<int>(m_nIndex), lpszText);
  }
  // Enable(FALSE) and SetText use this pointer without a test, so OnUpdateCmdUI sets it before
  // DoUpdate.
  CStatusBar* bar = nullptr;
};

}  // namespace

// Starts at the parent and climbs, passing over windows that have no permanent object or whose
// object is not a frame. A toolbar inside a rebar therefore still finds the frame that holds the
// rebar. Returns null when the chain ends without one.
CFrameWnd* CControlBar::GetTargetFrame() const {
  for (HWND h = ::GetParent(m_hWnd); h; h = ::GetParent(h)) {
    if (CFrameWnd* f = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(h))) return f;
  }
  return nullptr;
}

LRESULT CControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // wParam carries the flag for disabling commands without a handler. A hidden bar, or one with no
  // frame above it, skips the update, and the message counts as handled either way.
  if (message == WM_IDLEUPDATECMDUI) {
    if (::IsWindowVisible(m_hWnd)) {
      if (CFrameWnd* pTarget = GetTargetFrame()) OnUpdateCmdUI(pTarget, static_cast<BOOL>(wParam));
    }
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

void CControlBar::PostNcDestroy() {
  // With m_bAutoDelete set, the object must have been created with new, and nothing may touch it
  // after its window is gone.
  if (m_bAutoDelete) delete this;
}

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID) {
  // The CCS_NO... styles stop the control from placing and sizing itself, which leaves its layout
  // to the owner. The 100 by 30 rectangle below is only a starting size.
  DWORD style = dwStyle | dwCtrlStyle | TBSTYLE_TOOLTIPS | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER;
  if (!CWnd::CreateEx(0, TOOLBARCLASSNAMEA, nullptr, style, CRect(0, 0, 100, 30), pParentWnd, nID)) return FALSE;
  ::SendMessageA(m_hWnd, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  return TRUE;
}

BOOL AfxLoadToolBarResource(HINSTANCE hInst, UINT nIDResource, UINT& cx, UINT& cy, std::vector<UINT>& ids) {
  // Cleared first, so each failing return leaves the caller with no ids.
  ids.clear();
  HRSRC res = ::FindResourceA(hInst, MAKEINTRESOURCEA(nIDResource), kToolbarResourceType);
  if (!res) return FALSE;
  // Resource memory belongs to the module, so nothing is freed after the ids have been copied out.
  HGLOBAL mem = ::LoadResource(hInst, res);
  DWORD size = ::SizeofResource(hInst, res);
  const BYTE* raw = mem ? static_cast<const BYTE*>(::LockResource(mem)) : nullptr;
  if (!raw) return FALSE;
  // Two layouts exist: 16-bit fields (version 1, width, height, count, ids) as most resource
  // compilers write it, and 32-bit fields (width, height, count, ids) as windres writes it.
  const WORD* w = reinterpret_cast<const WORD*>(raw);
  const DWORD* d = reinterpret_cast<const DWORD*>(raw);
  // The size is tested before the count at w[3] is read, and again to cover all ids: three ids
  // need 8 + 2 * 3 = 14 bytes. The 32-bit branch divides the remaining bytes instead of
  // multiplying the count, so a huge count cannot wrap round; 24 bytes allow (24 - 12) / 4 = 3
  // ids.
  if (size >= 8 && w[0] == 1 && size >= 8u + 2u * w[3]) {
    cx = w[1];
    cy = w[2];
    ids.assign(w + 4, w + 4 + w[3]);
  } else if (size >= 12 && d[2] <= (size - 12) / 4) {
    cx = d[0];
    cy = d[1];
    ids.assign(d + 3, d + 3 + d[2]);
  } else {
    return FALSE;
  }
  // LoadToolBar packs both sizes into the 16-bit halves of one message parameter, so larger values
  // are refused along with zero. The ids are already filled here and must be emptied again.
  if (cx == 0 || cy == 0 || cx > 0xFFFF || cy > 0xFFFF) {
    ids.clear();
    return FALSE;
  }
  return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT nIDResource) {
  HINSTANCE hInst = AfxGetResourceHandle();
  UINT width = 0, height = 0;
  std::vector<UINT> ids;
  if (!AfxLoadToolBarResource(hInst, nIDResource, width, height, ids)) return FALSE;
  // Separators have no picture in the strip, so only real commands count as images. The sizes are
  // sent before the bitmap is added because the control cuts the strip by them; 16 by 15 images
  // get buttons of 23 by 22.
  int images = 0;
  for (UINT id : ids)
    if (id != ID_SEPARATOR) images++;
  ::SendMessageA(m_hWnd, TB_SETBITMAPSIZE, 0, MAKELPARAM(width, height));
  ::SendMessageA(m_hWnd, TB_SETBUTTONSIZE, 0, MAKELPARAM(width + 7, height + 7));
  // The bitmap strip is looked up under the same resource id as the button list.
  TBADDBITMAP bitmap = {hInst, nIDResource};
  if (::SendMessageA(m_hWnd, TB_ADDBITMAP, static_cast<WPARAM>(images), reinterpret_cast<LPARAM>(&bitmap)) == -1)
    return FALSE;
  return SetButtons(ids.data(), static_cast<int>(ids.size()));
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount) {
  while (GetCount() > 0) ::SendMessageA(m_hWnd, TB_DELETEBUTTON, 0, 0);
  std::vector<TBBUTTON> buttons;
  // Advances only for real buttons: the ids 100, 0, 101 give image 0, a separator, then image 1.
  int image = 0;
  for (int i = 0; i < nIDCount; i++) {
    TBBUTTON b = {};
    if (lpIDArray[i] == ID_SEPARATOR) {
      b.fsStyle = TBSTYLE_SEP;
    } else {
      b.iBitmap = image++;
      b.idCommand = static_cast<int>(lpIDArray[i]);
      b.fsState = TBSTATE_ENABLED;
      b.fsStyle = TBSTYLE_BUTTON;
    }
    buttons.push_back(b);
  }
  // An empty list is a success: the old buttons are gone and there is nothing to add.
  if (buttons.empty()) return TRUE;
  BOOL ok = static_cast<BOOL>(
      ::SendMessageA(m_hWnd, TB_ADDBUTTONSA, buttons.size(), reinterpret_cast<LPARAM>(buttons.data())));
  ::SendMessageA(m_hWnd, TB_AUTOSIZE, 0, 0);
  return ok;
}

// A bad index also gives 0, the same value as ID_SEPARATOR, so callers cannot tell the two apart.
UINT CToolBar::GetItemID(int nIndex) const {
  TBBUTTON b = {};
  if (!::SendMessageA(m_hWnd, TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&b))) return 0;
  return (b.fsStyle & TBSTYLE_SEP) ? ID_SEPARATOR : static_cast<UINT>(b.idCommand);
}

UINT CToolBar::GetButtonStyle(int nIndex) const {
  TBBUTTON b = {};
  if (!::SendMessageA(m_hWnd, TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&b))) return 0;
  return b.fsStyle;
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage) {
  TBBUTTON old = {};
  // Reading the old button first means that a bad index returns before anything has been deleted.
  if (!::SendMessageA(m_hWnd, TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&old))) return;
  // Replace the button: a separator's width travels in its image field.
  TBBUTTON b = {};
  b.iBitmap = iImage;
  b.idCommand = static_cast<int>(nID);
  b.fsStyle = static_cast<BYTE>(nStyle);
  // A real button keeps its old state, such as disabled or checked, through the exchange. Delete
  // and insert use the same index, so its position stays the same too.
  b.fsState = (nStyle & TBSTYLE_SEP) ? 0 : old.fsState;
  ::SendMessageA(m_hWnd, TB_DELETEBUTTON, static_cast<WPARAM>(nIndex), 0);
  ::SendMessageA(m_hWnd, TB_INSERTBUTTONA, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&b));
  ::SendMessageA(m_hWnd, TB_AUTOSIZE, 0, 0);
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  int count = GetCount();
  for (int i = 0; i < count; i++) {
    TBBUTTON b = {};
    // Each button is read afresh from the control, because its command may have been changed
    // through SetButtonInfo.
    if (!::SendMessageA(m_hWnd, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b))) continue;
    if (b.fsStyle & TBSTYLE_SEP) continue;
    ToolCmdUI ui;
    ui.m_nID = static_cast<UINT>(b.idCommand);
    ui.m_nIndex = static_cast<UINT>(i);
    ui.m_pOther = this;
    ui.DoUpdate(pTarget, bDisableIfNoHndler);
  }
}

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  return CWnd::CreateEx(0, STATUSCLASSNAMEA, nullptr, dwStyle, CRect(0, 0, 0, 0), pParentWnd, nID);
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
  m_panes.clear();
  CClientDC dc(this);
  // Widths must be measured in the font the bar draws with. When the control reports none, the
  // default GUI font stands in.
  HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT));
  HGDIOBJ oldFont = dc.SelectObject(font ? font : ::GetStockObject(DEFAULT_GUI_FONT));
  for (int i = 0; i < nIDCount; i++) {
    Pane p;
    p.id = lpIDArray[i];
    p.style = 0;
    p.width = 0;
    if (p.id != ID_SEPARATOR) {
      p.text.LoadString(p.id);
      // Eight pixels of margin are added to the text, so a 30-pixel string gives a pane 38 wide.
      // The message pane keeps width 0 because ApplyParts stretches it.
      p.width = dc.GetTextExtent(p.text).cx + 8;
    }
    m_panes.push_back(p);
  }
  // The old font goes back before the device context is released, and the parts are set before
  // texts are sent to them.
  dc.SelectObject(oldFont);
  ApplyParts();
  for (int i = 0; i < GetCount(); i++) SetPaneText(i, m_panes[static_cast<size_t>(i)].text);
  return TRUE;
}

void CStatusBar::ApplyParts() {
  // WM_SIZE can arrive before SetIndicators has made any panes.
  if (m_panes.empty() || !m_hWnd) return;
  RECT rc;
  ::GetClientRect(m_hWnd, &rc);
  int fixed = 0;
  for (size_t i = 1; i < m_panes.size(); i++) fixed += m_panes[i].width;
  std::vector<int> rights(m_panes.size());
  int grip = (GetStyle() & SBARS_SIZEGRIP) ? ::GetSystemMetrics(SM_CXVSCROLL) : 0;
  // The control wants right edges, not widths. With a client width of 600, a grip of 17 and panes
  // of 0, 40 and 50, fixed is 90 and the edges are 493, 533 and -1.
  int x = rc.right - grip - fixed;
  // With a fixed first pane the spare room falls to the last pane instead: widths of 60, 40 and 50
  // give 60, 100 and -1.
  if (m_panes[0].id != ID_SEPARATOR) x = m_panes[0].width;  // a fixed first pane
  rights[0] = x > 0 ? x : 0;
  for (size_t i = 1; i < m_panes.size(); i++) {
    x += m_panes[i].width;
    rights[i] = x;
  }
  rights.back() = -1;  // the last pane reaches the edge
  ::SendMessageA(m_hWnd, SB_SETPARTS, rights.size(), reinterpret_cast<LPARAM>(rights.data()));
}

// Returns the first match, or -1 when no pane has the id.
int CStatusBar::CommandToIndex(UINT nIDFind) const {
  for (size_t i = 0; i < m_panes.size(); i++)
    if (m_panes[i].id == nIDFind) return static_cast<int>(i);
  return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetCount()) return ID_SEPARATOR;
  return m_panes[static_cast<size_t>(nIndex)].id;
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate) {
  if (nIndex < 0 || nIndex >= GetCount()) return FALSE;
  Pane& p = m_panes[static_cast<size_t>(nIndex)];
  p.text = lpszNewText;
  // The part number sits in the low byte and the drawing style in the bits above it, so the two
  // can be joined. Of the pane's style only the no-border and pop-out bits reach the control.
  WPARAM part = static_cast<WPARAM>(nIndex) | ((p.style & SBT_NOBORDERS) | (p.style & SBT_POPOUT));
  BOOL ok = static_cast<BOOL>(::SendMessageA(m_hWnd, SB_SETTEXTA, part, reinterpret_cast<LPARAM>(p.text.GetString())));
  if (bUpdate) ::UpdateWindow(m_hWnd);
  return ok;
}

CString CStatusBar::GetPaneText(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetCount()) return CString();
  return m_panes[static_cast<size_t>(nIndex)].text;
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const {
  if (nIndex < 0 || nIndex >= GetCount()) {
    nID = ID_SEPARATOR;
    nStyle = 0;
    cxWidth = 0;
    return;
  }
  const Pane& p = m_panes[static_cast<size_t>(nIndex)];
  nID = p.id;
  nStyle = p.style;
  cxWidth = p.width;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth) {
  if (nIndex < 0 || nIndex >= GetCount()) return;
  Pane& p = m_panes[static_cast<size_t>(nIndex)];
  p.id = nID;
  p.style = nStyle;
  p.width = cxWidth;
  // A new id or width can move the edges of other panes, so all parts are computed again. The text
  // is then sent once more because the drawing style travels with it.
  ApplyParts();
  SetPaneText(nIndex, p.text, FALSE);
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL) {
  // Pane 0 is left out so that idle updates do not disturb the message text. FALSE is passed
  // below, whatever the caller asked, so a missing handler is no reason to disable a pane.
  for (int i = 1; i < GetCount(); i++) {
    StatusCmdUI ui;
    ui.m_nID = m_panes[static_cast<size_t>(i)].id;
    ui.m_nIndex = static_cast<UINT>(i);
    ui.m_pOther = this;
    ui.bar = this;
    ui.DoUpdate(pTarget, FALSE);
  }
}

LRESULT CStatusBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT:
      // Before any panes exist the text is dropped, though the message still reports success.
      if (GetCount() > 0) SetPaneText(0, reinterpret_cast<LPCTSTR>(lParam));
      return TRUE;
    case WM_SIZE: {
      // The control handles its new size first; ApplyParts then reads the resulting client width.
      LRESULT r = Default();
      ApplyParts();
      return r;
    }
    default:
      return CControlBar::WindowProc(message, wParam, lParam);
  }
}

BOOL CReBar::Create(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID) {
  if (!CWnd::CreateEx(WS_EX_TOOLWINDOW, REBARCLASSNAMEA, nullptr, dwStyle | dwCtrlStyle, CRect(0, 0, 0, 0),
                      pParentWnd, nID))
    return FALSE;
  // Only the size field is filled in: no mask bit is set, so the rebar gets no image list.
  REBARINFO info = {};
  info.cbSize = sizeof(info);
  ::SendMessageA(m_hWnd, RB_SETBARINFO, 0, reinterpret_cast<LPARAM>(&info));
  return TRUE;
}

// The child's window size is read once, here, so it should have its intended size before the call.
// A child of 200 by 26 gives a band that is at least 200 wide and 26 high and starts 200 wide.
BOOL CReBar::AddBar(CWnd* pChild, UINT fStyle) {
  RECT rc;
  ::GetWindowRect(pChild->m_hWnd, &rc);
  REBARBANDINFOA band = {};
  band.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE;
  band.fStyle = fStyle;
  band.hwndChild = pChild->m_hWnd;
  band.cxMinChild = static_cast<UINT>(rc.right - rc.left);
  band.cyMinChild = static_cast<UINT>(rc.bottom - rc.top);
  band.cx = band.cxMinChild;
  // Index -1 appends the band after the existing ones; InsertBand fills in cbSize.
  return InsertBand(static_cast<UINT>(-1), &band);
}
