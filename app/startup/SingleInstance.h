// One instance of the main program: the named mutex its first start holds for the life of the
// process, and handing a second start over to the running instance's window.
#pragma once

#include "CString.h"

// The mutex's name.
constexpr char kSingleInstanceMutex[] = "QFN";
// How long the running instance's window may take to answer.
constexpr unsigned int kIdentifyTimeoutMs = 2000;

// Creates the mutex, owned; false when another instance already holds it. The handle is kept
// (never closed): the system releases it when the process ends.
bool ClaimSingleInstance();

// Finds the top-level window of the frame's class titled frameTitle that answers WM_APP_IDENTIFY
// with our value, shows it (restored, or out of the notification area) and brings its last
// active popup to the front. False when no such window answered.
bool ActivateRunningInstance(const CString& frameTitle);
