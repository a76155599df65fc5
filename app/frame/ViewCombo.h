// The view combo of the view-select bar: its selection changes go to the frame that made it
// (the bar between them passes no commands on).
#pragma once

#include "AfxWin.h"

class CMainFrame;

class CViewCombo : public CComboBox {
 public:
  void SetFrame(CMainFrame* frame) { m_pFrame = frame; }
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

 private:
  CMainFrame* m_pFrame = nullptr;
};
