// The brightness settings and the two timer lists: ranges, duplicates, and that every change is in
// "ScreenList.sc" at once (a library started afresh on the same folder reads it back).
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>
#include <vector>

#include "config/api/tests/library_rig.h"

namespace kav::api {
namespace {

using testing::LibraryRig;

// Unloads and starts the library again on the same program folder.
void Restart(LibraryRig& rig) {
    // The state in memory is dropped, while the environment still names the same folder. What a
    // test reads afterwards must therefore have come from the file.
    rig.library.Unload();
    rig.Start();
}

TEST(SettingsTest, TimedBrightnessRefusesBadTimesAndSecondLevelsForOneTime) {
    LibraryRig rig;
    rig.Start();
    // The rows run in order and build on each other: 8:30 is taken at level 100, so the next row
    // fails on the time alone although its level differs. 8:15 is refused with a valid level, so
    // not every minute is allowed. Level 255 is accepted, 256 and -1 are not.
    const struct {
        std::int32_t hour, minute, level, result;
    } adds[] = {
        {8, 15, 100, TUNORA_REFUSED}, {8, 30, 100, TUNORA_DONE},  {8, 30, 50, TUNORA_EXISTS},
        {23, 0, 255, TUNORA_DONE},    {24, 0, 0, TUNORA_REFUSED}, {0, 0, 256, TUNORA_REFUSED},
        {-1, 0, 10, TUNORA_REFUSED},  {0, 0, -1, TUNORA_REFUSED},
    };
    for (const auto& a : adds) {
        EXPECT_EQ(rig.library.AddTimerBright(a.hour, a.minute, a.level), a.result)
            << a.hour << ":" << a.minute << " level " << a.level;
    }
    Restart(rig);
    // Two of the eight rows were accepted. They come back in the order they were added.
    ASSERT_EQ(rig.library.GetTimerBrightCount(), 2);
    std::int32_t hour = -1, minute = -1, level = -1;
    EXPECT_EQ(rig.library.GetSelectTimerBright(0, &hour, &minute, &level), TUNORA_DONE);
    EXPECT_EQ(std::tie(hour, minute, level), std::make_tuple(8, 30, 100));
    EXPECT_EQ(rig.library.GetSelectTimerBright(1, &hour, &minute, &level), TUNORA_DONE);
    EXPECT_EQ(std::tie(hour, minute, level), std::make_tuple(23, 0, 255));
    // Positions run from 0 to count - 1, so 2 is the first one past the end.
    EXPECT_EQ(rig.library.GetSelectTimerBright(2, &hour, &minute, &level), TUNORA_REFUSED);
    EXPECT_EQ(rig.library.GetSelectTimerBright(-1, &hour, &minute, &level), TUNORA_REFUSED);
    EXPECT_EQ(rig.library.GetSelectTimerBright(0, nullptr, &minute, &level), TUNORA_REFUSED);

    // Clearing is saved too: without that, the restart would bring both entries back.
    EXPECT_EQ(rig.library.ClearTimerBright(), TUNORA_DONE);
    Restart(rig);
    EXPECT_EQ(rig.library.GetTimerBrightCount(), 0);
}

TEST(SettingsTest, OnOffTimesRefuseOnlyExactCopies) {
    LibraryRig rig;
    rig.Start();
    EXPECT_EQ(rig.library.AddTimerSwitch(8, 0, 20, 0), TUNORA_DONE);
    // Only an entry equal in all four numbers is a duplicate. Changing the off hour from 20 to 21
    // is enough for a second entry with the same on time.
    EXPECT_EQ(rig.library.AddTimerSwitch(8, 0, 20, 0), TUNORA_EXISTS);
    EXPECT_EQ(rig.library.AddTimerSwitch(8, 0, 21, 0), TUNORA_DONE);
    // Minute 60 is refused, not carried over into 8:00, and hour 24 is refused as an off time.
    EXPECT_EQ(rig.library.AddTimerSwitch(7, 60, 20, 0), TUNORA_REFUSED);
    EXPECT_EQ(rig.library.AddTimerSwitch(7, 0, 24, 0), TUNORA_REFUSED);
    Restart(rig);
    ASSERT_EQ(rig.library.GetTimerSwitchCount(), 2);
    std::int32_t on = -1, onMinute = -1, off = -1, offMinute = -1;
    EXPECT_EQ(rig.library.GetSelectTimerSwitch(1, &on, &onMinute, &off, &offMinute), TUNORA_DONE);
    EXPECT_EQ(std::tie(on, onMinute, off, offMinute), std::make_tuple(8, 0, 21, 0));
    // 77 is a value no stored entry holds here, so any write by the refused call would show.
    on = onMinute = off = offMinute = 77;
    EXPECT_EQ(rig.library.GetSelectTimerSwitch(2, &on, &onMinute, &off, &offMinute), TUNORA_REFUSED);
    EXPECT_EQ(std::tie(on, onMinute, off, offMinute), std::make_tuple(77, 77, 77, 77)) << "outputs untouched";
    EXPECT_EQ(rig.library.ClearTimerSwitch(), TUNORA_DONE);
    Restart(rig);
    EXPECT_EQ(rig.library.GetTimerSwitchCount(), 0);
}

TEST(SettingsTest, BrightnessSettingsAreStoredAsTheyAreRead) {
    LibraryRig rig;
    rig.Start();
    // A level above the range is accepted, but reads back as 16. The 5 set afterwards comes back
    // unchanged.
    EXPECT_EQ(rig.library.SetManualBrightLevel(20), TUNORA_DONE);
    std::int32_t level = 0;
    EXPECT_EQ(rig.library.GetManualBrightLevel(&level), TUNORA_DONE);
    EXPECT_EQ(level, 16);
    EXPECT_EQ(rig.library.SetManualBrightLevel(5), TUNORA_DONE);
    // An unknown mode is also accepted and reads back as 0, while the 7 given to
    // SetTxcBrightSetMode below is kept as it is.
    EXPECT_EQ(rig.library.SetBrightMode(5), TUNORA_DONE);
    EXPECT_EQ(rig.library.GetBrightMode(), 0);
    EXPECT_EQ(rig.library.SetBrightMode(2), TUNORA_DONE);
    EXPECT_EQ(rig.library.SetTxcBrightSetMode(7), TUNORA_DONE);
    EXPECT_EQ(rig.library.SetAutoBrightLevels("1,2,3"), TUNORA_DONE);

    Restart(rig);
    EXPECT_EQ(rig.library.GetManualBrightLevel(&level), TUNORA_DONE);
    EXPECT_EQ(level, 5);
    EXPECT_EQ(rig.library.GetBrightMode(), 2);
    EXPECT_EQ(rig.library.GetTxcBrightSetMode(), 7);
    // Filled so that the sixth character tells whether a terminator was written: after the five of
    // "1,2,3" an x must remain.
    char text[16] = "xxxxxxxxxxxxxxx";
    std::int32_t length = -1;
    EXPECT_EQ(rig.library.GetAutoBrightLevels(text, sizeof text, &length), TUNORA_DONE);
    EXPECT_EQ(std::string(text, 6), "1,2,3x") << "no terminator";
    EXPECT_EQ(length, 5);
    EXPECT_EQ(rig.library.GetManualBrightLevel(nullptr), TUNORA_REFUSED);
}

TEST(SettingsTest, TextsThatDoNotFitAreNeitherTakenNorGiven) {
    LibraryRig rig;
    rig.Start();
    char small[4] = {'a', 'b', 'c', 'd'};
    std::int32_t length = -1;
    // The default text is longer than four characters. The refusal sets the length to 0 and leaves
    // the buffer alone, with no partial copy.
    EXPECT_EQ(rig.library.GetAutoBrightLevels(small, sizeof small, &length), TUNORA_REFUSED);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(std::string(small, 4), "abcd") << "nothing written past or into the buffer";
    EXPECT_EQ(rig.library.GetAutoBrightLevels(small, -1, &length), TUNORA_REFUSED);
    EXPECT_EQ(rig.library.GetAutoBrightLevels(nullptr, 100, &length), TUNORA_REFUSED);

    // The string's own terminator comes right after these characters, one position beyond the
    // longest text the library may read, so the setter has to stop looking before it gets there.
    const std::string unterminated(TUNORA_TEXT_BUFFER_SIZE, '7');
    EXPECT_EQ(rig.library.SetAutoBrightLevels(unterminated.data()), TUNORA_REFUSED)
        << "no terminator in reach";
    EXPECT_EQ(rig.library.SetAutoBrightLevels(nullptr), TUNORA_REFUSED);
    char levels[128] = {};
    EXPECT_EQ(rig.library.GetAutoBrightLevels(levels, sizeof levels, &length), TUNORA_DONE);
    // The default levels are still there, so neither refused call changed the stored text.
    EXPECT_EQ(std::string(levels, static_cast<std::size_t>(length)), cfg::kDefaultBrightLevels);
}

TEST(SettingsTest, AConfigurationThatCannotBeWrittenIsReported) {
    LibraryRig rig;
    rig.Start();
    // A folder where the file should be: the save cannot replace it.
    std::filesystem::create_directories(rig.ScreenListPath() / "blocked");
    // The path is now a folder with something in it, so saving fails, and the export reports that
    // instead of claiming success.
    EXPECT_EQ(rig.library.AddTimerSwitch(6, 0, 22, 0), TUNORA_REFUSED);
}

TEST(SettingsTest, ExportsFromSeveralThreadsKeepEveryEntry) {
    LibraryRig rig;
    rig.Start();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The thread number is copied because the loop variable changes while the threads run. The
        // rig is shared by reference, which is fine only as all threads are joined before it is
        // used again.
        threads.emplace_back([&rig, t] {
            for (int i = 0; i < 10; ++i) {
                // Thread and step give the on time, from 0:00 to 3:09, so all 40 entries differ
                // and none can be turned away as a duplicate.
                EXPECT_EQ(rig.library.AddTimerSwitch(t, i, 20, 0), TUNORA_DONE);
                std::int32_t level = 0;
                EXPECT_EQ(rig.library.GetManualBrightLevel(&level), TUNORA_DONE);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // A lower count would mean that two calls had overwritten each other's change to the list.
    EXPECT_EQ(rig.library.GetTimerSwitchCount(), 40);
    Restart(rig);
    EXPECT_EQ(rig.library.GetTimerSwitchCount(), 40) << "the last save holds every entry";
}

TEST(SettingsTest, NothingAnswersBeforeStartUp) {
    // Used without the rig, since InitResource must not have been called: every export has to
    // refuse while there is no state to work on.
    ConfigLibrary library;
    std::int32_t level = 0;
    EXPECT_EQ(library.AddTimerBright(8, 0, 1), TUNORA_REFUSED);
    EXPECT_EQ(library.GetManualBrightLevel(&level), TUNORA_REFUSED);
    EXPECT_EQ(library.SendBrightness(), TUNORA_REFUSED);
    EXPECT_FALSE(library.Initialised());
    // Unloading a library that never started must do no harm. The rig's destructor depends on this
    // as well, as it unloads whether or not Start was called.
    library.Unload();
}

}  // namespace
}  // namespace kav::api
