// Discovery reply decoding into a record: types 1-3, communities, ports, status words, short datagrams.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IpDeviceRecord.h"
#include "ReplyBytes.h"

using replybytes::Build;
using replybytes::Reply;

namespace {

// Counts what decoding asks of the platform side, and can answer the SNMP reads.
struct FakeServices : CIpRecordServices {
  // Counts calls of ReportBadFormat. Each test gets a fresh fixture and so starts at 0, but
  // records made inside one test share this one count.
  int badFormatReports = 0;
  int extendedReads = 0;
  int extendedResult = 0;
  // Copy of the record's hardware address at the moment of the read. It shows that decoding had
  // already stored the reply's values when it asked for the extended ones.
  std::string hwSeenByRead;
  int Query(CIpDeviceRecord&, unsigned char*) override { return -1; }
  // Stores the firmware text before returning, even when extendedResult is a failure code, so a
  // test can tell the stored values and the returned code apart.
  int ReadExtendedInfo(CIpDeviceRecord& record) override {
    ++extendedReads;
    hwSeenByRead = record.m_hardwareAddress;
    StoreFirmware(record);
    return extendedResult;
  }
  static void StoreFirmware(CIpDeviceRecord& record) { CDeviceRecord::StoreText(record.m_firmwareVersion, "V1.2"); }
  void ReportBadFormat() override { ++badFormatReports; }
};

// Gives each test its own services and record, and puts the two process-wide settings, the
// services pointer and ReadExtendedInfoFlag, back afterwards. Without that, a test that turns the
// flag on would change what later tests decode.
class DiscoveryReply : public ::testing::Test {
 protected:
  void SetUp() override {
    SetIpRecordServices(&services);
    ReadExtendedInfoFlag = false;
  }
  void TearDown() override {
    // The installed pointer refers to a member of this fixture, so it has to be withdrawn before
    // the fixture is destroyed.
    SetIpRecordServices(nullptr);
    ReadExtendedInfoFlag = false;
  }
  int Parse(const std::vector<uint8_t>& bytes) { return record.ParseReply(bytes.data(), int(bytes.size())); }

  FakeServices services;
  CIpDeviceRecord record{nullptr};
};

// Pins the scrambling to fixed bytes. The round trip below could not notice a change made alike to
// Scramble and Unscramble, while this test would.
TEST(Unscramble, FixedChainConstant) {
  // "public" under key 10, as a server sends it.
  uint8_t field[32] = {0x7A, 0xA9, 0x6D, 0xAF, 0x68, 0xAD, 0x03, 0x55, 0xBB, 0x1D, 0x73, 0xC5, 0x2B, 0x8D, 0xE3, 0x35,
                       0x9B, 0xFD, 0x53, 0xA5, 0x0B, 0x6D, 0xC3, 0x15, 0x7B, 0xDD, 0x33, 0x85, 0xEB, 0x4D, 0xA3, 0xF5};
  CIpDeviceRecord::Unscramble(field, 10);
  EXPECT_STREQ(reinterpret_cast<const char*>(field), "public");
  // The chain runs through the whole 32-byte field, so the padding after the text must come back
  // as zeros as well. Stopping at the terminator would leave scrambled bytes behind it.
  for (int i = 6; i < 32; ++i) EXPECT_EQ(field[i], 0) << i;
}

// The 31 characters and their terminator fill the 32-byte slot completely, so each key is tried
// over its full length. Comparing 31 bytes by count also shows a NUL that turns up too early.
TEST(Unscramble, RoundTripsEveryKey) {
  const std::string plain = "a-31-character-community-name!!";
  for (int key = 0; key < 256; ++key) {
    uint8_t field[32];
    replybytes::Scramble(field, plain, uint8_t(key));
    CIpDeviceRecord::Unscramble(field, uint8_t(key));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(field), 31), plain) << key;
  }
}

