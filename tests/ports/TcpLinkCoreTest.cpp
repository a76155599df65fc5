// The link's logic without sockets: the block hand-over at every split, 0xFF doubling, line settings, stalls.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "LinkCoreFake.h"

using namespace linkcore;

namespace {

Bytes Pattern(size_t n) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = uint8_t(i * 7 + 3);
  return b;
}

// The data bytes as they go over an RFC 2217 link: each FF twice.
Bytes Doubled(const Bytes& data) {
  Bytes out;
  for (uint8_t b : data) {
    out.push_back(b);
    if (b == 0xFF) out.push_back(0xFF);
  }
  return out;
}

// The sizes of the "Got %d byte(s) from remote device" lines, in order.
std::vector<int> GotLines(const FakeLink& link) {
  std::vector<int> sizes;
  for (const std::string& line : link.log) {
    int n = 0;
    if (std::sscanf(line.c_str(), "Got %d byte(s) from remote device", &n) == 1) sizes.push_back(n);
  }
  return sizes;
}

std::vector<std::string> CommandLines(const FakeLink& link) {
  std::vector<std::string> lines;
  const std::string title = "Received Telnet command from server:\r\n\t";
  for (const std::string& line : link.log) {
    if (line.rfind(title, 0) == 0) lines.push_back(line.substr(title.size()));
  }
  return lines;
}

// Splits at the given cuts (ascending), leaving out empty parts.
std::vector<Bytes> SplitAt(const Bytes& stream, std::vector<size_t> cuts) {
  std::vector<Bytes> parts;
  size_t from = 0;
  cuts.push_back(stream.size());
  for (size_t cut : cuts) {
    if (cut > from) parts.emplace_back(stream.begin() + long(from), stream.begin() + long(cut));
    from = std::max(from, cut);
  }
  return parts;
}

// ---- Server to application ----

TEST(LinkCoreServerData, RawBytesComeOutWholeAtEverySplit) {
  const Bytes stream = [] {
    Bytes b = Pattern(40);
    b[0] = b[17] = b[39] = 0xFF;
    return b;
  }();
  for (size_t cut = 0; cut <= stream.size(); ++cut) {
    FakeLink link;
    link.Open();
    ASSERT_TRUE(link.IsConnected());
    const std::vector<Bytes> parts = SplitAt(stream, {cut});
    const ScriptedReader reader = Serve(link, parts);
    EXPECT_EQ(link.AppBytes(), stream) << cut;
    EXPECT_EQ(link.RxCount(), int32_t(stream.size()));
    std::vector<int> sizes;
    for (const Bytes& p : parts) sizes.push_back(int(p.size()));
    EXPECT_EQ(GotLines(link), sizes) << cut;
    EXPECT_EQ(link.PendingCount(), 0);
    EXPECT_EQ(reader.receivesWhilePending, 0);
    EXPECT_TRUE(link.messages.empty());
  }
}

TEST(LinkCoreServerData, TelnetCommandsComeOutWholeAtEverySplitInTwoAndThree) {
  const Bytes stream = {0x41, 0xFF, 0xFF, 0x42, 0xFF, 0xFB, 0x01, 0x43, 0xFF, 0xFA, 0x2C, 0x6A, 0x03, 0xFF, 0xFF,
                        0x00, 0xFF, 0xF0, 0x44, 0xFF, 0x41, 0xFF, 0xF1, 0x45, 0xFF};
  const Bytes wantApp = {0x41, 0xFF, 0x42, 0x43, 0x44, 0xFF, 0x41, 0x45};
  const std::vector<std::string> wantCommands = {"0xFF 0xFB 0x01 ", "0xFF 0xFA 0x2C 0x6A 0x03 0xFF 0x00 0xFF 0xF0 ",
                                                 "0xFF 0xF1 "};
  for (size_t i = 0; i <= stream.size(); ++i) {
    for (size_t j = i; j <= stream.size(); ++j) {
      FakeLink link(true);
      link.Open();
      link.sends.clear();
      Serve(link, SplitAt(stream, {i, j}));
      EXPECT_EQ(link.AppBytes(), wantApp) << i << " " << j;
      EXPECT_EQ(CommandLines(link), wantCommands) << i << " " << j;
      // The final IAC waits for the next block; nothing is ever answered.
      EXPECT_EQ(link.TelnetState(), TELNET_IAC);
      EXPECT_TRUE(link.sends.empty());
      EXPECT_EQ(link.RxCount(), int32_t(stream.size()));
    }
  }
  // One byte per block gives the same.
  FakeLink link(true);
  link.Open();
  std::vector<Bytes> bytes;
  for (uint8_t b : stream) bytes.push_back({b});
  Serve(link, bytes);
  EXPECT_EQ(link.AppBytes(), wantApp);
  EXPECT_EQ(CommandLines(link), wantCommands);
}

