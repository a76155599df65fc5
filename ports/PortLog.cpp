// The text of a port's log and saving it to a file.
#include "PortLog.h"

#include <cstdio>

void AppendPortLogLine(std::string& log, const char* line) {
  log += "\r\n";
  if (line) log += line;
}

std::string PortLogFileName(const char* portName) { return std::string(portName ? portName : "") + "PrtLog.txt"; }

PortLogSave SavePortLog(const char* path, const std::string& text, bool (*askOverwrite)(const char* path, void* context),
                        void* context) {
  if (!path || !path[0]) return PortLogSave::OpenFailed;
  if (FILE* existing = std::fopen(path, "rb")) {
    std::fclose(existing);
    if (askOverwrite && !askOverwrite(path, context)) return PortLogSave::Declined;
  }
  FILE* file = std::fopen(path, "wb");
  if (!file) return PortLogSave::OpenFailed;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  const bool closed = std::fclose(file) == 0;
  // A short write is a failure to save, as for a file that cannot be opened.
  return written && closed ? PortLogSave::Saved : PortLogSave::OpenFailed;
}
