// The two panes as real windows: the tree opens views once per user choice, refuses label
// editing, prepares its popup by the node, moves folders and views by drag and drop; the list
// draws the sort marker, runs the double-click command, keeps its selection on clicks into
// empty space, stores a changed column layout, and takes the focus on a right click. Also the
// faults around opening views: a new view's build, a view opened without a rebuild.
#include <gtest/gtest.h>

#include <functional>

#include "Menu.h"
#include "PanePopup.h"
#include "ScreenShot.h"
#include "SettingsNames.h"
#include "WindowShot.h"
#include "menus_res.h"
#include "ViewsTestHost.h"

using namespace views_test;
using stand_in::S;

namespace {

// A view of the panes' tests: the usual columns and sort, the widths as given.
void WriteView(const char* path, const char* widths = "Auto") {
  ViewValues view;
  view.name = path;
  view.widths = widths;
  views_test::WriteView(view);
}

// The standard tree: Views / Lab (folder: A, B, Sub (folder: C)) / Empty (folder) / Top (view).
void WriteStandardTree() {
  WriteNode("Lab", 2, 2);
  WriteView("Lab\\A");
  WriteView("Lab\\B");
  WriteNode("Lab\\Sub", 2, 4);
  WriteView("Lab\\Sub\\C");
  WriteNode("Empty", 2, 0);
  WriteView("Top");
  WriteRegistryText(views_test::AppKey() + "\\General", "CurrentView", "Top");
}

class Panes : public PanesTest {
 protected:
  // Waits for the end of the build that runs, then opens every folder; false when it did not come.
  [[nodiscard]] bool SettleBuilds() {
    const bool ended = WaitForBuildEnd();
    ExpandAll();
    return ended;
  }
  std::vector<std::string> Children(CViewNode* node) {
    std::vector<std::string> names;
    for (int i = 0; i < node->GetChildCount(); ++i) names.push_back(std::string(node->GetChild(i)->GetName()));
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(Panes, OneClickOpensOnceAndProgramSelectionsOpenNothing) {
  WriteStandardTree();
  FoundServers() = {S("a", "10.0.0.1", "024B45000001")};
  ASSERT_EQ(Start(), kLoadViewsDone);
  ASSERT_TRUE(SettleBuilds()) << "the end of the build did not come";
  const int searches = SearchCount();
  ClearSeen();
  // The program's own selection (the tree follows the current view) opens nothing.
  Tree()->SelectTreeItem(Node("A")->GetTreeItem());
  test_pump::DispatchPending();
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(SearchCount(), searches);
  // One user click on another view: one Open, one search.
  ClickTree(Node("B")->GetTreeItem());
  ASSERT_TRUE(SettleBuilds()) << "the end of the build did not come";
  EXPECT_EQ(Commands(), (std::vector<UINT>{kCommandOpenView}));
  EXPECT_EQ(SearchCount(), searches + 1);
  EXPECT_EQ(manager->GetCurrentNode(), Node("B"));
  EXPECT_EQ(ReadText(views_test::AppKey() + "\\General", "CurrentView"), "B");
  // A click on a folder opens nothing.
  ClearSeen();
  ClickTree(Node("Sub")->GetTreeItem());
  EXPECT_TRUE(Commands().empty());
}

TEST_F(Panes, RefreshAlwaysPostsOpenAndRefresh) {
  WriteStandardTree();
  ASSERT_EQ(Start(), kLoadViewsDone);
  ASSERT_TRUE(SettleBuilds()) << "the end of the build did not come";
  Tree()->SetRefreshAlways(TRUE);
  ClearSeen();
  ClickTree(Node("A")->GetTreeItem());
  ASSERT_TRUE(SettleBuilds()) << "the end of the build did not come";
  EXPECT_EQ(Commands(), (std::vector<UINT>{kCommandOpenAndRefresh}));
}

TEST_F(Panes, DoubleClickOnTheCurrentViewRefreshes) {
  WriteStandardTree();
  ASSERT_EQ(Start(), kLoadViewsDone);
  ASSERT_TRUE(SettleBuilds()) << "the end of the build did not come";
  Tree()->SelectTreeItem(Node("Top")->GetTreeItem());
  const int searches = SearchCount();
  ClearSeen();
  const POINT p = ItemPoint(Node("Top")->GetTreeItem());
  ::SendMessageA(TreeHwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(p.x, p.y));
  test_pump::DispatchPending();
  ASSERT_TRUE(SettleBuilds()) << "the end of the build did not come";
  EXPECT_EQ(Commands(), (std::vector<UINT>{kCommandRefreshList}));
  EXPECT_EQ(SearchCount(), searches + 1);
}

TEST_F(Panes, LabelEditingNeverStarts) {
  WriteStandardTree();
  ASSERT_EQ(Start(), kLoadViewsDone);
  ASSERT_TRUE(SettleBuilds()) << "the end of the build did not come";
  EXPECT_NE(::GetWindowLongA(TreeHwnd(), GWL_STYLE) & TVS_EDITLABELS, 0);
  Tree()->SelectTreeItem(Node("A")->GetTreeItem());
  EXPECT_EQ(TreeView_EditLabel(TreeHwnd(), Node("A")->GetTreeItem()), nullptr);
  // Slow clicks on the selected label.
  ClickTree(Node("A")->GetTreeItem());
  test_pump::PumpFor(700);
  ClickTree(Node("A")->GetTreeItem());
  test_pump::PumpFor(700);
  EXPECT_EQ(TreeView_GetEditControl(TreeHwnd()), nullptr);
}

// What the tree popup offered, noted by the tracking seam.
struct PopupStates {
  // Keyed and therefore ordered by command id; the popup test sorts its expected ids to match.
  std::map<UINT, bool> grey;
  UINT defaultItem = 0;
  // Tells a popup with nothing greyed from a tracker that was never called.
  bool shown = false;
};
// The tracker has no result to return, so it writes here. Old values stay until a test assigns a
// fresh PopupStates before the next click.
PopupStates g_popup;
// Reads the menu without showing it, so the right-click message returns at once and no menu has to
// be closed.
void NotePopup(CMenu* popup, POINT, CWnd*) {
  g_popup.shown = true;
  // The ids cover both the tree's and the list's popup, since NoteListPopup uses this function
  // too.
  for (UINT id : {ID_TREE_OPEN, ID_TREE_OPEN_REFRESH, ID_TREE_OPEN_NEW_WINDOW, ID_TREE_MODIFY, ID_TREE_DELETE,
                  ID_TREE_NEW_VIEW, ID_TREE_NEW_FOLDER, ID_PORT_VIRTUAL, ID_PORT_STATUS}) {
    // GetMenuState returns -1 for an id the menu lacks. That value has every bit set, MF_GRAYED
    // included, so it is ruled out first; a missing item is noted as not grey.
    const UINT state = popup->GetMenuState(id, MF_BYCOMMAND);
    g_popup.grey[id] = state != static_cast<UINT>(-1) && (state & MF_GRAYED) != 0;
  }
  // GMDI_USEDISABLED makes a greyed default item count. Without it the folder cases, whose default
  // is the greyed refresh item, could not report it.
  g_popup.defaultItem = ::GetMenuDefaultItem(popup->m_hMenu, FALSE, GMDI_USEDISABLED);
}

TEST_F(Panes, TreePopupStatesByNode) {
  WriteStandardTree();
  ASSERT_EQ(Start(), kLoadViewsDone);
  ASSERT_TRUE(SettleBuilds()) << "the end of the build did not come";
  SetPanePopupTracker(&NotePopup);
  const UINT open = ID_TREE_OPEN, refresh = ID_TREE_OPEN_REFRESH, modify = ID_TREE_MODIFY, del = ID_TREE_DELETE;
  const struct {
    const char* node;
    bool refreshAlways;
    std::vector<UINT> grey;
    UINT defaultItem;
  } cases[] = {
      {"Empty", false, {open, refresh, ID_TREE_OPEN_NEW_WINDOW, modify}, refresh},
      {"Lab", false, {open, refresh, ID_TREE_OPEN_NEW_WINDOW, modify, del}, refresh},
      {"Views", false, {open, refresh, ID_TREE_OPEN_NEW_WINDOW, modify, del}, refresh},
      {"A", false, {open}, refresh},  // never opened in this run
      {"Top", false, {}, open},       // opened
      {"Top", true, {}, refresh},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.node) + (c.refreshAlways ? " refresh always" : ""));
    Tree()->SetRefreshAlways(c.refreshAlways ? TRUE : FALSE);
    g_popup = PopupStates{};
    const POINT p = ItemPoint(Node(c.node)->GetTreeItem());
    ::SendMessageA(TreeHwnd(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(p.x, p.y));
    ASSERT_TRUE(g_popup.shown);
    std::vector<UINT> grey;
    for (const auto& [id, g] : g_popup.grey) {
      if (g) grey.push_back(id);
    }
    std::vector<UINT> expected = c.grey;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(grey, expected);
    EXPECT_EQ(g_popup.defaultItem, c.defaultItem);
    EXPECT_EQ(Tree()->GetSelectedNode(), Node(c.node));
  }
  // The program's selection by the right click opened nothing.
  EXPECT_EQ(manager->GetCurrentNode(), Node("Top"));
  SetPanePopupTracker(nullptr);
}

TEST_F(Panes, DragsTable) {
  const std::string general = views_test::AppKey() + "\\General";
  struct DragCase {
    const char* what;
    const char* source;
    const char* over;
    int answer;  // 0: no question expected
    const char* newParent;
    std::function<void()> extra;
    const char* question;
  };
  const std::vector<DragCase> cases = {
      {"onto its own subfolder", "Lab", "Sub", 0, "Views", nullptr, nullptr},
      {"onto its own folder", "A", "Lab", 0, "Lab", nullptr, nullptr},
      {"answered No", "A", "Empty", IDNO, "Lab", nullptr, "Move the view \"A\" to the group \"Empty\"?"},
      {"over a view: into the view's folder, key moved whole", "Top", "C", IDYES, "Sub", nullptr,
       "Move the view \"Top\" to the group \"Sub\"?"},
      {"a folder moved whole", "Sub", "Empty", IDYES, "Empty", nullptr, "Move the group \"Sub\" to the group \"Empty\"?"},
      {"a stray key of that name under the target: the move fails", "B", "Empty", IDYES, "Lab",
       [] { WriteRegistryText(ViewsPath("Empty\\B"), "Stray", "yes"); }, "Move the view \"B\" to the group \"Empty\"?"},
  };
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.what);
    ClearAppKey();
    WriteStandardTree();
    WriteRegistryText(ViewsPath("Lab\\Sub\\C"), "Marker", "kept");
    WriteRegistryText(ViewsPath("Top"), "Marker", "top");
    WriteRegistryText(ViewsPath("Lab\\B"), "Marker", "b");
    if (c.extra) c.extra();
    ASSERT_EQ(Start(), kLoadViewsDone);
    ASSERT_TRUE(SettleBuilds()) << "the end of the build did not come";
    CViewNode* source = Node(c.source);
    std::unique_ptr<BoxAnswer> answer;
    if (c.answer != 0) answer = std::make_unique<BoxAnswer>(c.answer);
    bool highlighted = false;
    Drag(source->GetTreeItem(), Node(c.over)->GetTreeItem(), [&] {
      HTREEITEM target = TreeView_GetDropHilight(TreeHwnd());
      highlighted = target != nullptr;
      if (std::string(c.what).find("over a view") != std::string::npos) {
        EXPECT_EQ(target, Node("Sub")->GetTreeItem());
        ShotFrame("views_tree_drag_target_highlighted.png");
      }
    });
    EXPECT_TRUE(highlighted);
    if (answer) {
      EXPECT_TRUE(answer->Join()) << "no question came";
      EXPECT_EQ(answer->text, c.question);
    }
    EXPECT_FALSE(Tree()->IsDragging());
    EXPECT_EQ(TreeView_GetDropHilight(TreeHwnd()), nullptr);
    ASSERT_NE(source->GetParent(), nullptr);
    EXPECT_EQ(std::string(source->GetParent()->GetName()), c.newParent);
    // The tree mirrors the nodes: the source's item sits under its parent's item.
    ASSERT_NE(source->GetTreeItem(), nullptr);
    EXPECT_EQ(TreeView_GetParent(TreeHwnd(), source->GetTreeItem()), source->GetParent()->GetTreeItem());
    CString section;
    source->GetSection(section);
    EXPECT_TRUE(RegistryKeyExists(views_test::AppKey() + "\\" + std::string(section)));
    if (std::string(c.what).find("over a view") != std::string::npos) {
      EXPECT_EQ(ReadText(ViewsPath("Lab\\Sub\\Top"), "Marker"), "top");
      EXPECT_FALSE(RegistryKeyExists(ViewsPath("Top")));
    }
    if (std::string(c.what).find("folder moved") != std::string::npos) {
      EXPECT_EQ(ReadText(ViewsPath("Empty\\Sub\\C"), "Marker"), "kept");
      EXPECT_FALSE(RegistryKeyExists(ViewsPath("Lab\\Sub")));
    }
    if (std::string(c.what).find("stray") != std::string::npos) {
      // Nothing lost: the view's own key is where the node says, the stray key untouched.
      EXPECT_EQ(ReadText(ViewsPath("Lab\\B"), "Marker"), "b");
      EXPECT_EQ(ReadText(ViewsPath("Empty\\B"), "Stray"), "yes");
      EXPECT_EQ(Children(Node("Empty")), std::vector<std::string>{});
    }
    if (c.answer == IDNO) {
      EXPECT_EQ(Tree()->GetSelectedNode(), source);
    }
    DropManager();
  }
}

