/*
 * Checks the encoders that turn a configuration into the bytes of an MCU data set, with no link
 * involved. The cases go from the parts to the whole: BCD digits, the clock, switch time and
 * brightness payloads, then the block whose 8-byte header goes in front of a payload. Refusal of
 * values that do not fit is checked as an empty result.
 */
#include "config/link/mcudata/mcu_data.h"

#include <gtest/gtest.h>

#include "config/link/mcudata/tests/evening_schedule.h"

namespace kav::link {
namespace {

using Bytes = std::vector<uint8_t>;

// Fills the fields as given without normalising them, so hour 24 or minute 60 reaches the encoder
// unchanged. The weekday is not derived from the date.
std::tm Local(int year, int month, int day, int hour, int minute, int second, int weekday) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_wday = weekday;  // 0 Sunday
    return t;
}

TEST(McuDataTest, ClockData) {
    // The two-digit year comes before the century: 2019 gives 0x19, 0x20.
    EXPECT_EQ(BuildClockData(Local(2019, 5, 7, 8, 9, 10, 2)),
              (Bytes{0x19, 0x20, 0x05, 0x07, 0x08, 0x09, 0x10, 0x02}));
    EXPECT_EQ(BuildClockData(Local(2024, 12, 29, 23, 59, 58, 0))->back(), 0x07) << "Sunday is 7";
    EXPECT_FALSE(BuildClockData(Local(2024, 12, 29, 24, 0, 0, 0)));
    EXPECT_FALSE(BuildClockData(Local(2024, 12, 29, 12, 60, 0, 0)));
}

TEST(McuDataTest, BcdRefusesWhatDoesNotFit) {
    EXPECT_EQ(ToBcd(0), 0x00);
    EXPECT_EQ(ToBcd(23), 0x23);
    EXPECT_EQ(ToBcd(99), 0x99);
    EXPECT_FALSE(ToBcd(100));
    EXPECT_FALSE(ToBcd(-1));
}

TEST(McuDataTest, SwitchTimesAreCheckedBeforeEncoding) {
    cfg::TTx tx;
    auto add = [&](uint8_t onH, uint8_t onM, uint8_t offH, uint8_t offM) {
        auto t = std::make_unique<cfg::TTimerSwitch>();
        t->ON_Hour = onH;
        t->ON_Minute = onM;
        t->OFF_Hour = offH;
        t->OFF_Minute = offM;
        tx.AddTimerSwitch(std::move(t));
    };
    add(7, 30, 23, 0);
    add(12, 5, 13, 45);
    EXPECT_EQ(BuildSwitchTimeData(tx), (Bytes{2, 0x07, 0x30, 0x23, 0x00, 0x12, 0x05, 0x13, 0x45}));
    // The two good entries are still in tx, so one bad entry refuses the whole set.
    add(25, 0, 1, 0);
    EXPECT_FALSE(BuildSwitchTimeData(tx)) << "hour 25 is refused, not wrapped";
}

TEST(McuDataTest, HalfHourSlots) {
    const auto levels = HalfHourLevels({{6 * 60, 5}, {18 * 60, 12}});
    // Slot s starts at minute (s - 1) * 30: slot 13 at 06:00, slot 37 at 18:00. Slots before the
    // first point take the level of the last one, 12.
    for (int s = 1; s <= 48; ++s) {
        const uint8_t expected = s <= 12 ? 12 : (s <= 36 ? 5 : 12);
        EXPECT_EQ(levels[static_cast<std::size_t>(s - 1)], expected) << s;
    }
    EXPECT_EQ(HalfHourLevels({}), Bytes(48, 16));
    EXPECT_EQ(HalfHourLevels({{0, 3}}), Bytes(48, 3));
}

TEST(McuDataTest, BrightnessDataByMode) {
    cfg::TTx tx;
    tx.AdjustBrightMode = cfg::Brightness_Manual;
    tx.BrightLevel = 20;
    Bytes expected(49, 0x16);
    expected[0] = 0;
    EXPECT_EQ(BuildBrightnessData(tx), expected) << "a level above 16 is sent as 16";

    tx.AdjustBrightMode = cfg::Brightness_Timer;
    testing::AddEveningSchedule(tx);
    const auto timer = BuildBrightnessData(tx);
    ASSERT_TRUE(timer);
    ASSERT_EQ(timer->size(), 49u);
    EXPECT_EQ((*timer)[0], 1);
    // Byte 0 holds the mode, so the index equals the slot number.
    EXPECT_EQ((*timer)[1], 0x12);
    EXPECT_EQ((*timer)[13], 0x05);
    EXPECT_EQ((*timer)[37], 0x12);

    tx.AdjustBrightMode = cfg::Brightness_Auto;
    EXPECT_EQ(BuildBrightnessData(tx), Bytes{2});
}

TEST(McuDataTest, BlockLayoutForAFixedClock) {
    const Bytes clock = *BuildClockData(Local(2019, 5, 7, 8, 9, 10, 2));
    EXPECT_EQ(BuildMcuBlock(1, clock),
              (Bytes{0xAA, 1, 0xAA, 0, 0, 0, 8, 0, 0x19, 0x20, 0x05, 0x07, 0x08, 0x09, 0x10, 0x02}));
    // Types 255 and 254 go out as 2 and 3 with 0x55 in byte 2 instead of 0xAA; an unknown type
    // leaves both bytes zero.
    EXPECT_EQ(BuildMcuBlock(255, {}), (Bytes{0xAA, 2, 0x55, 0, 0, 0, 0, 0}));
    EXPECT_EQ(BuildMcuBlock(254, {}), (Bytes{0xAA, 3, 0x55, 0, 0, 0, 0, 0}));
    EXPECT_EQ(BuildMcuBlock(9, {}), (Bytes{0xAA, 0, 0, 0, 0, 0, 0, 0}));
    Bytes brightness(49, 0x16);
    brightness[0] = 0;
    const Bytes block = BuildMcuBlock(3, brightness);
    ASSERT_EQ(block.size(), 57u);
    EXPECT_EQ(Bytes(block.begin(), block.begin() + 8), (Bytes{0xAA, 3, 0xAA, 0, 0, 0, 49, 0}));
}

}  // namespace
}  // namespace kav::link
