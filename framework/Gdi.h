// Thin device-context wrappers: a handle and one-line drawing calls; paint and client DCs.
#pragma once

#include <windows.h>

#include "CString.h"
#include "Geometry.h"
#include "Wnd.h"

// Pairs a device context handle with GDI calls, so that drawing code passes coordinates and
// colours and m_hDC is filled in here. The base class does not release its handle on destruction:
// a wrapper from FromHandle only borrows one, and a DC made by CreateCompatibleDC lasts until
// DeleteDC. The paint, client and window classes get their handle in the constructor and give it
// back in the destructor, so their scope decides how long the DC is held. Whatever is selected or
// set stays in the DC until the caller puts the returned old value back or uses SaveDC and
// RestoreDC.
class CDC {
 public:
  CDC() = default;
  virtual ~CDC() = default;
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  HDC m_hDC = nullptr;
  HDC GetSafeHdc() const { return m_hDC; }
  operator HDC() const { return m_hDC; }
  // Replaces the current handle without releasing it. A null handle is stored too, but reported as
  // FALSE.
  BOOL Attach(HDC hDC) { m_hDC = hDC; return hDC != nullptr; }
  HDC Detach() { HDC h = m_hDC; m_hDC = nullptr; return h; }
  static CDC* FromHandle(HDC hDC);  // a wrapper that lives until the thread's next idle time