TEST(LinkCoreServerData, EachReceiveFillsUpToTheServerDataBuffer) {
  FakeLink link;
  link.Open();
  const Bytes burst = Pattern(3000);
  const ScriptedReader reader = Serve(link, {burst});
  for (int size : reader.receiveSizes) EXPECT_EQ(size, kLinkBufferSize);
  EXPECT_EQ(GotLines(link), (std::vector<int>{1024, 1024, 952}));
  EXPECT_EQ(link.AppBytes(), burst);
  // Every block is taken before the next receive, and taking it wakes the reader.
  EXPECT_EQ(reader.receivesWhilePending, 0);
  EXPECT_EQ(reader.posts, (std::vector<int32_t>{1024, 1024, 952, LINK_RECEIVE_FAILED}));
  EXPECT_EQ(link.wakes, 3);
}

TEST(LinkCoreServerData, CountsWithoutABlockOfThisLinkDoNothing) {
  FakeLink link;
  link.Open();
  // A count or a failure that an earlier link's reader left in the queue.
  link.OnBlockPosted(3);
  link.OnBlockPosted(LINK_RECEIVE_FAILED);
  EXPECT_TRUE(link.IsConnected());
  EXPECT_TRUE(link.toApp.empty());
  EXPECT_TRUE(GotLines(link).empty());
  EXPECT_EQ(link.wakes, 0);
  EXPECT_TRUE(link.messages.empty());

  // This link's own failure closes it and tells the user with the system's error code.
  ScriptedReader failing(link, {});
  failing.Run();
  ASSERT_EQ(failing.posts, (std::vector<int32_t>{LINK_RECEIVE_FAILED}));
  link.OnBlockPosted(failing.posts[0]);
  EXPECT_FALSE(link.IsConnected());
  EXPECT_EQ(link.closes, 1);
  EXPECT_EQ(link.status.back(), "Closed");
  ASSERT_EQ(link.messages.size(), 1u);
  EXPECT_EQ(link.messages[0],
            "Error (2746) communicating with remote server.\nVirtual port \"COM7\" closed. \nBefore attempting to use "
            "this port again, \nbe sure to have your application 'Close' then re-open it.");
}

TEST(LinkCoreServerData, AnApplicationThatTakesSlowlyOrNeverIsCountedPerBlock) {
  for (bool rfc2217 : {false, true}) {
    FakeLink link(rfc2217);
    link.Open();
    // Ten bytes at a time: all arrive, with a pause after every short take.
    link.takeLimit = 10;
    Serve(link, {Pattern(95)});
    EXPECT_EQ(link.AppBytes(), Pattern(95)) << rfc2217;
    EXPECT_TRUE(link.messages.empty());
    // Refused five times, then taken.
    link.toApp.clear();
    link.takeLimit = -1;
    link.sleeps = 0;
    link.refuseNext = 5;
    Serve(link, {{0x31, 0x32}});
    EXPECT_EQ(link.AppBytes(), (Bytes{0x31, 0x32}));
    EXPECT_EQ(link.sleeps, 5);
    // Nothing taken: the block is given up after 100 stalls, the link goes on.
    link.toApp.clear();
    link.sleeps = 0;
    link.takeLimit = 0;
    Serve(link, {{0x61, 0x62}});
    ASSERT_EQ(link.messages.size(), 1u) << rfc2217;
    EXPECT_EQ(link.messages[0], "Error (ffffff9c) processing data received from remote device");
    EXPECT_EQ(link.sleeps, kLinkMaxStalls - 1);
    EXPECT_TRUE(link.IsConnected());
    link.takeLimit = -1;
    Serve(link, {{0x63}});
    EXPECT_EQ(link.AppBytes(), Bytes{0x63});
  }
}

