// The real player with its watchdog switched on plays the demo for half a minute under a virtual X
// server, beside another player of the same user: each starts its watchdog, tells it its settings and
// answers every heartbeat, so neither watchdog restarts or ends a player.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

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
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfb.isEmpty()) GTEST_SKIP() << "xvfb-run is not installed";
    kav::testing::TempDir work;
    const fs::path homes[] = {work / "home", work / "other"};
    for (const fs::path& home : homes)
        MakeHomeWithWatchdog(home);

    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("KAVRINOVA_HOME");
    env.remove("QT_QPA_PLATFORM");
    env.remove("DISPLAY");
    run.setProcessEnvironment(env);
    const QString script = KAV_SOURCE_DIR "/watchdog/tests/run_player_with_vigilo.sh";
    // Each run with its own program folder; the second starts while the first plays.
    const QString both = QStringLiteral(
        "KAVRINOVA_HOME=\"$2\" bash \"$0\" \"$1\" \"$2\" 35 & first=$!; sleep 3; "
        "KAVRINOVA_HOME=\"$3\" bash \"$0\" \"$1\" \"$3\" 32; second=$?; "
        "wait $first && exit $second");
    run.start(xvfb, {"-a", "-s", "-screen 0 1024x768x24", "bash", "-c", both, script, KAV_PLAYER,
                     QString::fromStdString(homes[0].string()), QString::fromStdString(homes[1].string())});
    ASSERT_TRUE(run.waitForFinished(180000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    for (const fs::path& home : homes)
        ExpectAQuietWatchdog(home);
}

}  // namespace
