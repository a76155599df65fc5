// The single-document template: document, frame and view made together, the first update,
// the failure message, and File/Exit closing the frame.
#include <gtest/gtest.h>

#include <vector>

#include "AfxWin.h"
#include "FrameworkTestRes.h"
#include "MessagePump.h"

namespace {

// Lets a document template build its three objects through factory functions and follows them with
// two counters: one for initial updates, one for views alive. The first test goes from a new file
// through a command to the closing of the frame, the second makes frame creation fail and expects
// nothing to be left behind. Both finish by emptying the message queue.
int g_initialUpdates = 0;
int g_viewsAlive = 0;

class TemplateApp : public CWinApp {
 public:
  // Frames are created hidden, so the tests do not flash windows on the screen.
  TemplateApp() : CWinApp("TemplateApp") { m_nCmdShow = SW_HIDE; }
  int DoMessageBox(LPCTSTR lpszPrompt, UINT, UINT) override {
    prompts.push_back(lpszPrompt);
    return IDOK;
  }
  std::vector<CString> prompts;
};

class TemplateDoc : public CDocument {
 public:
  // For another id the first operand ends the expression with false; for ID_FW_DOC the comma
  // operator counts the call and then yields TRUE.
  BOOL HandleCommand(UINT nID, int) override { return nID == ID_FW_DOC && (++commands, TRUE); }
  int commands = 0;
};

class TemplateView : public CView {
 public:
  TemplateView() { ++g_viewsAlive; }
  ~TemplateView() override { --g_viewsAlive; }
  void OnInitialUpdate() override { ++g_initialUpdates; }
};

class FailingFrame : public CFrameWnd {
 public:
  // Refusing the client area makes the creation of the whole frame fail, although the document has
  // a working factory.
  BOOL OnCreateClient(LPCREATESTRUCTA, CCreateContext*) override { return FALSE; }
};

// Dispatches what is queued; the WM_QUIT that a closed main frame posts is dropped with it.
void DrainQuit() { test_pump::DispatchPending([](MSG* msg) { return msg->message == WM_QUIT; }); }

}  // namespace

TEST(DocTemplate, MakesDocumentFrameAndViewAndExitCloses) {
  TemplateApp app;
  // The counter is global, so it is set back before use.
  g_initialUpdates = 0;
  app.AddDocTemplate(new CSingleDocTemplate(
      IDR_FW_FRAME, []() -> CDocument* { return new TemplateDoc; }, []() -> CFrameWnd* { return new CFrameWnd; },
      []() -> CView* { return new TemplateView; }));
  app.OnFileNew();
  CFrameWnd* frame = dynamic_cast<CFrameWnd*>(app.m_pMainWnd);
  ASSERT_NE(frame, nullptr);
  TemplateDoc* doc = dynamic_cast<TemplateDoc*>(app.GetFirstDocTemplate()->GetDocument());
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(doc->GetViewCount(), 1);
  EXPECT_EQ(frame->GetActiveView(), doc->GetView(0));
  EXPECT_EQ(frame->GetActiveDocument(), doc);
  EXPECT_EQ(::GetDlgCtrlID(doc->GetView(0)->m_hWnd), static_cast<int>(AFX_IDW_PANE_FIRST));
  EXPECT_EQ(g_initialUpdates, 1);
  CString title;
  frame->GetWindowText(title);
  // The title joins the name of the unsaved document with the frame's own title.
  EXPECT_EQ(title, "Untitled - Route Frame");

  frame->SendMessage(WM_COMMAND, ID_FW_DOC, 0);  // reaches the document through the view
  EXPECT_EQ(doc->commands, 1);

  EXPECT_EQ(app.GetFirstDocTemplate()->OpenDocumentFile(nullptr), doc);  // the one document again
  // Sent, so the frame is already gone when the call returns, and its pointer must not be used
  // after this line.
  frame->SendMessage(WM_COMMAND, ID_APP_EXIT, 0);
  EXPECT_EQ(app.m_pMainWnd, nullptr);
  EXPECT_EQ(g_viewsAlive, 0);  // views and the frame went with the window
  // A WM_QUIT left in the queue would end the first message loop of a later test.
  DrainQuit();
}

TEST(DocTemplate, FrameThatCannotBeMadeShowsTheMessage) {
  TemplateApp app;
  app.AddDocTemplate(new CSingleDocTemplate(
      IDR_FW_FRAME, []() -> CDocument* { return new TemplateDoc; }, []() -> CFrameWnd* { return new FailingFrame; },
      []() -> CView* { return new TemplateView; }));
  app.OnFileNew();
  // Neither a main window nor a document remains, so the failure undoes the part that had
  // succeeded.
  EXPECT_EQ(app.m_pMainWnd, nullptr);
  EXPECT_EQ(app.GetFirstDocTemplate()->GetDocument(), nullptr);
  ASSERT_EQ(app.prompts.size(), 1u);
  EXPECT_EQ(app.prompts[0], "Failed to create empty document.");
  DrainQuit();
}
