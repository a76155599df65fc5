// What a program's command line asks for: ParseParam sees each word, flags without their
// leading "/" or "-"; the plain word first seen is the file name.
#pragma once

#include "AfxTypes.h"
#include "CString.h"
#include "Object.h"

class CCommandLineInfo : public CObject {
 public:
  enum ShellCommand { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppRegister, AppUnregister, FileNothing = -1 };

  // pszParam: the word (a flag without its first character); bLast: the last word.
  virtual void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast);

  // Feeds the words argv[1..argc-1] to ParseParam.
  void ParseWords(int argc, const char* const* argv);

  CString m_strFileName;
  ShellCommand m_nShellCommand = FileNew;
  BOOL m_bRunEmbedded = FALSE;
  BOOL m_bRunAutomated = FALSE;
};
