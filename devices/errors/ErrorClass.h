// Error classes of the error box and log, and how a pair of codes becomes its message and caption.
// Platform-free: string-table texts come through a lookup that the caller supplies.
#pragma once

#include <functional>
#include <string>

// The error class of one code of a report.
typedef int ErrorClass;
constexpr ErrorClass kErrorClassNone = 0;
constexpr ErrorClass kErrorClassApplication = 1;
constexpr ErrorClass kErrorClassView = 2;
constexpr ErrorClass kErrorClassWinsock = 3;
constexpr ErrorClass kErrorClassSnmp = 4;
constexpr ErrorClass kErrorClassNetWare = 5;
constexpr ErrorClass kErrorClassSerial = 6;
constexpr ErrorClass kErrorClassWindows = 7;
constexpr ErrorClass kErrorClassVines = 8;

// Codes that mean the user cancelled: a wait's result, and the SNMP request layer's.
constexpr unsigned int kCancelCodeWait = 2;
constexpr unsigned int kCancelCodeSnmp = 3161;
// The discovery request could not be sent: the box for it marks "Error" "ErrorExist".
constexpr unsigned int kErrorCodeDiscoverySend = 5005;
// String-table entry of the log file name.
constexpr unsigned int kStringLogFileName = 8011;
// Prefix and number of one code together keep at most this many characters.
constexpr int kErrorNumberTextMax = 9;

// Looks up the string-table text of id; false when there is none.
typedef std::function<bool(unsigned int id, std::string* text)> ErrorTextLookup;

struct ErrorReportText {
  std::string message;
  std::string caption;
};

// True for the pairs that stand for the user's Cancel: they are never shown or logged.
bool IsCancelReport(unsigned int code2, ErrorClass class2);

// The message line and the box caption of a report of two codes. programName is the name that
// captions the program's message boxes: the application class's caption, and its text for a
// code without one.
ErrorReportText FormatErrorReport(unsigned int code1, ErrorClass class1, unsigned int code2,
                                  ErrorClass class2, const ErrorTextLookup& lookup,
                                  const std::string& programName);
