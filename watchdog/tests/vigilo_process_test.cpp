// Runs the watchdog program against a stand-in player: the stand-in connects, tells its settings and
// answers or withholds the heartbeat; the watchdog ends and restarts it. The checks run every 500 ms
// here (VIGILO_CHECK_INTERVAL_MS), so each case takes a few seconds.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

#include "testing/named_sleeper.h"
#include "testing/temp_program_folder.h"
#include "testing/wait_until.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

bool WaitFor(const std::function<bool()>& done) {
    return kav::testing::WaitUntil(done, kav::testing::kWaitLimit, 20ms);
}

size_t CountLines(const std::string& text, const std::string& line) {
    size_t n = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        ++n;
    return n;
}

// A program folder with a copy of the stand-in player (its own program file, so that stand-ins of
// tests running side by side are never taken for each other), the running watchdog and the notes.
// The first player answers heartbeats or not as told; players the watchdog starts always answer.
class VigiloRun {
  public:
    VigiloRun(bool firstAnswers, const std::string& texts) {
        fs::copy_file(KAV_VIGILO_STANDIN, player_);
        fs::create_directories(notes_);
        env_ = QProcessEnvironment::systemEnvironment();
        env_.insert("KAVRINOVA_HOME", QString::fromStdString(home_.path().string()));
        env_.insert("VIGILO_CHECK_INTERVAL_MS", "500");
        env_.insert("VIGILO_STANDIN_DIR", QString::fromStdString(notes_.string()));
        env_.insert("VIGILO_STANDIN_ANSWER", "1");
        env_.insert("VIGILO_STANDIN_SEND", QString::fromStdString(texts));
        firstEnv_ = env_;
        firstEnv_.insert("VIGILO_STANDIN_ANSWER", firstAnswers ? "1" : "0");
    }
    ~VigiloRun() {
        vigilo_.terminate();
        vigilo_.waitForFinished(5000);
        for (const pid_t pid : Players()) {
            std::error_code ec;
            if (fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec) == player_) kill(pid, SIGKILL);
        }
        first_.kill();
        first_.waitForFinished(5000);
    }

    // The first player, started as the player starts itself, then the watchdog with its command line.
    void Start() {
        first_.setProcessEnvironment(firstEnv_);
        first_.start(QString::fromStdString(player_.string()), {QString::fromStdString(pipeName_)});
        ASSERT_TRUE(first_.waitForStarted(kav::testing::kWaitLimitMs));
        vigilo_.setProcessEnvironment(env_);
        vigilo_.start(KAV_VIGILO, VigiloArguments());
        ASSERT_TRUE(vigilo_.waitForStarted(kav::testing::kWaitLimitMs));
        ASSERT_TRUE(WaitFor([&] { return Has("Client connected 1"); })) << Log();
    }

    // The watchdog's log of today (and of tomorrow, should the day change during the test).
    std::string Log() const {
        std::string all;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(home_ / "Log", ec))
            if (entry.path().filename().string().starts_with("vigilo_"))
                all += kav::testing::ReadFileText(entry.path());
        return all;
    }
    bool Has(const std::string& line) const { return Log().find(" - " + line + "\n") != std::string::npos; }
    size_t Count(const std::string& line) const { return CountLines(Log(), " - " + line + "\n"); }

    // The stand-ins started so far, and the heartbeats each has heard.
    std::vector<pid_t> Players() const {
        std::vector<pid_t> pids;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(notes_, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("started-")) pids.push_back(std::stoi(name.substr(8)));
        }
        std::sort(pids.begin(), pids.end());
        return pids;
    }
    size_t Heard(pid_t pid) const {
        return CountLines(kav::testing::ReadFileText(notes_ / ("heard-" + std::to_string(pid))), "4\n");
    }
    std::string StartNote(pid_t pid) const {
        return kav::testing::ReadFileText(notes_ / ("started-" + std::to_string(pid)));
    }
    bool RunsPlayer(pid_t pid) const {
        std::error_code ec;
        return fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec) == player_;
    }

    // The command line the player gives its watchdog, and the watchdog's environment.
    QStringList VigiloArguments() const {
        return {QString::fromStdString(player_.string() + "/" + std::to_string(handle_))};
    }
    const QProcessEnvironment& env() const { return env_; }
    QProcess& first() { return first_; }
    QProcess& vigilo() { return vigilo_; }
    const std::string& pipeName() const { return pipeName_; }

  private:
    kav::testing::TempDir home_;
    std::string name_ = kav::testing::UniqueProgramName("standin");
    fs::path player_ = home_ / name_;
    fs::path notes_ = home_ / "notes";
    int handle_ = getpid();
    std::string pipeName_ = name_ + ":" + std::to_string(handle_);
    QProcessEnvironment env_;
    QProcessEnvironment firstEnv_;
    QProcess first_;
    QProcess vigilo_;
};

