// Ids of the view manager's and its two panes' resources: the list and tree pictures and texts.
#pragma once

// Row and tree pictures.
#define IDB_LIST_LARGE 26019
#define IDB_LIST_SMALL 26018
#define IDB_LIST_STATE 132
#define IDB_VIEW_TREE 139

// Texts.
#define IDS_MODIFY_VIEW_CAPTION 3700
#define IDS_NO_REFRESH_TIMER 5506
#define IDS_CREATE_FIRST_VIEW 5511
#define IDS_VIEWS_ROOT 6000
#define IDS_VALUE_TYPE 6001
#define IDS_VALUE_ICONS 6002
#define IDS_MOVE_NODE_QUESTION 6003
#define IDS_KIND_VIEW 6004
#define IDS_KIND_GROUP 6005
#define IDS_DELETE_NODE_QUESTION 6006
#define IDS_REBUILDING_CONFIGURATION 6100
