// Where the program lies: its directory as the application's help file path gives it.
#pragma once

#include "CString.h"

// The program's directory up to and including its last '\' (from the help file path, which is
// the program's path with ".HLP"); empty when there is no application.
CString GetProgramDirectory();
