// The bitmap menu's structure: loading a menu template into owner-drawn levels, appending items,
// aligning accelerator texts, finding a command's item, mnemonics, and freeing the tree.
#include "VXMenu.h"

#include <algorithm>

#include "MenuFont.h"
#include "MenuMnemonic.h"
#include "MenuTemplate.h"
#include "WinApp.h"

// Builds a tree of Win32 menus in which an owner-drawn item carries the address of its record in
// m_items. Loading parses the template, gives each popup a VXMenu of its own, fills the levels
// through AppendItem and aligns each one as it closes. Records are added in step with menu items,
// so a position is used as an index into both. Command search and teardown get from a popup's
// handle back to its object through FromHandlePermanent.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "records keep the template's UTF-16 text as it is");

namespace {

int TextWidth(HDC dc, const std::wstring& text) {
  SIZE size = {0, 0};
  ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

}  // namespace

VXMenu::~VXMenu() { VXMenu::DestroyMenu(); }

const VXMenuItem* VXMenu::GetRecord(int nPosition) const {
  if (nPosition < 0 || nPosition >= GetRecordCount()) return nullptr;
  return m_items[static_cast<size_t>(nPosition)].get();
}

// Compares addresses and never dereferences itemData, so a value that belongs to another menu or
// to a plain item just gives NULL.
VXMenuItem* VXMenu::RecordOf(ULONG_PTR itemData) const {
  for (const auto& item : m_items)
    if (reinterpret_cast<ULONG_PTR>(item.get()) == itemData) return item.get();
  return nullptr;
}

BOOL VXMenu::LoadMenu(UINT nIDResource) { return LoadMenu(MAKEINTRESOURCEA(nIDResource)); }

BOOL VXMenu::LoadMenu(LPCTSTR lpszResourceName) {
  // Loading appends, so an object that already has a menu is refused rather than mixed with a
  // second template.
  if (m_hMenu) return FALSE;
  HINSTANCE hInst = AfxGetResourceHandle();
  HRSRC res = ::FindResourceA(hInst, lpszResourceName, RT_MENU);
  if (!res) return FALSE;
  HGLOBAL mem = ::LoadResource(hInst, res);
  const BYTE* data = mem ? static_cast<const BYTE*>(::LockResource(mem)) : nullptr;
  if (!data) return FALSE;
  return LoadFromTemplate(data, ::SizeofResource(hInst, res));
}

BOOL VXMenu::LoadFromTemplate(const BYTE* data, DWORD size) {
  // The whole template is read first, so that a short one leaves the object empty.
  std::vector<MenuTemplateItem> items;
  if (!ParseMenuTemplate(data, size, items)) return FALSE;
  if (!Attach(::CreateMenu())) return FALSE;
  // The last entry is the menu that receives the next item. The stack owns nothing: a popup
  // belongs to its parent's m_popups once it is appended.
  std::vector<VXMenu*> levels(1, this);
  for (const MenuTemplateItem& item : items) {
    VXMenu* level = levels.back();
    std::wstring text(item.text.begin(), item.text.end());
    if (item.popup) {
      VXMenu* popup = new VXMenu;
      if (!popup->Attach(::CreatePopupMenu())) {
        // This popup is in no m_popups yet, so DestroyMenu would not reach it; the ones appended
        // earlier are freed there.
        delete popup;
        DestroyMenu();
        return FALSE;
      }
      // The template's popup bit, 0x0010, equals MF_POPUP, so passing the flags through makes
      // AppendItem note the handle for teardown.
      level->AppendItem(text.c_str(), item.flags, reinterpret_cast<UINT_PTR>(popup->m_hMenu));
      levels.push_back(popup);
    } else {
      level->AppendItem(text.c_str(), item.flags, item.id);
      // The parser accepts a template only when every level closes, the top one included, so the
      // last item also aligns and pops this object and the stack is never popped while empty.
      for (int i = 0; i < item.closes; i++) {
        levels.back()->AlignAccelerators();
        levels.pop_back();
      }
    }
  }
  // Top-level items are plain text items again: the menu shows only its popup.
  for (size_t i = 0; i < m_items.size(); i++) {
    VXMenuItem* record = m_items[i].get();
    // Leaving out MF_OWNERDRAW makes the menu read the last argument as text; MF_POPUP must stay
    // because m_nCommand then holds the submenu's handle.
    UINT flags = MF_BYPOSITION | (record->m_nFlags & MF_POPUP);
    ::ModifyMenuW(m_hMenu, static_cast<UINT>(i), flags, record->m_nCommand, record->m_strText.c_str());
    record->m_nFlags = flags;
  }
  return TRUE;
}

BOOL VXMenu::AppendItem(LPCWSTR lpszText, UINT nFlags, UINT_PTR nIDNewItem) {
  // An id of 0 means a separator, which is how separators arrive from a template; its other flags
  // are dropped.
  UINT flags = nIDNewItem == 0 ? (MF_OWNERDRAW | MF_SEPARATOR | (nFlags & MF_BYPOSITION)) : (nFlags | MF_OWNERDRAW);
  if (flags & MF_POPUP) m_popups.push_back(reinterpret_cast<HMENU>(nIDNewItem));
  auto record = std::make_unique<VXMenuItem>();
  if (lpszText) record->m_strText = lpszText;
  record->m_nFlags = flags;
  record->m_nCommand = nIDNewItem;
  // The record stays at this address when m_items grows, since the vector moves only the owning
  // pointers. The item data is therefore valid until m_items is cleared.
  VXMenuItem* data = record.get();
  m_items.push_back(std::move(record));
  return ::AppendMenuW(m_hMenu, flags, nIDNewItem, reinterpret_cast<LPCWSTR>(data));
}

void VXMenu::AlignAccelerators() {
  HWND hWnd = MenuMeasureWindow();
  HDC dc = ::GetDC(hWnd);
  if (!dc) return;
  HFONT font = CreateMenuFont();
  HGDIOBJ oldFont = font ? ::SelectObject(dc, font) : nullptr;
  int widest = -1;
  for (const auto& item : m_items) {
    // Without a tab, find gives npos and the whole text counts, so items with no accelerator also
    // push the column out. The added blank keeps a gap after the longest label.
    std::wstring label = item->m_strText.substr(0, item->m_strText.find(L'\t')) + L' ';
    widest = std::max(widest, TextWidth(dc, label));
  }
  for (const auto& item : m_items) {
    size_t tab = item->m_strText.find(L'\t');
    if (tab == std::wstring::npos) continue;
    std::wstring label = item->m_strText.substr(0, tab);
    // With labels 40 and 70 wide and a blank of 4, widest is 74: the first grows to 76, the second
    // to 74, so the columns agree to within one blank.
    for (int width = TextWidth(dc, label); width < widest;) {
      label += L' ';
      int wider = TextWidth(dc, label);
      if (wider <= width) break;  // a font whose blank has no width would never get there
      width = wider;
    }
    item->m_strText = label + item->m_strText.substr(tab);
  }
  // A font must not be deleted while it is selected into a device context, so the old one goes
  // back first.
  if (oldFont) ::SelectObject(dc, oldFont);
  ::ReleaseDC(hWnd, dc);
  if (font) ::DeleteObject(font);
}

// Searches depth first through the live menu rather than the records. nPosition counts within the
// returned menu, not within this one; a miss in a nested popup sets it to -1, which a later hit
// overwrites.
VXMenu* VXMenu::FindPopupOfCommand(UINT nCommand, int& nPosition) {
  int count = m_hMenu ? ::GetMenuItemCount(m_hMenu) : 0;
  for (int i = 0; i < count; i++) {
    MENUITEMINFOW mii = {};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_ID | MIIM_SUBMENU;
    if (!::GetMenuItemInfoW(m_hMenu, static_cast<UINT>(i), TRUE, &mii)) continue;
    if (mii.hSubMenu) {
      if (VXMenu* popup = dynamic_cast<VXMenu*>(FromHandlePermanent(mii.hSubMenu))) {
        if (VXMenu* holder = popup->FindPopupOfCommand(nCommand, nPosition)) return holder;
      }
    } else if (mii.wID == nCommand) {
      nPosition = i;
      return this;
    }
  }
  nPosition = -1;
  return nullptr;
}

BOOL VXMenu::OnMenuChar(UINT nChar, UINT, LRESULT* pResult) {
  // The owner windows are ANSI windows: the character comes in the ANSI code page.
  char byte = static_cast<char>(nChar & 0xFF);
  WCHAR key = 0;
  // A character that does not convert becomes 0, which ChooseMenuChar ignores.
  if (::MultiByteToWideChar(CP_ACP, 0, &byte, 1, &key, 1) != 1) key = 0;
  ::CharUpperBuffW(&key, 1);
  std::vector<MenuCharItem> items;
  int highlighted = -1;
  int count = ::GetMenuItemCount(m_hMenu);
  for (int i = 0; i < count; i++) {
    MenuCharItem entry;
    // An entry is added even for a position without a record, so that indexes in items remain menu
    // positions.
    if (const VXMenuItem* record = GetRecord(i)) {
      WCHAR mnemonic = static_cast<WCHAR>(
          MnemonicOf(std::u16string(record->m_strText.begin(), record->m_strText.end())));
      ::CharUpperBuffW(&mnemonic, 1);
      entry.mnemonic = static_cast<char16_t>(mnemonic);
    }
    UINT state = ::GetMenuState(m_hMenu, static_cast<UINT>(i), MF_BYPOSITION);
    // GetMenuState reports a missing item as -1, in which every bit is set; untested, it would
    // read as both grayed and highlighted.
    if (state != static_cast<UINT>(-1)) {
      entry.grayed = (state & (MF_GRAYED | MF_DISABLED)) != 0;
      if ((state & MF_HILITE) && highlighted < 0) highlighted = i;
    }
    items.push_back(entry);
  }
  MenuCharChoice choice = ChooseMenuChar(items, highlighted, static_cast<char16_t>(key));
  switch (choice.action) {
    case MenuCharAction::Execute:
      *pResult = MAKELRESULT(choice.position, MNC_EXECUTE);
      break;
    case MenuCharAction::Select:
      *pResult = MAKELRESULT(choice.position, MNC_SELECT);
      break;
    case MenuCharAction::Ignore:
      *pResult = MAKELRESULT(0, MNC_IGNORE);
      break;
  }
  return TRUE;
}

BOOL VXMenu::DestroyMenu() {
  for (auto it = m_popups.rbegin(); it != m_popups.rend(); ++it) {
    HMENU hPopup = *it;
    // Taken out first: destroying this menu would otherwise free the popup's handle again.
    int count = m_hMenu ? ::GetMenuItemCount(m_hMenu) : 0;
    for (int i = 0; i < count; i++) {
      if (::GetSubMenu(m_hMenu, i) == hPopup) {
        ::RemoveMenu(m_hMenu, static_cast<UINT>(i), MF_BYPOSITION);
        break;
      }
    }
    // Deleting a VXMenu runs its own DestroyMenu, so nested popups are freed level by level. A
    // handle without an object is destroyed directly, if it is still a menu.
    if (CMenu* pPopup = FromHandlePermanent(hPopup))
      delete pPopup;
    else if (::IsMenu(hPopup))
      ::DestroyMenu(hPopup);
  }
  m_popups.clear();
  m_items.clear();
  // Detached first, so the object no longer refers to the handle when it is destroyed. FALSE can
  // also mean that there was no menu.
  HMENU hMenu = Detach();
  return hMenu ? ::DestroyMenu(hMenu) : FALSE;
}
