/*
 * Tests the serial wire format in both directions, from a frame to escaped bytes and from a stream
 * of reads back to a loaded packet. EscapeSerialFrame adds the lead-in A5 A5 A5 and the end byte
 * 5A and replaces framing bytes inside the frame by pairs. On the way back FrameAssembler cuts one
 * frame out of the stream, and UnescapeSerialFrame undoes the pairs and loads the result. The
 * available dense ways must all agree with wires built in the tests or with UnescapedByByte, a
 * plain statement of the rules.
 */
#include "config/link/frame/serial_framing.h"

#include <gtest/gtest.h>

#include <vector>

namespace kav::link {
namespace {

using Bytes = std::vector<uint8_t>;

// Copies the viewed bytes into a vector, which can be compared with EXPECT_EQ and stays valid
// after the packet behind the span is gone.
Bytes ToBytes(std::span<const uint8_t> s) {
    return {s.begin(), s.end()};
}

struct EscapeCase {
    const char* name;
    Bytes frame;
    Bytes wire;
};

class EscapeTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeTest, EscapesAndUnescapesBack) {
    const auto& c = GetParam();
    const auto wire = EscapeSerialFrame(c.frame);
    EXPECT_EQ(wire, c.wire);
    // Upper bound on the wire size: two bytes for each frame byte plus three lead-in bytes and one
    // end byte. AllSpecial reaches it with 2 * 4 + 4 = 12.
    EXPECT_LE(wire.size(), 2 * c.frame.size() + 4);
    EXPECT_EQ(UnescapeSerialBytes(wire), c.frame);
}

// A5 and A6 become A6 02 and A6 01, 5A and 5B become 5B 02 and 5B 01. The bytes 01 and 02 have a
// meaning only behind an escape byte, so in the first case they pass through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, EscapeTest,
    ::testing::Values(
        EscapeCase{"Documented",
                   {0x01, 0xA5, 0x5A, 0x02},
                   {0xA5, 0xA5, 0xA5, 0x01, 0xA6, 0x02, 0x5B, 0x02, 0x02, 0x5A}},
        EscapeCase{"EscapeBytesThemselves", {0xA6, 0x5B}, {0xA5, 0xA5, 0xA5, 0xA6, 0x01, 0x5B, 0x01, 0x5A}},
        EscapeCase{"Plain", {0x00, 0x10, 0xFF}, {0xA5, 0xA5, 0xA5, 0x00, 0x10, 0xFF, 0x5A}},
        EscapeCase{"AllSpecial",
                   {0xA5, 0xA6, 0x5A, 0x5B},
                   {0xA5, 0xA5, 0xA5, 0xA6, 0x02, 0xA6, 0x01, 0x5B, 0x02, 0x5B, 0x01, 0x5A}},
        EscapeCase{"Empty", {}, {0xA5, 0xA5, 0xA5, 0x5A}}),
    [](const auto& info) { return std::string(info.param.name); });

// The block and word copies stop at a framing byte wherever it lies: one framing byte at each position
// of frames that end inside a block, inside a word and on a byte.
TEST(SerialFramingTest, FramingByteAtEveryPositionIsEscapedInPlace) {
    const std::pair<uint8_t, Bytes> kPairs[] = {
        {0xA5, {0xA6, 0x02}}, {0xA6, {0xA6, 0x01}}, {0x5A, {0x5B, 0x02}}, {0x5B, {0x5B, 0x01}}};
    for (std::size_t length : {1u, 7u, 8u, 15u, 16u, 17u, 33u, 47u}) {
        for (std::size_t at = 0; at < length; ++at) {
            for (const auto& [framing, pair] : kPairs) {
                Bytes frame(length);
                // The filler runs from 0x10 to at most 0x10 + 46 = 0x3E, below all four framing
                // bytes, so the byte placed at the tested position is the only one that needs
                // escaping.
                for (std::size_t i = 0; i < length; ++i)
                    frame[i] = static_cast<uint8_t>(0x10 + i);
                frame[at] = framing;
                // For length 8, position 3 and A5 the wire is A5 A5 A5, 10 11 12, A6 02, 14 15 16
                // 17, 5A: 13 bytes, one more than the frame with its four delimiters.
                Bytes wire = {0xA5, 0xA5, 0xA5};
                wire.insert(wire.end(), frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(at));
                wire.insert(wire.end(), pair.begin(), pair.end());
                wire.insert(wire.end(), frame.begin() + static_cast<std::ptrdiff_t>(at) + 1, frame.end());
                wire.push_back(0x5A);
                SCOPED_TRACE(testing::Message()
                             << "length " << length << " at " << at << " byte " << int{framing});
                EXPECT_EQ(EscapeSerialFrame(frame), wire);
                EXPECT_EQ(UnescapeSerialBytes(wire), frame);
            }
        }
    }
}

