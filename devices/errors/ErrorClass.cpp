// Message and caption of an error report from its two codes and their error classes.
#include "ErrorClass.h"

#include <cstdio>

namespace {

struct ClassRow {
  ErrorClass errorClass;
  const char* prefix;
  const char* caption;   // nullptr: the program's name
  const char* fallback;  // text when the code has none or a placeholder; nullptr: the program's name
  bool fixedText;        // the fallback is always the text (the code is a system number)
};

// FindClass searches by errorClass, so the row order is free. kErrorClassNone has no row, which is
// how a report with a single code loses its second half.
const ClassRow kClassRows[] = {
    {kErrorClassApplication, "IP", nullptr, nullptr, false},
    {kErrorClassView, "VW", "Customize View Error", "View Error", false},
    {kErrorClassWinsock, "WS", "Windows Sockets Error", "Winsock Error.", true},
    {kErrorClassSnmp, "SN", "SNMP Error", "SNMP Error.", true},
    {kErrorClassNetWare, "NW", "NetWare Error", "NetWare Error.", false},
    {kErrorClassSerial, "CM", "Serial Port Error", "Serial Port Error.", false},
    {kErrorClassWindows, "WIN", "Windows Error", "Windows Error.", false},
    {kErrorClassVines, "VNS", "VINES Error", "Windows Error.", false},
};

constexpr char kUnknownClassText[] = "Error";
constexpr char kUnknownClassCaption[] = "Error";

const ClassRow* FindClass(ErrorClass errorClass) {
  for (const ClassRow& row : kClassRows)
    if (row.errorClass == errorClass) return &row;
  return nullptr;
}

std::string CodeText(const ClassRow& row, unsigned int code, const ErrorTextLookup& lookup,
                     const std::string& programName) {
  std::string fallback = row.fallback ? std::string(row.fallback) : programName;
  if (row.fixedText) return fallback;
  std::string text;
  if (!lookup || !lookup(code, &text) || text.empty()) return fallback;
  // A text that expects arguments cannot be shown without them.
  if (text.find("%1") != std::string::npos || text.find("%2") != std::string::npos)
    return fallback;
  return text;
}

// snprintf cuts a longer result to kErrorNumberTextMax characters: prefix WIN with code 1234567
// becomes WIN123456.
std::string NumberText(const ClassRow& row, unsigned int code) {
  char buffer[kErrorNumberTextMax + 1];
  std::snprintf(buffer, sizeof buffer, "%s%u", row.prefix, code);
  return buffer;
}

}  // namespace

// The wait code counts in any class, the SNMP code only in the SNMP class. The first code of a
// report plays no part.
bool IsCancelReport(unsigned int code2, ErrorClass class2) {
  return (class2 == kErrorClassSnmp && code2 == kCancelCodeSnmp) || code2 == kCancelCodeWait;
}

ErrorReportText FormatErrorReport(unsigned int code1, ErrorClass class1, unsigned int code2,
                                  ErrorClass class2, const ErrorTextLookup& lookup,
                                  const std::string& programName) {
  std::string text1 = kUnknownClassText, number1;
  if (const ClassRow* row = FindClass(class1)) {
    text1 = CodeText(*row, code1, lookup, programName);
    number1 = NumberText(*row, code1);
  }
  std::string text2, number2;
  if (const ClassRow* row = FindClass(class2)) {
    text2 = CodeText(*row, code2, lookup, programName);
    number2 = NumberText(*row, code2);
  }

  ErrorReportText report;
  report.message = text1 + " ";
  if (!text2.empty()) report.message += text2 + " ";
  report.message += "(" + number1;
  if (!number2.empty()) report.message += "," + number2;
  report.message += ")";

  const ClassRow* captionRow = FindClass(class1);
  if (captionRow == nullptr)
    report.caption = kUnknownClassCaption;
  else
    report.caption = captionRow->caption ? std::string(captionRow->caption) : programName;
  return report;
}
