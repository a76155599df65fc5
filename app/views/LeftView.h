// The view tree pane of the main window (the splitter's left pane): a tree control view.
#pragma once

#include "AfxWin.h"

class CLeftView : public CTreeView {};
