// A TCP link core with a stand-in window, control and transport, and a scripted reader, for native tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "LinkRecorder.h"
#include "TcpLinkCore.h"

namespace linkcore {

using Bytes = std::vector<uint8_t>;

inline Bytes Join(const std::vector<Bytes>& parts) {
  Bytes all;
  for (const Bytes& b : parts) all.insert(all.end(), b.begin(), b.end());
  return all;
}

// The stand-in transport comes first: the core is handed it when it is made.
class FakeLink : public CLinkTransport, public LinkRecorder<CTcpLinkCore> {
 public:
  explicit FakeLink(bool rfc2217 = false)
      : LinkRecorder<CTcpLinkCore>(static_cast<CLinkTransport&>(*this)), rfc2217(rfc2217) {}

  bool rfc2217;
  // The stand-in transport.
  bool connectFails = false;
  bool readerFails = false;
  int connects = 0, readerStarts = 0, closes = 0, wakes = 0;
  std::vector<Bytes> sends;
  int sendLimit = -1;      // at most this much accepted per send; -1 takes all
  int failSendAfter = -1;  // sends from this index on fail; -1 never
  unsigned long lastError = 0x2746;
  // A socket that takes nothing for the first so many sends, and a server that reads nothing of
  // ours while acceptNothingWhile holds (while a block waits for the port thread, say: the server
  // waits for its own sends).
  int refuseSends = 0;
  std::function<bool()> acceptNothingWhile;
  int writableWaits = 0;
  std::function<void()> onWaitWritable;  // runs in each wait for the socket
  // 'a' for each call that handed bytes to the application, 's' for each accepted send, 'm' for
  // each message box, in order.
  std::string order;

  Bytes Wire() const { return Join(sends); }
  // Opens the link; the test checks IsConnected.
  void Open() { OnPortOpenClose(1); }
  // Ends the reader from its wait, leaving its block pending.
  void StopReaderNow() { StopReader(); }

 protected:
  bool LinkRfc2217() override { return rfc2217; }

  int TransportConnect() override {
    ++connects;
    return connectFails ? LINK_CONNECT_FAILED : 0;
  }
  bool TransportStartReader() override {
    ++readerStarts;
    return !readerFails;
  }
  void TransportClose() override { ++closes; }
  int TransportSend(const uint8_t* data, int length) override {
    if (failSendAfter >= 0 && int(sends.size()) >= failSendAfter) return -1;
    if (refuseSends > 0) {
      --refuseSends;
      return 0;
    }
    if (acceptNothingWhile && acceptNothingWhile()) return 0;
    const int take = sendLimit < 0 ? length : std::min(length, sendLimit);
    sends.emplace_back(data, data + take);
    order += 's';
    return take;
  }
  int TransportWaitWritable() override {
    // A link that never gets going again fails instead of hanging the test.
    if (++writableWaits > 10000000) return -1;
    if (onWaitWritable) onWaitWritable();
    // A reader on a thread of its own gets its turn.
    std::this_thread::yield();
    return 0;
  }
  void LinkMessage(const char* text) override {
    order += 'm';
    LinkRecorder<CTcpLinkCore>::LinkMessage(text);
  }
  long AppWrite(const uint8_t* data, long count) override {
    const long taken = LinkRecorder<CTcpLinkCore>::AppWrite(data, count);
    if (taken > 0) order += 'a';
    return taken;
  }
  unsigned long TransportError() override { return lastError; }
  void TransportWakeReader() override { ++wakes; }
};

// A reader on the test's own thread: the server's bytes arrive as the given segments, and the port
// thread takes each block while the reader waits for it. The script's end ends the reader like a
// failed wait, whose post the test drops, so that the link stays open for the next script.
class ScriptedReader : public CLinkReaderIo {
 public:
  ScriptedReader(FakeLink& link, std::vector<Bytes> segments) : m_link(link), m_segments(segments.begin(), segments.end()) {}
  void Run() { m_link.RunReader(*this); }

  std::vector<int> receiveSizes;  // the size asked by each receive
  std::vector<int32_t> posts;
  int receivesWhilePending = 0;

  int WaitReadable() override { return m_segments.empty() ? -1 : 1; }
  int Receive(uint8_t* buffer, int size) override {
    receiveSizes.push_back(size);
    if (m_link.PendingCount() != 0) ++receivesWhilePending;
    Bytes& next = m_segments.front();
    const int n = std::min(size, int(next.size()));
    std::memcpy(buffer, next.data(), size_t(n));
    next.erase(next.begin(), next.begin() + n);
    if (next.empty()) m_segments.pop_front();
    return n;
  }
  void WaitForWake() override { TakePosted(); }
  void Post(int32_t count) override { posts.push_back(count); }

 private:
  // The port thread's turn: it handles what was posted since the last turn.
  void TakePosted() {
    while (m_taken < posts.size()) {
      const int32_t count = posts[m_taken++];
      if (count > 0) m_link.OnBlockPosted(count);
    }
  }
  FakeLink& m_link;
  std::deque<Bytes> m_segments;
  size_t m_taken = 0;
};

// A reader that receives one block and ends, leaving the block pending for the port thread.
class HeldBlock : public CLinkReaderIo {
 public:
  HeldBlock(FakeLink& link, Bytes block) : m_link(link), m_block(std::move(block)) { m_link.RunReader(*this); }
  int WaitReadable() override { return m_received ? -1 : 1; }
  int Receive(uint8_t* buffer, int size) override {
    const int n = std::min(size, int(m_block.size()));
    std::memcpy(buffer, m_block.data(), size_t(n));
    m_received = true;
    return n;
  }
  void WaitForWake() override { m_link.StopReaderNow(); }
  void Post(int32_t) override {}

 private:
  FakeLink& m_link;
  Bytes m_block;
  bool m_received = false;
};

// The server sends these segments (each arrives whole before the reader looks again).
inline ScriptedReader Serve(FakeLink& link, const std::vector<Bytes>& segments) {
  ScriptedReader reader(link, segments);
  reader.Run();
  return reader;
}

}  // namespace linkcore
