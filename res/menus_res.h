// Ids of the popup menus of the view tree and the device list, of the two toolbars whose
// button images they show, and of the commands on them.
#pragma once

#define IDR_TOOLS_TOOLBAR 129
#define IDR_TREE_POPUP 135
#define IDR_LIST_POPUP 141
#define IDR_TREE_TOOLBAR 168

#define ID_PORT_VIRTUAL 32772
#define ID_PORT_STATUS 32774
#define ID_PORT_DELETE_BY_NUMBER 32804
#define ID_TREE_SPARE 32806
#define ID_TOOLS_SEARCH 32809
#define ID_HELP_CONTENTS 32811
#define ID_TREE_MODIFY 32826
#define ID_TREE_DELETE 32827
#define ID_TREE_OPEN 32835
#define ID_TREE_NEW_FOLDER 32838
#define ID_TREE_NEW_VIEW 32839
#define ID_TREE_OPEN_REFRESH 32861
#define ID_TREE_OPEN_NEW_WINDOW 32862
#define ID_EXIT 57665
#define ID_LIST_LARGE_ICONS 59409
#define ID_LIST_SMALL_LIST 59410
#define ID_LIST_DETAILS 59411