// The serial number of a type 1 reply is the decimal value of the last three hardware address
// bytes, high byte first: 01 02 03 gives 1 * 65536 + 2 * 256 + 3 = 66051.
TEST_F(DiscoveryReply, TypeOneFillsEveryField) {
  ASSERT_EQ(Parse(Build(Reply())), 0);
  EXPECT_TRUE(record.HasReplied());
  EXPECT_TRUE(record.IsConfigured());
  EXPECT_STREQ(record.GetField(3), "024B45010203");
  EXPECT_STREQ(record.GetField(4), "66051");
  EXPECT_STREQ(record.GetField(2), "10.1.2.3");
  EXPECT_STREQ(record.GetField(6), "255.255.255.0");
  EXPECT_STREQ(record.GetField(7), "10.1.2.254");
  EXPECT_STREQ(record.GetField(0), "PS-0102");
  EXPECT_STREQ(record.GetField(8), "NetPrint 300");
  EXPECT_STREQ(record.GetField(9), "P1234");
  EXPECT_STREQ(record.GetField(10), "0412");
  EXPECT_STREQ(record.m_modelPrefix, "QVT");
  EXPECT_STREQ(record.m_getCommunity, "public");
  EXPECT_STREQ(record.m_setCommunity, "private");
  EXPECT_EQ(record.GetPortCount(), 2);
  EXPECT_STREQ(record.m_portName[0], "PORT1");
  EXPECT_STREQ(record.m_portStatus[0], "On-line");
  EXPECT_STREQ(record.m_portStatus[1], "Off-line: Paper Out");
  EXPECT_STREQ(record.m_portNumber[1], "2");
  EXPECT_EQ(record.m_statusBits, 0u);
  EXPECT_STREQ(record.m_serverStatusText, "Good");
  EXPECT_STREQ(record.m_portStatusText[1], "Good");
  // The reply has two ports, so the third slot must stay empty and get no level text.
  EXPECT_STREQ(record.m_portStatusText[2], "");
  EXPECT_EQ(services.extendedReads, 0);
  EXPECT_EQ(services.badFormatReports, 0);
}

TEST_F(DiscoveryReply, TypeTwoSharesTheLayout) {
  Reply r;
  r.type = 2;
  // The largest value three bytes can hold, 16777215, has eight digits, which is also the length
  // at which the type 3 serial text below is cut.
  r.hw[3] = 0xFF; r.hw[4] = 0xFF; r.hw[5] = 0xFF;
  ASSERT_EQ(Parse(Build(r)), 0);
  EXPECT_STREQ(record.GetField(4), "16777215");
  EXPECT_STREQ(record.GetField(3), "024B45FFFFFF");
  EXPECT_STREQ(record.GetField(2), "10.1.2.3");
  EXPECT_STREQ(record.m_setCommunity, "private");
}

// In type 3 the serial number arrives as text of its own and no longer follows from the hardware
// address. The communities and ports are checked again because they must still be found after the
// changed fields.
TEST_F(DiscoveryReply, TypeThreeHasSerialTextAndFullProductType) {
  Reply r;
  r.type = 3;
  r.productType = "ABCDEFGHIJKLMNOPQRST";  // fills its slot without a NUL
  r.serial = "123456789012";
  r.ip[0] = 172; r.ip[3] = 99;
  ASSERT_EQ(Parse(Build(r)), 0);
  EXPECT_STREQ(record.GetField(8), "ABCDEFGHIJKLMNOPQRST");
  EXPECT_STREQ(record.GetField(4), "12345678");  // cut to its field
  EXPECT_STREQ(record.GetField(2), "172.1.2.99");
  EXPECT_STREQ(record.GetField(0), "PS-0102");
  EXPECT_STREQ(record.m_getCommunity, "public");
  EXPECT_STREQ(record.m_setCommunity, "private");
  EXPECT_STREQ(record.m_portStatus[1], "Off-line: Paper Out");
}

// The count byte is limited to the six port slots of a record. A count of 9 must fill slots 0 to 5
// and drop the remaining entries, since writing them would run past the arrays.
TEST_F(DiscoveryReply, PortCountZeroAndAboveSix) {
  Reply r;
  r.portCountByte = 0;
  ASSERT_EQ(Parse(Build(r)), 0);
  EXPECT_EQ(record.GetPortCount(), 0);
  for (int p = 0; p < 6; ++p) {
    EXPECT_STREQ(record.m_portName[p], "");
    EXPECT_STREQ(record.m_portStatus[p], "");
    EXPECT_STREQ(record.m_portNumber[p], "");
    EXPECT_STREQ(record.m_portStatusText[p], "");
  }
  r.portCountByte = 9;
  r.ports.clear();
  for (int i = 0; i < 9; ++i) r.ports.push_back({1, 3, "P" + std::to_string(i)});
  // A new record, so that the values found in it come from this reply alone.
  CIpDeviceRecord nine(nullptr);
  std::vector<uint8_t> bytes = Build(r);
  ASSERT_EQ(nine.ParseReply(bytes.data(), int(bytes.size())), 0);
  EXPECT_EQ(nine.GetPortCount(), 6);
  EXPECT_STREQ(nine.m_portName[5], "P5");
  EXPECT_STREQ(nine.m_portNumber[5], "6");
  EXPECT_STREQ(nine.m_portStatus[5], "On-line: Toner Low");
}