// The ways of the dense stretches this processor has (the narrowest, a byte at a time, always).
std::vector<DenseWay> AvailableWays() {
    std::vector<DenseWay> ways;
    // Ways the processor lacks are left out, so the tests using this list make fewer comparisons
    // there instead of failing.
    for (DenseWay way : {DenseWay::k64Bytes, DenseWay::k32Bytes, DenseWay::k16Bytes, DenseWay::kBytes})
        if (DenseWayAvailable(way)) ways.push_back(way);
    return ways;
}

// Frames where a given share of the bytes needs escaping, dense stretches and sparse ones mixed: the
// table loop for dense stretches and the vector search give the wire a byte loop gives, and back.
TEST(SerialFramingTest, EveryShareOfEscapedBytesRoundTrips) {
    constexpr uint8_t kFraming[] = {0xA5, 0xA6, 0x5A, 0x5B};
    uint32_t seed = 12345;
    // A linear congruential generator with a fixed start, so each run sees the same bytes. The
    // unsigned product wraps modulo 2^32 by design, and the shift drops the low bits, which repeat
    // after short periods in such a generator.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int share : {0, 3, 12, 25, 50, 75, 90, 100}) {
        for (std::size_t length : {5u, 64u, 200u, 4096u}) {
            Bytes frame(length);
            Bytes wire = {0xA5, 0xA5, 0xA5};
            for (auto& b : frame) {
                // share is a percentage: 0 never picks a framing byte and 100 picks nothing else.
                // Other bytes lie in 0x10 to 0x4F, clear of the framing bytes.
                b = static_cast<int>(next() % 100) < share ? kFraming[next() % 4]
                                                           : static_cast<uint8_t>(0x10 + next() % 0x40);
                const bool escaped = b == 0xA5 || b == 0xA6 || b == 0x5A || b == 0x5B;
                if (escaped) {
                    // The first byte of a pair tells the family, A6 for A5 and A6, 5B for 5A and
                    // 5B. The second is 02 for a delimiter and 01 for an escape byte standing for
                    // itself, so 5A becomes 5B 02.
                    wire.push_back(b == 0xA5 || b == 0xA6 ? 0xA6 : 0x5B);
                    wire.push_back(b == 0xA5 || b == 0x5A ? 0x02 : 0x01);
                } else {
                    wire.push_back(b);
                }
            }
            wire.push_back(0x5A);
            SCOPED_TRACE(testing::Message() << "share " << share << " length " << length);
            EXPECT_EQ(EscapeSerialFrame(frame), wire);
            EXPECT_EQ(UnescapeSerialBytes(wire), frame);
            // The calls above leave the choice of way to the functions; these name one, so
            // narrower ways are covered on a processor that has wider ones.
            for (DenseWay way : AvailableWays()) {
                EXPECT_EQ(EscapeSerialFrame(frame, way), wire) << "way " << static_cast<int>(way);
                EXPECT_EQ(UnescapeSerialBytes(wire, way), frame) << "way " << static_cast<int>(way);
            }
        }
    }
}

