// What the bitmap menu measures with: the system's menu font and the window whose context it
// measures in.
#pragma once

#include <windows.h>

// A new font from lfMenuFont of the non-client metrics (read with the record of 340 bytes,
// which every system version accepts); NULL when they cannot be read. The caller deletes it.
HFONT CreateMenuFont();
// The main window, or NULL (the screen) when there is none.
HWND MenuMeasureWindow();
