// The panes' popup tracking and its test seam.
#include "PanePopup.h"

#include "Menu.h"
#include "Wnd.h"

namespace {

void TrackForReal(CMenu* popup, POINT screenPoint, CWnd* owner) {
  popup->TrackPopupMenu(TPM_RIGHTBUTTON, screenPoint.x, screenPoint.y, owner);
}

PanePopupTracker g_tracker = &TrackForReal;

}  // namespace

// Null puts TrackForReal back, so g_tracker is never null and TrackPanePopup can call it
// unchecked. The choice holds for both panes until the next call.
void SetPanePopupTracker(PanePopupTracker tracker) { g_tracker = tracker != nullptr ? tracker : &TrackForReal; }

void TrackPanePopup(CMenu* popup, POINT screenPoint, CWnd* owner) {
  if (popup != nullptr) g_tracker(popup, screenPoint, owner);
}
