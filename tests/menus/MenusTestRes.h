// Test-only resources of the menus tests: a popup with mnemonics, faulty toolbars and templates.
#pragma once

#define IDR_TEST_MNEMONICS 900
#define ID_TEST_ALPHA 901
#define ID_TEST_BETA 902
#define ID_TEST_BRAVO 903
#define ID_TEST_PLAIN 904
#define IDR_TEST_NO_BITMAP 910
#define IDR_TEST_HEADER_ONLY 920
#define IDR_TEST_TEXT_CUT 921
#define IDR_TEST_POPUP_OPEN 922
#define IDR_TEST_OFFSET_PAST 923
#define IDR_TEST_MISSING 999
