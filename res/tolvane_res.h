// Resource ids of the bus-reset tool.
#pragma once

#define IDD_TOLVANE_DIALOG 102
#define IDR_MAINFRAME 128
