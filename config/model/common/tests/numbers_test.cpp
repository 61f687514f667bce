/*
 * Covers the small number helpers: rounding, sequence numbers that avoid the framing bytes,
 * version texts, sorting and merging of number lists, timeouts and the frame-rate choices. Most
 * tests are tables of inputs and expected results, and the input is printed when a row fails.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "config/model/common/frame_rate_options.h"
#include "config/model/common/numbers.h"

namespace kav::cfg {
namespace {

TEST(NumbersTest, RoundHalfUp) {
    struct Case {
        double x;
        int64_t expected;
    };
    // The rows agree with adding a half and cutting towards zero: -2.5 becomes -2.0 and gives -2,
    // and -2.7 becomes -2.2 and also gives -2. The row with 1e10 needs a result wider than 32
    // bits.
    const Case cases[] = {{2.5, 3}, {2.49, 2}, {-2.7, -2}, {-2.5, -2},
                          {0.5, 1}, {0.0, 0},  {7.0, 7},   {1e10 + 0.5, 10000000001},
                          {-0.4, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfUp(c.x), c.expected) << c.x;
}

TEST(NumbersTest, NextSeqNumSkipsEscapeBytesAndWraps) {
    struct Case {
        uint32_t low, high, counter, expected;
    };
    const Case cases[] = {
        {0, 128, 0x59, 0x5C},                            // 0x5A and 0x5B are framing bytes
        {0, 128, 127, 1},                                // reaching high wraps to low + 1
        {0, 128, 5, 6},           {0, 256, 0xA4, 0xA7},  // 0xA5 and 0xA6 as well
        {0x59, 0x60, 0x5F, 0x5C},                        // wrap lands on low + 1 = 0x5A, escape, skipped on
        {10, 20, 200, 11},                               // a counter already past high wraps at once
    };
    for (const auto& c : cases) {
        // A copy, because NextSeqNum writes the new number back into the counter it is given. The
        // returned number and the counter must agree, or the next call would start from the wrong
        // place.
        uint32_t counter = c.counter;
        EXPECT_EQ(NextSeqNum(c.low, c.high, counter), c.expected) << c.counter;
        EXPECT_EQ(counter, c.expected);
    }
}

TEST(NumbersTest, NextSeqNumRefusesARangeOfOnlyEscapeBytes) {
    uint32_t counter = 0x59;
    // Counting starts at low + 1 and stops before high, which leaves 0x5A and 0x5B. Both are
    // escape bytes, so the call must throw and not search for ever.
    EXPECT_THROW(NextSeqNum(0x59, 0x5C, counter), std::invalid_argument);
}

// Here low itself can be drawn, while high cannot. The draws are random, so they are repeated to
// make a stray value likely to show.
TEST(NumbersTest, RandomSeqNumStaysInRangeAndAvoidsEscapeBytes) {
    for (int i = 0; i < 200; ++i) {
        // [0x5A, 0x5D) holds two escape bytes and 0x5C.
        EXPECT_EQ(RandomSeqNum(0x5A, 0x5D), 0x5Cu);
        uint32_t v = RandomSeqNum(0, 256);
        EXPECT_LT(v, 256u);
        EXPECT_FALSE(IsEscapeByte(v));
    }
    // The first range holds nothing but escape bytes, the second nothing at all.
    EXPECT_THROW(RandomSeqNum(0x5A, 0x5C), std::invalid_argument);
    EXPECT_THROW(RandomSeqNum(5, 5), std::invalid_argument);
}

TEST(NumbersTest, VersionTextToInt) {
    struct Case {
        const char* text;
        int64_t expected;
    };
    // At most six characters after the V count, so V1002039 loses its last digit. A text with dots
    // is not a number and gives 0.
    const Case cases[] = {{"V100203", 100203}, {"V1.2.3", 0}, {"V1002039", 100203},
                          {"V12", 12},         {"", 0},       {"V", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(VersionTextToInt(c.text), c.expected) << c.text;
}

TEST(NumbersTest, SortCardinals) {
    TCardinalArray values = {5, 1, 4, 1, 9};
    SortCardinals(values, false);
    EXPECT_EQ(values, (TCardinalArray{1, 1, 4, 5, 9}));
    SortCardinals(values, true);
    EXPECT_EQ(values, (TCardinalArray{9, 5, 4, 1, 1}));
}

TEST(NumbersTest, SortCardinalRangeOnlySortsAValidRange) {
    struct Case {
        size_t start, end;
        TCardinalArray expected;
    };
    const Case cases[] = {
        {1, 3, {9, 2, 5, 7, 1}},  // positions 1..3 inclusive
        {3, 1, {9, 7, 5, 2, 1}},  // start after end: unchanged
        {1, 5, {9, 7, 5, 2, 1}},  // end past the array: unchanged
        {0, 4, {1, 2, 5, 7, 9}},
    };
    for (const auto& c : cases) {
        TCardinalArray values = {9, 7, 5, 2, 1};
        SortCardinalRange(values, c.start, c.end, false);
        EXPECT_EQ(values, c.expected) << c.start << ".." << c.end;
    }
}

// The 2 is already there, and the second 4 is dropped because the first was just appended. x and
// -3 are skipped without stopping the merge.
TEST(NumbersTest, MergeRateStringsAppendsNewIntegers) {
    TCardinalArray values = {1, 2};
    const std::vector<std::string> texts = {"2", "4", "x", "-3", "8", "4"};
    MergeRateStrings(values, texts);
    EXPECT_EQ(values, (TCardinalArray{1, 2, 4, 8}));
}

TEST(NumbersTest, SmallHelpers) {
    const uint8_t bytes[] = {0xFF, 0x01, 0x10};
    // 0xFF + 0x01 + 0x10 is 0x110, so the sum must not wrap at a byte.
    EXPECT_EQ(SumBytes(bytes), 0x110u);
    // A separate array with equal contents, so the comparison cannot succeed by address alone.
    const uint8_t same[] = {0xFF, 0x01, 0x10};
    const uint8_t shorter[] = {0xFF, 0x01};
    EXPECT_TRUE(SameBytes(bytes, same));
    EXPECT_FALSE(SameBytes(bytes, shorter));
    EXPECT_EQ(MinCardinal(3, 2), 2u);
    EXPECT_EQ(BrightLevelToValue(16), 255);
    EXPECT_EQ(GetRxcBroadcastAddr(1), 4095);
    EXPECT_EQ(GetRxcBroadcastAddr(0), 4094);
    EXPECT_EQ(CalcReadTimeout(1, 100, 3), 160);
    EXPECT_EQ(CalcReadTimeout(0, 100, 3), 300);
    EXPECT_EQ(DataGroupIndexToValue(1), 16);
    EXPECT_EQ(DataGroupIndexToValue(2), 0);
    EXPECT_TRUE(IsDataGroup16(16));
    EXPECT_FALSE(IsDataGroup16(0));
}

TEST(FrameRateOptionsTest, ItemsAndIndexes) {
    EXPECT_EQ(GetFrameRateItem(0).text, "Adaptive");
    EXPECT_EQ(GetFrameRateItem(0).value, 60);
    EXPECT_EQ(GetFrameRateItem(5).value, 10);
    EXPECT_EQ(GetFrameRateItem(6).value, 60);
    EXPECT_EQ(FrameRateIndex(25), 2);
    // 24 is not an offered rate and falls back to index 0, the adaptive entry.
    EXPECT_EQ(FrameRateIndex(24), 0);
}

}  // namespace
}  // namespace kav::cfg