TEST_F(Panes, ExpandedFolderShowsTheOpenPicture) {
  WriteStandardTree();
  ASSERT_EQ(Start(), kLoadViewsDone);
  ASSERT_TRUE(SettleBuilds()) << "the end of the build did not come";
  HTREEITEM lab = Node("Lab")->GetTreeItem();
  TreeView_Expand(TreeHwnd(), lab, TVE_COLLAPSE);
  EXPECT_EQ(Tree()->ImageOf(lab), 2);
  // The drawn picture comes from the display callback: open while expanded.
  NMTVDISPINFOA info = {};
  info.hdr.hwndFrom = TreeHwnd();
  info.hdr.code = TVN_GETDISPINFOA;
  info.item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  info.item.hItem = lab;
  info.item.lParam = reinterpret_cast<LPARAM>(Node("Lab"));
  ::SendMessageA(::GetParent(TreeHwnd()), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.item.iImage, 2);
  TreeView_Expand(TreeHwnd(), lab, TVE_EXPAND);
  TreeView_Expand(TreeHwnd(), Node("Sub")->GetTreeItem(), TVE_EXPAND);
  ::SendMessageA(::GetParent(TreeHwnd()), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.item.iImage, 3);
  EXPECT_EQ(info.item.iSelectedImage, 3);
  ::InvalidateRect(TreeHwnd(), nullptr, TRUE);
  ::UpdateWindow(TreeHwnd());
  ShotFrame("views_tree_expanded_folder_open_picture.png");
}

