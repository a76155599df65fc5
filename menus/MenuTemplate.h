// Reading a standard menu template (the RT_MENU layout) into its items in order, with the
// levels each item opens or closes; platform-free and bounded by the template's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Item flags of the template that shape its levels.
const uint16_t kMenuTemplatePopup = 0x0010;  // the item opens a level (no command id follows)
const uint16_t kMenuTemplateEnd = 0x0080;    // the item is the last of its level

struct MenuTemplateItem {
  uint16_t flags = 0;  // as the template gives them, kMenuTemplateEnd removed
  uint16_t id = 0;     // command id; 0 for a popup item
  std::u16string text;
  bool popup = false;  // the items that follow, up to the level's end, belong to its popup
  int closes = 0;      // levels that end with this item (innermost first); 0 for a popup item
};

// The items of a template: a header of two 16-bit words (version, offset), the first item
// 4 + offset bytes from the start; each item a flags word, a command id unless it is a popup,
// and a NUL-terminated UTF-16 text. FALSE, with no items, when an item or its text runs past
// `size` or the data ends before every level is closed.
bool ParseMenuTemplate(const uint8_t* data, size_t size, std::vector<MenuTemplateItem>& items);
