// The hand-over of received blocks between the reader thread and the port thread, when a count
// left in the queue by an earlier link is taken while the current link's reader is receiving.
#include "LinkHarness.h"

#include <functional>

using namespace linktest;

namespace {

const char* const kPeerIp = "127.0.93.1";

::testing::Environment* const winsock = ::testing::AddGlobalTestEnvironment(new WinsockEnvironment);

// Each case runs on a raw link and on an RFC 2217 one (its peer first reads the link's six
// option bytes).
class LinkHandOver : public ::testing::TestWithParam<bool> {
 protected:
  bool Rfc2217() const { return GetParam(); }
};

// A link whose log lines can act at the moment they are written.
class HookedLink : public TestLink {
 public:
  using TestLink::TestLink;
  std::function<void(const std::string&)> onLog;

 protected:
  void LinkLog(const char* line) override {
    TestLink::LinkLog(line);
    if (onLog) onLog(line);
  }
};

// The stale count is taken with nothing pending: it hands nothing over and logs nothing. Should
// it be handled like a block (logged), the reader hands a new block over meanwhile; that block
// must still reach the application, once, and be counted.
TEST_P(LinkHandOver, AStaleCountDropsNoBlockOfTheCurrentLink) {
  const bool rfc2217 = Rfc2217();
  Listener listener(kPeerIp);
  HookedLink link(kPeerIp, listener.PortText(), rfc2217);
  link.OnPortOpenClose(TRUE);
  ASSERT_TRUE(link.IsConnected());
  PeerSocket peer = listener.Accept();
  ASSERT_TRUE(peer.Valid());
  if (rfc2217) {
    ASSERT_EQ(peer.Receive(6).size(), 6u);
  }

  bool raced = false;
  link.onLog = [&](const std::string& line) {
    if (raced || line != "Got 0 byte(s) from remote device") return;
    raced = true;
    peer.Send({0x61, 0x62, 0x63});
    // Until the reader has taken the block and posted its count.
    EXPECT_TRUE(WaitForQueued(WM_LINKDATA, WM_LINKDATA, 20000));
  };
  // What the reader of a link closed and reopened meanwhile would have left in the queue.
  PostMessageA(link.Window(), WM_LINKDATA, WPARAM(3), 0);
  ASSERT_TRUE(PumpUntil([&] { return !IsQueued(WM_LINKDATA, WM_LINKDATA); }));
  EXPECT_FALSE(link.HasLog("Got 0 byte(s) from remote device"));
  if (!raced) peer.Send({0x61, 0x62, 0x63});
  EXPECT_TRUE(PumpUntil([&] { return link.AppBytes().size() >= 3; }, 5000)) << "the three bytes reaching the application";
  EXPECT_EQ(link.AppBytes(), (Bytes{0x61, 0x62, 0x63}));
  EXPECT_EQ(link.RxCount(), 3);
  // And the link goes on.
  peer.Send({0x64});
  EXPECT_TRUE(PumpUntil([&] { return link.AppBytes().size() >= 4; })) << "the fourth byte reaching the application";
  EXPECT_TRUE(link.messages.empty());
}

// A link whose messages can act while they are shown (as the events that a message box's loop
// still delivers do).
class MessageLink : public HookedLink {
 public:
  using HookedLink::HookedLink;
  std::function<void(const std::string&)> onMessage;

 protected:
  void LinkMessage(const char* text) override {
    TestLink::LinkMessage(text);
    if (onMessage) onMessage(text);
  }
};

// The application takes nothing, so the block is given up with a message; while it is shown the
// application closes and reopens the port, and the new link's reader hands a block over. That
// block must reach the application once the message is closed.
TEST_P(LinkHandOver, AReopenDuringTheStallMessageKeepsTheNewLinksBlock) {
  const bool rfc2217 = Rfc2217();
  Listener listener(kPeerIp);
  MessageLink link(kPeerIp, listener.PortText(), rfc2217);
  link.OnPortOpenClose(TRUE);
  ASSERT_TRUE(link.IsConnected());
  PeerSocket first = listener.Accept();
  ASSERT_TRUE(first.Valid());
  PeerSocket second;
  link.takeLimit = 0;
  bool shown = false;
  link.onMessage = [&](const std::string&) {
    if (shown) return;
    shown = true;
    link.takeLimit = -1;
    link.OnPortOpenClose(FALSE);
    link.OnPortOpenClose(TRUE);
    second = listener.Accept();
    ASSERT_TRUE(second.Valid());
    if (rfc2217) {
      ASSERT_EQ(second.Receive(6).size(), 6u);
    }
    second.Send({0x71, 0x72});
    EXPECT_TRUE(WaitForQueued(WM_LINKDATA, WM_LINKDATA, 20000));
  };
  first.Send({0x70});
  ASSERT_TRUE(PumpUntil([&] { return !link.messages.empty(); })) << "the message that the block was given up";
  EXPECT_NE(link.messages[0].find("processing data received from remote device"), std::string::npos);
  EXPECT_TRUE(PumpUntil([&] { return link.AppBytes().size() >= 2; }, 5000)) << "the new link's two bytes reaching the application";
  EXPECT_EQ(link.AppBytes(), (Bytes{0x71, 0x72}));
  EXPECT_EQ(link.RxCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(Links, LinkHandOver, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Rfc2217" : "Raw"; });

}  // namespace
