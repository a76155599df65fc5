// The answer to a typed character in an owner-drawn popup: which item its mnemonic picks and
// whether the item runs or is only selected; platform-free.
#pragma once

#include <string>
#include <vector>

// The character after the first single '&' of a text ("&&" stands for itself); 0 when none.
char16_t MnemonicOf(const std::u16string& text);

enum class MenuCharAction { Ignore, Execute, Select };

struct MenuCharItem {
  char16_t mnemonic = 0;  // folded to one case by the caller, like the key; 0 for none
  bool grayed = false;
};

struct MenuCharChoice {
  MenuCharAction action = MenuCharAction::Ignore;
  int position = 0;
};

// One item with the key: it runs (a grayed one is only selected). Several: the next of them
// after the highlighted position (-1 for none) is selected, wrapping. None: ignored.
MenuCharChoice ChooseMenuChar(const std::vector<MenuCharItem>& items, int highlighted, char16_t key);
