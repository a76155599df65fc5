// Fuzz target of the Telnet receive machine: any bytes, split anywhere, give what the whole block gives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "TelnetFraming.h"

namespace {

struct Collector : CTelnetSink {
  std::vector<uint8_t> data;
  std::vector<uint8_t> commands;
  void TelnetData(const uint8_t* bytes, int length) override {
    if (length <= 0 || length > kTelnetCommandSize) std::abort();
    data.insert(data.end(), bytes, bytes + length);
  }
  void TelnetCommand(const uint8_t* command, int length) override {
    if (length < 2 || length > kTelnetCommandSize || command[0] != Telnet::IAC) std::abort();
    commands.insert(commands.end(), command, command + length);
    commands.push_back(0);  // keeps command boundaries apart
    FormatTelnetCommandLog(command, length);
  }
};

void CheckState(const CTelnetReceiver& rx) {
  const int32_t s = rx.State();
  if (s != TELNET_DATA && s != TELNET_IAC && s != TELNET_OPTION && s != TELNET_SUBNEG && s != TELNET_SUBNEG_IAC)
    std::abort();
  if (rx.CommandLength() < 0 || rx.CommandLength() >= kTelnetCommandSize) std::abort();
  if ((s == TELNET_DATA) != (rx.CommandLength() == 0)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the cut, the rest is the server's stream.
  const size_t cut = data[0] % size;
  const std::vector<uint8_t> stream(data + 1, data + size);

  CTelnetReceiver whole;
  Collector a;
  whole.Process(stream.data(), stream.size(), a);
  CheckState(whole);

  CTelnetReceiver split;
  Collector b;
  const std::vector<uint8_t> first(stream.begin(), stream.begin() + cut);
  const std::vector<uint8_t> second(stream.begin() + cut, stream.end());
  split.Process(first.data(), first.size(), b);
  CheckState(split);
  split.Process(second.data(), second.size(), b);
  CheckState(split);

  if (a.data != b.data || a.commands != b.commands || whole.State() != split.State()) std::abort();
  // No byte comes out that did not go in.
  if (a.data.size() > stream.size()) std::abort();
  return 0;
}
