// The place where start-up meets the view manager: loading the view tree, binding it to the
// frame and the port table, and letting it go at the end of the program.
#pragma once

class CMainFrame;
class CVirtualPortTable;

// Makes the program's view manager, gives it the port table and the sheets it runs, and loads
// the view tree; 0 when loaded, nonzero when the user declined to create a first view.
int LoadViewTree(CMainFrame* frame, CVirtualPortTable* portTable);
// Binds the loaded view manager to the frame's panes, combo and bars.
void AttachViewManager(CMainFrame* frame);
// Deletes the view manager (and every device collection) once the frame is gone.
void ReleaseViewTree();
