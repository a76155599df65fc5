// Command-line words: flags lose their first character, the last word is marked, the first
// plain word is the file name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Afx.h"

namespace {
struct Recording : CCommandLineInfo {
  void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast) override {
    words.push_back(std::string(bFlag ? "F:" : "P:") + pszParam + (bLast ? ":last" : ""));
    CCommandLineInfo::ParseParam(pszParam, bFlag, bLast);
  }
  std::vector<std::string> words;
};
}  // namespace

TEST(CommandLineInfo, SplitsFlagsAndPlainWords) {
  const char* argv[] = {"Kestrune.exe", "/v", "My View", "-NS", "file.txt", "/", "other.txt"};
  Recording r;
  r.ParseWords(7, argv);
  std::vector<std::string> want = {"F:v", "P:My View", "F:NS", "P:file.txt", "F:", "P:other.txt:last"};
  EXPECT_EQ(r.words, want);
  EXPECT_EQ(r.m_strFileName, "My View");  // the framework knows no option values
  EXPECT_EQ(r.m_nShellCommand, CCommandLineInfo::FileOpen);

  Recording none;
  none.ParseWords(1, argv);
  EXPECT_TRUE(none.words.empty());
  EXPECT_EQ(none.m_nShellCommand, CCommandLineInfo::FileNew);
}