// Without FF, so that the application's bytes are the server's in both modes.
Bytes SevenBit(Bytes b) {
  for (uint8_t& x : b) x = uint8_t(x & 0x7F);
  return b;
}

// A reader on a thread of its own, as in the program: the port thread's taking of a block wakes it.
class ThreadedLink : public FakeLink {
 public:
  explicit ThreadedLink(bool rfc2217) : FakeLink(rfc2217) { logging = false; }
  ~ThreadedLink() override { Disconnect(); }

  // The server's segments, as they arrive at the socket.
  void Arrive(const Bytes& segment) {
    std::lock_guard<std::mutex> lock(m_io.lock);
    m_io.arriving.push_back(segment);
    m_io.changed.notify_all();
  }
  // The server sends count segments of size, size + 1, ... bytes; all of them, joined.
  Bytes ArriveSegments(int count, size_t size) {
    Bytes all;
    for (int i = 0; i < count; ++i) {
      const Bytes segment = SevenBit(Pattern(size + size_t(i)));
      all.insert(all.end(), segment.begin(), segment.end());
      Arrive(segment);
    }
    return all;
  }
  // The port thread: takes the next posted count; false when none came within the bound.
  bool TakeNextPost() {
    int32_t count;
    {
      std::unique_lock<std::mutex> lock(m_io.lock);
      if (!m_io.changed.wait_for(lock, std::chrono::seconds(20), [&] { return !m_io.posted.empty(); })) return false;
      count = m_io.posted.front();
      m_io.posted.pop_front();
    }
    OnBlockPosted(count);
    return true;
  }
  int WaitsThatRanOut() {
    std::lock_guard<std::mutex> lock(m_io.lock);
    return m_io.ranOut;
  }
  // The most counts that waited at once for the port thread.
  size_t MostCountsQueued() {
    std::lock_guard<std::mutex> lock(m_io.lock);
    return m_io.mostQueued;
  }

 protected:
  bool TransportStartReader() override {
    m_reader = std::thread([this] { RunReader(m_io); });
    return true;
  }
  void TransportClose() override {
    if (m_reader.joinable()) m_reader.join();
  }
  void TransportWakeReader() override {
    std::lock_guard<std::mutex> lock(m_io.lock);
    m_io.woken = true;
    m_io.changed.notify_all();
  }

 private:
  struct Io : CLinkReaderIo {
    std::mutex lock;
    std::condition_variable changed;
    std::deque<Bytes> arriving;
    std::deque<int32_t> posted;
    size_t mostQueued = 0;
    bool woken = false;
    int ranOut = 0;
    // The bound only ends a wait that no wake ended; a working link never reaches it.
    bool Wait(std::unique_lock<std::mutex>& l, bool forData) {
      const bool ended = changed.wait_for(l, std::chrono::seconds(20),
                                          [&] { return woken || (forData && !arriving.empty()); });
      if (!ended) ++ranOut;
      woken = false;
      return ended;
    }
    int WaitReadable() override {
      std::unique_lock<std::mutex> l(lock);
      if (arriving.empty()) Wait(l, true);
      return arriving.empty() ? 0 : 1;
    }
    int Receive(uint8_t* buffer, int size) override {
      std::lock_guard<std::mutex> l(lock);
      Bytes& next = arriving.front();
      const int n = std::min(size, int(next.size()));
      std::memcpy(buffer, next.data(), size_t(n));
      next.erase(next.begin(), next.begin() + n);
      if (next.empty()) arriving.pop_front();
      return n;
    }
    void WaitForWake() override {
      std::unique_lock<std::mutex> l(lock);
      Wait(l, false);
    }
    void Post(int32_t count) override {
      std::lock_guard<std::mutex> l(lock);
      posted.push_back(count);
      mostQueued = std::max(mostQueued, posted.size());
      changed.notify_all();
    }
  };
  Io m_io;
  std::thread m_reader;
};

