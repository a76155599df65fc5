// The whole framework for Windows code: Win32 headers, the platform-free core, windows,
// dialogs, controls, drawing, threads, the application object, command routing, frames,
// control bars, splitter, views and documents, property sheets.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "Afx.h"
#include "CmdTarget.h"
#include "CommonControls.h"
#include "ControlBars.h"
#include "Controls.h"
#include "Dialog.h"
#include "DocTemplate.h"
#include "Document.h"
#include "Frame.h"
#include "Gdi.h"
#include "GdiObjects.h"
#include "Geometry.h"
#include "ImageList.h"
#include "Menu.h"
#include "PropertySheet.h"
#include "Splitter.h"
#include "View.h"
#include "WinApp.h"
#include "Wnd.h"
