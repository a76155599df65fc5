// The bitmap menu's images: which toolbar button carries a command, and each item's own image
// list of the toolbar's strip in the current button colours.
#include "VXMenu.h"

#include <commctrl.h>

#include "ControlBars.h"
#include "WinApp.h"

namespace {

// The toolbar's bitmap with its standard button colours replaced by the current ones (black,
// dark grey, light grey, white: button text, shadow, face, highlight), added masked by the
// button face, so that the former light grey is transparent.
bool AddToolbarBitmap(CImageList& list, int nToolbarID) {
  HINSTANCE hInst = AfxGetResourceHandle();
  if (!::FindResourceA(hInst, MAKEINTRESOURCEA(nToolbarID), RT_BITMAP)) return false;
  HBITMAP bitmap = ::CreateMappedBitmap(hInst, nToolbarID, 0, nullptr, 0);
  if (!bitmap) return false;
  int first = list.Add(bitmap, ::GetSysColor(COLOR_BTNFACE));
  ::DeleteObject(bitmap);
  return first != -1;
}

}  // namespace

BOOL VXMenu::AttachToolbarImages(UINT nToolbarID) {
  UINT cx = 0, cy = 0;
  std::vector<UINT> buttons;
  if (!AfxLoadToolBarResource(AfxGetResourceHandle(), nToolbarID, cx, cy, buttons)) return FALSE;
  for (UINT command : buttons) {
    if (command == ID_SEPARATOR) continue;
    if (::GetMenuState(m_hMenu, command, MF_BYCOMMAND) == static_cast<UINT>(-1)) continue;
    SetItemImage(static_cast<LPCWSTR>(nullptr), command, static_cast<int>(nToolbarID));
  }
  return TRUE;
}

BOOL VXMenu::GetToolbarImageIndex(UINT nCommand, int nToolbarID, int& nIndex) const {
  UINT cx = 0, cy = 0;
  std::vector<UINT> buttons;
  if (nToolbarID < 0 ||
      !AfxLoadToolBarResource(AfxGetResourceHandle(), static_cast<UINT>(nToolbarID), cx, cy, buttons))
    return FALSE;
  int image = 0;
  for (UINT command : buttons) {
    if (command == ID_SEPARATOR) continue;
    if (command == nCommand) {
      nIndex = image;
      return TRUE;
    }
    image++;
  }
  return FALSE;
}

void VXMenu::SetItemImage(LPCSTR lpszText, UINT nCommand, int nToolbarID) {
  if (!lpszText) {
    SetItemImage(static_cast<LPCWSTR>(nullptr), nCommand, nToolbarID);
    return;
  }
  int length = ::MultiByteToWideChar(CP_ACP, 0, lpszText, -1, nullptr, 0);
  std::wstring text(static_cast<size_t>(length > 0 ? length : 1), L'\0');
  if (length > 0) ::MultiByteToWideChar(CP_ACP, 0, lpszText, -1, &text[0], length);
  text.resize(text.size() - 1);
  SetItemImage(text.c_str(), nCommand, nToolbarID);
}

void VXMenu::SetItemImage(LPCWSTR lpszText, UINT nCommand, int nToolbarID) {
  int position = -1;
  VXMenu* holder = FindPopupOfCommand(nCommand, position);
  // Only an item that is there gets a record: a record with no item behind it would shift
  // every later record off its position.
  if (!holder || position < 0 || position >= holder->GetRecordCount()) return;
  VXMenuItem* record = holder->m_items[static_cast<size_t>(position)].get();
  if (lpszText) record->m_strText = lpszText;
  record->m_nImageToolbar = nToolbarID;
  record->m_nImageIndex = -1;
  if (nToolbarID >= 0) {
    record->m_nImageIndex = 0;
    GetToolbarImageIndex(nCommand, nToolbarID, record->m_nImageIndex);
    if (record->m_pImageList)
      record->m_pImageList->DeleteImageList();
    else
      record->m_pImageList = std::make_unique<CImageList>();
    // The list takes this object's image size, not that of the popup holding the item.
    if (!record->m_pImageList->Create(m_cxImage, m_cyImage, ILC_COLORDDB | ILC_MASK, 1, 1) ||
        !AddToolbarBitmap(*record->m_pImageList, nToolbarID)) {
      record->m_pImageList.reset();
      record->m_nImageIndex = -1;
      record->m_nImageToolbar = -1;
    }
  }
  record->m_nFlags = MF_OWNERDRAW;
  record->m_nCommand = nCommand;
  ::ModifyMenuW(m_hMenu, nCommand, MF_BYCOMMAND | MF_OWNERDRAW, nCommand, reinterpret_cast<LPCWSTR>(record));
}
