// The TCP/IP device-access table: community names per address or pattern, and the discovery port.
#pragma once

#include <vector>

#include "DeviceTarget.h"
#include "DiscoveryWire.h"
#include "WinApp.h"

// Names of the section's values and their built-in defaults.
constexpr char kCommunityDefaultEntry[] = "<Default>";
constexpr char kCommunityGetSuffix[] = "Get";
constexpr char kCommunitySetSuffix[] = "Set";
constexpr char kCommunityAllValue[] = "All";
constexpr char kCommunityDefault[] = "morsel";
constexpr char kDiscoveryPortValue[] = "DiscoveryPort";

class CCommunityTable {
 public:
  CCommunityTable();
  ~CCommunityTable();
  CCommunityTable(const CCommunityTable&) = delete;
  CCommunityTable& operator=(const CCommunityTable&) = delete;

  // Reads the profile section into the table, unless that section is the one loaded already.
  void Load(const char* section);
  int GetDiscoveryPort() const { return m_discoveryPort; }
  void RemoveAll();

  int GetCount() const { return static_cast<int>(m_entries.size()); }
  // Entry 0 is the default entry after every load.
  const DeviceTarget* GetAt(int index) const { return m_entries[index]; }

 private:
  void AddEntry(const CString& section, const CString& name);

  std::vector<DeviceTarget*> m_entries;  // owned
  int m_discoveryPort;
  CString m_loadedSection;
};