// The unescaping rules, a byte at a time.
Bytes UnescapedByByte(const Bytes& in) {
    Bytes out;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const uint8_t b = in[i];
        // Delimiters are dropped wherever they stand outside a pair, so the lead-in and the end
        // byte need no handling of their own.
        if (b == 0xA5 || b == 0x5A) continue;
        if (b != 0xA6 && b != 0x5B) {
            out.push_back(b);
            continue;
        }
        // An escape byte with nothing behind it is kept as it is.
        if (i + 1 == in.size()) {
            out.push_back(b);
            break;
        }
        // The second byte is consumed whatever it is, so a delimiter or another escape byte here
        // does not act as one: A6 A6 02 drops the first two bytes and keeps 02 as a plain byte.
        const uint8_t n = in[++i];
        // With any second byte other than 01 or 02 neither line applies, and the whole pair
        // vanishes.
        if (n == 0x02) out.push_back(b == 0xA6 ? 0xA5 : 0x5A);
        if (n == 0x01) out.push_back(b);
    }
    return out;
}

// An escape byte at every place of a long wire, each block's edges among them, followed by every kind
// of byte; and wires of nothing but escape pairs, starting at an even and at an odd place: each way
// unescapes them as the rules say.
TEST(SerialFramingTest, EscapesAtEveryPlaceAndRunsOfPairsFollowTheEscapeRules) {
    constexpr uint8_t kSecond[] = {0x01, 0x02, 0x33, 0xA5, 0x5A, 0xA6, 0x5B};
    // Stopping at 139 keeps at + 1 inside the 150 bytes and leaves at least nine plain bytes
    // behind the pair, where a path that lost its place would go wrong.
    for (std::size_t at = 0; at < 140; ++at) {
        for (const uint8_t second : kSecond) {
            for (const uint8_t escape : {uint8_t{0xA6}, uint8_t{0x5B}}) {
                Bytes wire(150);
                for (std::size_t i = 0; i < wire.size(); ++i)
                    wire[i] = static_cast<uint8_t>(0x10 + i % 64);
                wire[at] = escape;
                wire[at + 1] = second;
                for (DenseWay way : AvailableWays())
                    EXPECT_EQ(UnescapeSerialBytes(wire, way), UnescapedByByte(wire))
                        << "escape at " << at << " before " << int(second) << " way " << int(way);
            }
        }
    }
    // The plain bytes in front shift where the pairs start. With one of them, a pair straddles
    // every even block boundary within the run, so its second byte has to be recognised in the
    // next block.
    for (const std::size_t lead : {std::size_t{0}, std::size_t{1}, std::size_t{2}}) {
        Bytes wire(lead, 0x33);
        for (int i = 0; i < 200; ++i) {
            // The cycles of three and two combine so that all four valid pairs occur within six
            // steps: A6 01, 5B 02, 5B 01, A6 02, and then 5B 01 and 5B 02 again.
            wire.push_back(i % 3 == 0 ? 0xA6 : 0x5B);
            wire.push_back(i % 2 == 0 ? 0x01 : 0x02);
        }
        wire.push_back(0x44);
        for (DenseWay way : AvailableWays())
            EXPECT_EQ(UnescapeSerialBytes(wire, way), UnescapedByByte(wire))
                << "lead " << lead << " way " << int(way);
    }
}

