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
