// Options of the main program's command line and their values.
#include "AppCommandLineInfo.h"

// Records each flag as "TRUE" until a plain word directly after it replaces that: "/v Main x"
// gives v the value "Main", and x goes only to the base class.
void CAppCommandLineInfo::ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast) {
  if (pszParam) {
    if (bFlag) {
      m_options[pszParam] = "TRUE";
      m_pending = pszParam;
      m_hasPending = true;
    } else if (m_hasPending) {
      m_options[m_pending] = pszParam;
      m_valued.insert(m_pending);
      m_hasPending = false;
    }
  }
  CCommandLineInfo::ParseParam(pszParam, bFlag, bLast);
}

CString CAppCommandLineInfo::GetOption(const char* name) const {
  auto it = m_options.find(name);
  return it == m_options.end() ? CString() : it->second;
}

bool TakeNoSearchArgument(char* arguments) {
  if (arguments == nullptr || arguments[0] == '\0' || arguments[1] == '\0') return false;
  if ((arguments[1] != 'n' && arguments[1] != 'N') || (arguments[2] != 's' && arguments[2] != 'S')) return false;
  arguments[0] = '\0';
  return true;
}
