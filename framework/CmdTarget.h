// Command routing: targets that handle commands and their update rules, and the update record.
//
// A command travels view -> document -> frame -> application (each target's OnCmdMsg passes it
// on); a target answers with HandleCommand and, for its update rule, HandleUpdateCmdUI. Before
// a command from a menu, an accelerator, a command bar or a control-less WM_COMMAND runs, its
// update rule is asked along the same route; a command that the rule disables is dropped.
#pragma once

#include <windows.h>

#include "CString.h"
#include "Object.h"

// Codes of OnCmdMsg: a command (its notification code is passed in HandleCommand) or a request
// for the update rule of a command.
const int CN_COMMAND = 0;
const int CN_UPDATE_COMMAND_UI = -1;

// Sent to a window and its children while the thread is idle, so bars refresh their buttons.
const UINT WM_IDLEUPDATECMDUI = 0x0363;

class CCmdUI;
class CWnd;

class CCmdTarget : public CObject {
 public:
  // Routes the command, or the update request when nCode is CN_UPDATE_COMMAND_UI (then pCmdUI
  // is the record). TRUE when some target took it. The base asks this target alone.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI);

  // This target's own commands: a switch on nID; TRUE when handled. nCode is the notification
  // code of a control, CN_COMMAND for menus, accelerators and bars.
  virtual BOOL HandleCommand(UINT nID, int nCode);
  // This target's update rules: a switch on pCmdUI->m_nID; TRUE when the target has a rule.
  virtual BOOL HandleUpdateCmdUI(CCmdUI* pCmdUI);
};

// The update record of one command: the rule calls Enable, SetCheck, SetRadio or SetText; the
// record applies them to its menu item (or, in derived records, to a bar button or a pane).
class CCmdUI {
 public:
  CCmdUI() = default;
  explicit CCmdUI(UINT nID) : m_nID(nID) {}
  virtual ~CCmdUI() = default;

  virtual void Enable(BOOL bOn = TRUE);
  virtual void SetCheck(int nCheck = 1);  // 0 clear, 1 checked, 2 indeterminate
  virtual void SetRadio(BOOL bOn = TRUE);
  virtual void SetText(LPCTSTR lpszText);

  // Asks the route of pTarget for this command's rule. Without a rule, bDisableIfNoHandler
  // disables the item. TRUE when a rule answered.
  BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHandler);

  UINT m_nID = 0;
  UINT m_nIndex = 0;          // position in the menu, or in the bar
  HMENU m_hMenu = nullptr;    // the menu being updated, when a menu item
  CWnd* m_pOther = nullptr;   // the bar being updated, when not a menu item
  BOOL m_bEnableChanged = FALSE;
  BOOL m_bEnabled = TRUE;
  int m_nCheck = -1;          // -1 when the rule set no check state
  BOOL m_bTextSet = FALSE;
  CString m_strText;
};

// Runs a command through pTarget's route after its update rule allows it. TRUE when it was
// taken or dropped as disabled; FALSE when no target has it.
BOOL AfxRouteCommand(CCmdTarget* pTarget, UINT nID, BOOL bCheckUpdateRule, int nCode = CN_COMMAND);

// Whether the update rules along pTarget's route leave the command enabled.
BOOL AfxIsCommandEnabled(CCmdTarget* pTarget, UINT nID);

// Updates every item of a popup menu (enabled state, check mark, text) from the rules of the
// route; items without a rule are disabled when bDisableIfNoHandler. Sub-menus are skipped.
void AfxUpdateMenuPopup(CCmdTarget* pTarget, HMENU hMenu, BOOL bDisableIfNoHandler);
