// The welcome page of the first-view wizard.
#pragma once

#include "AfxWin.h"

class CViewWelcome : public CPropertyPage {
 public:
  CViewWelcome();
  ~CViewWelcome() override = default;
  BOOL OnSetActive() override;
};
