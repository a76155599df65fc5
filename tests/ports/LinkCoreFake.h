// A TCP link core with a stand-in window, control and transport, and a scripted reader, for native tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "TcpLinkCore.h"

namespace linkcore {

using Bytes = std::vector<uint8_t>;

inline Bytes Join(const std::vector<Bytes>& parts) {
  Bytes all;
  for (const Bytes& b : parts) all.insert(all.end(), b.begin(), b.end());
  return all;
}

class FakeLink : public CTcpLinkCore {
 public:
  explicit FakeLink(bool rfc2217 = false) : rfc2217(rfc2217) {}

  // The stand-in window.
  bool created = true;
  bool logging = true;
  bool priming = false;
  bool rfc2217;
  std::string name = "COM7";
  std::vector<std::string> log, status, messages;
  int countersShown = 0;
  int sleeps = 0;
  // The stand-in control: what the application has written and not yet read, and what it got.
  std::deque<uint8_t> fromApp;
  std::vector<long> readSizes;
  std::vector<Bytes> toApp;
  long takeLimit = -1;  // at most this much is taken per call; -1 takes all
  int refuseNext = 0;   // this many calls take nothing first
  int linkClosedCalls = 0;
  // The stand-in transport.
  bool connectFails = false;
  bool readerFails = false;
  int connects = 0, readerStarts = 0, closes = 0, wakes = 0;
  std::vector<Bytes> sends;
  int sendLimit = -1;      // at most this much accepted per send; -1 takes all
  int failSendAfter = -1;  // sends from this index on fail; -1 never
  unsigned long lastError = 0x2746;

  void AppWrites(const Bytes& data) {
    fromApp.insert(fromApp.end(), data.begin(), data.end());
    OnAppDataWritten(long(data.size()));
  }
  Bytes AppBytes() const { return Join(toApp); }
  Bytes Wire() const { return Join(sends); }
  bool HasLog(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
  // Opens the link; the test checks IsConnected.
  void Open() { OnPortOpenClose(1); }

 protected:
  bool LinkPortCreated() override { return created; }
  bool LinkLogging() override { return logging; }
  bool LinkPriming() override { return priming; }
  bool LinkRfc2217() override { return rfc2217; }
  const char* LinkName() override { return name.c_str(); }
  void LinkLog(const char* line) override { log.push_back(line); }
  void LinkStatus(const char* text) override { status.push_back(text); }
  void LinkCounters() override { ++countersShown; }
  void LinkMessage(const char* text) override { messages.push_back(text); }
  long AppWrite(const uint8_t* data, long count) override {
    if (refuseNext > 0) {
      --refuseNext;
      return 0;
    }
    const long take = takeLimit < 0 ? count : std::min(count, takeLimit);
    if (take > 0) toApp.emplace_back(data, data + take);
    return take;
  }
  long AppRead(uint8_t* buffer, long size) override {
    readSizes.push_back(size);
    long n = 0;
    while (n < size && !fromApp.empty()) {
      buffer[n++] = fromApp.front();
      fromApp.pop_front();
    }
    return n;
  }
  void AppLinkClosed() override { ++linkClosedCalls; }
  void LinkSleep(unsigned long) override { ++sleeps; }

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
    const int take = sendLimit < 0 ? length : std::min(length, sendLimit);
    sends.emplace_back(data, data + take);
    return take;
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

// The server sends these segments (each arrives whole before the reader looks again).
inline ScriptedReader Serve(FakeLink& link, const std::vector<Bytes>& segments) {
  ScriptedReader reader(link, segments);
  reader.Run();
  return reader;
}

}  // namespace linkcore
