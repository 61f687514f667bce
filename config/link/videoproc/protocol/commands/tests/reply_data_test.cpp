/*
 * Checks the functions that validate and decode the device's replies, using byte lists written by
 * hand. In these replies the first byte is a status and many then echo the command, and 16-bit
 * values come low byte first. Functions that can reject a reply give an empty optional or an error
 * code, so the tests pair a good reply with ones that are too short, too long or echo something
 * else.
 */
#include "config/link/videoproc/protocol/commands/reply_data.h"

#include <gtest/gtest.h>

namespace kav::vp {
namespace {

TEST(ReplyData, ParameterRangeNeedsExactLengthAndEchoes) {
    // 172 parameters from index 0: 518 data bytes.
    QIVBytes reply(518, 0);
    // The length is 2 + 172 * 3 = 518: status and echoed command, then an index and a 16-bit value
    // for each parameter. The first triple is index 0 with 34 12, or 0x1234.
    reply[1] = 0x36;
    reply[2] = 0;
    reply[3] = 0x34;
    reply[4] = 0x12;
    auto bytes = CheckParameterRangeReply(reply, 0x36, 0, 172);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 516u);
    EXPECT_EQ(DecodeParamTriples(*bytes)->front(), (QIVParamPair{0, 0x1234}));

    EXPECT_FALSE(CheckParameterRangeReply(QIVBytes(517, 0), 0x36, 0, 172));
    reply[1] = 0x33;
    EXPECT_FALSE(CheckParameterRangeReply(reply, 0x36, 0, 172));
    EXPECT_FALSE(CheckParameterRangeReply(QIVBytes{0, 0x36, 5, 5, 0, 0}, 0x36, 4, 1));
    // The length fits zero parameters, but a count of 0 is still refused.
    EXPECT_FALSE(CheckParameterRangeReply(QIVBytes{0, 0x36}, 0x36, 0, 0));
}

TEST(ReplyData, SubBlockAndModeBlock) {
    EXPECT_EQ(CheckSubBlockReply(QIVBytes{0, 0x33, 1, 2}, 0x33), (QIVBytes{1, 2}));
    // An empty block is a valid answer: the optional holds an empty list, which differs from the
    // empty optional of a rejected reply.
    EXPECT_EQ(CheckSubBlockReply(QIVBytes{0, 0x33}, 0x33), QIVBytes{});
    EXPECT_FALSE(CheckSubBlockReply(QIVBytes{0, 0x34, 1}, 0x33));
    EXPECT_FALSE(CheckSubBlockReply(QIVBytes{0}, 0x33));
    // Four bytes come before the data: status, command, the mode echoed and a 1. A 0 in the fourth
    // place, or another mode, rejects the reply.
    EXPECT_EQ(CheckModeBlockReply(QIVBytes{0, 0x56, 2, 1, 9, 8, 7}, 0x56, 2), (QIVBytes{9, 8, 7}));
    EXPECT_FALSE(CheckModeBlockReply(QIVBytes{0, 0x56, 2, 0, 9}, 0x56, 2));
    EXPECT_FALSE(CheckModeBlockReply(QIVBytes{0, 0x56, 3, 1}, 0x56, 2));
}

TEST(ReplyData, ParameterListWriteReply) {
    auto ok = CheckParameterListReply(QIVBytes{0, 0x31, 6, 50, 0}, 0x31);
    EXPECT_TRUE(ok.accepted);
    EXPECT_EQ(ok.params, (std::vector<QIVParamPair>{{6, 50}}));
    // A lone status byte of 0 is enough for acceptance, without the echo; but an echo that is
    // present must match.
    EXPECT_TRUE(CheckParameterListReply(QIVBytes{0}, 0x31).accepted);
    EXPECT_TRUE(CheckParameterListReply(QIVBytes{0, 0x31}, 0x31).accepted);
    auto busy = CheckParameterListReply(QIVBytes{1, 0x31}, 0x31);
    EXPECT_FALSE(busy.accepted);
    // A refusal keeps the device's status byte, so the caller can tell the reason.
    EXPECT_EQ(busy.statusByte, 1);
    EXPECT_FALSE(CheckParameterListReply(QIVBytes{0, 0x32}, 0x31).accepted);
    // 6, 50 lacks its high byte, and a partial triple makes the whole reply unacceptable.
    EXPECT_FALSE(CheckParameterListReply(QIVBytes{0, 0x31, 6, 50}, 0x31).accepted);
}

TEST(ReplyData, CropRecordsInSourceOrder) {
    const QIVBytes bytes{1, 0, 2, 0, 0x80, 2, 0xE0, 1,  // DP1: X 1, Y 2, W 640, H 480
                         5, 0, 6, 0, 7,    0, 8,    0,  // DP2
                         9, 9};                         // partial record: dropped
    const auto crops = DecodeCropRecords(bytes);
    ASSERT_EQ(crops.size(), 2u);
    // The wire order is X, Y, width, height, but the struct takes the size first. Width 0x0280 is
    // 640, and the source number is the record's position.
    EXPECT_EQ(crops[0], (cfg::tag_QIVCropPara{0, 640, 480, 1, 2}));
    EXPECT_EQ(crops[1], (cfg::tag_QIVCropPara{1, 7, 8, 5, 6}));
}

TEST(ReplyData, StatusAndFlashRead) {
    EXPECT_EQ(DecodeStatusValue(QIVBytes{0, 0x09}), 9);
    // Only a reply of exactly two bytes counts; other lengths read as 0, the same as a status with
    // no bit set.
    EXPECT_EQ(DecodeStatusValue(QIVBytes{0, 0x09, 1}), 0);
    EXPECT_EQ(DecodeStatusValue(QIVBytes{0}), 0);
    EXPECT_EQ(CheckFlashReadReply(QIVBytes{0, 1, 2, 3}, 3), (QIVBytes{1, 2, 3}));
    // The reply must be one status byte longer than the data asked for.
    EXPECT_FALSE(CheckFlashReadReply(QIVBytes{0, 1, 2}, 3));
}

TEST(ReplyData, EdidFlashNeedsItsMark) {
    QIVBytes flash{0xAA, 0xAA, 0x80, 0x07, 0x38, 0x04};
    // Three words are asked for and the mark is the first, so two pairs remain: 0x0780 is 1920 and
    // 0x0438 is 1080.
    auto pairs = DecodeEdidFlash(flash, 3);
    ASSERT_TRUE(pairs);
    EXPECT_EQ(*pairs, (std::vector<QIVParamPair>{{1, 1920}, {2, 1080}}));
    flash[1] = 0xAB;
    EXPECT_FALSE(DecodeEdidFlash(flash, 3));
    EXPECT_FALSE(DecodeEdidFlash(QIVBytes{0xAA, 0xAA}, 26));  // shorter than asked
}

TEST(ReplyData, UserModeFlash) {
    // Erased flash reads as FF, so that first byte means nothing was saved, as does an empty
    // reply.
    EXPECT_EQ(DecodeUserModeFlash(QIVBytes{0xFF, 1, 2, 3}).result, QIVUserModeFlashResult::kEmpty);
    EXPECT_EQ(DecodeUserModeFlash(QIVBytes{}).result, QIVUserModeFlashResult::kEmpty);
    // The mark is there, but three bytes do not fill one record of four.
    EXPECT_EQ(DecodeUserModeFlash(QIVBytes{0xAA, 1, 2, 3}).result, QIVUserModeFlashResult::kMalformed);
    // After the mark each record has four bytes, of which the first two are the value; the 9s are
    // skipped. The index is the record's position.
    const auto full = DecodeUserModeFlash(QIVBytes{0xAA, 0x34, 0x12, 9, 9, 0x05, 0x00, 9, 9});
    EXPECT_EQ(full.result, QIVUserModeFlashResult::kHoldsParameters);
    EXPECT_EQ(full.params, (std::vector<QIVParamPair>{{0, 0x1234}, {1, 5}}));
}

TEST(ReplyData, ScheduleDirectory) {
    // Two tasks; the second points beyond the reply.
    QIVBytes reply{0, 2, 0, 3, 9, 0, 1, 14, 200, 0, 0xA, 0xB, 0xC};
    const auto schedule = DecodeScheduleReply(reply);
    // Byte 1 is the count, followed by entries of number, length and offset. Two entries end at
    // offset 9, where the first task's data starts, as in the image BuildScheduleWrite makes.
    EXPECT_EQ(schedule.taskCount, 2);
    ASSERT_EQ(schedule.tasks.size(), 2u);
    EXPECT_EQ(schedule.tasks[0].number, 0);
    EXPECT_EQ(schedule.tasks[0].data, (QIVBytes{0xA, 0xB, 0xC}));  // offset 9 counted from byte 1
    EXPECT_EQ(schedule.tasks[1].number, 1);
    // The entry at offset 200 keeps its number and place but gets no data, so the tasks still
    // match the count.
    EXPECT_TRUE(schedule.tasks[1].data.empty());
    EXPECT_TRUE(DecodeScheduleReply(QIVBytes{0, 0}).tasks.empty());
    // A count larger than the directory that arrived stops at the last whole entry.
    EXPECT_TRUE(DecodeScheduleReply(QIVBytes{0, 5, 1}).tasks.empty());
}

TEST(ReplyData, BarCode) {
    QIVBytes reply{0, 0x1F, 16, 0};
    const std::string code = "QV2021A000012345";
    reply.insert(reply.end(), code.begin(), code.end());
    EXPECT_EQ(DecodeBarCode(reply), code);
    // The length field must say 16; at 15 the reply is rejected although all 16 characters are
    // there.
    reply[2] = 15;
    EXPECT_FALSE(DecodeBarCode(reply));
    EXPECT_FALSE(DecodeBarCode(QIVBytes{0, 0x1F, 16, 0, 'A'}));
}

TEST(ReplyData, PartVersionTexts) {
    const auto v = DecodePartVersion(QIVBytes{0, 0x38, 21, 3, 15, 12, 1, 0x81});
    ASSERT_TRUE(v);
    EXPECT_EQ(PartVersionDate(*v), "21-03-15");
    EXPECT_EQ(PartVersionShortText(*v), "V210315");
    // The bytes after the date are not in text order: 12, 1, 0x81 print as 01.12.81, the last in
    // hex. The year passed in, 2026, turns 21 into 2021.
    EXPECT_EQ(PartVersionDatedText(*v, 2026), "V01.12.81 2021-03-15");
    EXPECT_FALSE(DecodePartVersion(QIVBytes{0, 0x39, 21, 3, 15, 12, 1, 0x81}));
    EXPECT_FALSE(DecodePartVersion(QIVBytes{0, 0x38, 21}));
}

TEST(ReplyData, ExtendedReply) {
    // The layout is status, the word 0x1234 as 34 12, the byte 4, a 16-bit payload length and the
    // payload.
    const auto ok = DecodeExtendedReply(QIVBytes{0, 0x34, 0x12, 4, 2, 0, 0xA, 0xB}, 0x1234, 4);
    EXPECT_EQ(ok.error, QIVExtendedError::kNone);
    EXPECT_EQ(ok.bytes, (QIVBytes{0xA, 0xB}));
    // Each of the next three replies has a single wrong byte, so each error code is tied to its
    // own check.
    EXPECT_EQ(DecodeExtendedReply(QIVBytes{1, 0x34, 0x12, 4, 0, 0}, 0x1234, 4).error,
              QIVExtendedError::kRefused);
    EXPECT_EQ(DecodeExtendedReply(QIVBytes{0, 0x35, 0x12, 4, 0, 0}, 0x1234, 4).error,
              QIVExtendedError::kWordMismatch);
    EXPECT_EQ(DecodeExtendedReply(QIVBytes{0, 0x34, 0x12, 5, 0, 0}, 0x1234, 4).error,
              QIVExtendedError::kByteMismatch);
    // A payload length beyond the reply is cut to what arrived.
    EXPECT_EQ(DecodeExtendedReply(QIVBytes{0, 0x34, 0x12, 4, 0xFF, 0xFF, 1}, 0x1234, 4).bytes, QIVBytes{1});
}

}  // namespace
}  // namespace kav::vp
