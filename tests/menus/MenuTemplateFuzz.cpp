// Fuzz target: any bytes as a menu template; a read past the input or an inconsistent result
// (items with a refusal, levels that do not balance) is a failure.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "MenuTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> copy(data, data + size);  // exactly the input's size
  std::vector<MenuTemplateItem> items;
  bool ok = ParseMenuTemplate(copy.data(), copy.size(), items);
  if (!ok && !items.empty()) std::abort();
  if (ok) {
    int open = 1;
    for (const MenuTemplateItem& item : items) {
      if (open <= 0) std::abort();
      open += item.popup ? 1 : -item.closes;
    }
    if (open != 0) std::abort();
  }
  return 0;
}
