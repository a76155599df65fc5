// The device list pane of the main window (the splitter's right pane): a list control view.
#pragma once

#include "AfxWin.h"

class COrvex32View : public CListView {};