// Damaged wire bytes dense in framing bytes (escapes followed by other bytes, by delimiters, at the
// end) unescape as the rules say, whichever path takes them.
TEST(SerialFramingTest, DenseDamagedWireFollowsTheEscapeRules) {
    constexpr uint8_t kAlphabet[] = {0xA5, 0xA6, 0x5A, 0x5B, 0x01, 0x02, 0x33};
    const auto byByte = UnescapedByByte;
    uint32_t seed = 99;
    for (int round = 0; round < 200; ++round) {
        // Lengths run from 1 to 598 in steps of three, so the wires end at many different places
        // within a block.
        Bytes wire(1 + round * 3);
        for (auto& b : wire) {
            seed = seed * 1664525u + 1013904223u;
            b = kAlphabet[(seed >> 8) % 7];
        }
        for (DenseWay way : AvailableWays())
            EXPECT_EQ(UnescapeSerialBytes(wire, way), byByte(wire))
                << "round " << round << " way " << int(way);
    }
    // Damage where no escape byte follows another (escapes followed by delimiters or stray bytes, an
    // escape as the last byte of a long stretch): the long stretches go through the widest path.
    constexpr uint8_t kSecond[] = {0x01, 0x02, 0x33, 0xA5, 0x5A};
    for (int round = 0; round < 200; ++round) {
        Bytes wire;
        while (wire.size() < static_cast<std::size_t>(60 + round * 7)) {
            seed = seed * 1664525u + 1013904223u;
            // One generator step decides the whole element: bits from 8 up choose its kind, and
            // higher bits choose its bytes. Picks 6 to 9 write an escape byte together with its
            // second byte, so a pair can take the wire one byte past the target length.
            const uint32_t pick = (seed >> 8) % 10;
            if (pick < 5) {
                wire.push_back(static_cast<uint8_t>(0x10 + (seed >> 16) % 0x40));
            } else if (pick < 6) {
                wire.push_back(pick % 2 ? 0xA5 : 0x5A);
            } else {
                wire.push_back((seed >> 20) % 2 ? 0xA6 : 0x5B);
                wire.push_back(kSecond[(seed >> 12) % 5]);
            }
        }
        for (DenseWay way : AvailableWays())
            EXPECT_EQ(UnescapeSerialBytes(wire, way), byByte(wire))
                << "sparse round " << round << " way " << int(way);
    }
}

struct UnescapeCase {
    const char* name;
    Bytes wire;
    Bytes plain;
};

class UnescapeTest : public ::testing::TestWithParam<UnescapeCase> {};

// The expected bytes are written out by hand, so these cases check the rules without relying on
// UnescapedByByte.
TEST_P(UnescapeTest, FollowsTheEscapeRules) {
    EXPECT_EQ(UnescapeSerialBytes(GetParam().wire), GetParam().plain);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnescapeTest,
    ::testing::Values(UnescapeCase{"EscapeWithOtherByteIsDropped", {0x01, 0xA6, 0x07, 0x02}, {0x01, 0x02}},
                      UnescapeCase{"TrailingEscapeIsKept", {0x01, 0x5B}, {0x01, 0x5B}},
                      UnescapeCase{
                          "DelimitersAnywhereAreSkipped", {0xA5, 0x01, 0x5A, 0x02, 0xA5}, {0x01, 0x02}},
                      UnescapeCase{"EscapeBeforeDelimiterDropsBoth", {0x5B, 0xA5, 0x03}, {0x03}}),
    [](const auto& info) { return std::string(info.param.name); });

// The command A5 and the data bytes 5A and 5B each need a pair, and the check byte B5 does not.
// The 14-byte frame therefore becomes 14 + 3 + 4 = 21 bytes on the wire.
Bytes ReplyFrame() {
    TPhy1Packet p;
    p.SetDst_addr(0xF010);
    p.SetSrc_addr(0xF000);
    p.SetSeq_Num(0x11);
    p.SetCommand(0xA5);  // needs escaping on the wire
    PackPhy1Frame(p, Bytes{0x00, 0x5A, 0x5B});
    return ToBytes(p.Frame());
}

TEST(SerialFramingTest, UnescapeSerialFrameLoadsReply) {
    const auto wire = EscapeSerialFrame(ReplyFrame());
    TPhy1Packet reply;
    ASSERT_EQ(UnescapeSerialFrame(wire, reply), Phy1LoadResult::kOk);
    EXPECT_EQ(reply.Command(), 0xA5);
    EXPECT_EQ(ToBytes(reply.Data()), (Bytes{0x00, 0x5A, 0x5B}));
}

TEST(SerialFramingTest, ShortReplyLeavesNoData) {
    TPhy1Packet reply;
    PackPhy1Frame(reply, Bytes{1, 2});
    // Nine bytes remain once the delimiters are gone, two short of the smallest frame. The packet
    // held two data bytes before, so the zero length below comes from the failed load.
    const Bytes nine = {0xA5, 0xA5, 0xA5, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0x5A};
    EXPECT_EQ(UnescapeSerialFrame(nine, reply), Phy1LoadResult::kTooShort);
    EXPECT_EQ(reply.DataLen(), 0);
}

