// The command line of the main program: options after "/" or "-" (names case-sensitive), each
// taking the next plain word as its value; and the "ns" test of the first Refresh List.
#pragma once

#include <map>
#include <set>
#include <string>

#include "CommandLineInfo.h"

class CAppCommandLineInfo : public CCommandLineInfo {
 public:
  void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast) override;

  bool HasOption(const char* name) const { return m_options.count(name) != 0; }
  // The option's value: the word that followed it, or "TRUE" when none did.
  CString GetOption(const char* name) const;
  // Whether a plain word followed the option.
  bool HasOptionValue(const char* name) const { return m_valued.count(name) != 0; }

 private:
  std::map<std::string, CString> m_options;
  std::set<std::string> m_valued;
  std::string m_pending;
  bool m_hasPending = false;
};

// The "ns" test of the command line: the text after the program name whose second and third
// characters are "n"/"N" and "s"/"S". When it holds, the text is made empty so the test holds
// once. NULL or short texts never hold.
bool TakeNoSearchArgument(char* arguments);
