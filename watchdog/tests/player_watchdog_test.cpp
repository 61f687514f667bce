/*
 * Drives a watchdog through its checks without waiting for the timer: a test sets the state, calls
 * Timer_restartTimer by hand and then looks at what was ended, started and logged. Processes are a
 * fake that records the calls, and time is a manual clock on which waits are counted; the pipe is
 * a working one with a client in the test process. Settings reach the watchdog over that pipe or
 * straight through HandlePipeMessage. Three reasons for a restart are covered: the player has
 * gone, it does not answer a heartbeat, or the daily time has passed.
 */
#include "watchdog/player_watchdog.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/null_sink.h>
#include <spdlog/sinks/ostream_sink.h>
#include <unistd.h>

#include <ctime>
#include <sstream>

#include "common/watchdog/monitor_frame.h"
#include "common/watchdog/monitor_pipe_client.h"
#include "testing/pump_until.h"
#include "testing/temp_program_folder.h"

namespace kav::watchdog {
namespace {

using kav::testing::PumpUntil;

// Processes as the watchdog sees them; `players` are the ids that run the player's program.
struct FakeProcesses final : PlayerProcesses {
    std::set<pid_t> players;
    // Kept apart from `players`, so that a test can let the one player go while another still
    // runs.
    bool running = true;
    // The first start gives 5000, the next 5001; tests know a restarted player by these ids.
    pid_t nextPid = 5000;
    std::vector<std::string> starts;
    std::vector<pid_t> ended;

