// The string-table loader of the record texts (Windows): install it with SetRecordTextLoader.
#pragma once

#include "RecordTexts.h"

// A RecordTextLoader that reads the string table of the program's own module.
bool LoadRecordTextFromStringTable(unsigned int id, char* text, int size);
