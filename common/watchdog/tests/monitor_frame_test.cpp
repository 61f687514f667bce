/*
 * Tests the message layers from text to bytes: building and splitting comma-separated fields,
 * converting UTF-8 to UTF-16LE and back, and framing with a length in front. The stream test runs
 * encoding, framing, reading and decoding as one round trip, and the last test holds both the
 * reader and the writer to the size limit.
 */
#include "common/watchdog/monitor_frame.h"

#include <gtest/gtest.h>

#include "common/watchdog/monitor_message.h"

namespace kav::common {
namespace {

TEST(FormatMonitorMessage, CodesZeroToThree) {
    struct Case {
        int code;
        std::string a, b, c, expected;
    };
    // The code decides how many arguments are used: two for 0, one for 1 and 3, three for 2, with
    // the others ignored. Unknown codes give an empty text.
    const Case cases[] = {
        {0, "-1", "01:00:00", "x", "0,-1,01:00:00"},
        {1, "0", "x", "y", "1,0"},
        {2, "1", "3", "abc", "2,1,3,abc"},
        {2, "0", "", "", "2,0,,"},
        {3, "4", "x", "y", "3,4"},
        {4, "1", "2", "3", ""},
        {-1, "1", "2", "3", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatMonitorMessage(c.code, c.a, c.b, c.c), c.expected) << c.code;
    }
}

TEST(SplitMonitorFields, EveryCommaSplitsAndEmptyFieldsStay) {
    // The number of fields is the number of commas plus one, so an empty text is one empty field
    // and ",," is three.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"2,1,4,", {"2", "1", "4", ""}},
        {"2,0,2,3", {"2", "0", "2", "3"}},
        {"0,-1,01:00:00", {"0", "-1", "01:00:00"}},
        {"4", {"4"}},
        {"", {""}},
        {",,", {"", "", ""}},
    };
    for (const auto& [text, fields] : cases)
        EXPECT_EQ(SplitMonitorFields(text), fields) << text;
}

TEST(MonitorText, Utf16LittleEndianBothWays) {
    const auto bytes = EncodeMonitorText("4");
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0x34, 0x00}));
    const std::string text = "2,1,3,Bühne \xE5\xB1\x8F";  // non-ASCII in two and three UTF-8 bytes
    const auto encoded = EncodeMonitorText(text);
    // Six units for "2,1,3,", five for the word, one space and one for the last character make 13,
    // at two bytes each.
    EXPECT_EQ(encoded.size(), 2u * 13u);
    EXPECT_EQ(DecodeMonitorText(encoded), text);
    // An odd trailing byte is not a character.
    std::vector<uint8_t> odd = {0x34, 0x00, 0x20};
    EXPECT_EQ(DecodeMonitorText(odd), "4");
    EXPECT_EQ(DecodeMonitorText({}), "");
}

TEST(MonitorFrames, ReaderSplitsAStreamFedInAnyPieces) {
    const std::vector<std::string> texts = {"3,2", "", "0,-1,01:00:00", "1,-1"};
    std::vector<uint8_t> stream;
    for (const auto& t : texts) {
        const auto frame = FrameMonitorMessage(EncodeMonitorText(t));
        stream.insert(stream.end(), frame.begin(), frame.end());
    }
    EXPECT_EQ(stream[0], 6);  // "3,2": three UTF-16 units, little-endian count
    EXPECT_EQ(stream[1], 0);
    // Single bytes cut through the length headers as well as the texts; the full size hands over
    // all four frames, 56 bytes, in one call.
    for (size_t piece : {size_t{1}, size_t{3}, size_t{5}, stream.size()}) {
        MonitorFrameReader reader;
        std::vector<std::string> got;
        for (size_t at = 0; at < stream.size(); at += piece) {
            // The last piece may be shorter: 56 bytes in pieces of 5 leave 1.
            const size_t n = std::min(piece, stream.size() - at);
            ASSERT_TRUE(reader.Feed(std::span(stream).subspan(at, n)));
            for (const auto& m : reader.TakeMessages())
                got.push_back(DecodeMonitorText(m));
        }
        EXPECT_EQ(got, texts) << "pieces of " << piece;
    }
}

TEST(MonitorFrames, OversizedFrameFailsTheReader) {
    MonitorFrameReader reader;
    const uint32_t tooLong = kMaxMonitorMessageBytes + 1;
    // The length in little-endian order with no payload after it: the header alone must fail the
    // reader.
    const std::vector<uint8_t> header = {static_cast<uint8_t>(tooLong), static_cast<uint8_t>(tooLong >> 8),
                                         static_cast<uint8_t>(tooLong >> 16),
                                         static_cast<uint8_t>(tooLong >> 24)};
    EXPECT_FALSE(reader.Feed(header));
    EXPECT_TRUE(reader.failed());
    // The failure is lasting, as a reader that has lost its place cannot find the next frame; even
    // a well-formed one is refused.
    EXPECT_FALSE(reader.Feed(FrameMonitorMessage(EncodeMonitorText("4"))));
    EXPECT_TRUE(reader.TakeMessages().empty());

    // The writing side keeps the same limit but throws.
    const std::vector<uint8_t> huge(kMaxMonitorMessageBytes + 2, 0x20);
    EXPECT_THROW(FrameMonitorMessage(huge), std::length_error);
}

}  // namespace
}  // namespace kav::common
