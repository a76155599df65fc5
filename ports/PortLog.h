// The text of a port's log and saving it to a file. Platform-free.
#pragma once

#include <string>

// Appends one log line: a line break (CR LF) first, so a log begins with an empty line and
// has no line break at its end.
void AppendPortLogLine(std::string& log, const char* line);

// Default file name of a port's saved log: "COM5PrtLog.txt" for "COM5".
std::string PortLogFileName(const char* portName);

enum class PortLogSave {
  Saved,       // the file holds the text
  Declined,    // the file existed and the user kept it
  OpenFailed   // the file could not be opened for writing; nothing written
};

// Writes text unchanged (no line-break conversion) to path, created or emptied. When the file
// exists (it opens for reading), askOverwrite(path, context) decides first; false keeps it.
PortLogSave SavePortLog(const char* path, const std::string& text, bool (*askOverwrite)(const char* path, void* context),
                        void* context);
