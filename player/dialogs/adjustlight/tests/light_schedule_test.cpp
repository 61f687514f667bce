/*
 * Tests the brightness schedule without its dialog: a save and reload through a temporary settings
 * file, the level sent for different schedules, and the refusals of CheckLightSchedule. Reloads go
 * into a fresh settings object, so what is compared came from the file and not from the object
 * that was saved.
 */
#include "player/dialogs/adjustlight/light_schedule.h"

#include <gtest/gtest.h>

#include <functional>

#include "player/foundation/settings/settings_file.h"
#include "testing/temp_program_folder.h"

namespace kav::dialogs {
namespace {

using foundation::KavrinovaSettings;

// Found by ordinary lookup where a test writes == itself. EXPECT_EQ on two slots would search from
// inside gtest by argument-dependent lookup, which does not reach an unnamed namespace.
bool operator==(const LightSlot& a, const LightSlot& b) {
    return a.check == b.check && a.time == b.time && a.value == b.value;
}

// The manual level 40 differs from the level of every row used in these tests, so a 40 among the
// sent levels can come only from the manual level.
LightSchedule Timed(std::array<LightSlot, 4> entries) {
    return {1, 40, std::move(entries)};
}

TEST(LightSchedule, RoundTripsThroughTheSettingsFile) {
    kav::testing::TempDir dir;
    const auto file = dir / "KavrinovaConfig.ini";
    KavrinovaSettings s;
    // Three rows are in use, so the level list is not empty and the mode stays 1. The rows differ
    // in time and level, so a mixed-up index would show.
    const LightSchedule schedule =
        Timed({{{true, "07:15", 30}, {false, "12:00", 55}, {true, "19:45", 80}, {true, "23:59", 0}}});
    ApplyLightSchedule(schedule, s, file, false, [](int32_t) { return std::string("sent"); });

    KavrinovaSettings back;
    foundation::LoadGlobalSettings(back, file);
    const LightSchedule read = ReadLightSchedule(back);
    EXPECT_EQ(read.mode, 1);
    EXPECT_EQ(read.manual, 40);
    for (size_t k = 0; k < 4; ++k)
        EXPECT_TRUE(read.entries[k] == schedule.entries[k]) << k;
}

TEST(LightSchedule, ApplySendsWhatTheScheduleLeaves) {
    struct Case {
        const char* label;
        LightSchedule schedule;
        bool vsm;
        std::vector<int32_t> sent;
        int32_t modeAfter;
        size_t listSize;
    } cases[] = {
        {"manual", {0, 70, {}}, false, {70}, 0, 0},
        {"timed, one entry", Timed({{{true, "08:00", 25}, {false, "09:00", 1}, {}, {}}}), false, {25}, 1, 1},
        {"timed, no entry", Timed({{{false, "08:00", 25}, {false, "09:00", 1}, {}, {}}}), false, {40}, 0, 0},
        {"timed, two entries", Timed({{{true, "08:00", 25}, {true, "09:00", 1}, {}, {}}}), false, {}, 1, 2},
        {"manual with VSM support", {0, 70, {}}, true, {}, 0, 0},
    };
    for (Case& c : cases) {
        // Rows written as {} have an empty time. They get a valid one, as a checked schedule would
        // have, and stay out of use.
        for (auto& slot : c.schedule.entries)
            if (slot.time.empty()) slot.time = "10:00";
        kav::testing::TempDir dir;
        KavrinovaSettings s;
        std::vector<int32_t> sent;
        const std::string shown =
            ApplyLightSchedule(c.schedule, s, dir / "k.ini", c.vsm, [&sent](int32_t level) {
                sent.push_back(level);
                return "level " + std::to_string(level);
            });
        EXPECT_EQ(sent, c.sent) << c.label;
        EXPECT_EQ(s.LightMode, c.modeAfter) << c.label;
        EXPECT_EQ(s.lightList.size(), c.listSize) << c.label;
        // The lambda answers "level 25" or the like, so the shown text is empty exactly when
        // nothing was sent.
        EXPECT_EQ(shown.empty(), c.sent.empty()) << c.label;
        // Shows that the fallback from timed to manual mode reached the file as well as the object
        // in memory.
        KavrinovaSettings back;
        foundation::LoadGlobalSettings(back, dir / "k.ini");
        EXPECT_EQ(back.LightMode, c.modeAfter) << c.label;
    }
}

TEST(LightSchedule, CheckNamesTheFault) {
    LightSchedule good =
        Timed({{{true, "06:30", 100}, {false, "10:30", 0}, {true, "16:30", 50}, {false, "18:30", 9}}});
    EXPECT_FALSE(CheckLightSchedule(good).has_value());
    // Each case spoils one field of a fresh copy, so a refusal has a single cause. "24:00" and
    // "18:60" go into rows that are not in use, which shows that those rows are checked too.
    struct Case {
        const char* label;
        std::function<void(LightSchedule&)> spoil;
    } cases[] = {
        {"hour 24", [](LightSchedule& s) { s.entries[1].time = "24:00"; }},
        {"no colon", [](LightSchedule& s) { s.entries[0].time = "0630"; }},
        {"minute 60", [](LightSchedule& s) { s.entries[3].time = "18:60"; }},
        {"level above 100", [](LightSchedule& s) { s.entries[2].value = 101; }},
        {"manual below 0", [](LightSchedule& s) { s.manual = -1; }},
        {"two used entries at one time", [](LightSchedule& s) { s.entries[2].time = "06:30"; }},
    };
    for (const Case& c : cases) {
        LightSchedule s = good;
        c.spoil(s);
        EXPECT_TRUE(CheckLightSchedule(s).has_value()) << c.label;
    }
}

}  // namespace
}  // namespace kav::dialogs
