// Loading the process-wide setting records from the branding file and the registry.
#pragma once

#include <windows.h>

#include "WinApp.h"
#include "SettingsRecords.h"

// Reads the branding file of programDirectory (ending in "\") into theBrandingInfo.
void LoadBrandingInfo(const char* programDirectory);

// The company key of the registry root: the branding's CompanyReg, else the built-in company.
CString GetRegistryCompanyKey();
// The application key of the registry root: the application title.
CString GetRegistryApplicationKey();

// One read per value of "Timeouts" and of the masks of "General\Icons", with their defaults.
void LoadProtocolTimeouts();
void LoadStatusIconMasks();
// The built-in model, the "OEM" section in registry order, then the maker's second model.
void LoadDeviceOidTable();
