// The welcome page: texts only; Next goes on to the New View page.
#include "ViewWelcome.h"

#include "sheet_res.h"

CViewWelcome::CViewWelcome() : CPropertyPage(IDD_VIEW_WELCOME) {}

BOOL CViewWelcome::OnSetActive() {
  GetSheet()->SetWizardButtons(PSWIZB_NEXT);
  return CPropertyPage::OnSetActive();
}
