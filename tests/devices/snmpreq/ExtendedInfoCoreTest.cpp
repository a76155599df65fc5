// Extended device information without a network: the prefix of a model, the OIDs of each
// request in order, and how answered values fill the record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExtendedInfo.h"
#include "SettingsRecords.h"

namespace {

// The maker's own model name. ExtendedInfoPrefix compares the record's model with it before the
// table counts.
constexpr char kMaker[] = "QVT";

struct PrefixCase {
  const char* model;
  const char* prefix;
};

// The maker's prefix, ending in 683, is both the answer for the maker's own model and the fallback
// for a model without a row. A second row of the same name is accepted and takes the place of the
// first.
TEST(ExtendedInfoPrefix, ModelRules) {
  DeviceOidTable table;
  ASSERT_TRUE(table.AddRow("PMZ", "1.3.6.1.4.1.1240.2.3.5"));
  ASSERT_TRUE(table.AddRow("QVT", "1.3.6.1.4.1.99996"));
  ASSERT_TRUE(table.AddRow("DUP", "1.3.6.1.4.1.99995"));
  ASSERT_TRUE(table.AddRow("DUP", "1.3.6.1.4.1.99994"));
  ASSERT_TRUE(table.AddRow("ABCD", "1.3.6.1.4.1.99993"));
  const PrefixCase cases[] = {
      {"QVT", "1.3.6.1.4.1.683"},          // the maker's own, whatever the table says
      {"PMZ", "1.3.6.1.4.1.1240.2.3.5"},
      {"DUP", "1.3.6.1.4.1.99994"},        // the later row wins
      {"XYZ", "1.3.6.1.4.1.683"},          // no row
      {"pmz", "1.3.6.1.4.1.683"},          // names compare exactly
      {"ABC", "1.3.6.1.4.1.683"},          // a row's longer name is another name
      {"", "1.3.6.1.4.1.683"},
  };
  for (const PrefixCase& c : cases) EXPECT_EQ(ExtendedInfoPrefix(c.model, kMaker, table), c.prefix) << c.model;

  DeviceOidTable empty;
  EXPECT_EQ(ExtendedInfoPrefix("PMZ", kMaker, empty), "1.3.6.1.4.1.683");
}

// The store functions find values by position, so this order is a contract with them. A port
// request has two OIDs for each port, description before printer id, and the location last.
TEST(ExtendedInfoOids, EachRequestInItsOrder) {
  const std::string p = "1.3.6.1.4.1.683";
  EXPECT_EQ(ExtendedInfoOids(kRequestFirmware, p, 2), std::vector<std::string>({p + ".1.9.0"}));
  EXPECT_EQ(ExtendedInfoOids(kRequestPorts, p, 2),
            std::vector<std::string>({p + ".6.2.3.2.1.16.1", p + ".6.2.3.2.1.15.1",
                                      p + ".6.2.3.2.1.16.2", p + ".6.2.3.2.1.15.2",
                                      "1.3.6.1.2.1.1.6.0"}));
  EXPECT_EQ(ExtendedInfoOids(kRequestPorts, p, 0), std::vector<std::string>({"1.3.6.1.2.1.1.6.0"}));
  // Nine ports are limited to six, which gives 6 * 2 + 1 = 13 OIDs. Index 11 is then the printer
  // id of port 6, just before the location.
  std::vector<std::string> six = ExtendedInfoOids(kRequestPorts, p, 9);
  ASSERT_EQ(six.size(), 13u);
  EXPECT_EQ(six[11], p + ".6.2.3.2.1.15.6");
  EXPECT_EQ(ExtendedInfoOids(kRequestWireless, p, 1),
            std::vector<std::string>({p + ".8.3.18.0", p + ".8.3.16.0", p + ".8.3.4.0",
                                      p + ".8.3.10.0", p + ".8.3.3.0", p + ".8.3.1.0",
                                      p + ".8.3.12.0", p + ".8.3.17.0"}));
}

// The integer a server sends is an index into these tables and not the rate itself: 2 stands for
// "5.5" and 11 for "54". An index outside the table, negative ones included, gives null, which
// callers must check.
TEST(ExtendedInfoTables, DataRatesAndModes) {
  const char* const rates[] = {"1", "2", "5.5", "11", "6", "9", "12", "18", "24", "36", "48", "54", "108"};
  for (int i = 0; i < 13; ++i) EXPECT_STREQ(DataRateText(i), rates[i]);
  EXPECT_EQ(DataRateText(13), nullptr);
  EXPECT_EQ(DataRateText(-1), nullptr);
  EXPECT_STREQ(WirelessModeText(0), "Auto");
  EXPECT_STREQ(WirelessModeText(1), "Ad Hoc(802.11)");
  EXPECT_STREQ(WirelessModeText(2), "Pseudo Ad Hoc");
  EXPECT_STREQ(WirelessModeText(3), "Infrastructure");
  EXPECT_EQ(WirelessModeText(4), nullptr);
}

// Passes the length and no terminator, as octet strings carry none, so the code under test has to
// terminate the text itself.
void SetText(CSnmpVariable& v, const std::string& text) {
  v.SetOctets(reinterpret_cast<const smiBYTE*>(text.data()), static_cast<smiUINT32>(text.size()));
}

// Each text is cut to its own field: 14 characters of firmware, 29 of printer id and 63 of
// location. Tabs in a port description become spaces.
TEST(ExtendedInfoStore, PortsLocationAndFirmwareAreCutToTheirFields) {
  CIpDeviceRecord record(nullptr);
  record.m_portCount = 2;
  CExtendedVariables firmware(ExtendedInfoOids(kRequestFirmware, kMakerEnterprisePrefix, 2));
  SetText(firmware[0], "V5.12 build 7781");
  StoreFirmwareVersion(record, firmware);
  EXPECT_STREQ(record.m_firmwareVersion, "V5.12 build 77");

  CExtendedVariables ports(ExtendedInfoOids(kRequestPorts, kMakerEnterprisePrefix, 2));
  SetText(ports[0], "Front\tdesk\tprinter");
  SetText(ports[1], "MFG:Acme;MDL:LaserPro 9000;CLS:PRINTER;");
  SetText(ports[2], "Label printer");
  ports[3].SetInteger(5);  // no text: empty
  SetText(ports[4], std::string(80, 'L'));
  StorePortsAndLocation(record, ports);
  EXPECT_STREQ(record.m_portDescription[0], "Front desk printer");
  EXPECT_STREQ(record.m_printerId[0], "MFG:Acme;MDL:LaserPro 9000;CL");  // 29 characters
  EXPECT_STREQ(record.m_portDescription[1], "Label printer");
  EXPECT_STREQ(record.m_printerId[1], "");
  EXPECT_EQ(std::string(record.m_location), std::string(63, 'L'));
}

// The integers as the server sends them, followed by the texts expected from them. The flag goes
// to index 0, the rate to 4, the mode to 5 and the percentage to 6.
struct WirelessCase {
  int flag, rate, mode, percent;
  const char* rateText;
  const char* modeText;
  const char* percentText;
};

// Flag 2 turns the wireless fields on. A percentage of 0 overrides the mode, so mode 3 becomes
// "Wired" in the second case and not "Infrastructure".
TEST(ExtendedInfoStore, WirelessValues) {
  const WirelessCase cases[] = {
      {2, 11, 3, 87, "54", "Infrastructure", "87"},
      {2, 13, 3, 0, "", "Wired", "0"},     // unknown rate: empty; no signal: wired
      {2, 2, 9, 40, "5.5", "", "40"},      // unknown mode leaves the field as it was
      {2, 0, 0, 1234, "1", "Auto", "123"}, // percentage text of at most 3 characters
  };
  for (const WirelessCase& c : cases) {
    // A new record for each case, because an unknown mode leaves its field untouched and would
    // otherwise show the text of the case before.
    CIpDeviceRecord record(nullptr);
    CExtendedVariables v(ExtendedInfoOids(kRequestWireless, kMakerEnterprisePrefix, 1));
    v[0].SetInteger(c.flag);
    SetText(v[1], "Excellent signal");
    SetText(v[2], "kes-wlan");
    SetText(v[3], "kes-wlan-now");
    v[4].SetInteger(c.rate);
    v[5].SetInteger(c.mode);
    v[6].SetInteger(c.percent);
    SetText(v[7], "WPA2-PSK");
    StoreWireless(record, v);
    EXPECT_STREQ(record.m_dataRate, c.rateText) << c.rate;
    EXPECT_STREQ(record.m_wirelessMode, c.modeText) << c.mode;
    EXPECT_STREQ(record.m_signalPercent, c.percentText) << c.percent;
    EXPECT_STREQ(record.m_signalDescription, "Excellent");  // 9 characters
    EXPECT_STREQ(record.m_ssid, "kes-wlan");
    EXPECT_STREQ(record.m_currentSsid, "kes-wlan-now");
    EXPECT_STREQ(record.m_security, "WPA2-PSK");
  }
}

// Three ways for the flag not to be 2: the integer 1, a text "2", and no value at all in the last
// round.
TEST(ExtendedInfoStore, WirelessOffOrUnreadableLeavesEveryFieldEmpty) {
  for (int flagKind = 0; flagKind < 3; ++flagKind) {
    CIpDeviceRecord record(nullptr);
    CExtendedVariables v(ExtendedInfoOids(kRequestWireless, kMakerEnterprisePrefix, 1));
    if (flagKind == 0) v[0].SetInteger(1);
    if (flagKind == 1) SetText(v[0], "2");  // not an INTEGER: counts as 0
    for (int i = 1; i < v.Count(); ++i) SetText(v[i], "x");
    // Replaces the texts in the number slots with valid integers, so that the fields stay empty
    // because of the flag and not because the values were unusable.
    v[4].SetInteger(3);
    v[5].SetInteger(3);
    v[6].SetInteger(50);
    StoreWireless(record, v);
    EXPECT_STREQ(record.m_signalDescription, "");
    EXPECT_STREQ(record.m_dataRate, "");
    EXPECT_STREQ(record.m_wirelessMode, "");
    EXPECT_STREQ(record.m_signalPercent, "");
    EXPECT_STREQ(record.m_ssid, "");
    EXPECT_STREQ(record.m_security, "");
  }
}

// A value of another type is read as 0 and is not converted. The rate "11" therefore becomes index
// 0, which is "1", and the unsigned 50 becomes 0 percent, which in turn makes the mode "Wired".
TEST(ExtendedInfoStore, NonIntegerValuesCountAsZero) {
  CIpDeviceRecord record(nullptr);
  CExtendedVariables v(ExtendedInfoOids(kRequestWireless, kMakerEnterprisePrefix, 1));
  v[0].SetInteger(2);
  SetText(v[4], "11");
  SetText(v[5], "3");
  v[6].SetUnsigned(50);
  StoreWireless(record, v);
  EXPECT_STREQ(record.m_dataRate, "1");
  EXPECT_STREQ(record.m_signalPercent, "0");
  EXPECT_STREQ(record.m_wirelessMode, "Wired");
  EXPECT_STREQ(record.m_ssid, "");  // NULL value: no text
}

}  // namespace
