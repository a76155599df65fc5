// Test helper under Wine: the program's main frame with its tree and list over a document of its
// own, made as start-up makes it and made the application's main window, and closed again.
#pragma once

#include <windows.h>

#include "AfxWin.h"
#include "MainFrame.h"
#include "MessagePump.h"
#include "Orvex32Doc.h"
#include "shell_res.h"

class ProgramFrame {
 public:
  ProgramFrame() = default;
  ~ProgramFrame() { Close(); }
  ProgramFrame(const ProgramFrame&) = delete;
  ProgramFrame& operator=(const ProgramFrame&) = delete;

  // The frame and its panes, shown, before the view tree is loaded (as start-up makes them);
  // false when it could not be made.
  [[nodiscard]] bool Make(int width, int height) {
    if (frame_ != nullptr) return true;
    context_.m_pCurrentDoc = &document_;
    frame_ = new CMainFrame;
    if (!frame_->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW, nullptr, &context_)) {
      delete frame_;  // its window, if any, is already gone
      frame_ = nullptr;
      return false;
    }
    // As the document template makes it: the frame deletes itself when its window goes.
    frame_->m_bAutoDelete = TRUE;
    AfxGetApp()->m_pMainWnd = frame_;
    frame_->SetWindowPos(nullptr, 0, 0, width, height, SWP_NOZORDER);
    frame_->InitialUpdateFrame(&document_, TRUE);
    frame_->ShowWindow(SW_SHOW);
    frame_->UpdateWindow();
    return true;
  }
  // The frame goes (it deletes itself with its window) and is the main window no more.
  void Close() {
    if (frame_ != nullptr && frame_->m_hWnd != nullptr) frame_->DestroyWindow();
    frame_ = nullptr;
    test_pump::DispatchPending();
    if (AfxGetApp() != nullptr) AfxGetApp()->m_pMainWnd = nullptr;
  }

  // The frame closed itself (WM_CLOSE, Exit): its object went with its window.
  void Forget() {
    frame_ = nullptr;
    if (AfxGetApp() != nullptr) AfxGetApp()->m_pMainWnd = nullptr;
  }

  CMainFrame* Get() const { return frame_; }
  HWND Hwnd() const { return frame_ != nullptr ? frame_->m_hWnd : nullptr; }

 private:
  CCreateContext context_;
  COrvex32Doc document_;
  CMainFrame* frame_ = nullptr;
};