// The list ------------------------------------------------------------------------------------

class ListPane : public Panes {
 protected:
  void StartWithRows(const char* widths = "Auto") {
    WriteView("All Print Servers", widths);
    FoundServers() = {S("bravo", "10.0.0.2", "024B45000002"), S("alpha", "10.0.0.1", "024B45000001"),
                      S("charlie", "10.0.0.3", "024B45000003")};
    ASSERT_EQ(Start(), kLoadViewsDone);
    ASSERT_TRUE(SettleBuilds()) << "the end of the build did not come";
  }
};

// The marker's pixels as the header must show them, relative to its origin.
struct Pixel {
  // Offsets from the point that MarkerOrigin returns.
  int x, y;
  // True for the button shadow colour, false for the button highlight colour.
  bool shadow;
};
// Both triangles fill an area of 8 x 7 pixels and list 26 pixels. The ascending one has its wide
// edge on top and points down, the descending one points up. No position may be listed twice, as
// the tests compare the number of matches with the length of the list.
std::vector<Pixel> MarkerPixels(bool descending) {
  std::vector<Pixel> px;
  if (!descending) {
    for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {1, 2}, {1, 3}, {2, 3}, {2, 4}, {2, 5}, {3, 5}, {3, 6}})
      px.push_back({x, y, true});
    for (int x = 0; x <= 7; ++x) px.push_back({x, 0, true});
    for (auto [x, y] : std::vector<std::pair<int, int>>{{7, 1}, {6, 1}, {6, 2}, {6, 3}, {5, 3}, {5, 4}, {5, 5}, {4, 5}, {4, 6}})
      px.push_back({x, y, false});
  } else {
    for (auto [x, y] :
         std::vector<std::pair<int, int>>{{0, 6}, {0, 5}, {1, 5}, {1, 4}, {1, 3}, {2, 3}, {2, 2}, {2, 1}, {3, 1}, {3, 0}})
      px.push_back({x, y, true});
    for (auto [x, y] :
         std::vector<std::pair<int, int>>{{7, 6}, {7, 5}, {6, 5}, {6, 4}, {6, 3}, {5, 3}, {5, 2}, {5, 1}, {4, 1}, {4, 0}})
      px.push_back({x, y, false});
    // The corners at x = 0 and x = 7 are already in the two slanted edges. Adding them here would
    // count them twice and ask for (0, 6) in both colours.
    for (int x = 1; x <= 6; ++x) px.push_back({x, 6, false});
  }
  return px;
}

