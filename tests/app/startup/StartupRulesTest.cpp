// The main program's command line and the rules of the settings import, without Windows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "AppCommandLineInfo.h"
#include "LegacyImportRules.h"

namespace {

CAppCommandLineInfo Parse(std::vector<const char*> words) {
  // The cases list just the arguments, so a program name goes in front to fill the place of
  // argv[0].
  words.insert(words.begin(), "Kestrune.exe");
  CAppCommandLineInfo info;
  info.ParseWords(int(words.size()), words.data());
  return info;
}

}  // namespace

// Either "/" or "-" starts an option, and the next word becomes its value unless it starts an
// option itself. In "/new /v Lab extra" the value of v is "Lab" and "extra" changes nothing.
TEST(AppCommandLine, OptionsTakeTheNextPlainWordAndNamesCountCase) {
  struct Case {
    std::vector<const char*> words;
    bool hasNew, hasV, vValued;
    std::string v;
  } cases[] = {
      {{"/new"}, true, false, false, ""},
      {{"/v", "Office"}, false, true, true, "Office"},
      {{"-v", "All Print Servers"}, false, true, true, "All Print Servers"},  // one quoted word
      {{"/v"}, false, true, false, "TRUE"},
      {{"/v", "/new"}, true, true, false, "TRUE"},
      {{"/V", "x"}, false, false, false, ""},
      {{"/new", "/v", "Lab", "extra"}, true, true, true, "Lab"},
      {{"plain", "/new"}, true, false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.empty() ? "" : c.words[0]);
    CAppCommandLineInfo info = Parse(c.words);
    EXPECT_EQ(info.HasOption("new"), c.hasNew);
    EXPECT_EQ(info.HasOption("v"), c.hasV);
    // GetOption gives "TRUE" for an option without a value and an empty text for an absent one, so
    // this call tells a bare "/v" from one that was given a word.
    EXPECT_EQ(info.HasOptionValue("v"), c.vValued);
    EXPECT_EQ(std::string(info.GetOption("v")), c.v);
  }
}

// Entries are compared whole, with the blanks around them dropped: " Name " matches, "Port Name"
// and "NameX" do not. Empty entries keep their commas.
TEST(LegacyImportRules, OnlyAnEntryThatIsExactlyNameIsRenamed) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"Name,IP Address", "System Name,IP Address"},
      {"Port Name,IP Address", "Port Name,IP Address"},
      {"IP Address, Name ,Port Name", "IP Address,System Name,Port Name"},
      {"Name", "System Name"},
      {"Names,NameX,Name", "Names,NameX,System Name"},
      {"", ""},
      {",,", ",,"},
  };
  for (const Case& c : cases) EXPECT_EQ(std::string(ReplaceNameColumn(c.in, "System Name")), c.out) << c.in;
  EXPECT_EQ(std::string(ReplaceNameColumn("Name,Port Name", "NW Name")), "NW Name,Port Name");
}

TEST(LegacyImportRules, ModelEntriesStopAtTheFirstLineOfAnotherForm) {
  // The literal's own terminator follows the last \0 and forms the empty string that ends the
  // list; sizeof counts it.
  const char section[] = "ABC=1.3.6.1.4.1.9\0XYZ=1.2\0AB=1.5\0QRS=9\0";
  const std::vector<CString> lines = SplitStringList(section, sizeof section);
  ASSERT_EQ(lines.size(), 4u);
  auto entries = TakeOemEntries(lines);
  // "AB=1.5" has a key of two letters and ends the reading, so "QRS=9" is not reached although its
  // key has three.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(std::string(entries[0].first), "ABC");
  EXPECT_EQ(std::string(entries[0].second), "1.3.6.1.4.1.9");
  EXPECT_EQ(std::string(entries[1].first), "XYZ");
  EXPECT_EQ(TakeOemEntries({"ABCD=1"}).size(), 0u);
  EXPECT_EQ(TakeOemEntries({"ABC="}).size(), 1u);
  EXPECT_EQ(TakeOemEntries({}).size(), 0u);
  // A list without its final empty string ends at the length.
  EXPECT_EQ(SplitStringList("a\0bc", 4).size(), 2u);
  EXPECT_EQ(SplitStringList("", 0).size(), 0u);
}

// Stored view paths separate folders with a backslash, so one inside a name would read as another
// level.
TEST(LegacyImportRules, ViewNamesWithABackslashOrEmptyAreNotImported) {
  EXPECT_TRUE(IsImportableViewName("Office"));
  EXPECT_TRUE(IsImportableViewName("All Print Servers"));
  EXPECT_FALSE(IsImportableViewName(""));
  EXPECT_FALSE(IsImportableViewName("Lab\\Floor 2"));
  EXPECT_FALSE(IsImportableViewName("\\"));
}

TEST(CommandLine, NoSearchArgumentHoldsOnce) {
  struct Case {
    const char* args;
    bool holds;
  } cases[] = {{"/ns", true}, {"-NS", true}, {"/nS /v x", true}, {"/n", false}, {"", false},
               {"/new", false}, {"ns", false}, {"/sn", false}};
  for (const Case& c : cases) {
    // The call writes into its argument, so each literal is copied first; the array must hold the
    // longest case and its terminator.
    char buffer[32];
    std::strcpy(buffer, c.args);
    EXPECT_EQ(TakeNoSearchArgument(buffer), c.holds) << c.args;
    if (c.holds) {
      // A hit empties the whole text, "/v x" included, which is why a second call finds nothing.
      EXPECT_EQ(buffer[0], '\0');
      EXPECT_FALSE(TakeNoSearchArgument(buffer));
    }
  }
  EXPECT_FALSE(TakeNoSearchArgument(nullptr));
}
