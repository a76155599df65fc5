// Device records (field table, port selection, clearing, error levels, field widths) and the column catalogue.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "DeviceColumns.h"
#include "IpDeviceRecord.h"

namespace {

// Pins down the record kept for one device and the catalogue of list columns, with no network
// involved. Records are built without platform services, filled directly through their public
// arrays and read back through GetField, GetErrorLevel and the level texts. The ids given to
// GetField are the column ids of the catalogue, and for the port columns the result depends on the
// port selected last. Status masks and column widths belong to the whole process, so a test that
// changes them puts the old values back. LoadColumnNames runs before the catalogue's names are
// used.
TEST(DeviceRecord, NewRecordHasNoReplyAndShowsError) {
  CIpDeviceRecord r(nullptr);
  // An IP record has nothing to show in these columns and returns null, not an empty string, so
  // callers must check before using the text.
  for (int id : {1, 5, 11, 12, 13}) EXPECT_EQ(r.GetField(id), nullptr) << id;
  for (int id : {0, 2, 3, 4, 6, 7, 8, 9, 10, 14, 15, 16, 17, 18, 19, 20, 24, 28}) EXPECT_NE(r.GetField(id), nullptr) << id;
  // Valid ids run from 0 to 28; ids on either side give null as well.
  EXPECT_EQ(r.GetField(-1), nullptr);
  EXPECT_EQ(r.GetField(29), nullptr);
  EXPECT_EQ(r.GetField(255), nullptr);
  EXPECT_STREQ(r.GetField(COLUMN_HW_ADDRESS), "");
  EXPECT_FALSE(r.HasReplied());
  EXPECT_FALSE(r.IsConfigured());
  EXPECT_EQ(r.GetPortCount(), 1);
  EXPECT_EQ(r.GetSelectedPort(), 0);
  // This start value lies within the default error mask 0x30000, which is why a record without a
  // reply has level 3.
  EXPECT_EQ(r.m_statusBits, 0x20000u);
  EXPECT_EQ(r.GetErrorLevel(0), 3);
  EXPECT_EQ(r.GetDeviceAddress().protocol, 2);
  EXPECT_EQ(r.GetDeviceAddress().address, r.m_ipAddress);
  // Without platform services a query finds nothing.
  EXPECT_EQ(r.SetAddressAndQuery("127.0.0.1"), -1);
  // The address is stored even though the query failed.
  EXPECT_STREQ(r.GetField(COLUMN_IP_ADDRESS), "127.0.0.1");
}

TEST(DeviceRecord, SelectPortMovesThePortFields) {
  CIpDeviceRecord r(nullptr);
  for (int p = 0; p < 6; ++p) {
    CDeviceRecord::StoreText(r.m_portName[p], ("name" + std::to_string(p)).c_str());
    CDeviceRecord::StoreText(r.m_portStatusText[p], ("level" + std::to_string(p)).c_str());
    CDeviceRecord::StoreText(r.m_portNumber[p], std::to_string(p + 1).c_str());
  }
  CDeviceRecord::StoreText(r.m_serverStatusText, "server");
  EXPECT_STREQ(r.GetField(14), "level0");  // the new record selects port 0
  // -1 selects the server: column 14 switches to the server's text, while the port columns and
  // GetSelectedPort fall back to port 0.
  r.SelectPort(-1);
  EXPECT_STREQ(r.GetField(14), "server");
  EXPECT_STREQ(r.GetField(15), "name0");
  EXPECT_EQ(r.GetSelectedPort(), 0);
  r.SelectPort(4);
  EXPECT_STREQ(r.GetField(14), "level4");
  EXPECT_STREQ(r.GetField(15), "name4");
  // Selection counts ports from 0, but the number texts stored above count from 1, so port 4 shows
  // "5".
  EXPECT_STREQ(r.GetField(19), "5");
  // These compare pointers, not texts: the fields are still empty, so equal text would not prove
  // that the right port was chosen. They also show that GetField returns the record's own buffer.
  EXPECT_EQ(r.GetField(16), r.m_portStatus[4]);
  EXPECT_EQ(r.GetField(17), r.m_printerId[4]);
  EXPECT_EQ(r.GetField(18), r.m_virtualPort[4]);
  // Only -1 to 5 are accepted; other values leave the selection as it was.
  r.SelectPort(6);
  r.SelectPort(-2);
  EXPECT_EQ(r.GetSelectedPort(), 4);
  EXPECT_STREQ(r.GetField(15), "name4");
}

// SetPortName fills m_virtualPort, the text of column 18, and not m_portName.
TEST(DeviceRecord, SetPortNameKeepsFifteenCharacters) {
  CIpDeviceRecord r(nullptr);
  // Ports outside 0 to 5 are ignored, so no entry may change.
  r.SetPortName(6, "COM9");
  r.SetPortName(-1, "COM9");
  for (int p = 0; p < 6; ++p) EXPECT_STREQ(r.m_virtualPort[p], "");
  r.SetPortName(2, "12345678901234567890");
  EXPECT_STREQ(r.m_virtualPort[2], "123456789012345");
  r.SetPortName(2, "COM12");
  EXPECT_STREQ(r.m_virtualPort[2], "COM12");
}

TEST(DeviceRecord, ClearKeepsAddressCommunitiesAndFlags) {
  CIpDeviceRecord r(nullptr);
  CDeviceRecord::StoreText(r.m_ipAddress, "10.0.0.1");
  CDeviceRecord::StoreText(r.m_subnetMask, "255.0.0.0");
  CDeviceRecord::StoreText(r.m_hardwareAddress, "024B45000001");
  CDeviceRecord::StoreText(r.m_getCommunity, "public");
  CDeviceRecord::StoreText(r.m_systemName, "name");
  CDeviceRecord::StoreText(r.m_location, "hall");
  CDeviceRecord::StoreText(r.m_portDescription[5], "desc");
  r.m_statusBits = 0;
  r.m_portStatusBits[1] = 0x40;
  r.m_replied = TRUE;
  r.m_configured = TRUE;
  // The qualified call runs the base class part alone, which leaves the hardware address and
  // subnet mask in place.
  r.CDeviceRecord::Clear();
  EXPECT_STREQ(r.m_hardwareAddress, "024B45000001");
  EXPECT_STREQ(r.m_subnetMask, "255.0.0.0");
  EXPECT_STREQ(r.m_systemName, "");
  EXPECT_STREQ(r.m_location, "");
  EXPECT_STREQ(r.m_portDescription[5], "");
  // Clearing goes back to the start value of a new record, not to 0, so the record shows an error
  // again.
  EXPECT_EQ(r.m_statusBits, 0x20000u);
  EXPECT_EQ(r.m_portStatusBits[1], 0u);
  // The IP record's own Clear also empties the hardware address and subnet mask, but keeps what is
  // needed to ask the device again: its address and communities.
  r.Clear();
  EXPECT_STREQ(r.m_hardwareAddress, "");
  EXPECT_STREQ(r.m_subnetMask, "");
  EXPECT_STREQ(r.m_ipAddress, "10.0.0.1");
  EXPECT_STREQ(r.m_getCommunity, "public");
  EXPECT_TRUE(r.HasReplied());
  EXPECT_TRUE(r.IsConfigured());
}

TEST(DeviceRecord, ErrorLevelsFromStatusAndPortWords) {
  const StatusIconMasks defaults;
  EXPECT_EQ(defaults.warning, 0x23E1u);
  EXPECT_EQ(defaults.error, 0x30000u);
  // The server level is the worst of the server word and the port words; a port's level is the
  // worst of the server word and its own. With status 0x1 and port word 0x10000, the server and
  // port 3 get 4, while port 1 gets 2 from the server word. 0x1000 is in neither default mask and
  // stays at 1.
  struct Case {
    unsigned int status, port3;
    int server, port3Level, port1Level;
  } cases[] = {
      {0, 0, 1, 1, 1},
      {0x20000, 0, 3, 3, 3},
      {0x10000, 0, 4, 4, 4},
      {0x1000, 0, 1, 1, 1},
      {0x30000, 0, 4, 4, 4},
      {0x1, 0, 2, 2, 2},
      {0, 0x2000, 2, 2, 1},
      {0, 0x20000, 3, 3, 1},
      {0x1, 0x10000, 4, 4, 2},
  };
  for (const Case& c : cases) {
    CIpDeviceRecord r(nullptr);
    r.m_statusBits = c.status;
    // GetErrorLevel counts ports from 1 and uses 0 for the server, so its port 3 is index 2 here.
    // The port count is still 1, yet this word raises the server level.
    r.m_portStatusBits[2] = c.port3;
    EXPECT_EQ(r.GetErrorLevel(0, defaults), c.server) << std::hex << c.status << "/" << c.port3;
    EXPECT_EQ(r.GetErrorLevel(3, defaults), c.port3Level) << std::hex << c.status << "/" << c.port3;
    EXPECT_EQ(r.GetErrorLevel(1, defaults), c.port1Level) << std::hex << c.status << "/" << c.port3;
  }
  StatusIconMasks custom;
  custom.warning = 0;
  custom.error = 0x1000;
  CIpDeviceRecord r(nullptr);
  r.m_statusBits = 0x1000;
  // 0x1000 is now the error mask and gives 3, whereas 0x20000 is in neither mask and drops to 1.
  EXPECT_EQ(r.GetErrorLevel(0, custom), 3);
  r.m_statusBits = 0x20000;
  EXPECT_EQ(r.GetErrorLevel(0, custom), 1);
  // The process-wide masks, as the settings code installs them.
  SetStatusIconMasks(custom);
  // Without a mask argument the process-wide masks apply; the status is still 0x20000.
  EXPECT_EQ(r.GetErrorLevel(0), 1);
  // Later tests rely on the default masks, so they are put back.
  SetStatusIconMasks(StatusIconMasks());
  EXPECT_EQ(r.GetErrorLevel(0), 3);
}

TEST(DeviceRecord, LevelTextsForServerAndRepliedPorts) {
  CIpDeviceRecord r(nullptr);
  r.m_portCount = 2;
  r.m_statusBits = 0;
  r.m_portStatusBits[1] = 0x1;
  r.m_portStatusBits[3] = 0x20000;  // beyond the port count: its text stays
  r.UpdateLevelTexts();
  // The server's own word is 0; the error comes from the fourth port, which counts here although
  // it lies beyond the port count.
  EXPECT_STREQ(r.m_serverStatusText, "Error");
  EXPECT_STREQ(r.m_portStatusText[0], "Good");
  EXPECT_STREQ(r.m_portStatusText[1], "Warning");
  EXPECT_STREQ(r.m_portStatusText[2], "");
  EXPECT_STREQ(r.m_portStatusText[3], "");
  r.m_statusBits = 0x10000;
  r.UpdateLevelTexts();
  EXPECT_STREQ(r.m_serverStatusText, "F/W Update");
}

TEST(DeviceRecord, EveryFieldCutsToItsWidth) {
  CIpDeviceRecord r(nullptr);
  const std::string longText(300, 'x');
  struct Field {
    char* text;
    size_t size;
  };
// A macro, because sizeof has to see the array itself; passed to a function it would become a
// pointer and lose its size.
#define FIELD(f) Field{f, sizeof(f)}
  const Field fields[] = {
      FIELD(r.m_systemName), FIELD(r.m_hardwareAddress), FIELD(r.m_serialNumber), FIELD(r.m_productType),
      FIELD(r.m_productNumber), FIELD(r.m_datecode), FIELD(r.m_serverStatusText), FIELD(r.m_portStatusText[5]),
      FIELD(r.m_portName[5]), FIELD(r.m_portStatus[5]), FIELD(r.m_printerId[5]), FIELD(r.m_portDescription[5]),
      FIELD(r.m_portNumber[5]), FIELD(r.m_getCommunity), FIELD(r.m_setCommunity), FIELD(r.m_modelPrefix),
      FIELD(r.m_ssid), FIELD(r.m_wirelessMode), FIELD(r.m_currentSsid), FIELD(r.m_security),
      FIELD(r.m_signalDescription), FIELD(r.m_signalPercent), FIELD(r.m_dataRate), FIELD(r.m_location),
      FIELD(r.m_firmwareVersion), FIELD(r.m_virtualPort[5]), FIELD(r.m_ipAddress), FIELD(r.m_subnetMask),
      FIELD(r.m_defaultGateway),
  };
#undef FIELD
  // Sizes in bytes, in the order of the fields above and with the closing zero included: 13 for
  // the hardware address is twelve hex digits plus one.
  const size_t widths[] = {128, 13, 9, 21, 10, 7, 15, 15, 16, 30, 30, 30, 3, 32, 32, 4,
                           32, 15, 32, 32, 10, 4, 4, 64, 15, 16, 16, 16, 16};
  ASSERT_EQ(sizeof fields / sizeof fields[0], sizeof widths / sizeof widths[0]);
  for (size_t i = 0; i < sizeof widths / sizeof widths[0]; ++i) {
    EXPECT_EQ(fields[i].size, widths[i]) << i;
    // 300 characters exceed the widest field, 128 bytes, so every field is cut and must hold one
    // character less than its size.
    CDeviceRecord::StoreTextInto(fields[i].text, fields[i].size, longText.c_str(), longText.size());
    EXPECT_EQ(std::strlen(fields[i].text), widths[i] - 1) << i;
  }
  // The neighbours of a cut field are untouched.
  CDeviceRecord::StoreText(r.m_portNumber[4], "");
  // Entry 4 follows entry 3 directly in the array, so a write beyond the three bytes would show up
  // there.
  CDeviceRecord::StoreText(r.m_portNumber[3], "123456");
  EXPECT_STREQ(r.m_portNumber[3], "12");
  EXPECT_STREQ(r.m_portNumber[4], "");
  // The third argument limits how much of the source is taken, even when the field has room for
  // more.
  CDeviceRecord::StoreText(r.m_location, "abcdef", 3);
  EXPECT_STREQ(r.m_location, "abc");
  // A null source empties the field.
  CDeviceRecord::StoreText(r.m_location, nullptr);
  EXPECT_STREQ(r.m_location, "");
}

TEST(ColumnCatalogue, RowsAsDefined) {
  LoadColumnNames();
  struct Row {
    int id;
    const char* name;
    int stringId, width, filter;
    bool addressSort;
  } rows[] = {
      {0, "System Name", 6010, 140, 0, false},      {1, "NW Name", 6029, 150, 0, false},
      {2, "IP Address", 6011, 100, 0, true},        {3, "H/W Address", 6012, 100, 0, false},
      {4, "Serial #", 6013, 70, 0, false},          {5, "Serial Port", 6028, 60, 0, false},
      {6, "Subnet Mask", 6014, 100, 0, true},       {7, "Default Gateway", 6015, 100, 0, true},
      {8, "Product Type", 6016, 120, 1, false},     {9, "Product #", 6017, 60, 1, false},
      {10, "Datecode", 6018, 60, 0, false},         {11, "Network #", 6025, 140, 0, false},
      {12, "File Server or Tree", 6026, 140, 1, false}, {13, "Mode", 6027, 140, 2, false},
      {14, "Status", 6019, 80, 2, false},           {15, "Port Name", 6020, 110, 0, false},
      {16, "Port Status", 6021, 180, 1, false},     {17, "Printer ID", 6022, 150, 1, false},
      {18, "Virtual Port", 6023, 140, 1, false},    {19, "Port #", 6030, 40, 0, false},
      {20, "SSID", 6031, 140, 1, false},            {21, "Wireless Mode", 6033, 140, 1, false},
      {22, "Current SSID", 6034, 140, 1, false},    {23, "Security", 6035, 140, 1, false},
      {24, "Signal Percentage", 6036, 40, 1, false}, {25, "Signal Description", 6037, 140, 1, false},
      {26, "Data Rate", 6038, 40, 1, false},        {27, "Location", 6039, 40, 1, false},
      {28, "Firmware Version", 61211, 40, 0, false},
  };
  // A column added to the catalogue without a row here fails at once.
  ASSERT_EQ(sizeof rows / sizeof rows[0], size_t(kDeviceColumnCount));
  for (const Row& row : rows) {
    const DeviceColumnDef* def = GetColumnDef(row.id);
    ASSERT_NE(def, nullptr);
    EXPECT_STREQ(GetColumnName(row.id), row.name);
    EXPECT_EQ(def->stringId, row.stringId) << row.id;
    EXPECT_EQ(def->width, row.width) << row.id;
    EXPECT_EQ(def->autoWidth, 10) << row.id;
    EXPECT_EQ(def->filterType, row.filter) << row.id;
    EXPECT_EQ(def->addressSort, row.addressSort) << row.id;
    EXPECT_EQ(def->bit, 1u << row.id);
    // Only filter type 2 has a fixed list of values, which applies to columns 13 and 14.
    EXPECT_EQ(def->fixedValues != nullptr, row.filter == 2) << row.id;
    // Looking a name up must lead back to the same id, so no two columns may share a name.
    EXPECT_EQ(FindColumn(row.name), row.id);
    // Column 14 does not count as a port column, although its text follows the selected port too.
    EXPECT_EQ(IsPortColumn(row.id), row.id >= 15 && row.id <= 19) << row.id;
    EXPECT_EQ(IsWirelessColumn(row.id), row.id >= 20 && row.id <= 26) << row.id;
    EXPECT_EQ(IsLocationColumn(row.id), row.id == 27);
    EXPECT_EQ(IsFirmwareColumn(row.id), row.id == 28);
  }
  // An empty string follows the last value and marks the end of the list. The level text "F/W
  // Update" is not among the values.
  const char* const* status = GetColumnDef(14)->fixedValues;
  EXPECT_STREQ(status[0], "Good");
  EXPECT_STREQ(status[1], "Warning");
  EXPECT_STREQ(status[2], "Error");
  EXPECT_STREQ(status[3], "");
  const char* const* mode = GetColumnDef(13)->fixedValues;
  EXPECT_STREQ(mode[0], "RPrinter");
  EXPECT_STREQ(mode[1], "PServerUnknown");
  EXPECT_STREQ(mode[2], "");
}

TEST(ColumnCatalogue, LookupsAndWidths) {
  LoadColumnNames();
  // The search is case-sensitive and compares the whole name, so a trailing space is enough to
  // miss.
  EXPECT_EQ(FindColumn("status"), kNoColumn);
  EXPECT_EQ(FindColumn("Status"), 14);
  EXPECT_EQ(FindColumn("Status "), kNoColumn);
  EXPECT_EQ(FindColumn(""), kNoColumn);
  EXPECT_EQ(FindColumn(nullptr), kNoColumn);
  // Unknown ids give an empty name, not null, so the result can be used as text directly.
  EXPECT_STREQ(GetColumnName(kNoColumn), "");
  EXPECT_STREQ(GetColumnName(-1), "");
  EXPECT_FALSE(IsPortColumn(kNoColumn));
  EXPECT_FALSE(IsFirmwareColumn(29));
  SetColumnWidth(16, 222);
  EXPECT_EQ(GetColumnWidth(16), 222);
  // Back to the width that RowsAsDefined expects, so the tests pass in either order; the automatic
  // width below is reset for the same reason.
  SetColumnWidth(16, 180);
  SetColumnAutoWidth(3, 77);
  EXPECT_EQ(GetColumnAutoWidth(3), 77);
  SetColumnAutoWidth(3, kColumnAutoWidthStart);
  // Setting a width for an unknown column does nothing, and reading one gives 0.
  SetColumnWidth(kNoColumn, 5);
  SetColumnAutoWidth(-3, 5);
  EXPECT_EQ(GetColumnWidth(kNoColumn), 0);
  EXPECT_EQ(GetColumnAutoWidth(kNoColumn), 0);
}

}  // namespace
