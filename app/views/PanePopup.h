// How the two panes show a prepared popup: tracked at a screen point for the right button with
// the pane's parent as owner. A test may replace the tracking to look at the prepared items.
#pragma once

#include <windows.h>

class CMenu;
class CWnd;

using PanePopupTracker = void (*)(CMenu* popup, POINT screenPoint, CWnd* owner);
// NULL restores the real tracking.
void SetPanePopupTracker(PanePopupTracker tracker);
void TrackPanePopup(CMenu* popup, POINT screenPoint, CWnd* owner);

// Item images of both popups are 17 x 17 pixels.
constexpr int kPanePopupImageSize = 17;
