// The modeless "Please Wait" window and its wait, through which every network wait runs.
#pragma once

#include <windows.h>

#include <atomic>

#include "AfxWin.h"

// Results of CPleaseWaitDlg::WaitForMessage besides the awaited message id.
constexpr int kWaitCancelled = 2;
constexpr int kWaitTimedOut = 3;
// The window appears once the waits of one operation add up to more than this.
constexpr int kWaitShowAfterMs = 300;
// Each pass of a wait sleeps this long; each wait adds kWaitOverheadMs to the accumulated wait.
constexpr int kWaitPassMs = 10;
constexpr int kWaitOverheadMs = 20;

class CPleaseWaitDlg : public CDialog {
 public:
  // Creates the window at once, modeless and hidden. A silent instance never shows itself and
  // sends its status texts to the main window's status bar.
  CPleaseWaitDlg(CWnd* parent, BOOL silent);
  ~CPleaseWaitDlg() override;

  void Show(CWnd* owner, CWnd* centreOn) { ShowDialog(owner, centreOn); }
  // Raises the shown level; the first level shows the window (unless silent) with the owner
  // (the main window when NULL) disabled.
  void ShowDialog(CWnd* owner, CWnd* centreOn);
  // Lowers the shown level; the last one hides the window and restores the owner.
  void Hide();
  void SetStatusText(const char* text, BOOL onlyIfDefault);
  void LoadStatusText(UINT stringId, BOOL onlyIfDefault);

  // Pumps the calling thread's messages until messageId reaches this window (returns it),
  // Cancel (kWaitCancelled) or timeoutMs milliseconds pass (kWaitTimedOut).
  int WaitForMessage(int messageId, int timeoutMs);

  BOOL IsSilent() const { return m_silent; }
  BOOL IsShown() const { return m_visible; }
  int GetShownLevel() const { return m_shownLevel; }
  const CString& GetStatusText() const { return m_statusText; }

 protected:
  BOOL OnInitDialog() override;
  // The clock of the waits, in milliseconds: the tick count (tests put a clock of their own in).
  virtual DWORD TickCount() const { return ::GetTickCount(); }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void SetDefaultText();
  void PaintStatusText();
  void CentreOver(HWND over);

  CString m_statusText;
  int m_shownLevel;
  int m_accumulatedWait;
  const BOOL m_silent;
  std::atomic<int> m_awaitedId;
  std::atomic<BOOL> m_cancelled;
  // Arrivals of the awaited message counted by the window, and those a wait has taken: an
  // arrival between two waits for the same message counts for the next one.
  std::atomic<unsigned int> m_arrivals;
  unsigned int m_taken;
  CWnd* m_owner;
  CWnd* m_centreOn;
  BOOL m_visible;
  BOOL m_defaultText;
};
