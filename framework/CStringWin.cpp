// CString members that read the program's string table.
#include <windows.h>

#include "CString.h"
#include "WinApp.h"

#pragma push_macro("LoadString")
#undef LoadString
BOOL CString::LoadString(UINT nID) {
#pragma pop_macro("LoadString")
  // A string-table entry holds at most 4095 characters; grow until the text fits.
  for (int size = 256; size <= 8192; size *= 2) {
    char* buf = GetBuffer(size);
    int n = ::LoadStringA(AfxGetResourceHandle(), nID, buf, size);
    if (n < size - 1) {
      ReleaseBuffer(n > 0 ? n : 0);
      return n > 0;
    }
  }
  ReleaseBuffer();
  return !IsEmpty();
}

CString LoadText(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

void CString::Format(UINT nFormatID, ...) {
  CString format;
  format.LoadStringA(nFormatID);
  va_list args;
  va_start(args, nFormatID);
  FormatV(format, args);
  va_end(args);
}
