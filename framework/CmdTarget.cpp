// Command routing base, the update record and the route-with-update-rule helpers.
#include "CmdTarget.h"

// Splits routed messages in two: CN_UPDATE_COMMAND_UI asks HandleUpdateCmdUI, any other code runs
// HandleCommand, and both answer FALSE until a derived target overrides them. An update request
// carries a CCmdUI, which records what the rule sets and, when m_hMenu is set, changes the menu
// item at m_nIndex at once. AfxRouteCommand can send one ID along the route twice, first with a
// menu-less probe record and then as the command itself.
BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) {
  if (nCode == CN_UPDATE_COMMAND_UI) return pCmdUI ? HandleUpdateCmdUI(pCmdUI) : FALSE;
  return HandleCommand(nID, nCode);
}

BOOL CCmdTarget::HandleCommand(UINT, int) { return FALSE; }

BOOL CCmdTarget::HandleUpdateCmdUI(CCmdUI*) { return FALSE; }

void CCmdUI::Enable(BOOL bOn) {
  m_bEnableChanged = TRUE;
  m_bEnabled = bOn;
  if (m_hMenu) ::EnableMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
}

void CCmdUI::SetCheck(int nCheck) {
  m_nCheck = nCheck;
  // A menu has no third state, so 2 (indeterminate) shows as an ordinary check mark; m_nCheck
  // keeps the difference.
  if (m_hMenu) ::CheckMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
}

void CCmdUI::SetRadio(BOOL bOn) {
  m_nCheck = bOn ? 1 : 0;
  if (m_hMenu) {
    // First, last and checked position are all this item, so its neighbours keep their marks; each
    // is cleared by its own SetRadio(FALSE).
    if (bOn)
      ::CheckMenuRadioItem(m_hMenu, m_nIndex, m_nIndex, m_nIndex, MF_BYPOSITION);
    else
      ::CheckMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | MF_UNCHECKED);
  }
}

void CCmdUI::SetText(LPCTSTR lpszText) {
  m_bTextSet = TRUE;
  m_strText = lpszText;
  if (m_hMenu) {
    MENUITEMINFOA mii = {};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_STRING;
    mii.dwTypeData = const_cast<LPSTR>(m_strText.GetString());
    ::SetMenuItemInfoA(m_hMenu, m_nIndex, TRUE, &mii);
  }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHandler) {
  m_bEnableChanged = FALSE;
  BOOL answered = pTarget ? pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this) : FALSE;
  // A rule that called Enable but returned FALSE still decides: m_bEnableChanged stops the default
  // from greying the item over its choice.
  if (!answered && bDisableIfNoHandler && !m_bEnableChanged) Enable(FALSE);
  return answered;
}

BOOL AfxIsCommandEnabled(CCmdTarget* pTarget, UINT nID) {
  CCmdUI probe(nID);
  probe.DoUpdate(pTarget, FALSE);
  // Only an explicit Enable(FALSE) counts as disabled; a command without a rule stays enabled.
  return !(probe.m_bEnableChanged && !probe.m_bEnabled);
}

BOOL AfxRouteCommand(CCmdTarget* pTarget, UINT nID, BOOL bCheckUpdateRule, int nCode) {
  if (!pTarget) return FALSE;
  if (bCheckUpdateRule && !AfxIsCommandEnabled(pTarget, nID)) return TRUE;  // dropped
  return pTarget->OnCmdMsg(nID, nCode, nullptr);
}

void AfxUpdateMenuPopup(CCmdTarget* pTarget, HMENU hMenu, BOOL bDisableIfNoHandler) {
  int count = ::GetMenuItemCount(hMenu);
  for (int i = 0; i < count; i++) {
    MENUITEMINFOA mii = {};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE;
    if (!::GetMenuItemInfoA(hMenu, static_cast<UINT>(i), TRUE, &mii)) continue;
    if (mii.hSubMenu || (mii.fType & MFT_SEPARATOR) || mii.wID == 0) continue;
    CCmdUI ui(mii.wID);
    ui.m_hMenu = hMenu;
    ui.m_nIndex = static_cast<UINT>(i);
    ui.DoUpdate(pTarget, bDisableIfNoHandler);
  }
}
