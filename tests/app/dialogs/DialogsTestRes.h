// Resource ids of the small dialogs' tests: a dialog with link statics.
#pragma once
#define IDD_LINK_TEST 900
#define IDC_LINK_TEXT 901
#define IDC_LINK_EMPTY 902
#define IDC_LINK_PICTURE 903
