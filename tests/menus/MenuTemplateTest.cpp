// Reading menu templates: levels opened and closed in one pass, and short or unclosed templates
// refused whole; choosing among items by mnemonic.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "MenuMnemonic.h"
#include "MenuTemplate.h"
#include "shell_res.h"

namespace {

// A template laid out word by word: header, then items.
class Words {
 public:
  Words& W(uint16_t w) {
    bytes.push_back(static_cast<uint8_t>(w & 0xFF));
    bytes.push_back(static_cast<uint8_t>(w >> 8));
    return *this;
  }
  Words& Text(const char16_t* s) {
    for (; *s; s++) W(static_cast<uint16_t>(*s));
    return W(0);
  }
  std::vector<uint8_t> bytes;
};

// The tree popup's shape: top popup, eight items, the last a popup of two, all closed by the last.
Words TreeShape() {
  Words t;
  t.W(0).W(0);
  t.W(0x90).Text(u"_POPUP_");
  t.W(0).W(ID_CMD_TREE_OPEN).Text(u"Open");
  t.W(0).W(0).Text(u"");
  t.W(0x01).W(ID_CMD_TREE_MODIFY).Text(u"Modify");  // grayed in the template
  t.W(0x90).Text(u"New");
  t.W(0).W(ID_CMD_TREE_NEW_VIEW).Text(u"View");
  t.W(0x80).W(ID_CMD_TREE_NEW_FOLDER).Text(u"Folder");
  return t;
}

}  // namespace

TEST(MenuTemplate, ReadsLevelsAndClosesThemInOnePass) {
  Words t = TreeShape();
  std::vector<MenuTemplateItem> items;
  ASSERT_TRUE(ParseMenuTemplate(t.bytes.data(), t.bytes.size(), items));
  struct Expect {
    uint16_t flags;
    uint16_t id;
    const char16_t* text;
    bool popup;
    int closes;
  } expected[] = {
      {0x10, 0, u"_POPUP_", true, 0},
      {0, ID_CMD_TREE_OPEN, u"Open", false, 0},
      {0, 0, u"", false, 0},
      {0x01, ID_CMD_TREE_MODIFY, u"Modify", false, 0},
      {0x10, 0, u"New", true, 0},
      {0, ID_CMD_TREE_NEW_VIEW, u"View", false, 0},
      {0, ID_CMD_TREE_NEW_FOLDER, u"Folder", false, 3},  // closes "New", the top popup and the top level
  };
  ASSERT_EQ(items.size(), sizeof expected / sizeof expected[0]);
  for (size_t i = 0; i < items.size(); i++) {
    EXPECT_EQ(items[i].flags, expected[i].flags) << i;
    EXPECT_EQ(items[i].id, expected[i].id) << i;
    EXPECT_EQ(items[i].text, expected[i].text) << i;
    EXPECT_EQ(items[i].popup, expected[i].popup) << i;
    EXPECT_EQ(items[i].closes, expected[i].closes) << i;
  }
}

TEST(MenuTemplate, HonoursTheHeaderOffsetAndStopsAtTheLastLevel) {
  Words t;
  t.W(0).W(4).W(0xAAAA).W(0xBBBB);  // four bytes of header extension before the first item
  t.W(0x80).W(7).Text(u"Only");
  t.W(0x1234);  // after the end: not read
  std::vector<MenuTemplateItem> items;
  ASSERT_TRUE(ParseMenuTemplate(t.bytes.data(), t.bytes.size(), items));
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].id, 7);
  EXPECT_EQ(items[0].text, u"Only");
  EXPECT_EQ(items[0].closes, 1);
}

TEST(MenuTemplate, EveryShortenedTemplateIsRefusedWhole) {
  Words t = TreeShape();
  std::vector<MenuTemplateItem> items;
  for (size_t size = 0; size < t.bytes.size(); size++) {
    // A copy of exactly that size, so that the sanitizers see any read past it.
    std::vector<uint8_t> cut(t.bytes.begin(), t.bytes.begin() + static_cast<long>(size));
    EXPECT_FALSE(ParseMenuTemplate(cut.data(), cut.size(), items)) << size;
    EXPECT_TRUE(items.empty()) << size;
  }
  Words offset;
  offset.W(0).W(200).W(0x80).W(1).Text(u"x");  // the offset points past the end
  EXPECT_FALSE(ParseMenuTemplate(offset.bytes.data(), offset.bytes.size(), items));
  Words open;
  open.W(0).W(0).W(0x90).Text(u"P").W(0).W(1).Text(u"a");  // the popup's level never ends
  EXPECT_FALSE(ParseMenuTemplate(open.bytes.data(), open.bytes.size(), items));
  EXPECT_FALSE(ParseMenuTemplate(nullptr, 0, items));
}

TEST(MenuMnemonic, TakesTheCharacterAfterASingleAmpersand) {
  struct Case {
    const char16_t* text;
    char16_t mnemonic;
  } cases[] = {{u"&Alpha", u'A'}, {u"Be&ta", u't'}, {u"&&Plain", 0}, {u"A&&B&c", u'c'},
               {u"Trailing&", 0}, {u"", 0},        {u"None", 0},     {u"&&&x", u'x'}};
  for (const Case& c : cases) EXPECT_EQ(MnemonicOf(c.text), c.mnemonic) << static_cast<int>(c.text[0]);
}

TEST(MenuMnemonic, OneMatchRunsSeveralMoveOnNoneIgnores) {
  // "&Alpha", "&Beta", "&Bravo", "&&Plain", a grayed "&Gone", the folded mnemonics.
  std::vector<MenuCharItem> items = {{u'A', false}, {u'B', false}, {u'B', false}, {0, false}, {u'G', true}};
  struct Case {
    char16_t key;
    int highlighted;
    MenuCharAction action;
    int position;
  } cases[] = {
      {u'A', -1, MenuCharAction::Execute, 0}, {u'A', 2, MenuCharAction::Execute, 0},
      {u'B', -1, MenuCharAction::Select, 1},  {u'B', 0, MenuCharAction::Select, 1},
      {u'B', 1, MenuCharAction::Select, 2},   {u'B', 2, MenuCharAction::Select, 1},  // wraps
      {u'B', 4, MenuCharAction::Select, 1},   {u'G', -1, MenuCharAction::Select, 4},  // grayed: selected only
      {u'P', -1, MenuCharAction::Ignore, 0},  {u'Z', 1, MenuCharAction::Ignore, 0},
      {0, -1, MenuCharAction::Ignore, 0},
  };
  for (const Case& c : cases) {
    MenuCharChoice choice = ChooseMenuChar(items, c.highlighted, c.key);
    EXPECT_EQ(choice.action, c.action) << static_cast<int>(c.key) << " after " << c.highlighted;
    if (c.action != MenuCharAction::Ignore) {
      EXPECT_EQ(choice.position, c.position) << static_cast<int>(c.key);
    }
  }
}