// Where the marker of a header item starts, computed from the header's font and rectangle.
POINT MarkerOrigin(HWND header, int item, const char* text) {
  RECT r = {};
  Header_GetItemRect(header, item, &r);
  HDC dc = ::GetDC(header);
  // Text extents depend on the font selected into the DC, so the header's own font goes in before
  // measuring and the old one comes back before release.
  HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageA(header, WM_GETFONT, 0, 0)));
  SIZE blank = {}, withBlanks = {};
  ::GetTextExtentPoint32A(dc, " ", 1, &blank);
  const std::string shown = std::string(text) + "  ";
  ::GetTextExtentPoint32A(dc, shown.c_str(), static_cast<int>(shown.size()), &withBlanks);
  ::SelectObject(dc, old);
  ::ReleaseDC(header, dc);
  const int left = r.left + 2 + blank.cx;
  // The last start that leaves room for the 8-pixel marker and a 2-pixel margin.
  const int right = r.right - 2 - 8;
  // The marker follows the text unless the column is too short. With an item from 0 to 200, 20
  // high, a blank of 3 and a text with blanks of 70, it starts at 5 + 70 + 3 = 78, above the limit
  // of 190 not being reached, and at y = 10 - 4 = 6.
  return POINT{std::min(left + withBlanks.cx + blank.cx, static_cast<LONG>(right)), r.top + (r.bottom - r.top) / 2 - 4};
}

