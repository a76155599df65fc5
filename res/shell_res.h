// Resource identifiers of the main program's shell: frame resources, bars, tray menu, icons,
// commands and the texts of start-up, import and the status bar.
#pragma once

// Menu bar, accelerators and program icon of the main frame.
#define IDR_MAINFRAME 128
// Tools bar and view-select bar (toolbar resources with their bitmaps).
#define IDR_TOOLSBAR 129
#define IDR_VIEWSELECTBAR 154
// Notification-area menu and the notification icon's id.
#define IDR_TRAYMENU 189
// Window icons by device status.
#define IDI_STATUS_ERROR 143
#define IDI_STATUS_WARNING 144
#define IDI_STATUS_GOOD 145

// Controls of the frame's bars.
#define IDC_VIEW_COMBO 1001
#define IDC_ANIMATION 155

// Commands.
#define ID_CMD_EXIT 57665
#define ID_CMD_VIRTUAL_PORT 32772
#define ID_CMD_CONNECTION_STATUS 32774
#define ID_CMD_DELETE_PORT 32804
#define ID_CMD_NEW_VIEW 32801
#define ID_CMD_MODIFY_VIEW 32785
#define ID_CMD_SELECT_VIEWS 32803
#define ID_CMD_REFRESH_LIST 32789
#define ID_CMD_STOP 32869
#define ID_CMD_BAR_TOOLS 32873
#define ID_CMD_BAR_VIEWSELECT 32874
#define ID_CMD_BAR_STATUS 59393
#define ID_CMD_SHOW_TREE 32816
#define ID_CMD_SEARCH 32809
#define ID_CMD_NETWORK_INFO 32887
#define ID_CMD_HTTP_SESSION 32817
#define ID_CMD_OPTIONS 32892
#define ID_CMD_HELP_CONTENTS 32811
#define ID_CMD_EMAIL_SUPPORT 32882
#define ID_CMD_ABOUT 57664
#define ID_CMD_HELP_ACTIVE 57670
#define ID_CMD_UNUSED9 32842
#define ID_CMD_NEXT_PANE 32886
#define ID_CMD_TRAY_OPEN 32889
#define ID_CMD_VIEW_COMBO_PLACE 32814
#define ID_CMD_LARGE_ICONS 59409
#define ID_CMD_LIST 59410
#define ID_CMD_DETAILS 59411
#define ID_CMD_TREE_OPEN 32835
#define ID_CMD_TREE_OPEN_REFRESH 32861
#define ID_CMD_TREE_OPEN_NEW_WINDOW 32862
#define ID_CMD_TREE_MODIFY 32826
#define ID_CMD_TREE_DELETE 32827
#define ID_CMD_TREE_NEW_VIEW 32839
#define ID_CMD_TREE_NEW_FOLDER 32838

// Status-bar indicators (their texts set the panes' widths).
#define ID_INDICATOR_COUNT 59137
#define ID_INDICATOR_PROTOCOL 59138
#define ID_INDICATOR_VIEW 59139
#define ID_INDICATOR_FILTER 59140

// Texts.
#define IDS_NEED_COMMON_CONTROLS 5040
#define IDS_PROTOCOL_TCPIP 6066
#define IDS_PROTOCOL_NETWARE 6067
#define IDS_IMPORT_QUESTION 6080
#define IDS_LEGACY_IP_FILE 8003
#define IDS_LEGACY_NW_FILE 8004
#define IDS_FAILED_TO_CREATE_DOC 61700
