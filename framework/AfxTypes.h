// Basic Win32-compatible scalar and text types for platform-free code; identical to Win32's own.
#pragma once

// The typedefs repeat Win32's exactly, so a file may include <windows.h> before or after this.
typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef unsigned int UINT;
#ifdef _WIN32
typedef unsigned long DWORD;
#else
typedef unsigned int DWORD;  // 32 bits, as on Windows
#endif
typedef char TCHAR;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef LPSTR LPTSTR;
typedef LPCSTR LPCTSTR;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
