// Fuzz target of the Telnet framing: the receive machine split anywhere, and the link's logic both ways,
// whose bytes must come out whole.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "LinkCoreFake.h"
#include "TelnetFraming.h"

namespace {

struct Collector : CTelnetSink {
  std::vector<uint8_t> data;
  std::vector<uint8_t> commands;
  std::vector<std::string> lines;  // the log line of each command
  void TelnetData(const uint8_t* bytes, int length) override {
    if (length <= 0 || length > kTelnetCommandSize) std::abort();
    data.insert(data.end(), bytes, bytes + length);
  }
  void TelnetCommand(const uint8_t* command, int length) override {
    if (length < 2 || length > kTelnetCommandSize || command[0] != Telnet::IAC) std::abort();
    commands.insert(commands.end(), command, command + length);
    commands.push_back(0);  // keeps command boundaries apart
    lines.push_back(FormatTelnetCommandLog(command, length));
  }
};

void CheckState(const CTelnetReceiver& rx) {
  const int32_t s = rx.State();
  if (s != TELNET_DATA && s != TELNET_IAC && s != TELNET_OPTION && s != TELNET_SUBNEG && s != TELNET_SUBNEG_IAC)
    std::abort();
  if (rx.CommandLength() < 0 || rx.CommandLength() >= kTelnetCommandSize) std::abort();
  if ((s == TELNET_DATA) != (rx.CommandLength() == 0)) std::abort();
}


// The application writes the stream, announced in events of the given sizes; what goes on the
// wire must decode to exactly the stream.
void CheckAppToServer(const std::vector<uint8_t>& stream, bool rfc2217, uint8_t knobs) {
  linkcore::FakeLink link(rfc2217);
  link.logging = false;
  link.Open();
  link.sends.clear();
  link.sendLimit = knobs & 0x0F ? int(knobs & 0x0F) * 97 : -1;
  link.fromApp.assign(stream.begin(), stream.end());
  const long event = 1 + long(knobs >> 4) * 211;
  while (!link.fromApp.empty()) link.OnAppDataWritten(event);
  const linkcore::Bytes wire = link.Wire();
  if (link.TxCount() != int32_t(wire.size()) || !link.IsConnected()) std::abort();
  for (const linkcore::Bytes& send : link.sends) {
    if (send.empty() || send.size() > size_t(kLinkWireChunk)) std::abort();
  }
  if (!rfc2217) {
    if (wire != stream) std::abort();
    return;
  }
  CTelnetReceiver rx;
  Collector decoded;
  rx.Process(wire.data(), wire.size(), decoded);
  if (decoded.data != stream || !decoded.commands.empty() || rx.State() != TELNET_DATA) std::abort();
}

// The server sends the stream, in segments cut where the input says; the application gets what the
// receive machine gives for the whole stream, and every command is logged once.
void CheckServerToApp(const std::vector<uint8_t>& stream, bool rfc2217, uint8_t knobs, size_t cut) {
  linkcore::FakeLink link(rfc2217);
  link.Open();
  link.takeLimit = knobs & 0x0F ? long(knobs & 0x0F) : -1;
  link.refuseNext = knobs >> 4;  // stalls, never as many as give a block up
  std::vector<linkcore::Bytes> segments;
  size_t from = 0;
  for (size_t step = cut + 1; from < stream.size(); step = step * 3 + 1) {
    const size_t to = std::min(stream.size(), from + step);
    segments.emplace_back(stream.begin() + long(from), stream.begin() + long(to));
    from = to;
  }
  const linkcore::ScriptedReader reader = linkcore::Serve(link, segments);
  if (reader.receivesWhilePending != 0 || link.PendingCount() != 0 || !link.messages.empty()) std::abort();
  if (link.RxCount() != int32_t(stream.size())) std::abort();
  for (int size : reader.receiveSizes) {
    if (size != kLinkBufferSize) std::abort();
  }
  if (!rfc2217) {
    if (link.AppBytes() != stream) std::abort();
    return;
  }
  CTelnetReceiver whole;
  Collector want;
  whole.Process(stream.data(), stream.size(), want);
  if (link.AppBytes() != want.data || link.TelnetState() != whole.State()) std::abort();
  // Nothing is answered; every command is logged once, in order.
  if (link.sends.size() != 2) std::abort();
  std::vector<std::string> logged;
  for (const std::string& line : link.log) {
    if (line.rfind("Received Telnet command from server:", 0) == 0) logged.push_back(line);
  }
  if (logged != want.lines) std::abort();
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

  // The link's logic both ways; the first byte also picks the mode and the pace of both sides.
  const bool rfc2217 = (data[0] & 0x80) == 0;
  const uint8_t knobs = size > 1 ? data[1] : 0;
  CheckAppToServer(stream, rfc2217, knobs);
  CheckServerToApp(stream, rfc2217, knobs, cut);
  return 0;
}
