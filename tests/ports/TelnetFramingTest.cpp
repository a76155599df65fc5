// Table tests of the Telnet receive machine and the RFC 2217 commands, fed every split of the input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Rfc2217.h"
#include "TelnetFraming.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Each callback becomes its own entry and is not joined to the one before, so comparing the
// vectors checks where the receiver split its output as well as which bytes came out. The bytes
// are copied, so an entry stays valid after the callback returns.
struct Recorder : CTelnetSink {
  std::vector<Bytes> writes;
  std::vector<Bytes> commands;
  void TelnetData(const uint8_t* data, int length) override { writes.emplace_back(data, data + length); }
  void TelnetCommand(const uint8_t* command, int length) override {
    commands.emplace_back(command, command + length);
  }
};

// The expectations describe the whole input and must hold however it is cut. A command still
// unfinished at the end shows up in neither writes nor commands; only endState tells of it.
struct ReceiveCase {
  const char* name;
  Bytes input;
  std::vector<Bytes> writes;
  std::vector<Bytes> commands;
  int32_t endState;
};

// The parentheses select the count-and-value constructor; braces would mean a list of two
// elements.
Bytes Repeat(uint8_t byte, int count) { return Bytes(count, byte); }
Bytes Cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<ReceiveCase> Cases() {
  // This is 4 + 40 = 44 bytes with no closing FF F0. The first 32 (4 + 28) come out as one write
  // when the limit is reached, and the 12 left over then pass as plain data, one write each.
  const Bytes longSub = Cat(Bytes{0xFF, 0xFA, 0x2C, 0x65}, Repeat(0x30, 40));
  std::vector<Bytes> longWrites = {Cat(Bytes{0xFF, 0xFA, 0x2C, 0x65}, Repeat(0x30, 28))};
  for (int i = 0; i < 12; ++i) longWrites.push_back({0x30});
  // A doubled FF inside a sub-negotiation is reported once, so the 10 input bytes of that row give
  // a 9-byte command. In the last row FF FA and 29 fillers make 31 bytes, so the next FF is the
  // 32nd: the block is given out as data with that FF in it, and the F0 after it is ordinary data,
  // not the end of a command.
  return {
      {"plain data, one write a byte", {0x41, 0x42, 0x00}, {{0x41}, {0x42}, {0x00}}, {}, TELNET_DATA},
      {"doubled IAC is one data byte", {0x41, 0xFF, 0xFF, 0x42}, {{0x41}, {0xFF}, {0x42}}, {}, TELNET_DATA},
      {"option negotiation is taken out", {0xFF, 0xFB, 0x01}, {}, {{0xFF, 0xFB, 0x01}}, TELNET_DATA},
      {"every verb takes an option byte", {0xFF, 0xFD, 0x00, 0xFF, 0xFE, 0x2C, 0xFF, 0xFC, 0xFF, 0x42},
       {{0x42}}, {{0xFF, 0xFD, 0x00}, {0xFF, 0xFE, 0x2C}, {0xFF, 0xFC, 0xFF}}, TELNET_DATA},
      {"IAC then a non-command byte passes as data", {0xFF, 0x41}, {{0xFF, 0x41}}, {}, TELNET_DATA},
      {"two-byte commands F0 to F9", {0xFF, 0xF1, 0xFF, 0xF9, 0x43}, {{0x43}}, {{0xFF, 0xF1}, {0xFF, 0xF9}},
       TELNET_DATA},
      {"sub-negotiation with an escaped FF",
       {0xFF, 0xFA, 0x2C, 0x6A, 0x03, 0xFF, 0xFF, 0x00, 0xFF, 0xF0},
       {},
       {{0xFF, 0xFA, 0x2C, 0x6A, 0x03, 0xFF, 0x00, 0xFF, 0xF0}},
       TELNET_DATA},
      {"server answer to SET-BAUDRATE, then data",
       {0xFF, 0xFA, 0x2C, 0x65, 0x00, 0x01, 0xC2, 0x00, 0xFF, 0xF0, 0x61},
       {{0x61}},
       {{0xFF, 0xFA, 0x2C, 0x65, 0x00, 0x01, 0xC2, 0x00, 0xFF, 0xF0}},
       TELNET_DATA},
      {"over-long sub-negotiation becomes data after 32 bytes", longSub, longWrites, {}, TELNET_DATA},
      {"IAC and a stray byte inside a sub-negotiation",
       {0xFF, 0xFA, 0x2C, 0x65, 0xFF, 0x41, 0x42},
       {{0xFF, 0xFA, 0x2C, 0x65, 0xFF}, {0x42}},
       {},
       TELNET_DATA},
      {"cut command waits for more", {0x41, 0xFF, 0xFA, 0x2C}, {{0x41}}, {}, TELNET_SUBNEG},
      {"cut after IAC", {0xFF}, {}, {}, TELNET_IAC},
      {"cut after the verb", {0xFF, 0xFB}, {}, {}, TELNET_OPTION},
      {"cut after IAC inside a sub-negotiation", {0xFF, 0xFA, 0x2C, 0x6A, 0xFF}, {}, {}, TELNET_SUBNEG_IAC},
      {"32nd byte an IAC inside a sub-negotiation",
       Cat(Cat(Bytes{0xFF, 0xFA}, Repeat(0x31, 29)), Bytes{0xFF, 0xF0}),
       {Cat(Cat(Bytes{0xFF, 0xFA}, Repeat(0x31, 29)), Bytes{0xFF}), Bytes{0xF0}},
       {},
       TELNET_DATA},
  };
}

