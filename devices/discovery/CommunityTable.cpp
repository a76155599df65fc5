// Loading the device-access table from its profile section.
#include "CommunityTable.h"

#include <cstring>

namespace {

// Copies text into a field of size bytes; longer texts are cut to the field.
void CopyField(char* field, std::size_t size, const char* text) {
  std::strncpy(field, text, size - 1);
  // strncpy writes no terminator when the text has size - 1 or more characters, so the last byte
  // is set here.
  field[size - 1] = '\0';
}

}  // namespace

CCommunityTable::CCommunityTable() : m_discoveryPort(DiscoveryWire::kDefaultPort) {}

CCommunityTable::~CCommunityTable() { RemoveAll(); }

void CCommunityTable::RemoveAll() {
  // The table owns its entries, so pointers obtained from GetAt dangle after this.
  for (DeviceTarget* entry : m_entries) delete entry;
  m_entries.clear();
}

void CCommunityTable::AddEntry(const CString& section, const CString& name) {
  CWinApp* app = AfxGetApp();
  CString getCommunity = app->GetProfileString(section, name + kCommunityGetSuffix, kCommunityDefault);
  CString setCommunity = app->GetProfileString(section, name + kCommunitySetSuffix, kCommunityDefault);
  DeviceTarget* entry = new DeviceTarget();
  CopyField(entry->address, sizeof entry->address, name);
  CopyField(entry->getCommunity, sizeof entry->getCommunity, getCommunity);
  CopyField(entry->setCommunity, sizeof entry->setCommunity, setCommunity);
  m_entries.push_back(entry);
}

void CCommunityTable::Load(const char* section) {
  if (m_loadedSection == section) return;
  RemoveAll();
  m_loadedSection = section;

  // Added before the list is read, so index 0 exists even when the list is empty.
  AddEntry(m_loadedSection, kCommunityDefaultEntry);
  CString list = AfxGetApp()->GetProfileString(m_loadedSection, kCommunityAllValue, "");
  // Each pass takes the text before the first comma: "a,b" gives "a", then "b", whose pass empties
  // the list and ends the loop. A trailing comma adds no entry.
  while (!list.IsEmpty()) {
    CString name;
    int comma = list.Find(',');
    if (comma < 0) {
      name = list;
      list.Empty();
    } else {
      name = list.Left(comma);
      list = list.Mid(comma + 1);
    }
    AddEntry(m_loadedSection, name);
  }
  m_discoveryPort = static_cast<int>(
      AfxGetApp()->GetProfileInt(m_loadedSection, kDiscoveryPortValue, DiscoveryWire::kDefaultPort));
}