// The header is repainted at once, so the pixels read belong to its present state. A pixel outside
// the drawable area reads as CLR_INVALID and counts as a miss.
int MarkerMatches(HWND header, POINT origin, bool descending) {
  ::RedrawWindow(header, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  HDC dc = ::GetDC(header);
  int matches = 0;
  for (const Pixel& p : MarkerPixels(descending)) {
    const COLORREF want = ::GetSysColor(p.shadow ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
    matches += ::GetPixel(dc, origin.x + p.x, origin.y + p.y) == want;
  }
  ::ReleaseDC(header, dc);
  return matches;
}

TEST_F(ListPane, SortMarkerPixelsBothWaysAndNoneWhenNarrow) {
  StartWithRows();
  const POINT origin = MarkerOrigin(Header(), 0, "System Name");
  EXPECT_EQ(MarkerMatches(Header(), origin, false), static_cast<int>(MarkerPixels(false).size()));
  ShotFrame("views_panes_details_marker_ascending.png");
  manager->SortByColumn("System Name", TRUE);
  View()->FindColumn("System Name", TRUE);
  EXPECT_EQ(MarkerMatches(Header(), origin, true), static_cast<int>(MarkerPixels(true).size()));
  EXPECT_EQ(Column(0), (std::vector<std::string>{"charlie", "bravo", "alpha"}));
  ShotFrame("views_panes_details_marker_descending.png");
  // Too narrow for the text and " ...": an ellipsis, no triangle.
  List().SetColumnWidth(0, 22);
  const POINT narrow = MarkerOrigin(Header(), 0, "System Name");
  EXPECT_LT(MarkerMatches(Header(), narrow, true), 5);
  ShotFrame("views_panes_narrow_marker_column.png");
}

TEST_F(ListPane, DoubleClickCommandAndEnter) {
  const struct {
    DWORD stored;
    UINT command;
  } cases[] = {{0, 32774}, {32772, 32772}, {32799, 32799}, {12345, 32774}};
  StartWithRows();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    WriteDword(views_test::AppKey() + "\\General", "DoubleClick", c.stored);
    View()->SetViewManager(manager);
    ClearSeen();
    ::SendMessageA(View()->m_hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, 30));
    ::SendMessageA(View()->m_hWnd, WM_KEYDOWN, VK_RETURN, 0);
    test_pump::DispatchPending();
    EXPECT_EQ(Commands(), (std::vector<UINT>{c.command, c.command}));
  }
}

