/*
 * Runs VigiloLink against a table of fake processes, a manual clock and a monitor pipe server
 * living in the same process, so no watchdog program is needed. The fixture builds the link's
 * configuration around these objects; a test sets up who serves the folder, calls the link, and
 * then reads the recorded starts and ends, the log lines and the texts that reached the server.
 * Pipe traffic is asynchronous, so tests wait with PumpUntil for something that must come and use
 * PumpPending before claiming that nothing more came. Settings are shared with the link and may be
 * changed while it exists.
 */
#include "player/mainwindow/watchdog/vigilo_link.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <stdlib.h>
#include <unistd.h>

#include <map>
#include <set>
#include <sstream>

#include "common/watchdog/monitor_frame.h"
#include "common/watchdog/monitor_pipe_server.h"
#include "testing/pump_until.h"
#include "testing/temp_program_folder.h"

namespace kav::mainwindow {
namespace {

using kav::testing::PumpPending;
using kav::testing::PumpUntil;

// Stands in for the processes: never starts or ends a real process. Each program folder may have a
// watchdog serving it (holding its lock); started watchdogs take their folder at once.
struct FakeProcesses {
    std::map<std::filesystem::path, pid_t> serving;  // program folder -> its watchdog
    std::set<pid_t> alive;                           // watchdog processes that run
    pid_t nextPid = 4242;                            // 0: starting fails
    struct Start {
        std::filesystem::path program;
        std::string commandText;
        std::filesystem::path programFolder;
    };
    // Holds each attempt, including one that returned 0, so its size counts calls to start and not
    // watchdogs that run.
    std::vector<Start> starts;
    // Holds the ids in the order in which the link asked for their end; a second request for the
    // same id would show up as a second entry.
    std::vector<pid_t> ended;

    // A watchdog that runs for `folder` (of an earlier run, or of another player).
    void Serve(const std::filesystem::path& folder, pid_t pid) {
        serving[folder] = pid;
        alive.insert(pid);
    }

