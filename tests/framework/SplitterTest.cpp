// The splitter: two panes laid out by column width, dragging the bar sizes the left column
// (to nothing at the edge), a derived splitter's hit test is the one used, and commands sent
// to the splitter reach the frame's route.
#include <gtest/gtest.h>

#include "AfxWin.h"
#include "FrameworkTestRes.h"

namespace {

int g_frameCommands = 0;

class PaneView : public CView {};

class StripSplitter : public CSplitterWnd {
 public:
  int HitTest(CPoint pt) const override {
    hitTests++;
    return CSplitterWnd::HitTest(pt);
  }
  int Border() const { return m_cxBorder; }
  int Gap() const { return m_cxSplitterGap; }
  mutable int hitTests = 0;
};

class SplitFrame : public CFrameWnd {
 public:
  BOOL OnCreateClient(LPCREATESTRUCTA, CCreateContext* pContext) override {
    if (!splitter.CreateStatic(this, 1, 2)) return FALSE;
    if (!splitter.CreateView(0, 0, new PaneView, CSize(100, 100), pContext)) return FALSE;
    return splitter.CreateView(0, 1, new PaneView, CSize(100, 100), pContext);
  }
  BOOL HandleCommand(UINT nID, int) override { return nID == ID_FW_FRAME && (++g_frameCommands, TRUE); }
  StripSplitter splitter;
};

int PaneWidth(CSplitterWnd& s, int col) {
  RECT r;
  ::GetWindowRect(s.GetPane(0, col)->m_hWnd, &r);
  return r.right - r.left;
}

}  // namespace

TEST(Splitter, LaysOutDragsAndPassesCommandsOn) {
  SplitFrame frame;
  CCreateContext context;
  ASSERT_TRUE(frame.LoadFrame(IDR_FW_FRAME, WS_OVERLAPPEDWINDOW, nullptr, &context));
  frame.SetWindowPos(nullptr, 0, 0, 500, 300, SWP_NOZORDER | SWP_NOACTIVATE);
  frame.RecalcLayout();
  StripSplitter& s = frame.splitter;
  ASSERT_NE(s.GetPane(0, 0), nullptr);
  ASSERT_NE(s.GetPane(0, 1), nullptr);
  EXPECT_NE(dynamic_cast<PaneView*>(s.GetPane(0, 1)), nullptr);
  CRect client;
  s.GetClientRect(&client);
  EXPECT_EQ(PaneWidth(s, 0), 100);
  EXPECT_EQ(PaneWidth(s, 1), client.Width() - 2 * s.Border() - 100 - s.Gap());
  int barX = s.Border() + 100 + s.Gap() / 2;
  EXPECT_EQ(s.HitTest(CPoint(barX, 50)), CSplitterWnd::hSplitterBar1);
  EXPECT_EQ(s.HitTest(CPoint(50, 50)), CSplitterWnd::noHit);

  struct Drag {
    int toX;
    int width;
  } drags[] = {{150, 150 - 3 - 2}, {0, 0}, {60, 60 - 3 - 2}};
  for (const Drag& d : drags) {
    int cur = 0, minWidth = 0;
    s.GetColumnInfo(0, cur, minWidth);
    int from = s.Border() + cur + s.Gap() / 2;
    s.hitTests = 0;
    s.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from, 40));
    EXPECT_GT(s.hitTests, 0);  // the derived hit test decides
    s.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(d.toX, 40));
    s.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(d.toX, 40));
    EXPECT_EQ(PaneWidth(s, 0), d.width) << d.toX;
  }

  g_frameCommands = 0;
  s.SendMessage(WM_COMMAND, ID_FW_FRAME, 0);  // as a popup menu owned by the splitter sends it
  EXPECT_EQ(g_frameCommands, 1);
  frame.DestroyWindow();
}