TEST_F(ListPane, ClicksOnEmptySpaceKeepTheSelection) {
  StartWithRows();
  View()->SelectItem(1);
  RECT client = {};
  ::GetClientRect(View()->m_hWnd, &client);
  // Near the lower right corner of the client area, clear of the three rows.
  const LPARAM empty = MAKELPARAM(client.right - 5, client.bottom - 5);
  ::PostMessageA(View()->m_hWnd, WM_LBUTTONUP, 0, empty);
  ::SendMessageA(View()->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, empty);
  test_pump::DispatchPending();
  EXPECT_EQ(View()->GetSelectedIndex(), 1);
  // A click on a row's label selects it.
  RECT row = {};
  // Row 2 differs from the selected row 1, so the check below sees a real change.
  ListView_GetItemRect(View()->m_hWnd, 2, &row, LVIR_LABEL);
  const LPARAM onRow = MAKELPARAM((row.left + row.right) / 2, (row.top + row.bottom) / 2);
  ::PostMessageA(View()->m_hWnd, WM_LBUTTONUP, 0, onRow);
  ::SendMessageA(View()->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, onRow);
  test_pump::DispatchPending();
  EXPECT_EQ(View()->GetSelectedIndex(), 2);
}

TEST_F(ListPane, ResizeUnderAutoWidthsStoresNothing) {
  StartWithRows();
  const std::string section = ViewsPath("All Print Servers");
  const int automatic = List().GetColumnWidth(1);
  List().SetColumnWidth(1, automatic + 60);
  HeaderNotify(HDN_ENDTRACKA, 1);
  EXPECT_EQ(ReadText(section, "ColWidths"), "Auto");
  EXPECT_EQ(ReadText(section, "Columns"), "System Name,IP Address,H/W Address");
  manager->SortAndSize();
  EXPECT_EQ(List().GetColumnWidth(1), automatic);
}

