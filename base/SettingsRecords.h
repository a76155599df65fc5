// The process-wide setting records that start-up loads: branding, time-outs and the model table.
// Platform-free: the records and their globals; Settings.h fills them (and the status masks of
// StatusIconMasks.h) from the branding file and the registry.
#pragma once

#include "SettingsNames.h"
#include "CString.h"

// The branding texts of the branding file; all empty until start-up reads it.
struct BrandingInfo {
  CString programName;   // "PorgramName"
  CString companyName;   // "CompanyName"
  CString supportEmail;  // "SupportEmail"
  CString companyHttp;   // "CompanyHttp"
  CString companyAvi;    // "CompanyAvi", with the program directory in front
  CString companyBmp;    // "CompanyBmp", with the program directory in front
  CString companyReg;    // "CompanyReg"
};

// Section "Timeouts", in the order of its values.
struct ProtocolTimeouts {
  int getTimeout = kDefaultGetTimeout;      // 1/100 s
  int setTimeout = kDefaultSetTimeout;      // 1/100 s
  int resetTimeout = kDefaultResetTimeout;  // s
  int snmpRetry = kDefaultSnmpRetry;
  int broadcast = kDefaultBroadcast;  // ms
  int maxBroadcast = kDefaultMaxBroadcast;
};

// Enterprise OID prefix per device model.
constexpr int kDeviceOidTableRows = 8;

struct DeviceOidRow {
  char model[kOemModelSize];
  char oidPrefix[kOemOidPrefixSize];
};

struct DeviceOidTable {
  int count = 0;
  DeviceOidRow rows[kDeviceOidTableRows] = {};

  void Clear() { count = 0; }
  bool IsFull() const { return count >= kDeviceOidTableRows; }
  // Adds a row when the table has room and both texts fit their fields.
  bool AddRow(const char* model, const char* oidPrefix);
};

// The section of the rebar band at position band (1 to kControlBarCount).
CString GetControlBarSection(int band);

// The default main window rectangle: kDefaultWindowWidth x kDefaultWindowHeight centred on a
// desktop of the given size (integer halves rounded towards zero).
struct WindowRectangle {
  int left, top, right, bottom;
};
WindowRectangle GetDefaultWindowRectangle(int desktopWidth, int desktopHeight);

extern BrandingInfo theBrandingInfo;
extern ProtocolTimeouts theProtocolTimeouts;
extern DeviceOidTable theDeviceOidTable;