    VigiloProcesses Bind() {
        // The functions are listed in the member order of VigiloProcesses: start, watchdogOf,
        // runs, end. They capture this object's address, so a link sees later changes to it, and
        // assigning a fresh FakeProcesses{} to the same variable resets the state for links that
        // are already bound.
        return {[this](const std::filesystem::path& program, const std::string& commandText,
                       const std::filesystem::path& folder) {
                    starts.push_back({program, commandText, folder});
                    // The new watchdog holds the folder before start returns, so RunningWatchdog
                    // finds it through the folder at once. nextPid is not advanced: a second start
                    // would get 4242 again.
                    if (nextPid != 0) Serve(folder, nextPid);
                    return nextPid;
                },
                [this](const std::filesystem::path& folder) {
                    const auto it = serving.find(folder);
                    return it == serving.end() ? pid_t{0} : it->second;
                },
                [this](const std::filesystem::path&, pid_t pid) { return alive.contains(pid); },
                [this](const std::filesystem::path&, pid_t pid) {
                    ended.push_back(pid);
                    alive.erase(pid);
                    // The folder is released together with the process, so the next watchdogOf for
                    // it gives 0, as for a folder nobody serves.
                    std::erase_if(serving, [pid](const auto& entry) { return entry.second == pid; });
                }};
    }
};

// A program folder with or without "vigilo", the pipe folder as the system's temporary folder, and a
// fake watchdog server for the pipe names the link uses.
class VigiloLinkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* old = getenv("TMPDIR");
        // Copied at once, because the setenv below may invalidate the pointer that getenv
        // returned.
        if (old) oldTmp_ = old;
        // Has to happen before a server listens or a link connects, since both sides must agree on
        // the folder that holds the pipes.
        setenv("TMPDIR", pipes_.path().c_str(), 1);
        // An empty file is enough: the link checks only that a regular file is there, and the
        // start itself is faked.
        kav::testing::WriteFileText(home_ / "vigilo", "");
        // These values give known messages: WndRectCount 2 becomes "3,2", Restart with its time
        // becomes "0,-1,02:30:00", and RestartResponse false becomes "1,0".
        settings_->UseVigilo = true;
        settings_->WndRectCount = 2;
        settings_->Restart = true;
        settings_->RestartTime = "02:30:00";
        settings_->RestartResponse = false;
        // Collects each message the link sends, decoded to text and in order of arrival.
        server_.SetMessageHandler(
            [this](std::span<const uint8_t> m) { received_.push_back(kav::common::DecodeMonitorText(m)); });
    }
    void TearDown() override {
        // An unset TMPDIR and an empty one are different states, which is why the old value is an
        // optional and has its own branch for removal.
        if (oldTmp_) {
            setenv("TMPDIR", oldTmp_->c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
    }

    // An empty pipeName stands for a player started by its user, a filled one for a player started
    // by a running watchdog. The link gets pointers into the fixture, so it must not outlive the
    // test body.
    std::unique_ptr<VigiloLink> MakeLink(std::string pipeName = {}) {
        VigiloLinkConfig config;
        config.programFolder = home_.path();
        // Player and program folder are the same here, so both places where the link looks for
        // "vigilo" are home_, and removing that one file makes the link inactive.
        config.programPath = home_ / "kavrinova";
        config.mainWindow = kHandle;
        config.processId = kProcessId;
        config.WatchdogPipeName = std::move(pipeName);
        config.settings = settings_;
        config.processes = processes_.Bind();
        config.clock = &clock_;
        config.log = std::make_shared<spdlog::logger>(
            "vigilo-test", std::make_shared<spdlog::sinks::ostream_sink_mt>(lines_));
        // Only the message and its line end are written, so tests can compare lines_ with exact
        // text.
        config.log->set_pattern("%v");
        return std::make_unique<VigiloLink>(std::move(config));
    }

    // Written out here, with the window handle as a literal, instead of asking the link for
    // NormalPipeName, so a change of the format makes the tests fail.
    std::string NormalName() const { return "kavrinova:65540:" + std::to_string(kProcessId); }
    std::string CommandText() const {
        return (home_ / "kavrinova").string() + "/65540:" + std::to_string(kProcessId);
    }

    // Every player has this window handle; the process id keeps the pipe names of two players apart
    // (the test's own, so that suites running side by side never share a pipe).
    const kav::win::WindowHandle kHandle = 65540;
    const pid_t kProcessId = getpid();
    kav::testing::TempProgramFolder home_;
    kav::testing::TempDir pipes_;
    std::optional<std::string> oldTmp_;
    std::shared_ptr<kav::foundation::KavrinovaSettings> settings_ =
        std::make_shared<kav::foundation::KavrinovaSettings>();
    // This object and clock_ are used by the link through plain pointers; they are fixture
    // members, and so outlive the links that the tests keep as locals.
    FakeProcesses processes_;
    kav::win::ManualClock clock_;
    std::ostringstream lines_;
    kav::common::MonitorPipeServer server_;
    std::vector<std::string> received_;
};

TEST_F(VigiloLinkTest, InactiveLinkCreatesNothingAndEndsNothing) {
    struct Case {
        bool useVigilo;
        bool programExists;
    };
    // The order of the cases matters: the second one deletes "vigilo" and nothing puts it back, so
    // a case that needs the program has to come before it.
    for (const Case c : {Case{false, true}, Case{true, false}, Case{false, false}}) {
        SCOPED_TRACE(::testing::Message() << "UseVigilo " << c.useVigilo << ", program " << c.programExists);
        settings_->UseVigilo = c.useVigilo;
        if (!c.programExists) std::filesystem::remove(home_ / "vigilo");
        processes_ = FakeProcesses{};
        processes_.Serve(home_.path(), 777);  // even an earlier watchdog is left alone
        auto link = MakeLink();
        EXPECT_FALSE(link->IsActive());
        link->createvigilo();
        EXPECT_FALSE(link->HasPipeClient());
        link->recreatevigilo();
        EXPECT_FALSE(link->ConnectMonitorPipe());
        EXPECT_FALSE(link->SendMonitorMessage("2,0,1,"));
        // Returns before it looks up the folder's watchdog, which is why 777 is not in ended
        // although it serves this folder.
        link->freevigilo();
        EXPECT_TRUE(processes_.starts.empty());
        EXPECT_TRUE(processes_.ended.empty());
        EXPECT_FALSE(link->HasPipeClient());
        EXPECT_FALSE(link->MonitorTimerActive());
    }
}

TEST_F(VigiloLinkTest, EarlierWatchdogWithoutPipeNameIsEndedAndANewOneStarted) {
    // The folder lookup finds 777, and the empty pipe name tells createvigilo that this watchdog
    // did not start the current player, so it is ended before the new start.
    processes_.Serve(home_.path(), 777);
    auto link = MakeLink();
    link->createvigilo();
    EXPECT_EQ(processes_.ended, std::vector<pid_t>{777});
    ASSERT_EQ(processes_.starts.size(), 1u);
    EXPECT_EQ(processes_.starts[0].program, home_ / "vigilo");
    EXPECT_EQ(processes_.starts[0].commandText, CommandText());
    EXPECT_EQ(processes_.starts[0].programFolder, home_.path());
    EXPECT_EQ(link->PipeName(), NormalName());
    EXPECT_EQ(link->VigiloProcessId(), 4242);
    // One successful start costs exactly one wait of 1000 ms; ending the earlier watchdog adds
    // none.
    EXPECT_EQ(clock_.slept(), std::chrono::milliseconds(1000));
    EXPECT_EQ(lines_.str(), "Vigilo start ProcessId=4242\n");
}

// Another player of the same user (another program folder, the same window handle) runs with its own
// watchdog: this player neither takes that watchdog for its own nor ends it, at its start, at the
// checks or at its close.
TEST_F(VigiloLinkTest, AnotherPlayersWatchdogIsNeitherTakenNorEnded) {
    kav::testing::TempDir otherHome;
    // Watchdogs are looked up by program folder, so 888 cannot be found through home_, even though
    // the window handle is the same.
    processes_.Serve(otherHome.path(), 888);
    auto link = MakeLink();
    link->createvigilo();
    ASSERT_EQ(processes_.starts.size(), 1u);
    EXPECT_EQ(link->RunningWatchdog(), 4242);
    ASSERT_TRUE(server_.Listen(NormalName()));
    link->Timer_monitorTimer();
    EXPECT_EQ(processes_.starts.size(), 1u) << "its own watchdog still runs";
    link->freevigilo();
    // The id 4242 is both the folder's holder and the process this link started, yet it is ended
    // once, because freevigilo compares the two before its second request.
    EXPECT_EQ(processes_.ended, std::vector<pid_t>{4242});
    EXPECT_TRUE(processes_.alive.contains(888));
}

// A program folder of its own (KAVRINOVA_HOME, or the data folder of a player installed read-only)
// holds no watchdog program: the one installed beside the player is used; a copy in the program
// folder is preferred when there is one.
TEST_F(VigiloLinkTest, WatchdogBesideThePlayerServesAProgramFolderWithoutOne) {
    kav::testing::TempDir installed;
    const std::filesystem::path player = installed / "kavrinova";
    kav::testing::WriteFileText(installed / "vigilo", "");
    std::filesystem::remove(home_ / "vigilo");
    // MakeLink always puts the player in home_, so this variant sets programPath to the other
    // folder. The process id and the pipe name keep their defaults, getpid() and empty.
    auto makeLink = [&] {
        VigiloLinkConfig config;
        config.programFolder = home_.path();
        config.programPath = player;
        config.mainWindow = kHandle;
        config.settings = settings_;
        config.processes = processes_.Bind();
        config.clock = &clock_;
        config.log = std::make_shared<spdlog::logger>(
            "vigilo-test", std::make_shared<spdlog::sinks::ostream_sink_mt>(lines_));
        return std::make_unique<VigiloLink>(std::move(config));
    };
    auto link = makeLink();
    EXPECT_TRUE(link->IsActive());
    link->createvigilo();
    ASSERT_EQ(processes_.starts.size(), 1u);
    EXPECT_EQ(processes_.starts[0].program, installed / "vigilo");
    EXPECT_EQ(processes_.starts[0].commandText,
              player.string() + "/" + std::to_string(kHandle) + ":" + std::to_string(getpid()));
    link->freevigilo();
    // The watchdog came from the installed folder but serves home_, because start receives the
    // program folder apart from the program's path.
    EXPECT_EQ(processes_.ended, std::vector<pid_t>{4242});

    processes_ = FakeProcesses{};
    kav::testing::WriteFileText(home_ / "vigilo", "");
    // VigiloPath is worked out at each call, and the copy in home_ is now found first although the
    // installed one still exists.
    auto preferring = makeLink();
    preferring->createvigilo();
    ASSERT_EQ(processes_.starts.size(), 1u);
    EXPECT_EQ(processes_.starts[0].program, home_ / "vigilo");

    // Neither folder holds one: the link stays inactive.
    processes_ = FakeProcesses{};
    // Both copies have to go, since either of them alone would make the link active.
    std::filesystem::remove(home_ / "vigilo");
    std::filesystem::remove(installed / "vigilo");
    auto none = makeLink();
    EXPECT_FALSE(none->IsActive());
    none->createvigilo();
    EXPECT_TRUE(processes_.starts.empty());
}

TEST_F(VigiloLinkTest, NoWatchdogRunningStartsOneWithTheNormalPipeEvenWhenGivenAName) {
    // A given name counts only while a watchdog serves the folder. With none running,
    // "kavrinova:99" is dropped for the normal name, which matches the identity handed to the new
    // watchdog.
    for (const std::string given : {"", "kavrinova:99"}) {
        processes_ = FakeProcesses{};
        auto link = MakeLink(given);
        link->createvigilo();
        EXPECT_TRUE(processes_.ended.empty());
        ASSERT_EQ(processes_.starts.size(), 1u) << given;
        EXPECT_EQ(processes_.starts[0].commandText, CommandText());
        EXPECT_EQ(link->PipeName(), NormalName()) << given;
    }
}

TEST_F(VigiloLinkTest, FailedStartIsNotLoggedAndNotWaitedFor) {
    // With id 0 startvigilo returns before the log line and the wait, while the attempt itself is
    // still recorded in starts.
    processes_.nextPid = 0;
    auto link = MakeLink();
    link->createvigilo();
    EXPECT_EQ(processes_.starts.size(), 1u);
    EXPECT_EQ(link->VigiloProcessId(), 0);
    EXPECT_EQ(clock_.slept(), std::chrono::milliseconds(0));
    EXPECT_EQ(lines_.str(), "");
}

TEST_F(VigiloLinkTest, RestartedByTheWatchdogReusesItsPipeAndStartsNone) {
    processes_.Serve(home_.path(), 777);
    // One digit longer than the normal name: for process id 1234 it ends in 12341. The comparison
    // below can therefore tell which of the two names the link took.
    const std::string given = "kavrinova:65540:" + std::to_string(kProcessId) + "1";
    ASSERT_TRUE(server_.Listen(given));
    auto link = MakeLink(given);
    link->createvigilo();
    EXPECT_TRUE(processes_.starts.empty());
    EXPECT_TRUE(processes_.ended.empty());
    EXPECT_EQ(link->PipeName(), given);
    EXPECT_TRUE(link->SendMonitorMessage("2,0,1,"));  // the first write connects
    ASSERT_TRUE(PumpUntil([&] { return !received_.empty(); }));
    EXPECT_EQ(received_, std::vector<std::string>{"2,0,1,"});
}

TEST_F(VigiloLinkTest, RecreateStartsConnectsAndSendsScreenCountAndRestartSettingsInOrder) {
    // The server must listen before recreatevigilo, which starts the watchdog and connects within
    // the same call; the fake watchdog opens no pipe of its own.
    ASSERT_TRUE(server_.Listen(NormalName()));
    auto link = MakeLink();
    link->recreatevigilo();
    ASSERT_EQ(processes_.starts.size(), 1u);
    EXPECT_EQ(processes_.starts[0].commandText, CommandText());
    EXPECT_TRUE(link->MonitorTimerActive());
    ASSERT_TRUE(PumpUntil([&] { return received_.size() >= 3; }));
    // Gives a fourth message the chance to arrive, so the comparison below also shows that exactly
    // three were sent.
    PumpPending();
    EXPECT_EQ(received_, (std::vector<std::string>{"3,2", "0,-1,02:30:00", "1,0"}));
    EXPECT_NE(lines_.str().find("Monitor connected\n"), std::string::npos);

    // The other values of the two switches.
    received_.clear();
    // The link shares this settings object and reads it at each send, so no new link is needed to
    // see the change.
    settings_->Restart = false;
    settings_->RestartResponse = true;
    link->SendMonitorSettings();
    ASSERT_TRUE(PumpUntil([&] { return received_.size() >= 3; }));
    EXPECT_EQ(received_, (std::vector<std::string>{"3,2", "0,0,02:30:00", "1,-1"}));
}

TEST_F(VigiloLinkTest, RecreateWithoutAPipeLeavesTheCheckTimerStopped) {
    auto link = MakeLink();
    // Started beforehand, so that a stopped timer at the end is the work of recreatevigilo and not
    // just the initial state.
    link->StartMonitorTimer();
    link->recreatevigilo();
    EXPECT_EQ(processes_.starts.size(), 1u);
    EXPECT_FALSE(link->MonitorTimerActive());
    EXPECT_NE(lines_.str().find("Monitor connect failed\n"), std::string::npos);
}

TEST_F(VigiloLinkTest, RecreateDoesNothingMoreWhileAWatchdogRuns) {
    // The server listens so that a message sent by mistake would arrive and be noticed.
    ASSERT_TRUE(server_.Listen(NormalName()));
    processes_.Serve(home_.path(), 777);
    auto link = MakeLink();
    link->recreatevigilo();
    EXPECT_TRUE(processes_.starts.empty());
    PumpPending();
    EXPECT_TRUE(received_.empty());
}

TEST_F(VigiloLinkTest, CheckTimerRestartsAnEndedWatchdogOrWaitsAgain) {
    struct Case {
        bool useVigilo;
        bool running;
        bool server;
        size_t starts;
        bool timerAfter;
    };
    const Case cases[] = {
        {true, true, true, 0, true},     // watchdog alive: check again later
        {true, false, true, 1, true},    // ended: restarted, connected, checked again
        {true, false, false, 1, false},  // restarted but no pipe: the timer stays stopped
        {false, false, true, 0, true},   // use off: nothing restarted
    };
    // Each case gets a fresh link and process table but shares the server, so the pipe has to be
    // opened or closed explicitly for every row.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.useVigilo << c.running << c.server);
        settings_->UseVigilo = c.useVigilo;
        processes_ = FakeProcesses{};
        if (c.running) processes_.Serve(home_.path(), 777);
        if (c.server) {
            ASSERT_TRUE(server_.Listen(NormalName()));
        } else {
            server_.Close();
        }
        auto link = MakeLink();
        link->StartMonitorTimer();
        // Called directly, which stands for the timer firing without waiting 5000 ms. The first
        // row finds 777 through the folder, although this link never started it.
        link->Timer_monitorTimer();
        EXPECT_EQ(processes_.starts.size(), c.starts);
        EXPECT_EQ(link->MonitorTimerActive(), c.timerAfter);
    }
}

TEST_F(VigiloLinkTest, HeartbeatOfExactlyFourIsAnswered) {
    ASSERT_TRUE(server_.Listen(NormalName()));
    auto link = MakeLink();
    link->createvigilo();
    ASSERT_TRUE(link->ConnectMonitorPipe());
    // Connecting on the client's side is not enough: the server must have counted the client
    // before it writes, or the text would have nobody to go to.
    ASSERT_TRUE(PumpUntil([&] { return server_.ClientCount() == 1; }));

    // Through the pipe: "4 " gets no answer, "4" gets "4".
    EXPECT_TRUE(server_.WriteText("4 "));
    EXPECT_TRUE(server_.WriteText("4"));
    ASSERT_TRUE(PumpUntil([&] { return !received_.empty(); }));
    PumpPending();
    EXPECT_EQ(received_, std::vector<std::string>{"4"});

    // The handler itself, by message bytes.
    struct Case {
        std::vector<uint8_t> bytes;
        bool answered;
    };
    // Each character takes two bytes, low byte first, so "4" is 34 00. In the second row the lone
    // 20 completes no character and is dropped, which leaves "4"; in the last row the single byte
    // leaves an empty text.
    const Case cases[] = {
        {{0x34, 0x00}, true},               // "4"
        {{0x34, 0x00, 0x20}, true},         // odd trailing byte: still one character
        {{0x34, 0x00, 0x20, 0x00}, false},  // "4 "
        {{0x20, 0x00, 0x34, 0x00}, false},  // " 4"
        {{0x34, 0x00, 0x34, 0x00}, false},  // "44"
        {{}, false},
        {{0x34}, false},  // half a character
    };
    for (const auto& c : cases) {
        received_.clear();
        link->MonitorPipeClienMessage(c.bytes);
        // A missing answer cannot be waited for, so "end" marks the point by which an answer would
        // have arrived. An answered case gives "4" and "end", two entries; the others give "end"
        // alone.
        link->SendMonitorMessage("end");
        ASSERT_TRUE(PumpUntil([&] { return !received_.empty() && received_.back() == "end"; }));
        EXPECT_EQ(received_.size(), c.answered ? 2u : 1u) << c.bytes.size();
        if (c.answered) {
            EXPECT_EQ(received_[0], "4");
        }
    }
}

TEST_F(VigiloLinkTest, FreeClosesThePipeStopsTheCheckAndEndsTheWatchdog) {
    ASSERT_TRUE(server_.Listen(NormalName()));
    auto link = MakeLink();
    link->recreatevigilo();
    ASSERT_TRUE(link->MonitorTimerActive());
    // Waits until the server has seen the client, so that the later count of 0 can only come from
    // a closed connection.
    ASSERT_TRUE(PumpUntil([&] { return server_.ClientCount() == 1; }));
    link->freevigilo();
    EXPECT_FALSE(link->HasPipeClient());
    EXPECT_FALSE(link->MonitorTimerActive());
    EXPECT_EQ(processes_.ended, std::vector<pid_t>{4242});
    ASSERT_TRUE(PumpUntil([&] { return server_.ClientCount() == 0; }));
}

TEST_F(VigiloLinkTest, WatchdogClosingThePipeIsLogged) {
    ASSERT_TRUE(server_.Listen(NormalName()));
    auto link = MakeLink();
    link->createvigilo();
    // createvigilo only chooses the pipe name and starts the watchdog, so the connection has to be
    // made here.
    ASSERT_TRUE(link->ConnectMonitorPipe());
    ASSERT_TRUE(PumpUntil([&] { return server_.ClientCount() == 1; }));
    // The link keeps its client and the pipe name after this, which is what lets a later write
    // connect again.
    server_.Close();
    ASSERT_TRUE(PumpUntil([&] { return lines_.str().find("Vigilo Disconnect\n") != std::string::npos; }));
    // The next write reconnects.
    ASSERT_TRUE(server_.Listen(NormalName()));
    EXPECT_TRUE(link->SendMonitorMessage("1,0"));
    ASSERT_TRUE(PumpUntil([&] { return !received_.empty(); }));
    EXPECT_EQ(received_, std::vector<std::string>{"1,0"});
}

}  // namespace
}  // namespace kav::mainwindow
