/*
 * Checks how a reply is judged against its request. The parameterised test packs a frame, loads it
 * back and hands the packet and its load result to JudgeReply, so the verdict rests on parsed
 * bytes. Another test passes failed load results directly, and the last one drives
 * ReadAndJudgeReply from a queue of frames on a virtual clock, with and without a second read.
 */
#include "config/link/transport/reply_judge.h"

#include <gtest/gtest.h>

#include <vector>

namespace kav::link {
namespace {

TPhy1Packet Request() {
    TPhy1Packet p;
    p.SetSrc_addr(kPcAddress);
    p.SetDst_addr(0x1001);
    p.SetSeq_Num(0x40);
    p.SetCommand(0x60);
    return p;
}

struct JudgeCase {
    const char* name;
    uint8_t seq;
    uint16_t src;
    uint8_t version;
    uint8_t command;
    std::vector<uint8_t> data;
    bool checkSrc;
    cfg::TSendResult expected;
};

class JudgeReplyTest : public ::testing::TestWithParam<JudgeCase> {};

// The order of the checks is sequence, source, version, command. Each row named "Before" is also
// wrong in the fields checked later: 0x41 comes with source 0x2002, version 0x11 and command 0x61,
// yet only the sequence error may be reported.
TEST_P(JudgeReplyTest, ChecksInOrder) {
    const auto& c = GetParam();
    TPhy1Packet built;
    built.SetSeq_Num(c.seq);
    built.SetSrc_addr(c.src);
    built.SetVersion(c.version);
    built.SetCommand(c.command);
    PackPhy1Frame(built, c.data);
    TPhy1Packet reply;
    const auto load = reply.Get_Phy1Packet(built.Frame());
    EXPECT_EQ(JudgeReply(Request(), reply, load, 0x1001, c.checkSrc), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JudgeReplyTest,
    ::testing::Values(
        JudgeCase{"Good", 0x40, 0x1001, 0x10, 0x60, {0}, true, cfg::seOK},
        JudgeCase{"NoData", 0x40, 0x1001, 0x10, 0x60, {}, true, cfg::SeNoAnswer},
        JudgeCase{"SequenceBeforeSource", 0x41, 0x2002, 0x11, 0x61, {0}, true, cfg::seSequenceNumberError},
        JudgeCase{"SourceBeforeVersion", 0x40, 0x2002, 0x11, 0x61, {0}, true, cfg::seSrcAddrError},
        JudgeCase{"SourceNotChecked", 0x40, 0x2002, 0x10, 0x60, {0}, false, cfg::seOK},
        JudgeCase{"VersionBeforeCommand", 0x40, 0x1001, 0x11, 0x61, {0}, true, cfg::seVersionError},
        JudgeCase{"Command", 0x40, 0x1001, 0x10, 0x61, {0}, true, cfg::seCommandGroupError}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JudgeReplyTest, MalformedRepliesAreClearResults) {
    TPhy1Packet reply;
    // The reply stays unfilled and the source check is off, so the load result alone has to
    // decide. A frame that is too short counts as no answer, not as a bad one.
    EXPECT_EQ(JudgeReply(Request(), reply, Phy1LoadResult::kBadCheck, 0, false), cfg::seAnswerError);
    EXPECT_EQ(JudgeReply(Request(), reply, Phy1LoadResult::kTooLong, 0, false), cfg::seAnswerError);
    EXPECT_EQ(JudgeReply(Request(), reply, Phy1LoadResult::kTooShort, 0, false), cfg::SeNoAnswer);
}

TEST(JudgeReplyTest, StaleReplyReadAgainOnlyWhenAsked) {
    std::vector<std::vector<uint8_t>> queue;
    // The stale frame (0x3F, status 5) comes before the matching one (0x40, status 0), so the
    // status shows which reply was taken.
    for (uint8_t seq : {0x3F, 0x40}) {
        TPhy1Packet p;
        p.SetSeq_Num(seq);
        p.SetSrc_addr(0x1001);
        p.SetCommand(0x60);
        PackPhy1Frame(p, std::vector<uint8_t>{static_cast<uint8_t>(seq == 0x40 ? 0 : 5)});
        queue.emplace_back(p.Frame().begin(), p.Frame().end());
    }
    for (const bool staleRetry : {false, true}) {
        std::size_t next = 0;
        const ReplyReader read = [&](TPhy1Packet& into) {
            // A read past the end of the queue gets an empty span instead of indexing beyond the
            // vector.
            return into.Get_Phy1Packet(next < queue.size() ? std::span<const uint8_t>(queue[next++])
                                                           : std::span<const uint8_t>());
        };
        win::ManualClock clock;
        TPhy1Packet reply;
        uint8_t status = 0xEE;
        const auto result =
            ReadAndJudgeReply(read, Request(), reply, 0x1001, true, staleRetry, 800, clock, status);
        if (staleRetry) {
            EXPECT_EQ(result, cfg::seOK);
            EXPECT_EQ(status, 0);
            // The second read is preceded by one full wait of 800 ms.
            EXPECT_EQ(clock.slept(), std::chrono::milliseconds(800));
        } else {
            EXPECT_EQ(result, cfg::seSequenceNumberError);
            EXPECT_EQ(status, 5);  // the stale reply's status byte
            EXPECT_EQ(clock.slept(), std::chrono::milliseconds(0));
        }
    }
}

}  // namespace
}  // namespace kav::link
