// Test helper under Wine: the DOS path of a Unix file (Wine's drive Z: is the root), and the
// Unix path of a test's own scratch file in the build tree, seen alike from Wine and from the
// Linux peers a test starts.
#pragma once

#include <windows.h>

#include <string>

inline std::string DosPath(const std::string& unixPath) {
  std::string dos = "Z:" + unixPath;
  for (char& c : dos)
    if (c == '/') c = '\\';
  return dos;
}

#ifdef KES_TEST_SCRATCH  // the build names the folder for tests, not for benchmarks
// A Unix path for files of this test process (name, then its process id) in the build tree's
// scratch folder, which is made when missing.
inline std::string ScratchPath(const std::string& name) {
  const std::string dir = KES_TEST_SCRATCH;
  CreateDirectoryA(DosPath(dir).c_str(), nullptr);
  return dir + "/" + name + "-" + std::to_string(GetCurrentProcessId());
}
#endif
