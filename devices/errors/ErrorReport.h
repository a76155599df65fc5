// The program's one error box and error log, for a pair of codes each with its error class.
#pragma once

#include <windows.h>

#include "ErrorClass.h"

// Shows the box for the two codes (and appends its line to the error log when "General" "Log"
// was 1 at the first report of the process): the box's result, or 0 when nothing was shown.
// A pair that stands for the user's Cancel shows and logs nothing.
int ReportError(UINT code1, ErrorClass class1, UINT code2, ErrorClass class2, BOOL show);

// The string-table text of id from the program's resources; false when it has none.
bool LoadStringText(unsigned int id, std::string* text);