TEST(LinkCoreHandOver, TheReaderIsWokenAsSoonAsItsBlockIsTaken) {
  for (bool rfc2217 : {false, true}) {
    ThreadedLink link(rfc2217);
    link.Open();
    ASSERT_TRUE(link.IsConnected());
    Bytes sent;
    uint32_t seed = 12345;
    for (int i = 0; i < 300; ++i) {
      seed = seed * 1103515245u + 12345u;
      const Bytes segment = SevenBit(Pattern(1 + (seed >> 16) % 1500));
      sent.insert(sent.end(), segment.begin(), segment.end());
      link.Arrive(segment);
    }
    while (link.RxCount() < int32_t(sent.size())) ASSERT_TRUE(link.TakeNextPost());
    EXPECT_EQ(link.AppBytes(), sent);
    // Every wait for the port thread ended by its wake, none by the bound.
    EXPECT_EQ(link.WaitsThatRanOut(), 0);
    // Closing wakes the reader out of its wait for data.
    link.Disconnect();
    EXPECT_FALSE(link.IsConnected());
    EXPECT_EQ(link.WaitsThatRanOut(), 0);
  }
}

// Both ways at once: the server reads nothing of ours until our reader has taken its data (its own
// sends wait), and the application keeps writing. The port thread must hand the blocks over while
// its send waits, or neither side moves again.
TEST(LinkCoreHandOver, ASendThatWaitsForTheServerStillHandsTheBlocksOver) {
  for (bool rfc2217 : {false, true}) {
    ThreadedLink link(rfc2217);
    link.acceptNothingWhile = [&] { return link.PendingCount() != 0; };
    link.sendLimit = 300;
    link.Open();
    ASSERT_TRUE(link.IsConnected());
    link.sends.clear();
    const Bytes fromServer = link.ArriveSegments(40, 900);
    const Bytes fromApp = SevenBit(Pattern(20000));
    link.AppWrites(fromApp);
    ASSERT_TRUE(link.IsConnected());
    EXPECT_EQ(link.Wire(), fromApp);
    // What the sends left pending still comes with its own count.
    while (link.RxCount() < int32_t(fromServer.size())) ASSERT_TRUE(link.TakeNextPost());
    EXPECT_EQ(link.AppBytes(), fromServer);
    EXPECT_TRUE(link.messages.empty());
  }
}

// The blocks that a waiting send takes leave nothing behind them in the port thread's queue: a count
// per block would pile up there while the application keeps writing, and whatever is queued after
// them (the port's removal, say) would wait until the port thread has gone through them all.
TEST(LinkCoreHandOver, BlocksTakenByAWaitingSendLeaveAtMostOneCountQueued) {
  for (bool rfc2217 : {false, true}) {
    ThreadedLink link(rfc2217);
    link.Open();
    ASSERT_TRUE(link.IsConnected());
    const Bytes fromServer = link.ArriveSegments(40, 700);
    // The server reads nothing of ours until the link has taken all it sent.
    link.acceptNothingWhile = [&] { return link.RxCount() < int32_t(fromServer.size()); };
    link.sends.clear();
    const Bytes fromApp = Pattern(3000);
    link.AppWrites(fromApp);
    ASSERT_TRUE(link.IsConnected());
    EXPECT_EQ(link.Wire(), rfc2217 ? Doubled(fromApp) : fromApp);
    EXPECT_EQ(link.AppBytes(), fromServer);
    EXPECT_LE(link.MostCountsQueued(), 1u) << rfc2217;
    // The count left queued finds its block already taken.
    ASSERT_TRUE(link.TakeNextPost());
    EXPECT_EQ(link.RxCount(), int32_t(fromServer.size()));
    EXPECT_EQ(link.AppBytes(), fromServer);
    EXPECT_TRUE(link.messages.empty());
  }
}

