// Reading the older settings files and writing what they hold into the registry settings.
#include "LegacyImport.h"

#include <vector>

#include "LegacyImportRules.h"
#include "SettingsNames.h"
#include "ViewRegistryNames.h"
#include "shell_res.h"

namespace {

// Copies the settings of older private-profile files into the registry, driven by a table whose
// rows name a file and supply its protocol's folder, view type, access section and name column.
// ImportLegacySettings finds and offers each file, ImportFile copies its general sections and
// passes the views to ImportViews, and small readers wrap the Windows profile calls. Time-outs,
// current view and model entries of both files go to the same registry sections, so where both set
// a value, the TCP/IP file, imported last, wins.
struct LegacyFile {
  UINT fileNameId;
  UINT folderNameId;
  int folderIcons;
  int viewType;
  const char* accessSection;
  const char* nameColumn;
};

// NetWare first, then TCP/IP.
const LegacyFile kFiles[] = {
    {IDS_LEGACY_NW_FILE, IDS_PROTOCOL_NETWARE, 12, static_cast<int>(kViewTypeNetWare), kSectionAccessNw, "NW Name"},
    {IDS_LEGACY_IP_FILE, IDS_PROTOCOL_TCPIP, 14, static_cast<int>(kViewTypeTcpIp), kSectionAccessIp, "System Name"},
};
constexpr int kImportedViewIcons = 0x100010;
constexpr int kDefaultDiscoveryPort = 4201;
// Text limits of the file's values (characters, without the terminator).
constexpr int kCurrentViewLimit = 254;
constexpr int kTextLimit = 255;
constexpr int kSortLimit = 254;
const char* const kImportedTimeouts[] = {kValueGetTimeout, kValueSetTimeout, kValueResetTimeout, kValueSnmpRetry,
                                         kValueMaxBroadcast};

// Asks for no access rights, so the test needs no read permission; a directory of that name does
// not count, because CreateFile opens one only with a special flag.
bool FileExists(const CString& path) {
  HANDLE h = ::CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(h);
  return true;
}

// A missing key and an empty value both come back as "", which the callers take as "nothing to
// import". The extra byte holds the terminator, so a longer value is cut to limit characters.
CString ReadText(const CString& path, const char* section, const char* key, int limit) {
  std::vector<char> buffer(static_cast<size_t>(limit) + 1);
  DWORD n = ::GetPrivateProfileStringA(section, key, "", buffer.data(), static_cast<DWORD>(buffer.size()), path);
  return CString(buffer.data(), static_cast<int>(n));
}

// A whole list (key names, or a section's lines), however long: the buffer grows until it fits.
std::vector<CString> ReadList(const CString& path, const char* section, bool keysOnly) {
  for (DWORD size = 1024;; size *= 2) {
    std::vector<char> buffer(size);
    DWORD n = keysOnly ? ::GetPrivateProfileStringA(section, nullptr, "", buffer.data(), size, path)
                       : ::GetPrivateProfileSectionA(section, buffer.data(), size, path);
    // For a list that does not fit, the profile calls return size - 2, so only a smaller count
    // proves it complete: 1022 in a 1024-byte buffer means another try with 2048. At 64 MB the
    // list is taken as it is, which ends the loop.
    if (n + 2 < size || size >= (1u << 26)) return SplitStringList(buffer.data(), n);
  }
}

UINT ReadInt(const CString& path, const char* section, const char* key, int fallback) {
  return ::GetPrivateProfileIntA(section, key, fallback, path);
}

void ImportViews(CWinApp& app, const CString& path, const LegacyFile& file, const CString& folder) {
  for (const CString& name : ReadList(path, "AllViews", true)) {
    if (!IsImportableViewName(name)) continue;
    const CString key = CString(kSectionViews) + "\\" + folder + "\\" + name;
    const CString section = "View:" + name;
    // A type already in the registry keeps its type and icons; the values below are still
    // overwritten by those the file holds.
    if (app.GetProfileInt(key, kViewValueType, 0) == 0) {
      app.WriteProfileInt(key, kViewValueType, file.viewType);
      app.WriteProfileInt(key, kViewValueIcons, kImportedViewIcons);
    }
    for (const char* value : {kViewValueFilter, kViewValueFilterValue}) {
      const CString text = ReadText(path, section, value, kTextLimit);
      if (!text.IsEmpty()) app.WriteProfileString(key, value, text);
    }
    const CString sort = ReadText(path, section, kViewValueSort, kSortLimit);
    // The registry form of a sort column starts with ">": "IP Address" is stored as ">IP Address".
    if (!sort.IsEmpty()) app.WriteProfileString(key, kViewValueSort, ">" + sort);
    const CString columns = ReadText(path, section, kViewValueColumns, kTextLimit);
    if (!columns.IsEmpty()) app.WriteProfileString(key, kViewValueColumns, ReplaceNameColumn(columns, file.nameColumn));
    for (const char* value : {kViewValueRefresh, kViewValueNetSearchBuild, kViewValueListBuild}) {
      const UINT number = ReadInt(path, section, value, 0);
      if (number != 0) app.WriteProfileInt(key, value, static_cast<int>(number));
    }
    // Devices are numbered without gaps from Dev0, and the first absent or empty one ends the
    // list: with Dev0, Dev1 and Dev3, only the first two are copied.
    for (int i = 0;; ++i) {
      CString dev;
      dev.Format("Dev%i", i);
      const CString text = ReadText(path, section, dev, kTextLimit);
      if (text.IsEmpty()) break;
      app.WriteProfileString(key, dev, text);
    }
  }
}

void ImportFile(CWinApp& app, const CString& path, const LegacyFile& file) {
  // Section and value names are the same in the file and the registry. Zero stands for "absent"
  // here, so it never replaces a registry value.
  for (const char* value : kImportedTimeouts) {
    const UINT number = ReadInt(path, kSectionTimeouts, value, 0);
    if (number != 0) app.WriteProfileInt(kSectionTimeouts, value, static_cast<int>(number));
  }
  const CString current = ReadText(path, kSectionGeneral, kValueCurrentView, kCurrentViewLimit);
  if (!current.IsEmpty()) app.WriteProfileString(kSectionGeneral, kValueCurrentView, current);

  // This needs whole "key=value" lines rather than key names, hence false for keysOnly.
  for (const auto& entry : TakeOemEntries(ReadList(path, kSectionOem, false)))
    app.WriteProfileString(kSectionOem, entry.first, entry.second);

  const CString folder = LoadText(file.folderNameId);
  const CString folderKey = CString(kSectionViews) + "\\" + folder;
  // The folder needs its own type and icons besides the views below it; a folder that already has
  // a type is left alone.
  if (app.GetProfileInt(folderKey, kViewValueType, 0) == 0) {
    app.WriteProfileInt(folderKey, kViewValueType, static_cast<int>(kViewTypeFolder));
    app.WriteProfileInt(folderKey, kViewValueIcons, file.folderIcons);
  }
  ImportViews(app, path, file, folder);

  for (const CString& key : ReadList(path, "Access", true)) {
    // The port is stored as a number, since start-up reads it with GetProfileInt; the other access
    // entries stay text.
    if (key == "DiscoveryPort") {
      const UINT port = ReadInt(path, "Access", key, kDefaultDiscoveryPort);
      if (port != 0) app.WriteProfileInt(file.accessSection, key, static_cast<int>(port));
    } else {
      const CString text = ReadText(path, "Access", key, kTextLimit);
      if (!text.IsEmpty()) app.WriteProfileString(file.accessSection, key, text);
    }
  }
}

}  // namespace

void ImportLegacySettings(CWinApp& app, const CString& windowsDirectory, const ImportQuestion& ask) {
  for (const LegacyFile& file : kFiles) {
    CString path;
    // The path must be complete: the profile calls look up a bare file name in the Windows
    // directory, whatever directory the caller passed.
    path.Format("%s\\%s", static_cast<LPCTSTR>(windowsDirectory), static_cast<LPCTSTR>(LoadText(file.fileNameId)));
    if (!FileExists(path)) continue;
    if (!ask(path)) continue;
    ImportFile(app, path, file);
  }
}
