// The real player with its watchdog switched on plays the demo for half a minute under a virtual X
// server, beside another player of the same user: each starts its watchdog, tells it its settings and
// answers every heartbeat, so neither watchdog restarts or ends a player. When one of the two is
// killed, its own watchdog starts it again, and the other player and its watchdog go on untouched.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <vector>

#include "testing/temp_program_folder.h"

namespace {

namespace fs = std::filesystem;

std::string ReadLogs(const fs::path& folder, const std::string& prefix) {
    std::string all;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().filename().string().starts_with(prefix))
            all += kav::testing::ReadFileText(entry.path());
    return all;
}

// A program folder made by the demo script, with the watchdog beside the player, switched on, with the
// restart on no answer.
void MakeHomeWithWatchdog(const fs::path& home) {
    QProcess make;
    make.start("bash", {KAV_SOURCE_DIR "/scripts/make-demo-home", QString::fromStdString(home.string())});
    ASSERT_TRUE(make.waitForFinished(30000));
    ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
    fs::copy_file(KAV_VIGILO, home / "vigilo");
    std::string ini = kav::testing::ReadFileText(home / "KavrinovaConfig.ini");
    ini.replace(ini.find("[Settings]\n"), 11, "[Settings]\nUseVigilo=1\nRestartResponse=1\nRestart=0\n");
    kav::testing::WriteFileText(home / "KavrinovaConfig.ini", ini);
}

// One player's run: its program folder, how long it runs, and when it is killed (0: never).
struct PlayerRun {
    fs::path home;
    int seconds = 0;
    int killAfter = 0;
};

// The runs under one virtual X server, each started 3 s after the one before while the earlier ones
// play; every run must end well.
void RunPlayersWithWatchdogs(const std::vector<PlayerRun>& runs) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("KAVRINOVA_HOME");
    env.remove("QT_QPA_PLATFORM");
    env.remove("DISPLAY");
    run.setProcessEnvironment(env);
    // $0 the script, $1 the player, ${2}... the program folders.
    QString all = QStringLiteral("status=0; runs=; ");
    QStringList arguments{KAV_SOURCE_DIR "/watchdog/tests/run_player_with_vigilo.sh", KAV_PLAYER};
    for (size_t i = 0; i < runs.size(); ++i) {
        const QString home = QStringLiteral("\"${%1}\"").arg(i + 2);
        arguments << QString::fromStdString(runs[i].home.string());
        QString line =
            QStringLiteral("KAVRINOVA_HOME=%1 bash \"$0\" \"$1\" %1 %2").arg(home).arg(runs[i].seconds);
        if (runs[i].killAfter > 0) line += QStringLiteral(" %1").arg(runs[i].killAfter);
        all += i + 1 < runs.size() ? line + QStringLiteral(" & runs=\"$runs $!\"; sleep 3; ")
                                   : line + QStringLiteral(" || status=1; ");
    }
    all += QStringLiteral("for r in $runs; do wait $r || status=1; done; exit $status");
    run.start(xvfb, QStringList{"-a", "-s", "-screen 0 1024x768x24", "bash", "-c", all} + arguments);
    ASSERT_TRUE(run.waitForFinished(180000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
}

void ExpectAQuietWatchdog(const fs::path& home) {
    const std::string log = ReadLogs(home / "Log", "vigilo_");
    EXPECT_NE(log.find(" Monitor server started\n"), std::string::npos) << home << log;
    EXPECT_NE(log.find(" - Client connected 1\n"), std::string::npos) << home << log;
    EXPECT_NE(log.find(" - receive screen info:1\n"), std::string::npos) << home << log;
    EXPECT_NE(log.find(" - receive no response restart info\n"), std::string::npos) << home << log;
    // Connected throughout, so every check sent a heartbeat, and every one was answered.
    EXPECT_EQ(log.find("Client disconnected"), std::string::npos) << home << log;
    EXPECT_EQ(log.find("Kill App ok"), std::string::npos) << home << log;
    EXPECT_EQ(log.find("AppTimer restart ok"), std::string::npos) << home << log;
    EXPECT_EQ(log.find("already watched"), std::string::npos) << home << log;
}

// Two players of one user at once, each with its own program folder and watchdog: their main windows
// have the same handle, yet each watchdog serves its own player only.
TEST(VigiloWithPlayer, ThePlayerKeepsItsWatchdogQuiet) {
    if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty())
        GTEST_SKIP() << "xvfb-run is not installed";
    kav::testing::TempDir work;
    const fs::path homes[] = {work / "home", work / "other"};
    for (const fs::path& home : homes)
        MakeHomeWithWatchdog(home);

    RunPlayersWithWatchdogs({{homes[0], 35}, {homes[1], 32}});
    for (const fs::path& home : homes)
        ExpectAQuietWatchdog(home);
}

// Two players of one user, each with its own program folder and watchdog; the first is killed: its
// watchdog starts it again with the same pipe name and folder (which it talks to again), while the
// other player's watchdog sees nothing of it.
TEST(VigiloWithPlayer, AKilledPlayerIsStartedAgainByItsOwnWatchdogOnly) {
    if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty())
        GTEST_SKIP() << "xvfb-run is not installed";
    kav::testing::TempDir work;
    const fs::path killed = work / "killed";
    const fs::path other = work / "other";
    for (const fs::path& home : {killed, other})
        MakeHomeWithWatchdog(home);

    RunPlayersWithWatchdogs({{other, 60}, {killed, 50, 12}});

    ExpectAQuietWatchdog(other);
    const std::string log = ReadLogs(killed / "Log", "vigilo_");
    auto count = [&](const std::string& text) {
        size_t n = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count(" Monitor server started\n"), 1u) << log;  // the same watchdog all along
    EXPECT_EQ(count("Client disconnected"), 1u) << log;
    EXPECT_EQ(count("Kill App ok"), 1u) << log;
    EXPECT_EQ(count("AppTimer restart ok"), 1u) << log;
    // The player it started connected to it and told it its settings again.
    const size_t restart = log.find("AppTimer restart ok");
    ASSERT_NE(restart, std::string::npos);
    const size_t again = log.find(" - Client connected 2\n", restart);
    ASSERT_NE(again, std::string::npos) << log;
    EXPECT_NE(log.find(" - receive screen info:1\n", again), std::string::npos) << log;
    EXPECT_EQ(log.find("already watched"), std::string::npos) << log;
}

}  // namespace