// ---- Application to server ----

TEST(LinkCoreAppData, RawChunksGoOutUnchangedInOneSendEach) {
  FakeLink link;
  link.Open();
  const Bytes out = [] {
    Bytes b = Pattern(3000);
    b[0] = b[1021] = b[1022] = b[2999] = 0xFF;
    return b;
  }();
  link.AppWrites(out);
  EXPECT_EQ(link.readSizes, (std::vector<long>{1022, 1022, 956}));
  ASSERT_EQ(link.sends.size(), 3u);
  EXPECT_EQ(link.Wire(), out);
  EXPECT_EQ(link.TxCount(), 3000);
  EXPECT_TRUE(link.HasLog("Port received 3000 byte(s)."));
  EXPECT_TRUE(link.HasLog("Port received 1978 byte(s)."));
  EXPECT_TRUE(link.HasLog("Port received 956 byte(s)."));
}

TEST(LinkCoreAppData, Rfc2217DoublesFFAtEveryPositionAndSendsEachChunkAtOnce) {
  for (size_t n : {size_t(1), size_t(2), size_t(3), size_t(1021), size_t(1022), size_t(1023), size_t(2045)}) {
    for (size_t p = 0; p < n; ++p) {
      FakeLink link(true);
      link.Open();
      link.sends.clear();
      Bytes out(n, 0x41);
      out[p] = 0xFF;
      link.AppWrites(out);
      // One send per chunk read, each chunk's bytes doubled where they are FF.
      std::vector<Bytes> want;
      for (size_t from = 0; from < n; from += kLinkAppChunk) {
        const size_t to = std::min(n, from + size_t(kLinkAppChunk));
        want.push_back(Doubled(Bytes(out.begin() + long(from), out.begin() + long(to))));
      }
      ASSERT_EQ(link.sends, want) << n << " " << p;
      EXPECT_EQ(link.TxCount(), int32_t(n + 1));
    }
  }
}

TEST(LinkCoreAppData, Rfc2217FFAtTheEndOfAShortReadAndAllFF) {
  FakeLink link(true);
  link.Open();
  link.sends.clear();
  // The event announces more than the application has left: the read ends on an FF.
  link.fromApp = {0x41, 0xFF, 0x42, 0xFF};
  link.OnAppDataWritten(10);
  EXPECT_EQ(link.sends, (std::vector<Bytes>{{0x41, 0xFF, 0xFF, 0x42, 0xFF, 0xFF}}));
  // A whole chunk of FF doubles to one send of twice its size.
  link.sends.clear();
  link.AppWrites(Bytes(kLinkAppChunk, 0xFF));
  ASSERT_EQ(link.sends.size(), 1u);
  EXPECT_EQ(link.sends[0], Bytes(2 * kLinkAppChunk, 0xFF));
  EXPECT_EQ(link.TxCount(), 6 + 2 * kLinkAppChunk);
}

