// The place where start-up meets the view manager: loading the view tree and binding it to the
// frame and the port table. Until the view manager is part of the program these do nothing and
// report success, so start-up runs every other step as it will then.
#pragma once

class CMainFrame;
class CVirtualPortTable;

// 0 when the view tree is loaded; nonzero when the user declined to create a first view.
int LoadViewTree();
// Gives the view manager the port table and binds it to the frame's panes, combo and bars.
void AttachViewManager(CMainFrame* frame, CVirtualPortTable* portTable);
