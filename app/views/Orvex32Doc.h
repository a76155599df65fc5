// The main program's one document, which the frame's two panes show.
#pragma once

#include "AfxWin.h"

class COrvex32Doc : public CDocument {};