TEST(SerialFramingTest, CorruptReplyIsReportedAsBadCheck) {
    auto frame = ReplyFrame();
    // Changes the first data byte from 00 to 40 before escaping. The wire format stays intact, so
    // the fault surfaces only when the check byte is compared.
    frame[10] ^= 0x40;
    TPhy1Packet reply;
    EXPECT_EQ(UnescapeSerialFrame(EscapeSerialFrame(frame), reply), Phy1LoadResult::kBadCheck);
    EXPECT_EQ(reply.DataLen(), 0);
}

TEST(FrameAssemblerTest, GarbageBeforeLeadInIsDropped) {
    const auto wire = EscapeSerialFrame(ReplyFrame());
    // The garbage ends in an escape byte right before the lead-in, which must not keep the
    // assembler from finding the start.
    Bytes stream = {0x12, 0x34, 0x5B};
    stream.insert(stream.end(), wire.begin(), wire.end());
    stream.push_back(0x99);  // after the end: ignored
    FrameAssembler a;
    ASSERT_TRUE(a.Feed(stream));
    ASSERT_TRUE(a.Ended());
    // From the last A5 of the lead-in through the end byte.
    EXPECT_EQ(ToBytes(a.Frame()), Bytes(wire.begin() + 2, wire.end()));
    TPhy1Packet reply;
    EXPECT_EQ(UnescapeSerialFrame(a.Frame(), reply), Phy1LoadResult::kOk);
}

TEST(FrameAssemblerTest, ReplySplitOverSeveralReadsIsReassembled) {
    const auto wire = EscapeSerialFrame(ReplyFrame());
    // Pieces of one byte split every escape pair between two reads. The end byte is the last of
    // the wire, so an end reported in an earlier read would leave fed short of the full size.
    for (std::size_t piece = 1; piece <= 5; ++piece) {
        FrameAssembler a;
        std::size_t fed = 0;
        bool ended = false;
        while (fed < wire.size()) {
            const std::size_t n = std::min(piece, wire.size() - fed);
            ended = a.Feed(std::span(wire).subspan(fed, n));
            fed += n;
            if (ended) break;
        }
        ASSERT_TRUE(ended) << "piece " << piece;
        EXPECT_EQ(fed, wire.size());
        TPhy1Packet reply;
        EXPECT_EQ(UnescapeSerialFrame(a.Frame(), reply), Phy1LoadResult::kOk) << "piece " << piece;
    }
}

TEST(FrameAssemblerTest, NoFrameUntilEndByte) {
    FrameAssembler a;
    const Bytes partial = {0xA5, 0xA5, 0x01, 0x02};
    EXPECT_FALSE(a.Feed(partial));
    EXPECT_TRUE(a.Frame().empty());
    // An unescaped A5 starts a new frame, so the A5 01 02 collected so far is discarded and the
    // result holds only the bytes from this read.
    const Bytes restart = {0xA5, 0x03, 0x5A};
    EXPECT_TRUE(a.Feed(restart));
    EXPECT_EQ(ToBytes(a.Frame()), restart);
}

TEST(FrameAssemblerTest, OverflowCountsAsNoReply) {
    FrameAssembler a;
    // As many bytes as the assembler's capacity, with a start but no end byte. Filling it exactly
    // does not end the feed yet.
    Bytes huge(kReplyAssemblyCapacity, 0x01);
    huge.front() = 0xA5;
    EXPECT_FALSE(a.Feed(huge));
    const Bytes more = {0x02, 0x5A};
    // Feed also returns true when the capacity is exceeded. True means that reading can stop, and
    // the caller has to look at Ended or Overflowed to learn whether there is a frame.
    EXPECT_TRUE(a.Feed(more));
    EXPECT_TRUE(a.Overflowed());
    EXPECT_FALSE(a.Ended());
    EXPECT_TRUE(a.Frame().empty());
    // The overflow state lasts until Reset, which makes the assembler ready for another reply.
    a.Reset();
    EXPECT_FALSE(a.Overflowed());
}

}  // namespace
}  // namespace kav::link
