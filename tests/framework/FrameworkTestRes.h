// Resource ids of the framework tests' own dialog and strings.
#pragma once
// Defines the numbers by which the tests load their resources and by which controls and commands
// are told apart.
#define IDD_FW_TEST 300
#define IDC_FW_NAME 301
#define IDC_FW_COUNT 302
#define IDC_FW_CHECK 303
// The three radio buttons have consecutive ids and are exchanged as positions 0 to 2 of one group.
#define IDC_FW_RADIO1 304
#define IDC_FW_RADIO2 305
#define IDC_FW_RADIO3 306
#define IDC_FW_COMBO 307
#define IDS_FW_HELLO 310
#define IDS_FW_FORMAT 311

#define IDR_FW_FRAME 320
#define ID_FW_VIEW 32001
#define ID_FW_SHARED 32002
#define ID_FW_DOC 32003
#define ID_FW_FRAME 32004
#define ID_FW_APP 32005
#define ID_FW_DOC_DISABLED 32006
#define ID_FW_FRAME_DISABLED 32007
#define ID_FW_VIEW_CHECK 32008
#define ID_FW_RULE_ORDER 32009
#define ID_FW_UNKNOWN 32010

#define IDD_FW_PAGE1 330
#define IDD_FW_PAGE2 331
#define IDC_FW_PAGE_TEXT 332
#define IDC_FW_PAGE_CHECK 333

#define IDR_FW_TOOLBAR 340
#define ID_FW_PANE 32011
