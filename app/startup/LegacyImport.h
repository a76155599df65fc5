// The first-run import of an older version's settings files (NetWare, then TCP/IP) from a
// Windows directory into the application's registry settings.
#pragma once

#include <functional>

#include "AfxWin.h"

// Asked once per file that exists, with its full path; true to import it.
typedef std::function<bool(const CString& path)> ImportQuestion;

// For each file of windowsDirectory that exists and that the question accepts: time-outs,
// current view, model table, the views under the protocol's folder and the access list.
void ImportLegacySettings(CWinApp& app, const CString& windowsDirectory, const ImportQuestion& ask);