// Needs from <= to <= input.size(). An empty range is allowed and calls the receiver with length
// 0, which happens at the first and last cut of each row.
void Feed(CTelnetReceiver& rx, Recorder& rec, const Bytes& input, size_t from, size_t to) {
  // A copy of just these bytes, so that the sanitizers see any read past the block.
  Bytes block(input.begin() + from, input.begin() + to);
  rx.Process(block.data(), block.size(), rec);
}

// A row of n bytes runs n + 1 times, once for each cut from 0 to n. Both pieces go through the
// same receiver and recorder, because the state carried over the cut is what is being tested.
// Write boundaries can be compared too, since plain data comes out a byte at a time anyway.
TEST(TelnetReceiver, TableWholeAndEverySplit) {
  for (const ReceiveCase& c : Cases()) {
    for (size_t cut = 0; cut <= c.input.size(); ++cut) {
      CTelnetReceiver rx;
      Recorder rec;
      Feed(rx, rec, c.input, 0, cut);
      Feed(rx, rec, c.input, cut, c.input.size());
      EXPECT_EQ(rec.writes, c.writes) << c.name << ", cut at " << cut;
      EXPECT_EQ(rec.commands, c.commands) << c.name << ", cut at " << cut;
      EXPECT_EQ(rx.State(), c.endState) << c.name << ", cut at " << cut;
    }
    CTelnetReceiver rx;
    Recorder rec;
    // Feeding single bytes makes the receiver carry its state over every boundary in one run,
    // which a single cut cannot do.
    for (size_t i = 0; i < c.input.size(); ++i) Feed(rx, rec, c.input, i, i + 1);
    EXPECT_EQ(rec.writes, c.writes) << c.name << ", byte by byte";
    EXPECT_EQ(rec.commands, c.commands) << c.name << ", byte by byte";
  }
}

TEST(TelnetReceiver, ResetDropsACutCommand) {
  CTelnetReceiver rx;
  Recorder rec;
  const Bytes part = {0xFF, 0xFA, 0x2C};
  rx.Process(part.data(), part.size(), rec);
  EXPECT_EQ(rx.CommandLength(), 3);
  rx.Reset();
  EXPECT_EQ(rx.State(), TELNET_DATA);
  EXPECT_EQ(rx.CommandLength(), 0);
  const Bytes data = {0x41};
  // After the reset, 0x41 must arrive alone: the three held bytes are neither delivered late nor
  // put in front of it.
  rx.Process(data.data(), data.size(), rec);
  EXPECT_EQ(rec.writes, std::vector<Bytes>{{0x41}});
  EXPECT_TRUE(rec.commands.empty());
  // A null block must be ignored even with a nonzero length, so the number of writes stays at one.
  rx.Process(nullptr, 5, rec);
  EXPECT_EQ(rec.writes.size(), 1u);
}

// Each byte is printed with two upper-case hex digits and a space after it, the last one included,
// and the line has no closing line break.
TEST(TelnetReceiver, CommandLogLine) {
  const uint8_t will[] = {0xFF, 0xFB, 0x01};
  EXPECT_EQ(FormatTelnetCommandLog(will, 3), "Received Telnet command from server:\r\n\t0xFF 0xFB 0x01 ");
  const uint8_t sub[] = {0xFF, 0xFA, 0x2C, 0x6A, 0x03, 0xFF, 0x00, 0xFF, 0xF0};
  EXPECT_EQ(FormatTelnetCommandLog(sub, 9),
            "Received Telnet command from server:\r\n\t0xFF 0xFA 0x2C 0x6A 0x03 0xFF 0x00 0xFF 0xF0 ");
}

