// The texts of the shell starts and the shell's results.
#include "ShellStarts.h"

#include <cctype>
#include <cstdio>

namespace {

// The shell's own failures are 32 and below, 32 included.
constexpr long long kHighestShellFailure = 32;

bool IsUnreserved(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; }

}  // namespace

std::string PercentEncode(const char* text) {
  std::string out;
  if (text == nullptr) return out;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    if (IsUnreserved(*p)) {
      out += static_cast<char>(*p);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", *p);
      out += hex;
    }
  }
  return out;
}

std::string BuildSupportMailUrl(const char* supportEmail, const char* programName) {
  return std::string("mailto:") + (supportEmail ? supportEmail : "") + "?subject=" + PercentEncode(programName) +
         "%20Support&body=%0D%0A";
}

std::string BuildHttpUrl(const char* ipAddress) { return std::string("http://") + (ipAddress ? ipAddress : ""); }

std::string BuildNewWindowParameters(const char* viewName) {
  return std::string("/new /v \"") + (viewName ? viewName : "") + "\"";
}

bool ShellOpenSucceeded(long long result) { return result > kHighestShellFailure; }
