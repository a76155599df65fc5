// The discovery request and the probes a receiver runs on a datagram, on buffer and length.
#include <gtest/gtest.h>

#include <vector>

#include "DiscoveryDatagram.h"
#include "ReplyBytes.h"

using replybytes::Build;
using replybytes::Reply;

TEST(DiscoveryRequest, PlainRequestIsSixBytes) {
  uint8_t out[16];
  ASSERT_EQ(BuildDiscoveryRequest(nullptr, out, sizeof out), 6);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 6), (std::vector<uint8_t>{0x2E, 0x2C, 0x3A, 0x01, 0x00, 0x00}));
  CDiscoveryIdList empty;
  EXPECT_EQ(BuildDiscoveryRequest(&empty, out, 5), -1);
}

TEST(DiscoveryRequest, IdsInOrderHeardAndCountLittleEndian) {
  CDiscoveryIdList ids;
  for (int i = 0; i < 179; ++i) {
    const uint8_t id[3] = {uint8_t(i), uint8_t(i >> 8), 0xA5};
    ASSERT_TRUE(ids.Add(id));
  }
  const uint8_t extra[3] = {1, 2, 3};
  EXPECT_FALSE(ids.Add(extra));
  EXPECT_TRUE(ids.IsFull());
  std::vector<uint8_t> out(600, 0xEE);
  ASSERT_EQ(BuildDiscoveryRequest(&ids, out.data(), 542), -1);
  ASSERT_EQ(BuildDiscoveryRequest(&ids, out.data(), int(out.size())), 543);
  EXPECT_EQ(out[4], 179);
  EXPECT_EQ(out[5], 0);
  EXPECT_EQ(out[6 + 3 * 7], 7);
  EXPECT_EQ(out[6 + 3 * 178 + 2], 0xA5);
  EXPECT_EQ(out[543], 0xEE);  // nothing written past the request
  const uint8_t seen[3] = {5, 0, 0xA5};
  EXPECT_TRUE(ids.Contains(seen));
  EXPECT_FALSE(ids.Contains(extra));
}

TEST(DiscoveryProbe, SignatureIdAndModelPrefixRespectLength) {
  std::vector<uint8_t> reply = Build(Reply());
  EXPECT_TRUE(HasReplySignature(reply.data(), 3));
  EXPECT_FALSE(HasReplySignature(reply.data(), 2));
  const uint8_t request[] = {0x2E, 0x2C, 0x3A, 0x01, 0, 0};
  EXPECT_FALSE(HasReplySignature(request, sizeof request));
  uint8_t id[3] = {};
  EXPECT_FALSE(GetReplyServerId(reply.data(), 59, id));
  ASSERT_TRUE(GetReplyServerId(reply.data(), 60, id));
  EXPECT_EQ(id[0], 1);
  EXPECT_EQ(id[2], 3);
  char prefix[4];
  EXPECT_FALSE(GetReplyModelPrefix(reply.data(), 53, prefix));
  EXPECT_STREQ(prefix, "");
  ASSERT_TRUE(GetReplyModelPrefix(reply.data(), 54, prefix));
  EXPECT_STREQ(prefix, "QVT");
}