  HGDIOBJ SelectObject(HGDIOBJ hObject) { return ::SelectObject(m_hDC, hObject); }
  HGDIOBJ SelectStockObject(int nIndex) { return ::SelectObject(m_hDC, ::GetStockObject(nIndex)); }
  COLORREF SetTextColor(COLORREF crColor) { return ::SetTextColor(m_hDC, crColor); }
  COLORREF SetBkColor(COLORREF crColor) { return ::SetBkColor(m_hDC, crColor); }
  int SetBkMode(int nBkMode) { return ::SetBkMode(m_hDC, nBkMode); }
  int SaveDC() { return ::SaveDC(m_hDC); }
  BOOL RestoreDC(int nSavedDC) { return ::RestoreDC(m_hDC, nSavedDC); }
  int GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hDC, nIndex); }
  int IntersectClipRect(LPCRECT lpRect) {
    return ::IntersectClipRect(m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
  }
  // A null region removes the clipping. GDI copies the region, so the caller still owns hRgn.
  int SelectClipRgn(HRGN hRgn) { return ::SelectClipRgn(m_hDC, hRgn); }

  BOOL TextOut(int x, int y, LPCTSTR lpszString, int nCount) { return ::TextOutA(m_hDC, x, y, lpszString, nCount); }
  BOOL TextOut(int x, int y, const CString& str) { return TextOut(x, y, str, str.GetLength()); }
  BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString, UINT nCount,
                  const INT* lpDxWidths = nullptr) {
    return ::ExtTextOutA(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
  }
  int DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) {
    return ::DrawTextA(m_hDC, lpszString, nCount, lpRect, nFormat);
  }
  int DrawText(const CString& str, LPRECT lpRect, UINT nFormat) {
    return DrawText(str, str.GetLength(), lpRect, nFormat);
  }
  CSize GetTextExtent(LPCTSTR lpszString, int nCount) const {
    // Starts at zero so that a failed measurement gives an empty size.
    SIZE s = {0, 0};
    ::GetTextExtentPoint32A(m_hDC, lpszString, nCount, &s);
    return CSize(s);
  }
  CSize GetTextExtent(const CString& str) const { return GetTextExtent(str, str.GetLength()); }
  BOOL GetTextMetrics(LPTEXTMETRICA lpMetrics) const { return ::GetTextMetricsA(m_hDC, lpMetrics); }

  void FillRect(LPCRECT lpRect, HBRUSH hBrush) { ::FillRect(m_hDC, lpRect, hBrush); }
  void FillSolidRect(LPCRECT lpRect, COLORREF clr) {
    // Opaque text output with no text fills the rectangle with the background colour, so no brush
    // has to be made; the old colour is put back afterwards.
    COLORREF old = ::SetBkColor(m_hDC, clr);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, lpRect, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, old);
  }
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
    RECT r = {x, y, x + cx, y + cy};
    FillSolidRect(&r, clr);
  }
  void FrameRect(LPCRECT lpRect, HBRUSH hBrush) { ::FrameRect(m_hDC, lpRect, hBrush); }
  void DrawFocusRect(LPCRECT lpRect) { ::DrawFocusRect(m_hDC, lpRect); }
  BOOL DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags) { return ::DrawEdge(m_hDC, lpRect, nEdge, nFlags); }
  void Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight) {
    // For the rectangle 0,0,10,5 the top strip covers x 0 to 9 and the left strip y 0 to 4. The
    // negative sizes put the other two strips inside the far edges: x + cx = 10 with width -1
    // spans column 9, and y + cy = 5 with height -1 spans row 4.
    int x = lpRect->left, y = lpRect->top, cx = lpRect->right - x, cy = lpRect->bottom - y;
    FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
    FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
    FillSolidRect(x + cx, y, -1, cy, clrBottomRight);
    FillSolidRect(x, y + cy, cx, -1, clrBottomRight);
  }
  BOOL DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }
  BOOL DrawIconEx(int x, int y, HICON hIcon, int cx, int cy, UINT flags = DI_NORMAL) {
    return ::DrawIconEx(m_hDC, x, y, hIcon, cx, cy, 0, nullptr, flags);
  }
  BOOL BitBlt(int x, int y, int nWidth, int nHeight, HDC hSrcDC, int xSrc, int ySrc, DWORD dwRop) {
    return ::BitBlt(m_hDC, x, y, nWidth, nHeight, hSrcDC, xSrc, ySrc, dwRop);
  }
  BOOL MoveTo(int x, int y) { return ::MoveToEx(m_hDC, x, y, nullptr); }
  BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
  BOOL Rectangle(int x1, int y1, int x2, int y2) { return ::Rectangle(m_hDC, x1, y1, x2, y2); }
  BOOL Rectangle(LPCRECT lpRect) { return Rectangle(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
  BOOL CreateCompatibleDC(CDC* pDC) {
    // A null pDC asks for a memory DC that matches the screen.
    m_hDC = ::CreateCompatibleDC(pDC ? pDC->m_hDC : nullptr);
    return m_hDC != nullptr;
  }
  BOOL DeleteDC() {
    if (!m_hDC) return FALSE;
    BOOL ok = ::DeleteDC(m_hDC);
    // Cleared so that a second call returns FALSE instead of deleting a dead handle.
    m_hDC = nullptr;
    return ok;
  }
};

// Frees the wrappers that CDC::FromHandle made on this thread.
void AfxDeleteTempDCs();

// The DC of one WM_PAINT: BeginPaint in the constructor, EndPaint in the destructor.
class CPaintDC : public CDC {
 public:
  // EndPaint needs the same window and PAINTSTRUCT, so both are kept as members until the
  // destructor.
  explicit CPaintDC(CWnd* pWnd) : m_hWnd(AfxGetSafeHwnd(pWnd)) { m_hDC = ::BeginPaint(m_hWnd, &m_ps); }
  ~CPaintDC() override { ::EndPaint(m_hWnd, &m_ps); }
  PAINTSTRUCT m_ps = {};

 private:
  HWND m_hWnd;
};

class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* pWnd) : m_hWnd(AfxGetSafeHwnd(pWnd)) { m_hDC = ::GetDC(m_hWnd); }
  // Releases whatever m_hDC holds at that moment, so the handle must not be detached or replaced
  // during the object's life. Windows wants the release on the thread that got the DC.
  ~CClientDC() override { ::ReleaseDC(m_hWnd, m_hDC); }

 private:
  HWND m_hWnd;
};

// Covers the whole window including its frame and caption, with the origin at the window's
// top-left corner instead of the client area's.
class CWindowDC : public CDC {
 public:
  explicit CWindowDC(CWnd* pWnd) : m_hWnd(AfxGetSafeHwnd(pWnd)) { m_hDC = ::GetWindowDC(m_hWnd); }
  ~CWindowDC() override { ::ReleaseDC(m_hWnd, m_hDC); }

 private:
  HWND m_hWnd;
};