// Status 2 means off-line and the other values tried read as on-line. Condition 1 adds nothing, 2
// to 6 have texts of their own, and the others, 0 included, become "Printer Error".
TEST(PortStatus, StateAndConditionTexts) {
  struct Case {
    uint8_t status, condition;
    const char* text;
  } cases[] = {
      {2, 4, "Off-line: Paper Out"},   {1, 1, "On-line"},
      {1, 0, "On-line: Printer Error"}, {0, 2, "On-line: No Printer Attached"},
      {2, 2, "Off-line: No Printer Attached"}, {3, 3, "On-line: Toner Low"},
      {1, 5, "On-line: Paper Jam"},    {1, 6, "On-line: Door Open"},
      {2, 7, "Off-line: Printer Error"}, {255, 255, "On-line: Printer Error"},
      {2, 1, "Off-line"},
  };
  for (const Case& c : cases) {
    // The text is appended, so the buffer has to hold a terminated string beforehand. The longest
    // result, "Off-line: No Printer Attached", has 29 characters and just fits with its
    // terminator.
    char text[30] = "";
    CIpDeviceRecord::AppendPortStatus(text, sizeof text, c.status, c.condition);
    EXPECT_STREQ(text, c.text) << int(c.status) << "/" << int(c.condition);
  }
  // Room for 11 characters: the ten of "Off-line: " and one of the condition. The text is cut
  // there and stays terminated.
  char small[12] = "";
  CIpDeviceRecord::AppendPortStatus(small, sizeof small, 2, 2);
  EXPECT_STREQ(small, "Off-line: N");
}

// "Download Mode" is found anywhere in the text, with its case respected. The three error texts
// must match as a whole, so a full stop at the end or a space in front is enough to give no bits.
TEST(GeneralStatus, DownloadModeAndFirmwareErrors) {
  struct Case {
    const char* text;
    unsigned int bits;
  } cases[] = {
      {"None", 0},
      {"Firmware in Download Mode now", 0x10000},
      {"Download Mode", 0x10000},
      {"download mode", 0},
      {"Error Reading or Writing to Flash Memory", 0x1000},
      {"Self Test Detected an Error", 0x1000},
      {"CRC Error, Code Space Invalid", 0x1000},
      {"Self Test Detected an Error.", 0},
      {" CRC Error, Code Space Invalid", 0},
      {"", 0},
  };
  for (const Case& c : cases) {
    CIpDeviceRecord r(nullptr);
    // Sets a bit left by an earlier status, because classifying must clear the port bits as well
    // as replace the record's own.
    r.m_portStatusBits[2] = 0x20;
    r.ClassifyGeneralStatus(c.text);
    EXPECT_EQ(r.m_statusBits, c.bits) << c.text;
    EXPECT_EQ(r.m_portStatusBits[2], 0u);
  }
}

// Both replies go into the same record. The second must replace 0x10000 with 0x1000 and not add to
// it, or the level would stay at "F/W Update".
TEST_F(DiscoveryReply, LevelsFollowGeneralStatus) {
  Reply r;
  r.generalStatus = "Entering Download Mode";
  ASSERT_EQ(Parse(Build(r)), 0);
  EXPECT_EQ(record.m_statusBits, 0x10000u);
  EXPECT_STREQ(record.m_serverStatusText, "F/W Update");
  EXPECT_STREQ(record.m_portStatusText[0], "F/W Update");
  r.generalStatus = "Self Test Detected an Error";
  ASSERT_EQ(Parse(Build(r)), 0);
  EXPECT_EQ(record.m_statusBits, 0x1000u);
  EXPECT_STREQ(record.m_serverStatusText, "Good");  // neither default mask holds 0x1000
}

