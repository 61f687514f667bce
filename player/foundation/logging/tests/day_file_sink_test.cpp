/*
 * Exercises the daily log file sink, both through a configured logger and directly, and compares
 * the files it leaves with the expected text. Time comes from clocks that the tests hold: one is
 * moved by hand across midnight, the other parks the clean-up thread in its sleep, so that a test
 * can wait for a finished scan instead of guessing a delay.
 */
#include "player/foundation/logging/day_file_sink.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <regex>

#include "platform/win/program_folder.h"
#include "platform/win/resources.h"
#include "player/foundation/logging/configure_logging.h"
#include "player/foundation/logging/tests/local_time.h"
#include "testing/temp_program_folder.h"

namespace kav::foundation {
namespace {

using kav::testing::ReadFileText;
using kav::testing::TempDir;
using kav::testing::WriteFileText;
using testing::LocalTimePoint;

// The check does not end the test, so a missing resource is reported here and the caller goes on
// with an empty text.
std::string BuiltInConfig() {
    auto text = kav::win::LoadResourceText("log4dconfig");
    EXPECT_TRUE(text);
    return text.value_or("");
}

// Replaces the rest of the option's line, up to the line end. The option name goes into the
// regular expression as it is, so it must hold no special characters.
std::string WithOption(std::string config, const std::string& option, const std::string& value) {
    // The group is written with two digits because the value may start with one: "$1" followed by
    // "10" would be read as group 11 and a zero, while "$01" followed by "10" stays group 1 and
    // "10".
    return std::regex_replace(config, std::regex("(log4d\\.appender\\.Fil1\\." + option + "=)[^\n]*"),
                              "$01" + value);
}

TEST(DailyLog, EventsOfTwoDaysGoToTwoFilesNamedByDate) {
    TempDir dir;
    // One second after 23:59:59.250 is 00:00:00.250 of the next day, so a single step of the clock
    // crosses midnight.
    kav::win::ManualClock clock(LocalTimePoint(2024, 3, 5, 23, 59, 59, 250));
    const auto folder = dir / "Log";
    auto logger = ConfigureLoggingFrom(BuiltInConfig(), clock, "Kavrinova", folder);
    EXPECT_EQ(ProgramLogger(), logger);
    ASSERT_TRUE(std::filesystem::exists(folder / "Kavrinova_20240305.log"))
        << "the day's file opens at configuration";

    logger->info("first event");
    logger->debug("below the logger's level");
    clock.Advance(std::chrono::seconds(1));
    EXPECT_TRUE(std::filesystem::exists(folder / "Kavrinova_20240305.log"));
    EXPECT_FALSE(std::filesystem::exists(folder / "Kavrinova_20240306.log")) << "no switch before an event";
    logger->warn("after midnight");
    logger->error("second of the day");

    // The files are read while the logger is still open, so each line must have reached its file
    // by the time the logging call returns. The debug line must be absent.
    EXPECT_EQ(ReadFileText(folder / "Kavrinova_20240305.log"),
              "2024.03.05 23:59:59.250 INFO - first event\n");
    EXPECT_EQ(ReadFileText(folder / "Kavrinova_20240306.log"),
              "2024.03.06 00:00:00.250 WARN - after midnight\n"
              "2024.03.06 00:00:00.250 ERROR - second of the day\n");
    ShutdownLogging();
}

TEST(DailyLog, ProgramLoggerWritesIntoTheLogFolderBesideTheProgram) {
    kav::testing::TempProgramFolder home;
    kav::win::ManualClock clock(LocalTimePoint(2026, 2, 28, 8, 30));
    auto logger = ConfigureLogging(clock);
    logger->info("settings read");
    // The log is named after the running executable, here the test binary, so the expected name is
    // derived and not written out.
    const auto file = home / "Log" / (kav::win::ExecutablePath().stem().string() + "_20260228.log");
    EXPECT_EQ(ReadFileText(file), "2026.02.28 08:30:00.000 INFO - settings read\n");
    ShutdownLogging();
    EXPECT_NE(ProgramLogger(), logger);
}

TEST(DailyLog, AppendKeepsTheDaysFileAndOtherwiseItStartsEmpty) {
    const std::pair<std::string, std::string> cases[] = {
        {"true", "old line\n2024.07.01 10:00:00.000 INFO - new\n"},
        {"TRUE", "old line\n2024.07.01 10:00:00.000 INFO - new\n"},
        {"false", "2024.07.01 10:00:00.000 INFO - new\n"},
        {"", "old line\n2024.07.01 10:00:00.000 INFO - new\n"},  // empty: option ignored, append stays on
    };
    for (const auto& [append, expected] : cases) {
        TempDir dir;
        WriteFileText(dir / "Player_20240701.log", "old line\n");
        kav::win::ManualClock clock(LocalTimePoint(2024, 7, 1, 10, 0, 0));
        {
            // The sink lives in an inner block, so it is destroyed before the file is compared.
            DayFileSink sink(clock, "Player", dir.path());
            // Setting "true" first gives the case value something to override or to leave in
            // force.
            sink.SetOption("append", "true");
            sink.SetOption("append", append);
            sink.SetOption("dayfilename", "True");
            // The sink is a local object, so the shared pointer gets a deleter that does nothing;
            // a normal one would delete stack memory. The logger is declared after the sink and
            // therefore goes first.
            spdlog::logger logger("t", std::shared_ptr<DayFileSink>(&sink, [](DayFileSink*) {}));
            logger.info("new");
        }
        EXPECT_EQ(ReadFileText(dir / "Player_20240701.log"), expected) << append;
    }
}

// Two processes of one program folder (a watchdog and a second start of it) write the same day's file:
// every line lands whole after the others, whoever opened the file first.
TEST(DailyLog, TwoWritersOfOneDaysFileKeepEachOthersLines) {
    TempDir dir;
    kav::win::ManualClock clock(LocalTimePoint(2024, 7, 1, 10, 0, 0));
    auto first = std::make_shared<DayFileSink>(clock, "vigilo", dir.path());
    auto second = std::make_shared<DayFileSink>(clock, "vigilo", dir.path());
    spdlog::logger a("a", first);
    spdlog::logger b("b", second);
    a.info("first starts");
    b.info("second ends");
    // The first writer writes again after the second. If it went on from its own remembered
    // position, it would overwrite the second writer's line.
    a.info("first goes on");
    EXPECT_EQ(ReadFileText(dir / "vigilo_20240701.log"),
              "2024.07.01 10:00:00.000 INFO - first starts\n"
              "2024.07.01 10:00:00.000 INFO - second ends\n"
              "2024.07.01 10:00:00.000 INFO - first goes on\n");
}

TEST(DailyLog, FilePathOptionChoosesTheFolderAndFileNameOpensAGivenFile) {
    TempDir dir;
    kav::win::ManualClock clock(LocalTimePoint(2025, 1, 9));
    DayFileSink sink(clock, "Vigilo", dir / "default");
    // The trailing backslash must be taken as a separator and not as part of the folder's name, as
    // the paths expected below show.
    sink.SetOption("filePath", (dir / "custom").string() + "\\");
    sink.SetOption("dayfilename", "false");
    // With day names off and no file name given, the sink has no file.
    EXPECT_EQ(sink.FileName(), std::filesystem::path());
    sink.SetOption("dayfilename", "true");
    EXPECT_EQ(sink.FileName(), dir / "custom" / "Vigilo_20250109.log");
    EXPECT_TRUE(std::filesystem::exists(dir / "custom" / "Vigilo_20250109.log"));
    // The folder given to the constructor is not even created once filePath has named another.
    EXPECT_FALSE(std::filesystem::exists(dir / "default"));

    // A given file name wins although dayfilename is still "true".
    sink.SetOption("fileName", (dir / "custom" / "fixed.txt").string());
    EXPECT_EQ(sink.FileName(), dir / "custom" / "fixed.txt");
}

// A clock whose sleeps last until the sleeper is stopped, counting them.
class HeldClock final : public kav::win::Clock {
  public:
    explicit HeldClock(WallTime now) : now_(now) {}
    WallTime Now() const override { return now_; }
    std::chrono::steady_clock::time_point Steady() const override { return {}; }
    // The count rises under the lock before the wait begins, which wakes WaitForSleeps. The
    // predicate is always false, so only a stop request ends the sleep, whatever duration was
    // asked for.
    bool SleepFor(Duration, std::stop_token stop) override {
        std::unique_lock lock(mutex_);
        ++sleeps_;
        cv_.notify_all();
        cv_.wait(lock, stop, [] { return false; });
        return false;
    }
    // Does not block: it reports the condition as it stands at the call.
    bool WaitFor(std::unique_lock<std::mutex>&, std::condition_variable_any&, Duration,
                 const std::function<bool()>& ready, std::stop_token) override {
        return ready();
    }
    // The clean-up sleeps after its scan, so n sleeps begun mean that n scans are complete.
    void WaitForSleeps(int n) {
        std::unique_lock lock(mutex_);
        cv_.wait(lock, [&] { return sleeps_ >= n; });
    }

