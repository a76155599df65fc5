// The bitmap menu: a menu resource rebuilt as owner-drawn items that show, beside a command,
// the image of the toolbar button with the same command; used for the tree and list popups.
//
// Who calls what: everything runs on the user-interface thread. The shell builds one object on
// the stack per right click (LoadMenu, SetImageSize, AttachToolbarImages), sets the item states
// of GetSubMenu(0) (SetItemImage resets them, so states come after the images), tracks that
// popup with the splitter as owner, and lets the object go out of scope. While the popup is
// open the owner routes WM_MEASUREITEM (by item data), WM_DRAWITEM (by menu handle) and
// WM_MENUCHAR (by menu handle) to the object that directly holds the item.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "ImageList.h"
#include "Menu.h"

// The record of one item, its menu item's data; the menu that holds the item owns it.
struct VXMenuItem {
  std::wstring m_strText;  // after alignment: label, blanks, tab, accelerator text
  int m_nImageIndex = -1;    // the item's image in its own list; -1 for none
  int m_nImageToolbar = -1;  // the toolbar that gave the image; -1: the item has no image
  UINT m_nFlags = 0;         // the MF_ flags the item was last appended or modified with
  UINT_PTR m_nCommand = 0;   // the command id; for a popup item the popup's menu handle
  std::unique_ptr<CImageList> m_pImageList;  // the toolbar's whole strip
};

class VXMenu : public CMenu {
 public:
  VXMenu() = default;
  ~VXMenu() override;

  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
  BOOL OnMenuChar(UINT nChar, UINT nFlags, LRESULT* pResult) override;

  // Builds the menu tree from the menu resource; FALSE, leaving the object empty, when the
  // resource is missing or short or no menu can be made. Top-level items stay plain items.
  BOOL LoadMenu(UINT nIDResource) override;
  virtual BOOL LoadMenu(LPCTSTR lpszResourceName);
  // Frees the popups' objects (depth-first), the records and the menu; each menu handle is
  // destroyed once, by its own object. FALSE when there was no menu.
  BOOL DestroyMenu() override;

  // The image size of this object only (16 x 15 until set): image lists made by
  // AttachToolbarImages on it take it; measuring and drawing use that of the holding popup.
  void SetImageSize(int cx, int cy) {
    m_cxImage = cx;
    m_cyImage = cy;
  }
  int GetImageWidth() const { return m_cxImage; }
  int GetImageHeight() const { return m_cyImage; }

  // Gives every command of the tree that is on the toolbar its button's image; FALSE when the
  // toolbar resource cannot be loaded (nothing changes then).
  BOOL AttachToolbarImages(UINT nToolbarID);
  // Makes the command's item owner-drawn with the button's image (toolbar -1: no image); a text
  // replaces the item's. Resets the item's enabled, grayed and checked states. A command that
  // the tree does not hold changes nothing.
  void SetItemImage(LPCWSTR lpszText, UINT nCommand, int nToolbarID);
  void SetItemImage(LPCSTR lpszText, UINT nCommand, int nToolbarID);
  // Appends an owner-drawn item and its record (id 0: a separator). A popup handle's menu
  // object, made with new and attached, is owned by this menu from then on.
  BOOL AppendItem(LPCWSTR lpszText, UINT nFlags, UINT_PTR nIDNewItem);
  // The menu object that directly holds the command, depth-first, and its position there;
  // NULL and -1 when the tree does not hold it.
  VXMenu* FindPopupOfCommand(UINT nCommand, int& nPosition);
  // The command's image index on the toolbar: the non-separator buttons before its first
  // button. FALSE, leaving nIndex, when the command is not on it.
  BOOL GetToolbarImageIndex(UINT nCommand, int nToolbarID, int& nIndex) const;
  // Pads the labels of this level with blanks so that the accelerator texts after their tabs
  // line up (all labels at least as wide as the widest with one blank, in the menu font).
  void AlignAccelerators();

  // The records of this level, one per position.
  int GetRecordCount() const { return static_cast<int>(m_items.size()); }
  const VXMenuItem* GetRecord(int nPosition) const;
  // The popup handles appended to this level, in order.
  const std::vector<HMENU>& GetPopups() const { return m_popups; }

 private:
  // The request's record when it is one of this level's (routing by command id may hand a
  // menu another's item data).
  VXMenuItem* RecordOf(ULONG_PTR itemData) const;
  BOOL LoadFromTemplate(const BYTE* data, DWORD size);

  std::vector<std::unique_ptr<VXMenuItem>> m_items;
  std::vector<HMENU> m_popups;
  int m_cxImage = 16;
  int m_cyImage = 15;
};

// Whether the system counts as the new shell (major version 4 or more), fixed at start-up; the
// frames and fills around images and boxes and the measuring font depend on it.
bool VXMenuNewShellMark();