TEST_F(DiscoveryReply, ConfiguredRule) {
  struct Case {
    uint8_t ip[4];
    bool configured;
  } cases[] = {
      {{0, 0, 0, 0}, false},
      {{198, 102, 102, 254}, false},
      {{192, 0, 0, 192}, false},
      {{192, 0, 0, 193}, true},
      {{127, 0, 0, 1}, true},
  };
  for (const Case& c : cases) {
    Reply r;
    std::memcpy(r.ip, c.ip, 4);
    CIpDeviceRecord one(nullptr);
    std::vector<uint8_t> bytes = Build(r);
    ASSERT_EQ(one.ParseReply(bytes.data(), int(bytes.size())), 0);
    EXPECT_TRUE(one.HasReplied());
    EXPECT_EQ(bool(one.IsConfigured()), c.configured) << one.m_ipAddress;
  }
}

// DecodeReply returns -1 for an unknown type and leaves the reply's fields empty, while the
// record's status says "Bad Format" at level 3.
TEST_F(DiscoveryReply, UnknownTypeIsBadFormat) {
  for (uint8_t type : {0, 4, 255}) {
    Reply r;
    r.type = type;
    CIpDeviceRecord one(nullptr);
    std::vector<uint8_t> bytes = Build(r);
    EXPECT_EQ(one.DecodeReply(bytes.data(), int(bytes.size())), -1);
    EXPECT_FALSE(one.HasReplied());
    EXPECT_STREQ(one.GetField(3), "");
    EXPECT_STREQ(one.m_serverStatusText, "Bad Format");
    EXPECT_EQ(one.GetErrorLevel(0), 3);
  }
  EXPECT_EQ(services.badFormatReports, 3);
  // Also when nothing but the signature and the type byte arrived.
  const uint8_t tiny[] = {':', ',', '.', 9};
  // ParseReply returns 0 for the same failure, so its result alone does not tell a caller that a
  // reply was decoded; HasReplied does.
  EXPECT_EQ(record.ParseReply(tiny, sizeof tiny), 0);
  EXPECT_FALSE(record.HasReplied());
  EXPECT_EQ(services.badFormatReports, 4);
}

// A datagram under 60 bytes is refused; from there on a field is filled once its bytes have
// arrived. The name starts at byte 74, so 80 bytes hold 6 characters of it. The communities end at
// 234 and 266, and the first port counts from 349 on, when its status and condition are in.
TEST_F(DiscoveryReply, ShortDatagramsAreRefusedOrDecodedAsFarAsTheyHold) {
  const std::vector<uint8_t> full = Build(Reply());
  struct Case {
    int length;
    bool replied;
    const char* ip;
    const char* getCommunity;
    const char* setCommunity;
    // A refused datagram leaves the 1 that a new record starts with. A decoded one that ends
    // before the first port entry gives 0.
    int ports;
    const char* name;
  } cases[] = {
      {0, false, "", "", "", 1, ""},
      {3, false, "", "", "", 1, ""},
      {4, false, "", "", "", 1, ""},
      {59, false, "", "", "", 1, ""},
      {60, true, "", "", "", 0, ""},
      {65, true, "", "", "", 0, ""},
      {66, true, "10.1.2.3", "", "", 0, ""},
      {80, true, "10.1.2.3", "", "", 0, "PS-010"},
      {233, true, "10.1.2.3", "", "", 0, "PS-0102"},
      {234, true, "10.1.2.3", "public", "", 0, "PS-0102"},
      {266, true, "10.1.2.3", "public", "private", 0, "PS-0102"},
      {348, true, "10.1.2.3", "public", "private", 0, "PS-0102"},
      {349, true, "10.1.2.3", "public", "private", 1, "PS-0102"},
      {352, true, "10.1.2.3", "public", "private", 1, "PS-0102"},
      {int(full.size()), true, "10.1.2.3", "public", "private", 2, "PS-0102"},
  };
  for (const Case& c : cases) {
    // Exactly as long as the case says, so the sanitizer sees any read past it.
    std::vector<uint8_t> cut(full.begin(), full.begin() + c.length);
    CIpDeviceRecord one(nullptr);
    one.ParseReply(cut.data(), c.length);
    EXPECT_EQ(bool(one.HasReplied()), c.replied) << c.length;
    EXPECT_STREQ(one.m_ipAddress, c.ip) << c.length;
    EXPECT_STREQ(one.m_getCommunity, c.getCommunity) << c.length;
    EXPECT_STREQ(one.m_setCommunity, c.setCommunity) << c.length;
    EXPECT_EQ(one.GetPortCount(), c.ports) << c.length;
    EXPECT_STREQ(one.m_systemName, c.name) << c.length;
    if (c.replied) {
      EXPECT_STREQ(one.GetField(3), "024B45010203") << c.length;
    }
    // Without an address in the datagram the server has replied but must not count as configured.
    if (c.replied && c.ip[0] == '\0') {
      EXPECT_FALSE(one.IsConfigured()) << c.length;
    }
  }
  // Datagrams that are too short are dropped without a report; that is kept for an unknown type.
  EXPECT_EQ(services.badFormatReports, 0);
  // A port entry cut inside its name keeps what arrived of it.
  std::vector<uint8_t> cut(full.begin(), full.begin() + 352);
  CIpDeviceRecord one(nullptr);
  one.ParseReply(cut.data(), int(cut.size()));
  // The first port's name starts at byte 349, so 352 bytes hold three characters of "PORT1".
  EXPECT_STREQ(one.m_portName[0], "POR");
}