TEST(LinkCoreAppData, ShortSendsGoOnWithTheRestAndFailedSendsCloseTheLink) {
  for (bool rfc2217 : {false, true}) {
    FakeLink link(rfc2217);
    link.Open();
    link.sends.clear();
    link.sendLimit = 3;  // cuts doubled pairs apart too
    const Bytes out = {0x41, 0xFF, 0xFF, 0x42, 0xFF, 0x43, 0x44};
    link.AppWrites(out);
    const Bytes wire = rfc2217 ? Doubled(out) : out;
    EXPECT_EQ(link.Wire(), wire);
    EXPECT_EQ(link.TxCount(), int32_t(wire.size()));

    link.failSendAfter = int(link.sends.size());
    link.AppWrites({0x01, 0x02});
    EXPECT_FALSE(link.IsConnected());
    ASSERT_EQ(link.messages.size(), 1u);
    EXPECT_EQ(link.messages[0].rfind("Error (2746) communicating with remote server.", 0), 0u);
    // Nothing more is read while the link is closed.
    const size_t reads = link.readSizes.size();
    link.AppWrites({0x03});
    EXPECT_EQ(link.readSizes.size(), reads);
  }
}

TEST(LinkCoreAppData, APendingBlockGoesToTheApplicationBeforeTheNextChunkIsSent) {
  for (bool rfc2217 : {false, true}) {
    // Pending before the write; pending after the socket has taken nothing for a while, and the
    // socket takes nothing while the block waits.
    for (bool duringWait : {false, true}) {
      FakeLink link(rfc2217);
      link.logging = false;
      link.Open();
      link.sends.clear();
      link.order.clear();
      const Bytes block = {0x10, 0x20, 0x30};
      if (duringWait) {
        link.refuseSends = 3;
        link.acceptNothingWhile = [&] { return link.PendingCount() != 0; };
        link.onWaitWritable = [&] {
          if (link.writableWaits == 2) HeldBlock(link, block);
        };
      } else {
        HeldBlock(link, block);
        ASSERT_EQ(link.PendingCount(), 3);
      }
      const Bytes out = SevenBit(Pattern(3000));
      link.AppWrites(out);
      SCOPED_TRACE(std::to_string(rfc2217) + " " + std::to_string(duringWait));
      ASSERT_TRUE(link.IsConnected());
      // The block's bytes (in one call raw, in one per byte through the Telnet receiver), then the chunks.
      EXPECT_EQ(link.order, (rfc2217 ? "aaa" : "a") + std::string("sss"));
      EXPECT_EQ(link.AppBytes(), block);
      EXPECT_EQ(link.Wire(), out);
      EXPECT_EQ(link.TxCount(), 3000);
      EXPECT_EQ(link.PendingCount(), 0);
      EXPECT_EQ(link.writableWaits, duringWait ? 3 : 0);
      // The block's own count comes later and finds it taken.
      link.OnBlockPosted(3);
      EXPECT_EQ(link.AppBytes(), block);
      EXPECT_EQ(link.RxCount(), 3);
    }
  }
}

// A block the application stalls while our send is in progress keeps its message for after the
// send, so that no message box runs the control's events in the middle of it.
TEST(LinkCoreAppData, AStalledBlockDuringASendIsReportedAfterIt) {
  FakeLink link;
  link.logging = false;
  link.Open();
  link.sends.clear();
  HeldBlock(link, {0x01, 0x02});
  link.takeLimit = 0;
  link.AppWrites(Pattern(2000));
  ASSERT_EQ(link.messages.size(), 1u);
  EXPECT_EQ(link.messages[0], "Error (ffffff9c) processing data received from remote device");
  EXPECT_EQ(link.order, "ssm");
  EXPECT_EQ(link.PendingCount(), 0);
  EXPECT_TRUE(link.IsConnected());
}

// ---- Line settings ----

TEST(LinkCoreSettings, OpeningAnnouncesTheTwoOptionsInTwoSends) {
  FakeLink link(true);
  link.Open();
  EXPECT_EQ(link.sends, (std::vector<Bytes>{{0xFF, 0xFB, 0x00}, {0xFF, 0xFB, 0x2C}}));
  link.Open();  // again: announced again, nothing else
  EXPECT_EQ(link.sends.size(), 4u);
  EXPECT_EQ(link.connects, 1);
  EXPECT_EQ(link.TxCount(), 0);
}