TEST(VigiloProcess, WithheldHeartbeatEndsAndRestartsThePlayer) {
    VigiloRun run(false, "3,4;2,2,1,;1,-1");
    // Another program of the same name that never talked to the watchdog.
    kav::testing::TempDir elsewhere;
    kav::testing::NamedSleeper decoy(elsewhere, kav::testing::UniqueProgramName("standin"));
    run.Start();
    const pid_t first = static_cast<pid_t>(run.first().processId());
    ASSERT_TRUE(WaitFor([&] { return run.Has("AppTimer restart ok"); })) << run.Log();

    ASSERT_TRUE(run.first().waitForFinished(kav::testing::kWaitLimitMs));
    EXPECT_EQ(run.first().exitStatus(), QProcess::CrashExit);  // ended by a signal
    EXPECT_FALSE(run.RunsPlayer(first));
    ASSERT_TRUE(WaitFor([&] { return run.Players().size() == 2; }));
    const pid_t second = run.Players()[0] == first ? run.Players()[1] : run.Players()[0];
    EXPECT_TRUE(run.RunsPlayer(second));
    EXPECT_EQ(run.StartNote(second), run.pipeName() + "\n");  // started with the pipe name
    EXPECT_GE(run.Heard(first), 1u);
    // The new player connects under the same name and answers: it stays.
    ASSERT_TRUE(WaitFor([&] { return run.Heard(second) >= 2; })) << run.Log();
    EXPECT_TRUE(run.RunsPlayer(second));
    EXPECT_EQ(run.Count("Kill App ok"), 1u);
    EXPECT_TRUE(decoy.Running());

    const std::string log = run.Log();
    const size_t screens = log.find(" - receive screen info:4\n");
    const size_t state = log.find(" - receive screenid:2 playstate:play\n");
    const size_t setting = log.find(" - receive no response restart info\n");
    const size_t killed = log.find(" - Kill App ok\n");
    const size_t restarted = log.find(" - AppTimer restart ok\n");
    ASSERT_NE(screens, std::string::npos) << log;
    ASSERT_NE(killed, std::string::npos) << log;
    EXPECT_LT(screens, state);
    EXPECT_LT(state, setting);
    EXPECT_LT(setting, killed);
    EXPECT_LT(killed, restarted);
    EXPECT_NE(log.find(" - " + run.pipeName() + " Monitor server started\n"), std::string::npos) << log;
}

TEST(VigiloProcess, AnsweringPlayerStaysAndAGonePlayerIsStartedAgain) {
    VigiloRun run(true, "3,1;1,-1");
    run.Start();
    const pid_t first = static_cast<pid_t>(run.first().processId());
    ASSERT_TRUE(WaitFor([&] { return run.Heard(first) >= 3; })) << run.Log();
    EXPECT_EQ(run.Count("Kill App ok"), 0u) << run.Log();
    EXPECT_TRUE(run.RunsPlayer(first));

    // The operator ends the player.
    run.first().kill();
    ASSERT_TRUE(run.first().waitForFinished(kav::testing::kWaitLimitMs));
    ASSERT_TRUE(WaitFor([&] { return run.Has("AppTimer restart ok"); })) << run.Log();
    ASSERT_TRUE(WaitFor([&] { return run.Players().size() == 2; }));
    const pid_t second = run.Players()[0] == first ? run.Players()[1] : run.Players()[0];
    EXPECT_TRUE(run.RunsPlayer(second));
    // The new player connects with the same pipe name and is watched; it answers, so it stays.
    ASSERT_TRUE(WaitFor([&] { return run.Heard(second) >= 3; })) << run.Log();
    EXPECT_EQ(run.Count("Kill App ok"), 1u) << run.Log();
    EXPECT_EQ(run.Count("AppTimer restart ok"), 1u);
    EXPECT_TRUE(run.RunsPlayer(second));
}