  private:
    WallTime now_;
    std::mutex mutex_;
    // Serves both the sleeper and the waiting test, hence notify_all. The "any" kind is needed for
    // waiting with a stop token.
    std::condition_variable_any cv_;
    int sleeps_ = 0;
};

TEST(DailyLog, DeleteFileDayStartsACleanUpThatItsOwnerStopsAndJoins) {
    TempDir dir;
    const auto folder = dir / "Log";
    std::filesystem::create_directories(folder / "sub");
    WriteFileText(folder / "Kavrinova_20240101.log", "old");
    WriteFileText(folder / "sub" / "Kavrinova_20231201.log", "older");
    WriteFileText(folder / "Kavrinova_20240310.log", "recent");
    WriteFileText(folder / "notes.txt", "not a log");
    WriteFileText(folder / "Kavrinova_abc.log", "undated");
    HeldClock clock(LocalTimePoint(2024, 3, 15));
    // With today 20240315, 20240101 + 10 = 20240111 is below it and the file goes, while 20240310
    // + 10 = 20240320 is not and the file stays.
    std::string config = WithOption(BuiltInConfig(), "deleteFileDay", "10");
    auto logger = ConfigureLoggingFrom(config, clock, "Kavrinova", folder);
    clock.WaitForSleeps(1);  // one scan is done

    EXPECT_FALSE(std::filesystem::exists(folder / "Kavrinova_20240101.log"));
    EXPECT_FALSE(std::filesystem::exists(folder / "sub" / "Kavrinova_20231201.log"));
    EXPECT_TRUE(std::filesystem::exists(folder / "Kavrinova_20240310.log"));
    EXPECT_TRUE(std::filesystem::exists(folder / "notes.txt"));
    EXPECT_TRUE(std::filesystem::exists(folder / "Kavrinova_abc.log"));
    EXPECT_TRUE(std::filesystem::exists(folder / "Kavrinova_20240315.log"));
    ShutdownLogging();
    logger.reset();  // the sink goes: its thread is stopped and joined here, or this test hangs
}

TEST(DailyLog, ANumberlessDayCountKeepsTenDays) {
    TempDir dir;
    // Declared outside the block below, because the sink's thread uses the clock until the sink is
    // destroyed.
    HeldClock clock(LocalTimePoint(2024, 1, 12));
    WriteFileText(dir / "P_20240101.log", "");
    WriteFileText(dir / "P_20240102.log", "");
    {
        DayFileSink sink(clock, "P", dir.path());
        sink.SetOption("deleteFileDay", "ten");
        EXPECT_TRUE(sink.HasDeletionThread());
        clock.WaitForSleeps(1);
    }
    // Today is 20240112. 20240101 + 10 = 20240111 is below it, but 20240102 + 10 = 20240112 is
    // equal and stays, so the pair of files pins the fallback to exactly ten.
    EXPECT_FALSE(std::filesystem::exists(dir / "P_20240101.log"));
    EXPECT_TRUE(std::filesystem::exists(dir / "P_20240102.log"));
}

TEST(DailyLog, ShippedConfigurationStartsNoCleanUp) {
    TempDir dir;
    kav::win::ManualClock clock(LocalTimePoint(2024, 1, 12));
    DayFileSink sink(clock, "P", dir.path());
    sink.SetOption("deleteFileDay", "");
    EXPECT_FALSE(sink.HasDeletionThread());
}

}  // namespace
}  // namespace kav::foundation
