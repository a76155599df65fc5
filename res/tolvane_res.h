// Resource ids of the bus-reset tool.
#ifndef KES_RES_TOLVANE_RES_H
#define KES_RES_TOLVANE_RES_H

#define IDD_TOLVANE_DIALOG 102
#define IDR_MAINFRAME 128

#endif