TEST(VigiloProcess, SecondWatchdogOfThePlayerSaysSoEndsAndLeavesThePipeToTheFirst) {
    VigiloRun run(true, "3,1;1,-1");
    run.Start();
    const pid_t first = static_cast<pid_t>(run.first().processId());
    const std::string notice = run.pipeName() + " is already watched by process " +
                               std::to_string(run.vigilo().processId()) + "; this watchdog ends";

    QProcess again;
    again.setProcessEnvironment(run.env());
    again.start(KAV_VIGILO, run.VigiloArguments());
    ASSERT_TRUE(again.waitForFinished(kav::testing::kWaitLimitMs)) << run.Log();
    EXPECT_EQ(again.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(again.exitCode(), 3);
    EXPECT_EQ(again.readAllStandardError().toStdString(), "vigilo: " + notice + "\n");
    EXPECT_TRUE(run.Has(notice)) << run.Log();

    // The first watchdog keeps the pipe: the player goes on hearing its heartbeats, and a player that
    // has gone is started again and connects under the same name.
    const size_t heard = run.Heard(first);
    ASSERT_TRUE(WaitFor([&] { return run.Heard(first) >= heard + 2; })) << run.Log();
    run.first().kill();
    ASSERT_TRUE(run.first().waitForFinished(kav::testing::kWaitLimitMs));
    ASSERT_TRUE(WaitFor([&] { return run.Players().size() == 2; })) << run.Log();
    const pid_t second = run.Players()[0] == first ? run.Players()[1] : run.Players()[0];
    ASSERT_TRUE(WaitFor([&] { return run.Heard(second) >= 2; })) << run.Log();
    EXPECT_EQ(run.Count(run.pipeName() + " Monitor server started"), 1u) << run.Log();
    EXPECT_EQ(run.Count("Kill App ok"), 1u) << run.Log();
}

TEST(VigiloProcess, InvalidCommandLineEndsAtOnceWithoutLog) {
    kav::testing::TempDir home;
    const fs::path player = home / "kavrinova";
    kav::testing::WriteFileText(player, "x");
    const std::vector<QStringList> lines = {
        {},
        {QString::fromStdString(player.string() + "/abc")},
        {QString::fromStdString(player.string() + "/0")},
        {QString::fromStdString((home / "missing").string() + "/263442")},
    };
    for (const auto& arguments : lines) {
        QProcess vigilo;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KAVRINOVA_HOME", QString::fromStdString(home.path().string()));
        vigilo.setProcessEnvironment(env);
        vigilo.start(KAV_VIGILO, arguments);
        ASSERT_TRUE(vigilo.waitForFinished(kav::testing::kWaitLimitMs));
        EXPECT_EQ(vigilo.exitCode(), 2) << arguments.join(" ").toStdString();
    }
    EXPECT_FALSE(fs::exists(home / "Log"));
}

TEST(VigiloProcess, HelpOptionPrintsTheUsageAndEndsWell) {
    kav::testing::TempDir home;
    for (const char* option : {"--help", "-h"}) {
        QProcess vigilo;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KAVRINOVA_HOME", QString::fromStdString(home.path().string()));
        vigilo.setProcessEnvironment(env);
        vigilo.start(KAV_VIGILO, {option});
        ASSERT_TRUE(vigilo.waitForFinished(kav::testing::kWaitLimitMs));
        EXPECT_EQ(vigilo.exitCode(), 0) << option;
        EXPECT_TRUE(vigilo.readAllStandardOutput().startsWith(
            "Usage: vigilo \"<player path>/<window handle>[:<player process id>]\"\n"))
            << option;
        EXPECT_TRUE(vigilo.readAllStandardError().isEmpty()) << option;
    }
    EXPECT_FALSE(fs::exists(home / "Log"));
}

}  // namespace
