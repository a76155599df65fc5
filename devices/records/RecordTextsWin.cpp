// The record texts from the program's own string table, for SetRecordTextLoader at start-up.
#include <windows.h>

#include "RecordTextsWin.h"

bool LoadRecordTextFromStringTable(unsigned int id, char* text, int size) {
  return size > 0 && LoadStringA(GetModuleHandleA(nullptr), id, text, size) > 0;
}
