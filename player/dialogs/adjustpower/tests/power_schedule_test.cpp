/*
 * Tests the power schedule without its dialog: a save and reload through a temporary settings
 * file, the refusals of CheckPowerSchedule, and the wording of two refusals in four languages. The
 * tests start from Sample, a valid schedule with every limit switched on, and change single fields
 * of a copy.
 */
#include "player/dialogs/adjustpower/power_schedule.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/win/gettext.h"
#include "player/foundation/settings/settings_file.h"
#include "testing/temp_program_folder.h"

namespace kav::dialogs {
namespace {

using foundation::KavrinovaSettings;

// Rows 1 and 3 are in use and rows 2 and 4 are not; the cases below depend on that. Row 3 has its
// end before its start, which the check must accept.
PowerSchedule Sample() {
    PowerSchedule p;
    p.mode = 1;
    p.entries = {
        {{true, "0700", "2230"}, {false, "0800", "0900"}, {true, "2300", "0130"}, {false, "0000", "2359"}}};
    p.dateCheck = true;
    p.dateStart = "20260101";
    p.dateEnd = "20261231";
    p.weekCheck = true;
    // Days on and off are mixed, so a flag stored under the neighbouring weekday would show in the
    // round trip for Monday to Saturday.
    p.week = {true, false, true, false, true, false, false};
    return p;
}

TEST(PowerSchedule, RoundTripsThroughTheSettingsFile) {
    kav::testing::TempDir dir;
    const auto file = dir / "KavrinovaConfig.ini";
    KavrinovaSettings s;
    ApplyPowerSchedule(Sample(), s, file);
    EXPECT_EQ(s.powerList.size(), 4u);  // two rows in use, each an on and an off entry

    // A fresh object, so the values compared below were read from the file.
    KavrinovaSettings back;
    foundation::LoadGlobalSettings(back, file);
    const PowerSchedule read = ReadPowerSchedule(back);
    const PowerSchedule want = Sample();
    EXPECT_EQ(read.mode, want.mode);
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(read.entries[k].check, want.entries[k].check) << k;
        EXPECT_EQ(read.entries[k].start, want.entries[k].start) << k;
        EXPECT_EQ(read.entries[k].end, want.entries[k].end) << k;
    }
    EXPECT_EQ(read.dateCheck, want.dateCheck);
    EXPECT_EQ(read.dateStart, want.dateStart);
    EXPECT_EQ(read.dateEnd, want.dateEnd);
    EXPECT_EQ(read.weekCheck, want.weekCheck);
    EXPECT_EQ(read.week, want.week);
}

TEST(PowerSchedule, CheckNamesInconsistentEntries) {
    EXPECT_FALSE(CheckPowerSchedule(Sample()).has_value());
    // Each case reaches a different test: "22:3" has the right length and fails on the colon,
    // "20260230" is all digits and fails on the calendar, and the empty week fails because Sample
    // has the weekday limit on.
    struct Case {
        const char* label;
        std::function<void(PowerSchedule&)> spoil;
    } cases[] = {
        {"hour 24", [](PowerSchedule& p) { p.entries[1].start = "2400"; }},
        {"with colon", [](PowerSchedule& p) { p.entries[0].end = "22:3"; }},
        {"on and off at once", [](PowerSchedule& p) { p.entries[0].end = "0700"; }},
        {"no such day", [](PowerSchedule& p) { p.dateEnd = "20260230"; }},
        {"days reversed", [](PowerSchedule& p) { std::swap(p.dateStart, p.dateEnd); }},
        {"no weekday", [](PowerSchedule& p) { p.week = {}; }},
    };
    for (const Case& c : cases) {
        PowerSchedule p = Sample();
        c.spoil(p);
        EXPECT_TRUE(CheckPowerSchedule(p).has_value()) << c.label;
    }
    // An unused row may hold equal times; reversed days are fine while the range is off.
    PowerSchedule p = Sample();
    p.entries[1].end = p.entries[1].start;
    std::swap(p.dateStart, p.dateEnd);
    p.dateCheck = false;
    EXPECT_FALSE(CheckPowerSchedule(p).has_value());
}

// The refusals are made of the row number between two catalog texts; each language's pieces must
// read as one sentence that names the row's times (Chinese read "第 2 必須寫成 hhmm 格式。", "row 2
// must be written as hhmm", without saying what).
TEST(PowerSchedule, RefusalsReadAsOneSentenceThatNamesTheRow) {
    // Set up once, before the loop starts to switch languages.
    kav::win::InitTranslations("kavrinova", KAV_LOCALE_DIR);
    struct Case {
        const char* language;
        const char* badTime;
        const char* sameTimes;
    } cases[] = {
        {"en", "Times of row 2 must be written as hhmm.",
         "Row 1 switches the screen on and off at the same time."},
        {"zh_tw", "第 2 行的時間必須寫成 hhmm 格式。", "第 1 行的開屏和關屏時間相同。"},
        {"zh_cn", "第 2 行的时间必须写成 hhmm 格式。", "第 1 行的开屏和关屏时间相同。"},
        {"hr", "Vremena u retku 2 moraju biti zapisana kao hhmm.",
         "Redak 1 uključuje i isključuje zaslon u isto vrijeme."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // Comes before the checks, since CheckPowerSchedule looks up its texts while it runs.
        kav::win::SetTranslationLanguage(c.language);
        PowerSchedule bad = Sample();
        // Hour 25 is out of range. Index 1 is named as row 2, and the refusal comes although that
        // row is not in use.
        bad.entries[1].start = "2599";
        // With value_or a missing refusal becomes an empty text, which fails the comparison
        // instead of reading an empty optional.
        EXPECT_EQ(CheckPowerSchedule(bad).value_or(""), c.badTime);
        PowerSchedule same = Sample();
        // Row 1 is in use, as the equal-times refusal requires.
        same.entries[0].end = same.entries[0].start;
        EXPECT_EQ(CheckPowerSchedule(same).value_or(""), c.sameTimes);
    }
    // The language chosen in the loop outlasts it, so English is set again for tests that run
    // later in the same program.
    kav::win::SetTranslationLanguage("en");
}

}  // namespace
}  // namespace kav::dialogs
