// Mnemonics of owner-drawn items and the choice that a typed character makes among them.
#include "MenuMnemonic.h"

// Picks the mnemonic out of an item text and turns a typed character into an item position and an
// action. The scan stops one short of the end, so a trailing '&' gives 0; "A && &B" skips the pair
// and gives 'B'.
char16_t MnemonicOf(const std::u16string& text) {
  for (size_t i = 0; i + 1 < text.size(); i++) {
    if (text[i] != u'&') continue;
    if (text[i + 1] != u'&') return text[i + 1];
    i++;  // "&&": a literal ampersand
  }
  return 0;
}

MenuCharChoice ChooseMenuChar(const std::vector<MenuCharItem>& items, int highlighted, char16_t key) {
  MenuCharChoice choice;
  // Items without a mnemonic hold 0, so a key of 0 would match all of them.
  if (key == 0) return choice;
  std::vector<int> matches;
  for (size_t i = 0; i < items.size(); i++)
    if (items[i].mnemonic == key) matches.push_back(static_cast<int>(i));
  if (matches.empty()) return choice;
  if (matches.size() == 1) {
    choice.position = matches[0];
    choice.action = items[static_cast<size_t>(matches[0])].grayed ? MenuCharAction::Select : MenuCharAction::Execute;
    return choice;
  }
  choice.action = MenuCharAction::Select;
  // Wrapping default: with matches 1 and 4, a highlight at 1 moves on to 4, while a highlight at 4
  // finds nothing later and keeps 1.
  choice.position = matches[0];
  for (int m : matches) {
    if (m > highlighted) {
      choice.position = m;
      break;
    }
  }
  return choice;
}