TEST_F(ListPane, HeaderDragStoresTheLayoutAndRowsMatchTheirHeaders) {
  StartWithRows("120,100,110");
  const std::string section = ViewsPath("All Print Servers");
  // Stored widths load as they are written.
  EXPECT_EQ(std::vector<int>({List().GetColumnWidth(0), List().GetColumnWidth(1), List().GetColumnWidth(2)}),
            std::vector<int>({120, 100, 110}));
  // The user drags the first header to the end.
  DragHeader({1, 2, 0}, 0);
  EXPECT_EQ(ReadText(section, "Columns"), "IP Address,H/W Address,System Name");
  const std::string widths = ReadText(section, "ColWidths");
  // Rows under matching headers: each column holds its header's texts.
  CHeaderCtrl& header = View()->GetHeader();
  for (int col = 0; col < 3; ++col) {
    const std::string name = std::string(header.GetItemText(col));
    const std::string first = std::string(List().GetItemText(0, col));
    if (name == "IP Address") {
      EXPECT_EQ(first.rfind("10.0.0.", 0), 0u) << first;
    } else if (name == "System Name") {
      EXPECT_TRUE(first == "alpha" || first == "bravo" || first == "charlie") << first;
    } else {
      EXPECT_EQ(first.rfind("024B45", 0), 0u) << first;
    }
  }
  // Saved again unchanged, the widths stay what is shown (no growth per save).
  HeaderNotify(HDN_ENDTRACKA, 1);
  EXPECT_EQ(ReadText(section, "ColWidths"), widths);
  EXPECT_EQ(widths, std::to_string(List().GetColumnWidth(0)) + "," + std::to_string(List().GetColumnWidth(1)) + "," +
                        std::to_string(List().GetColumnWidth(2)));
}

PopupStates g_listPopup;
void NoteListPopup(CMenu* popup, POINT at, CWnd* owner) {
  // NotePopup fills g_popup; the copy keeps the list's result apart from it.
  NotePopup(popup, at, owner);
  g_listPopup = g_popup;
}

TEST_F(ListPane, RightClickGivesTheListTheFocusAndOpensTheMenu) {
  StartWithRows();
  // Row 1 is selected and the focus goes to the tree, so the focus and selection checks below
  // start from a known state.
  View()->SelectItem(1);
  ::SetFocus(TreeHwnd());
  SetPanePopupTracker(&NoteListPopup);
  g_popup = PopupStates{};
  RECT client = {};
  ::GetClientRect(View()->m_hWnd, &client);
  // On empty space: the menu is for the row selected before.
  ::SendMessageA(View()->m_hWnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(client.right - 5, client.bottom - 5));
  EXPECT_TRUE(g_listPopup.shown);
  EXPECT_EQ(::GetFocus(), View()->m_hWnd);
  EXPECT_EQ(View()->GetSelectedIndex(), 1);
  EXPECT_FALSE(g_listPopup.grey[ID_PORT_VIRTUAL]);
  // On a row: that row first.
  RECT row = {};
  ListView_GetItemRect(View()->m_hWnd, 2, &row, LVIR_LABEL);
  ::SendMessageA(View()->m_hWnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM((row.left + row.right) / 2, (row.top + row.bottom) / 2));
  EXPECT_EQ(View()->GetSelectedIndex(), 2);
  SetPanePopupTracker(nullptr);
}

// Real popups on the screen: once one shows, it is saved as a picture (KES_SCREENSHOTS), its
// items are counted, and its first item is chosen with the keyboard.
HWND g_escapeTo = nullptr;
const char* g_shotName = nullptr;
int g_shownItems = -1;
void CALLBACK ChooseFirstItem(HWND, UINT, UINT_PTR id, DWORD) {
  HWND shown = ::FindWindowExA(nullptr, nullptr, "#32768", nullptr);
  if (shown == nullptr) return;
  ::KillTimer(nullptr, id);
  HMENU menu = reinterpret_cast<HMENU>(::SendMessageA(shown, MN_GETHMENU, 0, 0));
  g_shownItems = menu != nullptr ? ::GetMenuItemCount(menu) : 0;
  if (g_shotName != nullptr) ScreenShot(g_shotName);
  ::PostMessageA(g_escapeTo, WM_KEYDOWN, VK_DOWN, 1);
  ::PostMessageA(g_escapeTo, WM_KEYDOWN, VK_RETURN, 1);
}
void TrackAndChoose(CMenu* popup, POINT at, CWnd* owner) {
  ::SetTimer(nullptr, 0, 50, ChooseFirstItem);
  popup->TrackPopupMenu(TPM_RIGHTBUTTON, at.x, at.y, owner);
}

