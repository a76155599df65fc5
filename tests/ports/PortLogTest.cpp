// The port log's lines, its default file name, and saving it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "PortLog.h"

namespace {

// Checks the port log through returned strings and through real files in the working directory.
// Ask plays the user at the overwrite question: it counts its calls in the Asked passed as context
// and returns the preset answer, so a test can tell whether the question was put.
std::string ReadFile(const std::string& path) {
  // Binary mode keeps "\r\n" as two bytes on Windows; text mode would fold it to "\n" and the
  // comparisons would fail.
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

struct Asked {
  int count = 0;
  bool answer = false;
};

bool Ask(const char*, void* context) {
  // The context must point to an Asked, since the cast is unchecked.
  auto* asked = static_cast<Asked*>(context);
  ++asked->count;
  return asked->answer;
}

TEST(PortLog, LinesBeginWithABreakAndTheLogEndsWithout) {
  std::string log;
  AppendPortLogLine(log, "*** Virtual port (COM5) opened ***");
  AppendPortLogLine(log, "Port received 3 byte(s).");
  EXPECT_EQ("\r\n*** Virtual port (COM5) opened ***\r\nPort received 3 byte(s).", log);
  EXPECT_EQ("COM5PrtLog.txt", PortLogFileName("COM5"));
  EXPECT_EQ("COM255PrtLog.txt", PortLogFileName("COM255"));
}

TEST(PortLog, SavesTextUnchangedAndAsksBeforeOverwriting) {
  const std::string path = "kes_portlog_test_save.txt";
  // A file left by an aborted run would make the first save ask and be declined.
  std::remove(path.c_str());
  Asked asked;
  // The CRLF pairs and the non-ASCII byte would show any newline or character translation.
  const std::string text = "\r\nline one\r\nline two\n\xff";
  EXPECT_EQ(PortLogSave::Saved, SavePortLog(path.c_str(), text, Ask, &asked));
  EXPECT_EQ(0, asked.count);  // a new file is not asked about
  EXPECT_EQ(text, ReadFile(path));

  asked.answer = false;
  EXPECT_EQ(PortLogSave::Declined, SavePortLog(path.c_str(), "other", Ask, &asked));
  EXPECT_EQ(1, asked.count);
  EXPECT_EQ(text, ReadFile(path));  // No leaves the file untouched

  asked.answer = true;
  EXPECT_EQ(PortLogSave::Saved, SavePortLog(path.c_str(), "", Ask, &asked));
  // The count runs on: one from the declined save, one from this.
  EXPECT_EQ(2, asked.count);
  EXPECT_EQ("", ReadFile(path));  // a cleared log gives an empty file
  std::remove(path.c_str());
}

TEST(PortLog, AFileThatCannotBeOpenedIsReported) {
  Asked asked;
  EXPECT_EQ(PortLogSave::OpenFailed, SavePortLog("no_such_dir_kes/x/log.txt", "text", Ask, &asked));
  EXPECT_EQ(PortLogSave::OpenFailed, SavePortLog("", "text", Ask, &asked));
  EXPECT_EQ(0, asked.count);
  // Without a question an existing file is overwritten.
  WriteFile("kes_portlog_test_exists.txt", "keep");
  EXPECT_EQ(PortLogSave::Saved, SavePortLog("kes_portlog_test_exists.txt", "new", nullptr, nullptr));
  EXPECT_EQ("new", ReadFile("kes_portlog_test_exists.txt"));
  std::remove("kes_portlog_test_exists.txt");
}

}  // namespace
