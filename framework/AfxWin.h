// The whole framework for Windows code: Win32 headers, the platform-free core, windows,
// dialogs, controls, drawing, threads, the application object and command routing.
#ifndef KES_FRAMEWORK_AFXWIN_H
#define KES_FRAMEWORK_AFXWIN_H

#include <windows.h>
#include <commctrl.h>

#include "Afx.h"
#include "CmdTarget.h"
#include "Controls.h"
#include "Dialog.h"
#include "Gdi.h"
#include "Geometry.h"
#include "WinApp.h"
#include "Wnd.h"

#endif