// A slot in the datagram may be filled to its last byte without a NUL, so decoding has to stop at
// both the slot's end and the field's size. The second port and the set community show that a cut
// text does not shift what follows it.
TEST_F(DiscoveryReply, TextsLongerThanTheirFieldsAreCut) {
  Reply r;
  r.productNumber = "12345678";                // slot 8, field 9: all of it
  r.datecode = "20041231-REV-A-XY";            // slot 17, field 6
  r.modelPrefix = "QVTXY";                     // slot 5, field 3
  r.systemName = std::string(128, 'n');        // slot 128 without a NUL, field 127
  r.getCommunity = std::string(32, 'g');       // no NUL in 32 bytes, field 31
  r.ports = {{1, 1, std::string(16, 'p')}, {1, 1, "B"}};  // slot 16, field 15
  ASSERT_EQ(Parse(Build(r)), 0);
  EXPECT_STREQ(record.m_productNumber, "12345678");
  EXPECT_STREQ(record.m_datecode, "200412");
  EXPECT_STREQ(record.m_modelPrefix, "QVT");
  EXPECT_EQ(std::string(record.m_systemName), std::string(127, 'n'));
  EXPECT_EQ(std::string(record.m_getCommunity), std::string(31, 'g'));
  EXPECT_EQ(std::string(record.m_portName[0]), std::string(15, 'p'));
  EXPECT_STREQ(record.m_portName[1], "B");
  EXPECT_STREQ(record.m_setCommunity, "private");
}

// ParseReply turns the code 3161 into 2 and other failures into 0, while DecodeReply hands the
// code on unchanged. In each case the decoded reply stays in the record.
TEST_F(DiscoveryReply, ExtendedReadRunsOnlyWhenAskedAndPassesCancelUp) {
  ReadExtendedInfoFlag = true;
  ASSERT_EQ(Parse(Build(Reply())), 0);
  EXPECT_EQ(services.extendedReads, 1);
  EXPECT_EQ(services.hwSeenByRead, "024B45010203");  // the reply is in the record before the read
  EXPECT_STREQ(record.m_firmwareVersion, "V1.2");
  EXPECT_STREQ(record.m_serverStatusText, "Good");
  services.extendedResult = 3080;  // another failure: decoded, not passed up by ParseReply
  EXPECT_EQ(Parse(Build(Reply())), 0);
  std::vector<uint8_t> bytes = Build(Reply());
  EXPECT_EQ(record.DecodeReply(bytes.data(), int(bytes.size())), 3080);
  services.extendedResult = 3161;
  EXPECT_EQ(Parse(Build(Reply())), 2);
  EXPECT_TRUE(record.IsConfigured());
  EXPECT_STREQ(record.m_serverStatusText, "Good");
}

// Decoding again must clear what the new reply lacks. Here the ports go from three to one and the
// name becomes empty, so leftovers would show in slot 2 and in the name.
TEST_F(DiscoveryReply, SecondDecodingReplacesTheFirst) {
  Reply r;
  r.ports = {{1, 1, "A"}, {1, 1, "B"}, {1, 1, "C"}};
  r.portCountByte = 3;
  ASSERT_EQ(Parse(Build(r)), 0);
  r.ports.resize(1);
  r.portCountByte = 1;
  r.systemName = "";
  ASSERT_EQ(Parse(Build(r)), 0);
  EXPECT_EQ(record.GetPortCount(), 1);
  EXPECT_STREQ(record.m_portName[2], "");
  EXPECT_STREQ(record.m_systemName, "");
}

}  // namespace
