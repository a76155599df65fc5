// Menu wrappers: the per-thread handle map, loading, tracking, and the owner-draw defaults.
#include "Menu.h"

#include <map>

#include "WinApp.h"
#include "Wnd.h"

namespace {
// Ties menu handles to objects separately on each thread. Attach enters an object in t_pMenus and
// Detach takes it out; FromHandle looks there first and otherwise makes a temporary wrapper in
// t_pTempMenus. AfxDeleteTempMenus frees the temporary wrappers but leaves their menus alive.
thread_local std::map<HMENU, CMenu*>* t_pMenus = nullptr;      // attached objects
thread_local std::map<HMENU, CMenu*>* t_pTempMenus = nullptr;  // temporary wrappers
}  // namespace

CMenu::~CMenu() {
  // A temporary wrapper only borrows its handle, so the menu must survive it.
  if (m_bTemporary) return;
  if (m_hMenu) DestroyMenu();
}

HMENU CMenu::GetSafeHmenu() const {
  // The volatile copy keeps the null test in the code; a compiler may otherwise assume that this
  // is never null and drop it.
  const CMenu* volatile self = this;
  return self ? self->m_hMenu : nullptr;
}

CMenu* CMenu::FromHandlePermanent(HMENU hMenu) {
  if (!hMenu || !t_pMenus) return nullptr;
  auto it = t_pMenus->find(hMenu);
  return it == t_pMenus->end() ? nullptr : it->second;
}

CMenu* CMenu::FindOwnerDrawnItem(UINT nItemID, ULONG_PTR itemData) {
  if (!t_pMenus) return nullptr;
  // The item data names one item; the command id is the answer for items without data.
  for (int pass = itemData ? 0 : 1; pass < 2; pass++) {
    // Only attached menus are searched, so an item in a submenu is found only when that submenu
    // has an attached object of its own.
    for (auto& entry : *t_pMenus) {
      int count = ::GetMenuItemCount(entry.first);
      for (int i = 0; i < count; i++) {
        MENUITEMINFOA mii = {};
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_ID | MIIM_FTYPE | MIIM_DATA;
        if (!::GetMenuItemInfoA(entry.first, static_cast<UINT>(i), TRUE, &mii) || !(mii.fType & MFT_OWNERDRAW))
          continue;
        if (pass == 0 ? mii.dwItemData == itemData : mii.wID == nItemID) return entry.second;
      }
    }
  }
  return nullptr;
}

CMenu* CMenu::FromHandle(HMENU hMenu) {
  if (!hMenu) return nullptr;
  if (CMenu* p = FromHandlePermanent(hMenu)) return p;
  if (!t_pTempMenus) t_pTempMenus = new std::map<HMENU, CMenu*>;
  // The lookup inserts a null slot for a new handle, which is filled below.
  CMenu*& slot = (*t_pTempMenus)[hMenu];
  if (!slot) {
    slot = new CMenu;
    slot->m_hMenu = hMenu;
    slot->m_bTemporary = TRUE;
  }
  return slot;
}

void AfxDeleteTempMenus() {
  if (!t_pTempMenus) return;
  for (auto& e : *t_pTempMenus) delete e.second;
  delete t_pTempMenus;
  t_pTempMenus = nullptr;
}

BOOL CMenu::Attach(HMENU hMenu) {
  if (!hMenu || m_hMenu) return FALSE;
  if (!t_pMenus) t_pMenus = new std::map<HMENU, CMenu*>;
  (*t_pMenus)[hMenu] = this;
  m_hMenu = hMenu;
  if (t_pTempMenus) {
    auto it = t_pTempMenus->find(hMenu);
    if (it != t_pTempMenus->end()) {
      // The attached object takes over the handle, so pointers to the temporary wrapper from
      // earlier FromHandle calls end here.
      delete it->second;
      t_pTempMenus->erase(it);
    }
  }
  return TRUE;
}

HMENU CMenu::Detach() {
  HMENU h = m_hMenu;
  if (h && t_pMenus) {
    auto it = t_pMenus->find(h);
    // Erases the entry only if it still names this object, as a later Attach of the same handle
    // elsewhere replaces it.
    if (it != t_pMenus->end() && it->second == this) t_pMenus->erase(it);
  }
  m_hMenu = nullptr;
  return h;
}

BOOL CMenu::LoadMenu(UINT nIDResource) {
  return Attach(::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource)));
}

BOOL CMenu::DestroyMenu() {
  // Detaching first keeps a destroyed handle out of the map.
  HMENU h = Detach();
  return h ? ::DestroyMenu(h) : FALSE;
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
  // Without a buffer the call returns the text length, which leaves out the terminator; hence len
  // + 1 below.
  int len = ::GetMenuStringA(m_hMenu, nIDItem, nullptr, 0, nFlags);
  if (len <= 0) {
    rString.Empty();
    return 0;
  }
  char* buf = rString.GetBuffer(len + 1);
  int got = ::GetMenuStringA(m_hMenu, nIDItem, buf, len + 1, nFlags);
  rString.ReleaseBuffer(got >= 0 && got <= len ? got : 0);
  return rString.GetLength();
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) {
  (void)lpRect;
  return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd->GetSafeHwnd(), nullptr);
}

void CMenu::DrawItem(LPDRAWITEMSTRUCT) {}

void CMenu::MeasureItem(LPMEASUREITEMSTRUCT) {}

BOOL CMenu::OnMenuChar(UINT, UINT, LRESULT*) { return FALSE; }
