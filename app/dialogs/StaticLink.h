// A static text that is a link: underlined, blue until opened and purple after, a hand pointer,
// and the shell's "open" of its target on a click.
#pragma once

#include "AfxWin.h"

// The link's target: a text with the shell's "open" of it.
class CLinkText : public CString {
 public:
  CLinkText() = default;
  CLinkText(const char* text) : CString(text ? text : "") {}
  CLinkText& operator=(const char* text) {
    CString::operator=(text ? text : "");
    return *this;
  }
  // 0 for an empty text; else the shell's result (above 32: opened).
  INT_PTR ShellOpen() const;
};

class CStaticLink : public CStatic {
 public:
  static constexpr COLORREF kUnvisited = RGB(0, 0, 255);
  static constexpr COLORREF kVisited = RGB(128, 0, 128);

  explicit CStaticLink(const char* link = nullptr, BOOL deleteOnDestroy = FALSE);

  CLinkText m_link;  // the target; empty: the window text
  COLORREF m_color = kUnvisited;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void PostNcDestroy() override;

 private:
  void OnLButtonDown();
  BOOL OnSetCursor();

  CFont m_font;  // underlined, made at the first colour request
  BOOL m_deleteOnDestroy;
};

// What a click does outside the control: the shell's open and the beep of a failure. Tests put in
// a recorder; NULL puts back the shell's "open" (SW_SHOWNORMAL) and MessageBeep.
using LinkShellOpen = INT_PTR (*)(const char* target);
using LinkBeep = void (*)();
void SetLinkShellHooks(LinkShellOpen open, LinkBeep beep);

// The module whose cursor 106 is the hand pointer (default: winhlp32.exe in the Windows
// directory; read as data, never run). Setting it makes the next pointer request load it again.
void SetLinkCursorLibrary(const char* path);
