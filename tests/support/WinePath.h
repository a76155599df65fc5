// Test helper under Wine: the DOS path of a Unix file (Wine's drive Z: is the root).
#pragma once

#include <string>

inline std::string DosPath(const std::string& unixPath) {
  std::string dos = "Z:" + unixPath;
  for (char& c : dos)
    if (c == '/') c = '\\';
  return dos;
}
