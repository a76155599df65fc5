// A list box whose entry equal to one text is drawn bold (the Columns page's sort column).
#pragma once

#include "AfxWin.h"

class CBoldItemListBox : public CListBox {
 public:
  CBoldItemListBox() = default;
  ~CBoldItemListBox() override = default;

  void SetBoldText(LPCTSTR text) { m_strBoldText = text; }
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

 private:
  CString m_strBoldText;
};