TEST(LinkCoreSettings, EveryLineControlSetting) {
  const struct {
    long stopBits;
    int stopSize;  // -1: no SET-STOPSIZE
  } stops[] = {{0, 1}, {1, 3}, {2, 2}, {3, -1}, {-1, -1}, {255, -1}};
  for (const auto& s : stops) {
    for (long parity = 0; parity <= 4; ++parity) {
      for (long wordLength = 5; wordLength <= 8; ++wordLength) {
        FakeLink link(true);
        link.Open();
        link.sends.clear();
        link.OnLineControlChanged(s.stopBits, parity, wordLength);
        std::vector<Bytes> want;
        if (s.stopSize >= 0) want.push_back({0xFF, 0xFA, 0x2C, 0x04, uint8_t(s.stopSize), 0xFF, 0xF0});
        want.push_back({0xFF, 0xFA, 0x2C, 0x03, uint8_t(parity + 1), 0xFF, 0xF0});
        want.push_back({0xFF, 0xFA, 0x2C, 0x02, uint8_t(wordLength), 0xFF, 0xF0});
        EXPECT_EQ(link.sends, want) << s.stopBits << " " << parity << " " << wordLength;
        char line[96];
        std::snprintf(line, sizeof line, "Line control changed:\r\n   StopBits: %d Parity: %d WrdLen: %d",
                      int(s.stopBits), int(parity), int(wordLength));
        EXPECT_TRUE(link.HasLog(line));
      }
    }
  }
  // A value byte FF inside the sub-negotiation is doubled.
  FakeLink link(true);
  link.Open();
  link.sends.clear();
  link.OnLineControlChanged(0, 0xFE, 0xFF);
  EXPECT_EQ(link.sends[1], (Bytes{0xFF, 0xFA, 0x2C, 0x03, 0xFF, 0xFF, 0xFF, 0xF0}));
  EXPECT_EQ(link.sends[2], (Bytes{0xFF, 0xFA, 0x2C, 0x02, 0xFF, 0xFF, 0xFF, 0xF0}));
}

TEST(LinkCoreSettings, EveryFlowControlSetting) {
  const struct {
    long handshake, replace;
    int control;  // -1: nothing sent
  } cases[] = {
      {0x01, 0x40, 1},  {0x01, 0x43, 2},  {0x09, 0x80, 3},  {0x101, 0x140, 1}, {0xFF09, 0x7F80, 3},
      {0x01, 0x41, -1}, {0x09, 0x40, -1}, {0x01, 0x80, -1}, {0x09, 0x43, -1},  {0x00, 0x00, -1},
      {0x08, 0x80, -1}, {0x03, 0x40, -1},
  };
  for (const auto& c : cases) {
    FakeLink link(true);
    link.Open();
    link.sends.clear();
    link.OnHandFlowChanged(c.handshake, c.replace, 0x100, 0x200);
    std::vector<Bytes> want;
    if (c.control >= 0) want.push_back({0xFF, 0xFA, 0x2C, 0x05, uint8_t(c.control), 0xFF, 0xF0});
    EXPECT_EQ(link.sends, want) << std::hex << c.handshake << " " << c.replace;
    EXPECT_EQ(link.log.size(), 2u);  // opened, then the flow control line
  }
}

