// The add, advanced and delete port dialogs' lists, modes, choices and help contexts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PortDialogLogic.h"

namespace {

// Reduces a list to its port numbers in list order, so that one comparison checks content, order
// and length together.
std::vector<int> Numbers(const std::vector<PortListEntry>& entries) {
  std::vector<int> numbers;
  for (const auto& e : entries) numbers.push_back(e.number);
  return numbers;
}

// Marks by port number, stored one lower: COM1 is m[0] and COM255 is m[254]. The numbers given
// must be from 1 to 255, as nothing checks the index.
struct Marks {
  unsigned char m[255] = {};
  Marks(std::initializer_list<int> numbers) {
    for (int n : numbers) m[n - 1] = 1;
  }
};

// The marks are given out of order to show that the list is ascending by number. ChosenPortNumber
// takes a list index, not a port number: index 2 of 1, 3, 200, 255 is port 200.
TEST(PortDialogLogic, AddModeListsTheFreeNumbersAndSelectsTheFirst) {
  Marks free{3, 1, 200, 255};
  const AddPortDialogView view = AddPortDialogViewFor(free.m, 255, -1);
  EXPECT_FALSE(view.deleteMode);
  EXPECT_EQ("Add Virtual COM port", view.caption);
  EXPECT_EQ("Add", view.okText);
  EXPECT_EQ((std::vector<int>{1, 3, 200, 255}), Numbers(view.entries));
  EXPECT_EQ("COM1", view.entries[0].text);
  EXPECT_EQ("COM255", view.entries[3].text);
  EXPECT_EQ(0, view.selected);
  EXPECT_EQ(1, ChosenPortNumber(view.entries, view.selected));
  EXPECT_EQ(200, ChosenPortNumber(view.entries, 2));
}

// Both the index -1 and an index past the end of the empty list must give kNoPortChosen.
TEST(PortDialogLogic, AddModeWithoutAFreeNumberChoosesNone) {
  Marks none{};
  const AddPortDialogView view = AddPortDialogViewFor(none.m, 255, -1);
  EXPECT_TRUE(view.entries.empty());
  EXPECT_EQ(-1, view.selected);
  EXPECT_EQ(kNoPortChosen, ChosenPortNumber(view.entries, view.selected));
  EXPECT_EQ(kNoPortChosen, ChosenPortNumber(view.entries, 0));
}

// Port 5 exists, so it is not marked free; the view adds it in its sorted place between 2 and 9,
// which makes the selected index 1.
TEST(PortDialogLogic, DeleteModeListsAndSelectsTheExistingPort) {
  Marks free{2, 9};
  const AddPortDialogView view = AddPortDialogViewFor(free.m, 255, 5);
  EXPECT_TRUE(view.deleteMode);
  EXPECT_EQ("Delete virtual port COM5", view.caption);
  EXPECT_EQ("Delete", view.okText);
  EXPECT_EQ((std::vector<int>{2, 5, 9}), Numbers(view.entries));
  EXPECT_EQ(1, view.selected);
  EXPECT_EQ(5, ChosenPortNumber(view.entries, view.selected));
  EXPECT_EQ(0, free.m[4]);  // the caller's marks stay as they were
}

// The highest number is inclusive: with 10, port 10 is listed and 11 is not. With 1000 the list
// still ends at 255, the size of the marks array.
TEST(PortDialogLogic, ListsStopAtTheHighestNumberAndAt255) {
  Marks marks{1, 10, 11, 255};
  EXPECT_EQ((std::vector<int>{1, 10}), Numbers(PortListEntries(marks.m, 10)));
  EXPECT_EQ((std::vector<int>{1, 10, 11, 255}), Numbers(PortListEntries(marks.m, 1000)));
  EXPECT_TRUE(PortListEntries(marks.m, 0).empty());
  EXPECT_TRUE(PortListEntries(nullptr, 255).empty());
  // A port number outside 1 to 255 lists nothing extra.
  EXPECT_EQ((std::vector<int>{1, 10, 11, 255}), Numbers(AddPortDialogViewFor(marks.m, 255, 300).entries));
}

TEST(PortDialogLogic, HelpContextsAndTcpPorts) {
  EXPECT_EQ(77u, AddPortHelpContext(-1));
  EXPECT_EQ(77u, AddPortHelpContext(0));
  EXPECT_EQ(12u, AddPortHelpContext(7));
  EXPECT_EQ(12u, AdvancedHelpContext(true));
  EXPECT_EQ(77u, AdvancedHelpContext(false));
  EXPECT_EQ(95u, kHelpContextDeleteByNumber);
  // The TCP port is the server port added to 9100, or to 9200 when the flag is true: 5 gives 9105,
  // and 3 with the flag gives 9203.
  EXPECT_EQ("9100", VirtualPortTcpPort(0, false));
  EXPECT_EQ("9105", VirtualPortTcpPort(5, false));
  EXPECT_EQ("9200", VirtualPortTcpPort(0, true));
  EXPECT_EQ("9203", VirtualPortTcpPort(3, true));
}

}  // namespace
