/*
 * Pins the text conversions at their edges: numbers and hex pairs read from text, numbers written
 * as text, address and port texts, splitting, padding and copying into fixed buffers. The tables
 * put accepted inputs beside near misses, because the handling of blanks, overflow and empty text
 * differs from one function to the next.
 */
#include <gtest/gtest.h>

#include "config/model/common/text_convert.h"

namespace kav::cfg {
namespace {

TEST(TextConvertTest, ParseIntText) {
    struct Case {
        const char* text;
        std::optional<int32_t> expected;
    };
    // Blanks in front are skipped but one behind makes the text invalid. Both $ and 0x introduce
    // hex digits. 2147483648 is one above the 32-bit maximum and gives no value instead of
    // wrapping.
    const Case cases[] = {{"12", 12},
                          {"-3", -3},
                          {"  7", 7},
                          {"$1F", 31},
                          {"0x10", 16},
                          {"1.5", std::nullopt},
                          {"", std::nullopt},
                          {"12 ", std::nullopt},
                          {"2147483647", 2147483647},
                          {"2147483648", std::nullopt},
                          {"-2147483648", INT32_MIN},
                          {"abc", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(ParseIntText(c.text), c.expected) << c.text;
}

TEST(TextConvertTest, DigitsToInt) {
    struct Case {
        const char* text;
        int64_t expected;
    };
    // The digits are gathered from anywhere in the text, so a1b2 reads as 12. Twenty nines do not
    // fit in 64 bits and give 0, the same result as a text without digits.
    const Case cases[] = {{"a1b2", 12}, {"abc", 0}, {"COM12", 12}, {"", 0}, {"99999999999999999999", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(DigitsToInt(c.text), c.expected) << c.text;
}

TEST(TextConvertTest, HexPairToWord) {
    struct Case {
        const char* high;
        const char* low;
        bool ok;
        uint16_t value;
    };
    // Blanks around a half are ignored, but a blank or empty half fails. For 1 and 1FF the result
    // is 0x01FF; adding 0x0100 and 0x01FF would give 0x0200 + 0xFF instead.
    const Case cases[] = {{"1F", "A0", true, 0x1FA0}, {"1F", "", false, 0},   {" ", "A0", false, 0},
                          {"1", "1FF", true, 0x01FF}, {"G1", "00", false, 0}, {" ab ", "cd", true, 0xABCD}};
    for (const auto& c : cases) {
        uint16_t value = 0;
        EXPECT_EQ(HexPairToWord(c.high, c.low, value), c.ok) << c.high << "/" << c.low;
        // The value is compared just on success; what a failed call leaves in it is not part of
        // this test.
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.high << "/" << c.low;
        }
    }
}

TEST(TextConvertTest, WordToHexPairRoundTrips) {
    // 0 and 0x00AB need leading zeros to keep both halves two characters long.
    for (uint16_t value : {uint16_t{0}, uint16_t{0x1FA0}, uint16_t{0xFFFF}, uint16_t{0x00AB}}) {
        auto [high, low] = WordToHexPair(value);
        EXPECT_EQ(high.size(), 2u);
        EXPECT_EQ(low.size(), 2u);
        uint16_t back = 0;
        ASSERT_TRUE(HexPairToWord(high, low, back));
        EXPECT_EQ(back, value);
    }
    EXPECT_EQ(WordToHexPair(0x1FA0), (std::pair<std::string, std::string>{"1F", "A0"}));
}

TEST(TextConvertTest, FormatFloatDot) {
    struct Case {
        const char* format;
        double x;
        const char* expected;
    };
    // Halves round away from zero: 2.5 gives 3 and -3.05 gives -3.1. As a double, 2.675 lies
    // slightly below that number, yet 2.68 is expected, so rounding the exact binary value would
    // fail here.
    const Case cases[] = {{"0.0", 21.5, "21.5"}, {"0.0", 21.25, "21.3"}, {"0.00", 2.675, "2.68"},
                          {"0", 2.5, "3"},       {"0.0", -3.05, "-3.1"}, {"0.0", 0, "0.0"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloatDot(c.format, c.x), c.expected) << c.x;
}

TEST(TextConvertTest, IsIPv4Text) {
    struct Case {
        const char* text;
        bool ok;
    };
    const Case cases[] = {{"10.20.30.40", true}, {"10.20.30", false},  {"255.255.255.255", false},
                          {"0.0.0.0", true},     {"256.1.1.1", false}, {"1.2.3.4.5", false},
                          {"1..2.3", false},     {"a.b.c.d", false},   {"192.168.1.255", true},
                          {" 1.2.3.4", false},   {"1.2.3.4 ", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsIPv4Text(c.text), c.ok) << c.text;
}

TEST(TextConvertTest, ComPortName) {
    // Port 0 stands for no port and gives an empty name.
    EXPECT_EQ(ComPortName(0), "");
    EXPECT_EQ(ComPortName(3), "COM3");
}

TEST(TextConvertTest, RouteDirectionText) {
    struct Case {
        uint32_t bits;
        const char* expected;
    };
    // Bit 0 is left to right, bit 1 right to left, bit 2 top to bottom and bit 3 bottom to top. In
    // the text bit 1 comes before bit 0, as the row with all bits shows, and just the first phrase
    // has a capital.
    const Case cases[] = {
        {0b0101, "From left to right,from top to bottom"},
        {0b0010, "From right to left"},
        {0b1111, "From right to left,from left to right,from top to bottom,from bottom to top"},
        {0b1000, "From bottom to top"},
        {0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RouteDirectionText(c.bits), c.expected) << c.bits;
}

TEST(TextConvertTest, CountSubText) {
    struct Case {
        const char* sub;
        const char* text;
        size_t expected;
    };
    // Case is ignored, and matches may overlap: aa is found in aaa at positions 0 and 1. An empty
    // search text counts as 0.
    const Case cases[] = {{"ab", "xABxab", 2}, {"aa", "aaa", 2}, {"", "abc", 0}, {"z", "abc", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CountSubText(c.sub, c.text), c.expected) << c.sub << " in " << c.text;
}

TEST(TextConvertTest, PadAndSplit) {
    EXPECT_EQ(PadToLength("ab", 4), "ab  ");
    // A text that is already longer is returned whole, not cut.
    EXPECT_EQ(PadToLength("abcdef", 4), "abcdef");
    EXPECT_EQ(SplitTranslated("a,b,,c", ','), (std::vector<std::string>{"a", "b", "", "c"}));

    // Filled with 9 so that a word which was skipped can be told from one that was written.
    uint16_t words[4] = {9, 9, 9, 9};
    SplitToWords("1,x,70000,3,5", ',', words);
    // "x" leaves its word; 70000 is truncated to 16 bits; the fifth piece has no word.
    EXPECT_EQ(words[0], 1);
    EXPECT_EQ(words[1], 9);
    // 70000 - 65536 is 4464.
    EXPECT_EQ(words[2], static_cast<uint16_t>(70000));
    EXPECT_EQ(words[3], 3);

    const uint16_t table[] = {0, 256, 65535};
    EXPECT_EQ(WordTableToText(table, ","), "0,256,65535");
}

TEST(TextConvertTest, BufferCopies) {
    char16_t wide[3] = {u'x', u'x', u'x'};
    // Counts UTF-16 units, not input bytes: é takes two bytes in UTF-8 but one unit here. The
    // caller needs this count, since nothing marks the end in the buffer.
    EXPECT_EQ(CopyWideToBuffer("aé", wide), 2u);
    EXPECT_EQ(wide[0], u'a');
    EXPECT_EQ(wide[1], u'é');
    EXPECT_EQ(wide[2], u'x');  // no terminator written
    // Six characters are cut to the three that fit, and the count is of those written.
    EXPECT_EQ(CopyWideToBuffer("abcdef", wide), 3u);

    uint8_t ansi[2] = {0, 0};
    EXPECT_EQ(CopyAnsiToBuffer("xyz", ansi), 2u);
    EXPECT_EQ(ansi[1], 'y');

    const uint8_t bytes[] = {'a', 'b', 'c'};
    EXPECT_EQ(BytesToAnsi(bytes, 2), "ab");
    // A length beyond the given bytes is limited to what is there.
    EXPECT_EQ(BytesToAnsi(bytes, 10), "abc");
}

TEST(TextConvertTest, NewPlainGuid) {
    std::string a = NewPlainGuid();
    std::string b = NewPlainGuid();
    // The 32 hex digits stand without braces or dashes, and letters are upper case.
    EXPECT_EQ(a.size(), 32u);
    EXPECT_NE(a, b);
    for (char c : a)
        EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << a;
}

TEST(TextConvertTest, TrimBlanksTakesWhiteSpaceOffBothEnds) {
    EXPECT_EQ(TrimBlanks("  12 \t\r\n"), "12");
    // Blanks inside the text stay.
    EXPECT_EQ(TrimBlanks("a b"), "a b");
    EXPECT_EQ(TrimBlanks(" \t "), "");
    EXPECT_EQ(TrimBlanks(""), "");
}

}  // namespace
}  // namespace kav::cfg