TEST(LinkCoreSettings, EveryBaudRateGoesOutMostSignificantByteFirst) {
  const struct {
    long rate;
    Bytes value;
  } cases[] = {
      {300, {0x00, 0x00, 0x01, 0x2C}},
      {9600, {0x00, 0x00, 0x25, 0x80}},
      {115200, {0x00, 0x01, 0xC2, 0x00}},
      {921600, {0x00, 0x0E, 0x10, 0x00}},
      {65535, {0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}},
      {long(0xFF0000FFu), {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF}},
      {-1, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const auto& c : cases) {
    FakeLink link(true);
    link.Open();
    link.sends.clear();
    link.OnBaudRateChanged(c.rate);
    Bytes want = {0xFF, 0xFA, 0x2C, 0x01};
    want.insert(want.end(), c.value.begin(), c.value.end());
    want.insert(want.end(), {0xFF, 0xF0});
    EXPECT_EQ(link.sends, std::vector<Bytes>{want}) << c.rate;
  }
}

TEST(LinkCoreSettings, RawLinksAndClosedLinksSendNoSettings) {
  FakeLink raw;
  raw.Open();
  raw.OnBaudRateChanged(9600);
  raw.OnLineControlChanged(0, 0, 8);
  raw.OnHandFlowChanged(1, 0x40, 0, 0);
  EXPECT_TRUE(raw.sends.empty());
  EXPECT_TRUE(raw.HasLog("Baudrate  modified (9600)"));

  FakeLink closed(true);
  closed.OnBaudRateChanged(9600);
  closed.OnLineControlChanged(0, 0, 8);
  closed.OnHandFlowChanged(1, 0x40, 0, 0);
  closed.OnDtrChanged(1);
  EXPECT_TRUE(closed.sends.empty());
  EXPECT_TRUE(closed.log.empty());
}

// ---- Opening and closing ----

TEST(LinkCoreOpenClose, FailuresLeaveThePortClosed) {
  FakeLink noConnect;
  noConnect.connectFails = true;
  noConnect.Open();
  EXPECT_FALSE(noConnect.IsConnected());
  EXPECT_EQ(noConnect.readerStarts, 0);
  EXPECT_EQ(noConnect.status, (std::vector<std::string>{"Connecting...", "Closed"}));
  EXPECT_EQ(noConnect.messages,
            (std::vector<std::string>{
                "Unable to open virtual port \"COM7\".\nEnsure that the server is powered on and is on line."}));

  FakeLink noReader(true);
  noReader.readerFails = true;
  noReader.Open();
  EXPECT_FALSE(noReader.IsConnected());
  EXPECT_EQ(noReader.closes, 1);
  EXPECT_TRUE(noReader.sends.empty());  // nothing announced on a link that is not made

  FakeLink notCreated;
  notCreated.created = false;
  EXPECT_EQ(notCreated.Connect(), LINK_NOT_CREATED);
  EXPECT_EQ(notCreated.connects, 0);

  FakeLink priming;
  priming.priming = true;
  priming.Open();
  priming.OnPortOpenClose(0);
  EXPECT_EQ(priming.connects, 0);
  EXPECT_EQ(priming.linkClosedCalls, 0);
}

TEST(LinkCoreOpenClose, ClosingStopsTheReaderAndResetsTheReceiveMachine) {
  FakeLink link(true);
  link.Open();
  link.AppWrites({1, 2});
  Serve(link, {{0xFF, 0xFA, 0x2C}});
  EXPECT_EQ(link.TelnetState(), TELNET_SUBNEG);
  const int wakes = link.wakes;
  link.OnPortOpenClose(0);
  EXPECT_FALSE(link.IsConnected());
  EXPECT_GT(link.wakes, wakes);  // the reader is told at once, not at its next look
  EXPECT_EQ(link.closes, 1);
  EXPECT_EQ(link.linkClosedCalls, 1);
  EXPECT_EQ(link.TelnetState(), TELNET_DATA);
  EXPECT_EQ(link.TelnetCommandLength(), 0);
  EXPECT_EQ(link.TxCount(), 2);  // kept after the close
  EXPECT_EQ(link.status.back(), "Closed");
  EXPECT_TRUE(link.HasLog("*** Virtual port (COM7) closed ***\r\n"));
  // A close while not connected still tells the control.
  link.OnPortOpenClose(0);
  EXPECT_EQ(link.linkClosedCalls, 2);
  EXPECT_EQ(link.closes, 1);
}

}  // namespace
