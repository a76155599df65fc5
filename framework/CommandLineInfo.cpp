// The framework's own reading of command-line words.
#include "CommandLineInfo.h"

// Turns argv into the fields of CCommandLineInfo: ParseWords strips one "/" or "-" from a flag and
// ParseParam records the word.
void CCommandLineInfo::ParseParam(const char* pszParam, BOOL bFlag, BOOL) {
  if (!pszParam) return;
  CString word(pszParam);
  if (bFlag) {
    if (word.CompareNoCase("Embedding") == 0) m_bRunEmbedded = TRUE;
    else if (word.CompareNoCase("Automation") == 0) m_bRunAutomated = TRUE;
    return;
  }
  if (m_strFileName.IsEmpty()) {
    m_strFileName = word;
    // Only the default FileNew becomes FileOpen; a command set earlier, such as FilePrint, stays.
    if (m_nShellCommand == FileNew) m_nShellCommand = FileOpen;
  }
}

void CCommandLineInfo::ParseWords(int argc, const char* const* argv) {
  for (int i = 1; i < argc; i++) {
    const char* word = argv[i];
    if (!word) continue;
    BOOL flag = word[0] == '/' || word[0] == '-';
    ParseParam(flag ? word + 1 : word, flag, i == argc - 1);
  }
}