    pid_t Start(const std::string& pipeName) override {
        starts.push_back(pipeName);
        players.insert(nextPid);
        running = true;
        return nextPid++;
    }
    bool IsPlayer(pid_t pid) override { return players.contains(pid); }
    bool AnyPlayerRunning() override { return running; }
    // Records the id even if it is not in `players`, so a request to end a player that has already
    // gone shows up in `ended` as well.
    bool End(pid_t pid) override {
        ended.push_back(pid);
        players.erase(pid);
        running = !players.empty();
        return true;
    }
};

// A local time on 4 January 2027, because restart times are compared with the local time of day.
// The -1 leaves it to mktime whether daylight saving applies.
std::chrono::system_clock::time_point LocalToday(int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = 2027 - 1900;
    t.tm_mon = 0;
    t.tm_mday = 4;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

// The common setup: a watchdog already serving its pipe, a client that plays the player, and the
// log kept as text. The clock starts at 9:00, and both restart settings are still off.
class PlayerWatchdogTest : public ::testing::Test {
  protected:
    PlayerWatchdogTest() {
        // The watchdog starts a player only while its file exists, so the content does not matter
        // but the file does.
        kav::testing::WriteFileText(dir_ / "kavrinova", "x");
        log_ = std::make_shared<spdlog::logger>("watchdog-test",
                                                std::make_shared<spdlog::sinks::ostream_sink_mt>(lines_));
        log_->set_pattern("%v");
        auto processes = std::make_unique<FakeProcesses>();
        // Taken before the config passes ownership to the watchdog; valid while the watchdog
        // lives.
        processes_ = processes.get();
        processes_->players.insert(getpid());  // the test's own client stands for the first player
        PlayerWatchdogConfig config;
        config.commandLine.PlayerPath = dir_ / "kavrinova";
        config.commandLine.PlayerExeName = "kavrinova";
        config.commandLine.PlayerHandle = 7;
        // A path in the temporary folder gives each test a pipe of its own.
        config.commandLine.PipeName = (dir_ / "kavrinova:7").string();
        config.processes = std::move(processes);
        config.clock = &clock_;
        config.log = log_;
        watchdog_ = std::make_unique<PlayerWatchdog>(std::move(config));
        watchdog_->StartPipeServer();
        client_.SetPipeName((dir_ / "kavrinova:7").string());
        // Keeps every text the watchdog sends and returns "4", the heartbeat, as its answer unless
        // a test withholds it.
        client_.SetMessageHandler([this](std::span<const uint8_t> message) {
            const std::string text = kav::common::DecodeMonitorText(message);
            heard_.push_back(text);
            if (answer_ && text == "4") client_.WriteText("4");
        });
    }

    // Both ends have to be ready: the client may be connected before the watchdog has taken it in,
    // and a check made then would find no player to ask.
    void Connect() {
        ASSERT_TRUE(client_.Connect(std::chrono::milliseconds(2000)));
        ASSERT_TRUE(PumpUntil([&] { return watchdog_->ConnectedClient() != 0; }));
    }
    std::string Lines() const { return lines_.str(); }
    // The line break belongs to the search, so "Client connected 1" does not count "Client
    // connected 12".
    size_t Count(const std::string& line) const {
        size_t n = 0;
        const std::string all = Lines();
        for (size_t at = all.find(line + "\n"); at != std::string::npos; at = all.find(line + "\n", at + 1))
            ++n;
        return n;
    }

    kav::testing::TempDir dir_;
    // Declared before the watchdog, like the log stream, so that both outlive it: it keeps a
    // pointer to this clock.
    kav::win::ManualClock clock_{LocalToday(9, 0, 0)};
    std::ostringstream lines_;
    std::shared_ptr<spdlog::logger> log_;
    FakeProcesses* processes_ = nullptr;
    std::unique_ptr<PlayerWatchdog> watchdog_;
    kav::common::MonitorPipeClient client_;
    std::vector<std::string> heard_;
    bool answer_ = true;
};

TEST_F(PlayerWatchdogTest, StartsServingThePipeWithTheCheckTimerRunning) {
    EXPECT_TRUE(watchdog_->ServerActive());
    EXPECT_TRUE(watchdog_->TimerActive());
    EXPECT_TRUE(watchdog_->MonitorArmed());
    EXPECT_EQ(Lines(), (dir_ / "kavrinova:7").string() + " Monitor server started\n");
}

TEST_F(PlayerWatchdogTest, ScreenCountThenOneStateOverThePipe) {
    Connect();
    EXPECT_EQ(watchdog_->KnownPlayers(), std::set<pid_t>{getpid()});  // the connected player
    // Screens count from 0: "3,4" makes four in state 0, "2,2,1," puts the third in state 1, which
    // gives "0010". Sent back to back, the texts must still arrive as two messages.
    for (const char* text : {"3,4", "2,2,1,"})
        ASSERT_TRUE(client_.WriteText(text));
    ASSERT_TRUE(PumpUntil([&] { return watchdog_->ScreenStatesText() == "0010"; }));
    EXPECT_EQ(watchdog_->ScreenCount(), 4);
    EXPECT_NE(Lines().find("Client connected 1\nreceive screen info:4\nreceive screenid:2 playstate:play\n"),
              std::string::npos)
        << Lines();
}

TEST_F(PlayerWatchdogTest, MessagesAndWhatTheyLeave) {
    struct Step {
        const char* text;
        const char* log;  // the line logged; empty when the text changes nothing
    };
    // The steps build on each other: "3,2" has to come before screens 0 and 1 can take a state. In
    // the first two, -1 switches the daily restart on and 0 switches it off.
    const Step steps[] = {
        {"0,-1,01:00:00", "receive timer restart info"},
        {"0,0,01:00:00", "receive timer restart info"},
        {"1,-1", "receive no response restart info"},
        {"3,2", "receive screen info:2"},
        {"2,1,1,", "receive screenid:1 playstate:play"},
        {"2,0,2,3", "receive screenid:0 playstate:selectplay"},
        {"2,1,4,", "receive screenid:1 playstate:pause"},
        {"2,1,7,", "receive screenid:1 playstate:"},
        {"2,2,1,", ""},  // beyond the screen count
        {"2,-1,1,", ""},
        {"2,x,1,", ""},
        {"3", ""},
        {"1,on", ""},
        {"0,-1", ""},
        {"7,1", ""},
        {"", ""},
        {"abc", ""},
    };
    for (const Step& s : steps) {
        const std::string before = Lines();
        watchdog_->HandlePipeMessage(s.text);
        const std::string logged = Lines().substr(before.size());
        EXPECT_EQ(logged, *s.log ? std::string(s.log) + "\n" : std::string()) << s.text;
    }
    EXPECT_FALSE(watchdog_->TimedRestartOn());
    EXPECT_EQ(watchdog_->RestartTimeText(), "01:00:00");  // switched off, the time kept
    EXPECT_TRUE(watchdog_->NoResponseRestartOn());
    // Screen 0 was set to 2; screen 1 went through 1 and 4 to 7, which is kept although its name
    // is logged empty.
    EXPECT_EQ(watchdog_->ScreenStatesText(), "27");
    // A new screen count clears the states, even of screens that stay.
    watchdog_->HandlePipeMessage("3,3");
    EXPECT_EQ(watchdog_->ScreenStatesText(), "000");
}

TEST_F(PlayerWatchdogTest, AnsweredHeartbeatKeepsThePlayer) {
    Connect();
    watchdog_->HandlePipeMessage("1,-1");
    watchdog_->Timer_restartTimer();
    EXPECT_EQ(heard_, std::vector<std::string>{"4"});
    EXPECT_TRUE(processes_->ended.empty());
    EXPECT_TRUE(processes_->starts.empty());
    EXPECT_EQ(Count("Kill App ok"), 0u);
    EXPECT_TRUE(watchdog_->TimerActive());
    // The answer cuts the wait short; without one it takes at least 5025 ms.
    EXPECT_LT(clock_.slept(), std::chrono::milliseconds(1000));
}

TEST_F(PlayerWatchdogTest, WithheldHeartbeatEndsAndRestartsTheConnectedPlayer) {
    answer_ = false;
    Connect();
    watchdog_->HandlePipeMessage("1,-1");
    watchdog_->Timer_restartTimer();
    EXPECT_EQ(heard_, std::vector<std::string>{"4"});
    // The whole wait (201 steps of 25 ms) went by on the test clock.
    EXPECT_GE(clock_.slept(), std::chrono::milliseconds(201 * 25));
    EXPECT_EQ(processes_->ended, std::vector<pid_t>{getpid()});
    EXPECT_EQ(processes_->starts, std::vector<std::string>{(dir_ / "kavrinova:7").string()});
    EXPECT_NE(Lines().find("Kill App ok\nAppTimer restart ok\n"), std::string::npos) << Lines();
    EXPECT_TRUE(watchdog_->ServerActive());
    EXPECT_TRUE(watchdog_->TimerActive());
    EXPECT_FALSE(watchdog_->MonitorArmed());
    EXPECT_EQ(watchdog_->KnownPlayers(), std::set<pid_t>{5000});

    // The settings stay; the restarted player connects and is watched again.
    EXPECT_TRUE(watchdog_->NoResponseRestartOn());
    kav::common::MonitorPipeClient second;
    second.SetPipeName((dir_ / "kavrinova:7").string());
    ASSERT_TRUE(second.Connect(std::chrono::milliseconds(2000)));
    ASSERT_TRUE(PumpUntil([&] { return watchdog_->ConnectedClient() != 0; }));
    EXPECT_TRUE(watchdog_->MonitorArmed());
}

TEST_F(PlayerWatchdogTest, NoResponseCheckNeedsAConnectedClient) {
    watchdog_->HandlePipeMessage("1,-1");
    watchdog_->Timer_restartTimer();
    // The process still runs, and without a client its silence proves nothing.
    EXPECT_TRUE(processes_->starts.empty());
    Connect();
    client_.Disconnect();
    ASSERT_TRUE(PumpUntil([&] { return watchdog_->ConnectedClient() == 0; }));
    EXPECT_FALSE(watchdog_->MonitorArmed());
    EXPECT_NE(Lines().find("Client disconnected 1\n"), std::string::npos);
    watchdog_->Timer_restartTimer();
    EXPECT_TRUE(processes_->starts.empty());
}

TEST_F(PlayerWatchdogTest, GoneProcessIsStartedAgainWithBothSettingsOff) {
    processes_->running = false;
    processes_->players.clear();
    watchdog_->Timer_restartTimer();
    EXPECT_TRUE(processes_->ended.empty());  // nothing known to end
    EXPECT_EQ(processes_->starts.size(), 1u);
    // Logged even when there was no process to end.
    EXPECT_NE(Lines().find("Kill App ok\nAppTimer restart ok\n"), std::string::npos);
    // The fake runs again since the start, so a second check must not start another.
    watchdog_->Timer_restartTimer();
    EXPECT_EQ(processes_->starts.size(), 1u);

    // Without the player's file there is nothing to start.
    processes_->running = false;
    std::filesystem::remove(dir_ / "kavrinova");
    watchdog_->Timer_restartTimer();
    EXPECT_EQ(processes_->starts.size(), 1u);
}

// Started by player 6100 (named on its command line) while player 6200 of the same user runs too:
// when 6100 has gone the watchdog starts its player again although another one runs, and it never
// ends 6200, not at the restart nor at a later one.
TEST(PlayerWatchdogOfOnePlayer, WatchesTheOnePlayerNamedOnItsCommandLine) {
    kav::testing::TempDir dir;
    kav::testing::WriteFileText(dir / "kavrinova", "x");
    auto processes = std::make_unique<FakeProcesses>();
    FakeProcesses& fake = *processes;
    fake.players = {6100, 6200};
    PlayerWatchdogConfig config;
    config.commandLine.PlayerPath = dir / "kavrinova";
    config.commandLine.PlayerExeName = "kavrinova";
    config.commandLine.PlayerHandle = 65540;
    config.commandLine.PlayerProcessId = 6100;
    config.commandLine.PipeName = (dir / "kavrinova:65540:6100").string();
    config.processes = std::move(processes);
    kav::win::ManualClock clock{LocalToday(9, 0, 0)};
    config.clock = &clock;
    config.log =
        std::make_shared<spdlog::logger>("one-player", std::make_shared<spdlog::sinks::null_sink_mt>());
    PlayerWatchdog watchdog(std::move(config));
    EXPECT_EQ(watchdog.KnownPlayers(), std::set<pid_t>{6100});

    watchdog.Timer_restartTimer();
    EXPECT_TRUE(fake.starts.empty()) << "its player still runs";
    // `running` stays true on account of 6200, so the restart has to come from asking after 6100
    // itself.
    fake.players.erase(6100);
    watchdog.Timer_restartTimer();
    EXPECT_EQ(fake.starts, std::vector<std::string>{(dir / "kavrinova:65540:6100").string()});
    EXPECT_EQ(watchdog.KnownPlayers(), std::set<pid_t>{5000});
    // A daily restart ends the player it started, never the other one.
    clock.SetNow(LocalToday(15, 0, 0));
    watchdog.HandlePipeMessage("0,-1,01:00:00");
    watchdog.Timer_restartTimer();
    // Only its own: the gone one before its restart (nothing left to end) and the one it started.
    EXPECT_EQ(fake.ended, (std::vector<pid_t>{6100, 5000}));
    EXPECT_TRUE(fake.players.contains(6200));
}

TEST_F(PlayerWatchdogTest, DailyRestartOnceAfterTheTime) {
    Connect();
    clock_.SetNow(LocalToday(15, 0, 0));
    watchdog_->HandlePipeMessage("0,-1,01:00:00");
    watchdog_->Timer_restartTimer();  // past the time and not done today: at once
    EXPECT_EQ(processes_->ended, std::vector<pid_t>{getpid()});
    EXPECT_EQ(processes_->starts.size(), 1u);
    EXPECT_TRUE(watchdog_->RestartedToday());
    clock_.SetNow(LocalToday(15, 0, 5));
    watchdog_->Timer_restartTimer();
    EXPECT_EQ(processes_->starts.size(), 1u);
    // A day later 15:00 is again past 01:00 and no restart was made that day, so it is due at
    // once.
    clock_.SetNow(LocalToday(15, 0, 0) + std::chrono::hours(24));
    watchdog_->Timer_restartTimer();
    EXPECT_EQ(processes_->starts.size(), 2u);
    // 5000 never connected; the watchdog ends it because it started it.
    EXPECT_EQ(processes_->ended, (std::vector<pid_t>{getpid(), 5000}));
}

}  // namespace
}  // namespace kav::watchdog
