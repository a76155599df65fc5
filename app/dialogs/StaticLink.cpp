// The hyperlink static: colours and underline by reflection, the hand pointer, the click.
#include "StaticLink.h"

#include <shellapi.h>

#include <mutex>
#include <string>

namespace {

constexpr int kHandCursorId = 106;

INT_PTR ShellOpenWithShell(const char* target) {
  return reinterpret_cast<INT_PTR>(::ShellExecuteA(nullptr, "open", target, nullptr, nullptr, SW_SHOWNORMAL));
}
void BeepDefault() { ::MessageBeep(MB_OK); }

LinkShellOpen g_open = ShellOpenWithShell;
LinkBeep g_beep = BeepDefault;

// The hand pointer: loaded once per process (or per library set), whether that worked or not.
std::mutex g_cursorLock;
std::string g_cursorLibrary;
bool g_cursorTried = false;
HCURSOR g_cursor = nullptr;

HCURSOR HandCursor() {
  std::lock_guard<std::mutex> lock(g_cursorLock);
  if (!g_cursorTried) {
    g_cursorTried = true;
    std::string path = g_cursorLibrary;
    if (path.empty()) {
      char windows[MAX_PATH] = "";
      ::GetWindowsDirectoryA(windows, sizeof windows);
      path = std::string(windows) + "\\winhlp32.exe";
    }
    // Read as data: the cursor is all we want of it, none of its code or imports.
    if (HMODULE module = ::LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {
      if (HCURSOR cursor = ::LoadCursorA(module, MAKEINTRESOURCEA(kHandCursorId)))
        g_cursor = reinterpret_cast<HCURSOR>(::CopyIcon(reinterpret_cast<HICON>(cursor)));
      ::FreeLibrary(module);
    }
  }
  return g_cursor;
}

}  // namespace

void SetLinkShellHooks(LinkShellOpen open, LinkBeep beep) {
  g_open = open ? open : ShellOpenWithShell;
  g_beep = beep ? beep : BeepDefault;
}

void SetLinkCursorLibrary(const char* path) {
  std::lock_guard<std::mutex> lock(g_cursorLock);
  g_cursorLibrary = path ? path : "";
  g_cursorTried = false;
  if (g_cursor) ::DestroyCursor(g_cursor);
  g_cursor = nullptr;
}

INT_PTR CLinkText::ShellOpen() const {
  if (IsEmpty()) return 0;
  return g_open(*this);
}

CStaticLink::CStaticLink(const char* link, BOOL deleteOnDestroy) : m_link(link), m_deleteOnDestroy(deleteOnDestroy) {}

BOOL CStaticLink::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message != WM_CTLCOLORSTATIC) return CStatic::OnChildNotify(message, wParam, lParam, pResult);
  // Icons and pictures keep their own look; only the three text styles are links.
  const DWORD type = GetStyle() & 0xFF;
  if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT) return FALSE;
  HDC dc = reinterpret_cast<HDC>(wParam);
  if (m_font.m_hObject == nullptr) {
    HFONT current = GetFont();
    if (current == nullptr) current = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    LOGFONTA description = {};
    ::GetObjectA(current, sizeof description, &description);
    description.lfUnderline = TRUE;
    m_font.CreateFontIndirect(&description);
    // Some static controls select their own font after asking for colours: give them this one
    // too, and paint once more with it.
    SetFont(m_font, FALSE);
    Invalidate();
  }
  ::SelectObject(dc, m_font);
  ::SetTextColor(dc, m_color);
  ::SetBkMode(dc, TRANSPARENT);
  *pResult = reinterpret_cast<LRESULT>(::GetStockObject(HOLLOW_BRUSH));
  return TRUE;
}

LRESULT CStaticLink::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCHITTEST:
      return HTCLIENT;
    case WM_LBUTTONDOWN:
      OnLButtonDown();
      return 0;
    case WM_SETCURSOR:
      return OnSetCursor();
    default:
      return CStatic::WindowProc(message, wParam, lParam);
  }
}

void CStaticLink::OnLButtonDown() {
  if (m_link.IsEmpty()) {
    CString text;
    GetWindowText(text);
    m_link = text;
    if (m_link.IsEmpty()) return;
  }
  if (m_link.ShellOpen() <= 32) {
    g_beep();
    return;
  }
  m_color = kVisited;
  Invalidate();
}

BOOL CStaticLink::OnSetCursor() {
  HCURSOR hand = HandCursor();
  if (hand == nullptr) return FALSE;
  ::SetCursor(hand);
  return TRUE;
}

void CStaticLink::PostNcDestroy() {
  CStatic::PostNcDestroy();
  if (m_deleteOnDestroy) delete this;
}
