// Temporary device-context wrappers for handles that the system hands to draw handlers.
#include "Gdi.h"

#include <map>
#include <memory>

namespace {
thread_local std::map<HDC, std::unique_ptr<CDC>>* t_pTempDCs = nullptr;
}

CDC* CDC::FromHandle(HDC hDC) {
  if (!hDC) return nullptr;
  if (!t_pTempDCs) t_pTempDCs = new std::map<HDC, std::unique_ptr<CDC>>;
  std::unique_ptr<CDC>& slot = (*t_pTempDCs)[hDC];
  if (!slot) {
    slot.reset(new CDC);
    slot->m_hDC = hDC;
  }
  return slot.get();
}

void AfxDeleteTempDCs() {
  delete t_pTempDCs;
  t_pTempDCs = nullptr;
}
