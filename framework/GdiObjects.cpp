// GDI objects that need a resource or a device to be made.
#include "GdiObjects.h"

#include <commctrl.h>

#include <cstring>

#include "WinApp.h"

// Makes fonts from a point size and bitmaps from the resource module, and gives each new handle to
// Attach, which returns FALSE for a null one.
BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, HDC hDC) {
  HDC dc = hDC ? hDC : ::GetDC(nullptr);
  LOGFONTA lf = {};
  lf.lfCharSet = DEFAULT_CHARSET;
  // Negative asks for character height; 120 tenths at 96 dpi give -(120 * 96 / 720) = -16.
  lf.lfHeight = -MulDiv(nPointSize, ::GetDeviceCaps(dc, LOGPIXELSY), 720);
  lstrcpynA(lf.lfFaceName, lpszFaceName ? lpszFaceName : "", LF_FACESIZE);
  if (!hDC) ::ReleaseDC(nullptr, dc);
  return CreateFontIndirect(&lf);
}

BOOL CBitmap::LoadBitmap(UINT nIDResource) {
  return Attach(::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource)));
}

BOOL CBitmap::LoadMappedBitmap(UINT nIDBitmap) {
  return Attach(::CreateMappedBitmap(AfxGetResourceHandle(), static_cast<INT_PTR>(nIDBitmap), 0, nullptr, 0));
}