TEST_F(ListPane, APopupsChoiceReachesTheFrameThroughTheSplitter) {
  StartWithRows();
  g_escapeTo = frame->m_hWnd;
  SetPanePopupTracker(&TrackAndChoose);
  IdleUpdate();
  const struct {
    const char* pane;
    UINT first;  // the popup's first item
    int items;   // the items it shows, separators and the "New" popup counted
    const char* shot;
  } cases[] = {{"list", ID_PORT_VIRTUAL, 3, "views_list_popup.png"}, {"tree", ID_TREE_OPEN, 8, "views_tree_popup.png"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pane);
    ClearSeen();
    g_shownItems = -1;
    g_shotName = c.shot;
    if (std::string(c.pane) == "list") {
      ::SendMessageA(View()->m_hWnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(30, 30));
    } else {
      const POINT p = ItemPoint(manager->GetCurrentNode()->GetTreeItem());
      ::SendMessageA(TreeHwnd(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(p.x, p.y));
    }
    test_pump::DispatchPending();
    EXPECT_EQ(g_shownItems, c.items) << "the popup on the screen";
    EXPECT_EQ(Commands(), std::vector<UINT>{c.first});
  }
  g_shotName = nullptr;
  SetPanePopupTracker(nullptr);
}

// Faults around opening views ---------------------------------------------------------------

ViewSheetOutcome g_outcome;
// Plays the New View sheet. On Finish it does what the page would: it makes the node under the
// given parent, or under the root when there is none, stores it, and hands it to the manager,
// which keeps it. Any other result is passed back unchanged.
ViewSheetOutcome NewViewSheet(CViewManager* manager, CWnd*, int, CViewNode* parent) {
  // A copy, so that the new node's pointer does not stay in g_outcome for a later run.
  ViewSheetOutcome outcome = g_outcome;
  if (outcome.result == ID_WIZFINISH) {
    auto* node = new CViewNode("Made", 6, 16, parent != nullptr ? parent : manager->GetRootNode());
    node->SaveTypeAndIcons();
    manager->AddNode(node);
    outcome.newView = node;
  }
  return outcome;
}

TEST_F(ListPane, ANewViewsBuildRunsToItsEnd) {
  services.runSheet = &NewViewSheet;
  StartWithRows();
  g_outcome = ViewSheetOutcome{};
  g_outcome.result = ID_WIZFINISH;
  const int searches = SearchCount();
  CViewNode* made = manager->CreateView(nullptr);
  ASSERT_NE(made, nullptr);
  // The caller's selection, as the new-view commands make it.
  manager->SelectView(made, FALSE, FALSE);
  ASSERT_TRUE(SettleBuilds()) << "the end of the build did not come";
  EXPECT_EQ(SearchCount(), searches + 1);
  EXPECT_EQ(manager->GetCurrentNode(), made);
  EXPECT_EQ(List().GetItemCount(), 3);  // the new view's own search listed the servers
  EXPECT_EQ(ReadText(views_test::AppKey() + "\\General", "CurrentView"), "Made");
}

TEST_F(ListPane, AViewOpenedWithoutRebuildShowsItsOwnRecords) {
  WriteView("Second");
  // "Modify" on another view opens it without a rebuild; the sheet is then cancelled.
  services.runSheet = nullptr;
  StartWithRows();
  ASSERT_EQ(List().GetItemCount(), 3);
  manager->SelectView(Node("Second"), FALSE, FALSE);
  EXPECT_EQ(manager->ModifyView(kSheetPageFilters), IDCANCEL);
  // The second view was never built: no rows of the first view's records stay behind.
  EXPECT_EQ(List().GetItemCount(), 0);
  EXPECT_EQ(manager->GetSelectedDevice(), nullptr);
  // Back on the first view without a search: its records, keyed into its own collection.
  const int searches = SearchCount();
  manager->SelectView(Node("All Print Servers"), TRUE, FALSE);
  EXPECT_EQ(SearchCount(), searches);
  EXPECT_EQ(List().GetItemCount(), 3);
  View()->SelectItem(0);
  CDeviceRecord* record = manager->GetSelectedDevice();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(std::string(record->GetField(COLUMN_SYSTEM_NAME)), std::string(List().GetItemText(0, 0)));
}

}  // namespace
