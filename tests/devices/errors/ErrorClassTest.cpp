// Message and caption of error reports for each error class, with a fixed text table.
#include "ErrorClass.h"

#include <gtest/gtest.h>

#include <map>

namespace {

const std::map<unsigned int, std::string> kTexts = {
    {5003, "The IP address is invalid."},
    {5005, "Error sending the discovery request."},
    {5006, "Winsock cannot be initialized."},
    {5014, "Cannot bind the socket."},
    {4711, "Needs %1 here"},
    {4712, "Needs %2 here"},
    {4713, "A view text."},
};

bool Lookup(unsigned int id, std::string* text) {
  auto it = kTexts.find(id);
  if (it == kTexts.end()) return false;
  *text = it->second;
  return true;
}

constexpr char kProgramName[] = "Kestrune";

struct ReportCase {
  unsigned int code1;
  ErrorClass class1;
  unsigned int code2;
  ErrorClass class2;
  const char* message;
  const char* caption;
};

const ReportCase kCases[] = {
    // The conventional pairs.
    {5005, 1, 0, 0, "Error sending the discovery request. (IP5005)", "Kestrune"},
    {10048, 3, 5014, 1, "Winsock Error. Cannot bind the socket. (WS10048,IP5014)",
     "Windows Sockets Error"},
    {5006, 1, 10091, 3, "Winsock cannot be initialized. Winsock Error. (IP5006,WS10091)",
     "Kestrune"},
    // No text, or a text with placeholders: the class's own text.
    {1234, 1, 0, 0, "Kestrune (IP1234)", "Kestrune"},
    {4711, 1, 0, 0, "Kestrune (IP4711)", "Kestrune"},
    {4712, 2, 0, 0, "View Error (VW4712)", "Customize View Error"},
    {4713, 2, 0, 0, "A view text. (VW4713)", "Customize View Error"},
    {5005, 4, 0, 0, "SNMP Error. (SN5005)", "SNMP Error"},
    {1, 5, 0, 0, "NetWare Error. (NW1)", "NetWare Error"},
    {1, 6, 0, 0, "Serial Port Error. (CM1)", "Serial Port Error"},
    {1, 7, 0, 0, "Windows Error. (WIN1)", "Windows Error"},
    {1, 8, 0, 0, "Windows Error. (VNS1)", "VINES Error"},
    {5005, 5, 0, 0, "Error sending the discovery request. (NW5005)", "NetWare Error"},
    // A second pair of class 0 adds nothing; an unknown first class gives "Error", no number.
    {5014, 1, 77, 0, "Cannot bind the socket. (IP5014)", "Kestrune"},
    {5014, 9, 0, 0, "Error ()", "Error"},
    {0, 0, 0, 0, "Error ()", "Error"},
    {5014, 0, 10048, 3, "Error Winsock Error. (,WS10048)", "Error"},
    // The number text keeps at most nine characters.
    {4294967295u, 7, 0, 0, "Windows Error. (WIN429496)", "Windows Error"},
};

TEST(ErrorClass, MessageAndCaptionPerClass) {
  for (const ReportCase& c : kCases) {
    SCOPED_TRACE(c.message);
    ErrorReportText report = FormatErrorReport(c.code1, c.class1, c.code2, c.class2, Lookup, kProgramName);
    EXPECT_EQ(report.message, c.message);
    EXPECT_EQ(report.caption, c.caption);
  }
}

TEST(ErrorClass, TheProgramsNameCaptionsTheApplicationClassOnly) {
  // A branded name replaces the program's own wherever the application class shows a name.
  const ReportCase cases[] = {
      {5003, 1, 0, 0, "The IP address is invalid. (IP5003)", "Net Tool"},
      {1234, 1, 0, 0, "Net Tool (IP1234)", "Net Tool"},
      {5006, 1, 10091, 3, "Winsock cannot be initialized. Winsock Error. (IP5006,WS10091)", "Net Tool"},
      {10048, 3, 1234, 1, "Winsock Error. Net Tool (WS10048,IP1234)", "Windows Sockets Error"},
      {4713, 2, 0, 0, "A view text. (VW4713)", "Customize View Error"},
  };
  for (const ReportCase& c : cases) {
    SCOPED_TRACE(c.message);
    ErrorReportText report = FormatErrorReport(c.code1, c.class1, c.code2, c.class2, Lookup, "Net Tool");
    EXPECT_EQ(report.message, c.message);
    EXPECT_EQ(report.caption, c.caption);
  }
}

TEST(ErrorClass, CancelPairs) {
  EXPECT_TRUE(IsCancelReport(2, 0));
  EXPECT_TRUE(IsCancelReport(2, 3));
  EXPECT_TRUE(IsCancelReport(2, 4));
  EXPECT_TRUE(IsCancelReport(3161, 4));
  EXPECT_FALSE(IsCancelReport(3161, 1));
  EXPECT_FALSE(IsCancelReport(3, 4));
  EXPECT_FALSE(IsCancelReport(0, 0));
}

TEST(ErrorClass, NoTextsAndNoProgramNameLeaveThemEmpty) {
  ErrorReportText report = FormatErrorReport(5005, 1, 0, 0, ErrorTextLookup(), "");
  EXPECT_EQ(report.message, " (IP5005)");
  EXPECT_EQ(report.caption, "");
}

}  // namespace
