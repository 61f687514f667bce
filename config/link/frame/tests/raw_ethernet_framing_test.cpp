/*
 * Covers the path of a frame through raw Ethernet: WrapPcapFrame puts a 16-byte header in front
 * and pads with zeros, IsPcapReplyFor decides whether captured bytes are a reply to a given PC
 * address, and UnwrapPcapFrame loads the inner frame by its declared length. ReplyBytes builds
 * replies with the same wrapper, and the rejection tests then change one byte or cut the end off.
 */
#include "config/link/frame/raw_ethernet_framing.h"

#include <gtest/gtest.h>

#include <vector>

namespace kav::link {
namespace {

using Bytes = std::vector<uint8_t>;

// Bytes count up from 1, so a frame short enough to be padded holds no zero that could pass for
// padding.
Bytes Frame(std::size_t n) {
    Bytes f(n);
    for (std::size_t i = 0; i < n; ++i)
        f[i] = static_cast<uint8_t>(i + 1);
    return f;
}

struct WrapCase {
    std::size_t frameLength;
    // 16 + frameLength, raised to 80 when that is less: 63 gives 79 and gets one padding byte, 64
    // gives exactly 80.
    std::size_t total;
    // The length field holds the frame length minus one, low byte first: 600 is stored as 599 =
    // 0x0257, so 0x57 and then 0x02.
    uint8_t lengthLow;
    uint8_t lengthHigh;
};

class WrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapTest, SizesHeaderAndPadding) {
    const auto& c = GetParam();
    const auto frame = Frame(c.frameLength);
    const auto raw = WrapPcapFrame(frame);
    ASSERT_EQ(raw.size(), c.total);
    const Bytes head = {0xFF, 0xFF, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xFE, 0x21};
    EXPECT_EQ(Bytes(raw.begin(), raw.begin() + 14), head);
    EXPECT_EQ(raw[14], c.lengthLow);
    EXPECT_EQ(raw[15], c.lengthHigh);
    EXPECT_EQ(Bytes(raw.begin() + 16, raw.begin() + 16 + c.frameLength), frame);
    for (std::size_t i = 16 + c.frameLength; i < raw.size(); ++i)
        EXPECT_EQ(raw[i], 0) << "padding byte " << i;
}

INSTANTIATE_TEST_SUITE_P(Sizes, WrapTest,
                         ::testing::Values(WrapCase{20, 80, 0x13, 0x00},    // 44 bytes of padding
                                           WrapCase{11, 80, 0x0A, 0x00},    // shortest frame
                                           WrapCase{63, 80, 0x3E, 0x00},    // one short of no padding
                                           WrapCase{64, 80, 0x3F, 0x00},    // exactly fills 80
                                           WrapCase{100, 116, 0x63, 0x00},  // no padding
                                           WrapCase{600, 616, 0x57, 0x02}));

Bytes ReplyBytes(uint16_t dst, std::size_t pad = 80) {
    TPhy1Packet p;
    p.SetDst_addr(dst);
    p.SetSrc_addr(0x0001);
    p.SetSeq_Num(7);
    p.SetController_Class(1);
    p.SetCommand(0x60);
    PackPhy1Frame(p, Bytes{0x00, 0xAB});
    auto raw = WrapPcapFrame(p.Frame());
    // The wrapper has already padded the 16 + 13 bytes to 80. Taking the larger size means that a
    // small pad cannot cut the frame.
    raw.resize(std::max(raw.size(), pad), 0);
    return raw;
}

TEST(RawEthernetFramingTest, RecognisesReplyToPc) {
    const auto raw = ReplyBytes(0xF010);
    EXPECT_TRUE(IsPcapReplyFor(raw, raw.size(), 0x21, 0xF010));
}

struct NotReplyCase {
    const char* name;
    std::size_t index;  // byte to change, or SIZE_MAX for none
    uint8_t value;
    std::size_t wireLength;
};

class NotReplyTest : public ::testing::TestWithParam<NotReplyCase> {};

TEST_P(NotReplyTest, IsIgnored) {
    const auto& c = GetParam();
    auto raw = ReplyBytes(0xF010);
    // SIZE_MAX fails this condition, which leaves the bytes intact and makes the wire length the
    // one thing wrong.
    if (c.index < raw.size()) raw[c.index] = c.value;
    EXPECT_FALSE(IsPcapReplyFor(raw, c.wireLength, 0x21, 0xF010));
}

// Indexes 16 and 17 are the destination address at the start of the inner frame, low byte first:
// 0x11 at 16 turns 0xF010 into 0xF011.
INSTANTIATE_TEST_SUITE_P(Cases, NotReplyTest,
                         ::testing::Values(NotReplyCase{"OtherPcAddressLow", 16, 0x11, 80},
                                           NotReplyCase{"OtherPcAddressHigh", 17, 0xF1, 80},
                                           NotReplyCase{"OtherEtherType", 13, 0x12, 80},
                                           NotReplyCase{"OtherEtherHigh", 12, 0xFF, 80},
                                           NotReplyCase{"OtherDestination", 2, 0x00, 80},
                                           NotReplyCase{"OtherSource", 11, 0xAB, 80},
                                           NotReplyCase{"WireTooShort", SIZE_MAX, 0, 78}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RawEthernetFramingTest, UnwrapTakesDeclaredLength) {
    const auto raw = ReplyBytes(0xF010);
    TPhy1Packet reply;
    ASSERT_EQ(UnwrapPcapFrame(raw, reply), Phy1LoadResult::kOk);
    // The length field says 12, meaning 13 bytes, so the 51 padding bytes of the 80 stay out of
    // the frame.
    EXPECT_EQ(reply.FrameLen(), 13);
    EXPECT_EQ(reply.Command(), 0x60);
    EXPECT_EQ(reply.DataLen(), 2);
}

TEST(RawEthernetFramingTest, UnwrapOfTruncatedCaptureIsRejected) {
    auto raw = ReplyBytes(0xF010);
    raw.resize(16 + 8);  // declared 13 bytes, 8 received
    TPhy1Packet reply;
    EXPECT_EQ(UnwrapPcapFrame(raw, reply), Phy1LoadResult::kTooShort);
    // Now the header is complete but no frame byte follows it.
    raw.resize(16);
    EXPECT_EQ(UnwrapPcapFrame(raw, reply), Phy1LoadResult::kTooShort);
    EXPECT_EQ(reply.DataLen(), 0);
}

TEST(RawEthernetFramingTest, UnwrapOfCorruptFrameIsRejected) {
    auto raw = ReplyBytes(0xF010);
    // Hits the first data byte, behind ten frame header bytes. The declared length still fits, so
    // the fault shows up in the XOR check.
    raw[16 + 10] ^= 0xFF;
    TPhy1Packet reply;
    EXPECT_EQ(UnwrapPcapFrame(raw, reply), Phy1LoadResult::kBadCheck);
}

}  // namespace
}  // namespace kav::link
