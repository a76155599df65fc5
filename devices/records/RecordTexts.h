// Texts that device records and reply decoding show, looked up by string id.
// The platform-free code holds the program's own English texts; the Windows program installs
// a loader that reads its string table, so that the resource script's texts are the ones shown.
#pragma once

// Copies the text of id into text (size bytes, NUL-terminated, cut to fit); false when the
// id has no text.
typedef bool (*RecordTextLoader)(unsigned int id, char* text, int size);

// Installs the loader used from now on; NULL goes back to the built-in texts.
void SetRecordTextLoader(RecordTextLoader loader);

// The text of id through the installed loader, else the built-in text; an empty text when
// neither has one.
void LoadRecordText(unsigned int id, char* text, int size);

// The built-in text of id, or NULL.
const char* BuiltInRecordText(unsigned int id);

// The ids that have a built-in text, for checks against the string table.
int BuiltInRecordTextCount();
unsigned int BuiltInRecordTextId(int index);
