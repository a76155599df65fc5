// Branding texts from the branding file; time-outs, status masks and the model table from the registry.
#include "Settings.h"

#include <cstring>

#include "StatusIconMasks.h"
#include "settings_res.h"

namespace {

// An "OEM" model names no second model when its string is this.
constexpr char kNoOwnModel[] = "*";
// Guard against a registry that keeps answering errors other than "no more items".
constexpr DWORD kMaxOemValuesScanned = 4096;

// A missing file or key reads as empty, which callers use as the sign to fall back.
CString ReadBrandingValue(const CString& iniPath, const char* key) {
  char value[kBrandingValueSize];
  GetPrivateProfileStringA(kBrandingSection, key, "", value, sizeof value, iniPath);
  return CString(value);
}

int ReadInt(const char* section, const char* value, int defaultValue) {
  return static_cast<int>(AfxGetApp()->GetProfileInt(section, value, defaultValue));
}

}  // namespace

// Must run before GetRegistryCompanyKey, which looks at companyReg; start-up therefore loads the
// branding first and sets the registry root afterwards.
void LoadBrandingInfo(const char* programDirectory) {
  CString directory(programDirectory);
  CString iniPath = directory + kBrandingFileName;
  BrandingInfo& b = theBrandingInfo;
  b.programName = ReadBrandingValue(iniPath, kBrandingProgramName);
  b.companyName = ReadBrandingValue(iniPath, kBrandingCompanyName);
  b.supportEmail = ReadBrandingValue(iniPath, kBrandingSupportEmail);
  b.companyHttp = ReadBrandingValue(iniPath, kBrandingCompanyHttp);
  b.companyAvi = ReadBrandingValue(iniPath, kBrandingCompanyAvi);
  // An empty name stays empty; with the directory in front it would look like a configured file.
  if (!b.companyAvi.IsEmpty()) b.companyAvi = directory + b.companyAvi;
  b.companyBmp = ReadBrandingValue(iniPath, kBrandingCompanyBmp);
  if (!b.companyBmp.IsEmpty()) b.companyBmp = directory + b.companyBmp;
  b.companyReg = ReadBrandingValue(iniPath, kBrandingCompanyReg);
}

CString GetRegistryCompanyKey() {
  if (!theBrandingInfo.companyReg.IsEmpty()) return theBrandingInfo.companyReg;
  return LoadText(IDS_COMPANY_REGISTRY_KEY);
}

CString GetRegistryApplicationKey() { return LoadText(IDS_APPLICATION_TITLE); }

// Reads below the application's registry root, so the root must be set first. Start-up also runs
// the first-run import before this, so that imported time-outs take effect at once.
void LoadProtocolTimeouts() {
  ProtocolTimeouts& t = theProtocolTimeouts;
  t.getTimeout = ReadInt(kSectionTimeouts, kValueGetTimeout, kDefaultGetTimeout);
  t.setTimeout = ReadInt(kSectionTimeouts, kValueSetTimeout, kDefaultSetTimeout);
  t.resetTimeout = ReadInt(kSectionTimeouts, kValueResetTimeout, kDefaultResetTimeout);
  t.snmpRetry = ReadInt(kSectionTimeouts, kValueSnmpRetry, kDefaultSnmpRetry);
  t.broadcast = ReadInt(kSectionTimeouts, kValueBroadcast, kDefaultBroadcast);
  t.maxBroadcast = ReadInt(kSectionTimeouts, kValueMaxBroadcast, kDefaultMaxBroadcast);
}

void LoadStatusIconMasks() {
  StatusIconMasks masks;
  masks.warning =
      AfxGetApp()->GetProfileInt(kSectionIcons, kValueWarningMask, kDefaultStatusWarningMask);
  masks.error =
      AfxGetApp()->GetProfileInt(kSectionIcons, kValueErrorMask, kDefaultStatusErrorMask);
  SetStatusIconMasks(masks);
}

// Clearing first lets a repeated call rebuild the table instead of adding to it. Rows go in until
// the table is full, so the built-in model has first claim on the space and the second model the
// last.
void LoadDeviceOidTable() {
  DeviceOidTable& table = theDeviceOidTable;
  table.Clear();
  CString oidPrefix = LoadText(IDS_OEM_OID_PREFIX);
  table.AddRow(LoadText(IDS_BUILTIN_OEM_MODEL), oidPrefix);

  if (HKEY key = AfxGetApp()->GetSectionKey(kSectionOem)) {
    // Unusable values are skipped with continue, so the index counts values looked at, not rows
    // added, and its bound ends the loop even if the end of the list is never reported.
    for (DWORD index = 0; !table.IsFull() && index < kMaxOemValuesScanned; ++index) {
      char name[kOemModelSize];
      BYTE data[kOemOidPrefixSize];
      std::memset(name, 0, sizeof name);
      std::memset(data, 0, sizeof data);
      // RegEnumValueA overwrites both sizes with the lengths it found, so they are set again for
      // each value.
      DWORD nameSize = sizeof name, dataSize = sizeof data, type = 0;
      LONG result = RegEnumValueA(key, index, name, &nameSize, nullptr, &type, data, &dataSize);
      if (result == ERROR_NO_MORE_ITEMS) break;
      if (result != ERROR_SUCCESS || type != REG_SZ) continue;
      // The data must hold its terminator inside the field: 49 characters at most.
      if (dataSize == 0 || dataSize > sizeof data || data[dataSize - 1] != '\0') {
        // Registry text may lack its terminator. Data that fills the buffer leaves no room for one
        // and is skipped; shorter data gets it right after the last byte, so 5 bytes put it at
        // data[5].
        if (dataSize >= sizeof data) continue;
        data[dataSize] = '\0';
      }
      table.AddRow(name, reinterpret_cast<const char*>(data));
    }
    RegCloseKey(key);
  }

  CString ownModel = LoadText(IDS_OWN_OEM_MODEL);
  // Shares the built-in model's OID prefix, and is left out when the registry rows have already
  // filled the table.
  if (ownModel != kNoOwnModel && !table.IsFull()) table.AddRow(ownModel, oidPrefix);
}