// Only the first length bytes count, so whatever lies behind them in the array cannot affect a
// comparison.
Bytes Of(const TelnetCommandBytes& c) { return Bytes(c.bytes, c.bytes + c.length); }

// The baud rate goes out as four bytes, highest first: 115200 is 0x0001C200. An FF in the value is
// doubled while the closing FF F0 is not, so 65535 takes 12 bytes and 0xFFFFFFFF takes 14. The
// parity sent is one above the argument, for example 2 becomes 3.
TEST(Rfc2217Commands, Table) {
  struct Case {
    const char* name;
    TelnetCommandBytes got;
    Bytes want;
  } cases[] = {
      {"WILL TRANSMIT-BINARY", BuildTelnetWill(Telnet::OPTION_TRANSMIT_BINARY), {0xFF, 0xFB, 0x00}},
      {"WILL COM-PORT-OPTION", BuildTelnetWill(Telnet::OPTION_COM_PORT), {0xFF, 0xFB, 0x2C}},
      {"baud 115200", BuildSetBaudRate(115200), {0xFF, 0xFA, 0x2C, 0x01, 0x00, 0x01, 0xC2, 0x00, 0xFF, 0xF0}},
      {"baud 65535 doubles its FF bytes", BuildSetBaudRate(65535),
       {0xFF, 0xFA, 0x2C, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xF0}},
      {"baud all FF", BuildSetBaudRate(0xFFFFFFFFu),
       {0xFF, 0xFA, 0x2C, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xF0}},
      {"parity even", BuildSetParity(2), {0xFF, 0xFA, 0x2C, 0x03, 0x03, 0xFF, 0xF0}},
      {"parity none", BuildSetParity(0), {0xFF, 0xFA, 0x2C, 0x03, 0x01, 0xFF, 0xF0}},
      {"parity space", BuildSetParity(4), {0xFF, 0xFA, 0x2C, 0x03, 0x05, 0xFF, 0xF0}},
      {"data size 7", BuildSetDataSize(7), {0xFF, 0xFA, 0x2C, 0x02, 0x07, 0xFF, 0xF0}},
      {"data size 255 doubled", BuildSetDataSize(255), {0xFF, 0xFA, 0x2C, 0x02, 0xFF, 0xFF, 0xFF, 0xF0}},
  };
  for (const Case& c : cases) EXPECT_EQ(Of(c.got), c.want) << c.name;
}

// The mapping is not a plain offset: as in the Windows serial settings, 1 stands for one and a
// half stop bits, which RFC 2217 numbers 3, while 2 stays 2. Values outside 0 to 2 make the
// builder return false, and the output is then not looked at.
TEST(Rfc2217Commands, StopSize) {
  const struct {
    int stopBits;
    bool sent;
    uint8_t value;
  } cases[] = {{0, true, 1}, {1, true, 3}, {2, true, 2}, {3, false, 0}, {-1, false, 0}};
  for (const auto& c : cases) {
    TelnetCommandBytes out = {{}, 0};
    EXPECT_EQ(BuildSetStopSize(c.stopBits, out), c.sent) << c.stopBits;
    if (c.sent) {
      EXPECT_EQ(Of(out), (Bytes{0xFF, 0xFA, 0x2C, 0x04, c.value, 0xFF, 0xF0})) << c.stopBits;
    }
  }
}

// The two settings are matched as a pair: 0x09 and 0x40 each occur in a row that sends something,
// yet together they send nothing. Higher bits are masked off first, so 0x109 with 0xF80 counts as
// 0x09 with 0x80 and gives 3.
TEST(Rfc2217Commands, ControlFromFlowSettings) {
  const struct {
    uint32_t handshake, replace;
    bool sent;
    uint8_t value;
  } cases[] = {
      {0x01, 0x40, true, 1},
      {0x01, 0x43, true, 2},
      {0x09, 0x80, true, 3},
      {0x01, 0x41, false, 0},
      {0x09, 0x40, false, 0},
      {0x00, 0x00, false, 0},
      // Only the low bytes count.
      {0x80000001u, 0x12340040u, true, 1},
      {0x109, 0xF80, true, 3},
  };
  for (const auto& c : cases) {
    TelnetCommandBytes out = {{}, 0};
    EXPECT_EQ(BuildSetControl(c.handshake, c.replace, out), c.sent) << std::hex << c.handshake << " " << c.replace;
    if (c.sent) {
      EXPECT_EQ(Of(out), (Bytes{0xFF, 0xFA, 0x2C, 0x05, c.value, 0xFF, 0xF0}));
    }
  }
}

}  // namespace
