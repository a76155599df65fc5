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

// Returning false tells the formatter to use the class's own text: 1234 is not in the table, so
// class 1 gives "Kestrune (IP1234)".
bool Lookup(unsigned int id, std::string* text) {
  auto it = kTexts.find(id);
  if (it == kTexts.end()) return false;
  *text = it->second;
  return true;
}

constexpr char kProgramName[] = "Kestrune";
constexpr char kBrandedName[] = "Net Tool";

constexpr ErrorClass kNone = kErrorClassNone, kApplication = kErrorClassApplication, kView = kErrorClassView,
                     kWinsock = kErrorClassWinsock, kSnmp = kErrorClassSnmp, kNetWare = kErrorClassNetWare,
                     kSerial = kErrorClassSerial, kWindows = kErrorClassWindows, kVines = kErrorClassVines;
// A class number that names no class.
constexpr ErrorClass kNoSuchClass = 9;

struct ReportCase {
  const char* programName;
  unsigned int code1;
  ErrorClass class1;
  unsigned int code2;
  ErrorClass class2;
  const char* message;
  const char* caption;
};

const ReportCase kCases[] = {
    // The conventional pairs.
    {kProgramName, 5005, kApplication, 0, kNone, "Error sending the discovery request. (IP5005)", "Kestrune"},
    {kProgramName, 10048, kWinsock, 5014, kApplication, "Winsock Error. Cannot bind the socket. (WS10048,IP5014)",
     "Windows Sockets Error"},
    {kProgramName, 5006, kApplication, 10091, kWinsock,
     "Winsock cannot be initialized. Winsock Error. (IP5006,WS10091)", "Kestrune"},
    // No text, or a text with placeholders: the class's own text.
    {kProgramName, 1234, kApplication, 0, kNone, "Kestrune (IP1234)", "Kestrune"},
    {kProgramName, 4711, kApplication, 0, kNone, "Kestrune (IP4711)", "Kestrune"},
    {kProgramName, 4712, kView, 0, kNone, "View Error (VW4712)", "Customize View Error"},
    {kProgramName, 4713, kView, 0, kNone, "A view text. (VW4713)", "Customize View Error"},
    {kProgramName, 5005, kSnmp, 0, kNone, "SNMP Error. (SN5005)", "SNMP Error"},
    {kProgramName, 1, kNetWare, 0, kNone, "NetWare Error. (NW1)", "NetWare Error"},
    {kProgramName, 1, kSerial, 0, kNone, "Serial Port Error. (CM1)", "Serial Port Error"},
    {kProgramName, 1, kWindows, 0, kNone, "Windows Error. (WIN1)", "Windows Error"},
    {kProgramName, 1, kVines, 0, kNone, "Windows Error. (VNS1)", "VINES Error"},
    {kProgramName, 5005, kNetWare, 0, kNone, "Error sending the discovery request. (NW5005)", "NetWare Error"},
    // A second pair of class 0 adds nothing; an unknown first class gives "Error", no number.
    {kProgramName, 5014, kApplication, 77, kNone, "Cannot bind the socket. (IP5014)", "Kestrune"},
    {kProgramName, 5014, kNoSuchClass, 0, kNone, "Error ()", "Error"},
    {kProgramName, 0, kNone, 0, kNone, "Error ()", "Error"},
    {kProgramName, 5014, kNone, 10048, kWinsock, "Error Winsock Error. (,WS10048)", "Error"},
    // The number text keeps at most nine characters.
    {kProgramName, 4294967295u, kWindows, 0, kNone, "Windows Error. (WIN429496)", "Windows Error"},
    // A branded name replaces the program's own wherever the application class shows a name.
    {kBrandedName, 5003, kApplication, 0, kNone, "The IP address is invalid. (IP5003)", "Net Tool"},
    {kBrandedName, 1234, kApplication, 0, kNone, "Net Tool (IP1234)", "Net Tool"},
    {kBrandedName, 5006, kApplication, 10091, kWinsock,
     "Winsock cannot be initialized. Winsock Error. (IP5006,WS10091)", "Net Tool"},
    {kBrandedName, 10048, kWinsock, 1234, kApplication, "Winsock Error. Net Tool (WS10048,IP1234)",
     "Windows Sockets Error"},
    {kBrandedName, 4713, kView, 0, kNone, "A view text. (VW4713)", "Customize View Error"},
};

TEST(ErrorClass, MessageAndCaptionPerClassAndProgramName) {
  for (const ReportCase& c : kCases) {
    SCOPED_TRACE(std::string(c.programName) + ": " + c.message);
    ErrorReportText report = FormatErrorReport(c.code1, c.class1, c.code2, c.class2, Lookup, c.programName);
    EXPECT_EQ(report.message, c.message);
    EXPECT_EQ(report.caption, c.caption);
  }
}

TEST(ErrorClass, CancelPairs) {
  const struct {
    unsigned int code2;
    ErrorClass class2;
    bool cancel;
  } cases[] = {
      {kCancelCodeWait, kNone, true},  {kCancelCodeWait, kWinsock, true},       {kCancelCodeWait, kSnmp, true},
      {kCancelCodeSnmp, kSnmp, true},  {kCancelCodeSnmp, kApplication, false}, {3, kSnmp, false},
      {0, kNone, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsCancelReport(c.code2, c.class2), c.cancel) << c.code2 << " of class " << c.class2;
}

TEST(ErrorClass, NoTextsAndNoProgramNameLeaveThemEmpty) {
  ErrorReportText report = FormatErrorReport(5005, kApplication, 0, kNone, ErrorTextLookup(), "");
  EXPECT_EQ(report.message, " (IP5005)");
  EXPECT_EQ(report.caption, "");
}

}  // namespace
