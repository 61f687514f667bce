#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QProcess>
#include <filesystem>
#include <string>

#include "testing/temp_program_folder.h"
#include "testing/wait_until.h"

namespace {

using kav::testing::ReadFileText;
using kav::testing::TempProgramFolder;

// Waits (running the event loop) until `done`, up to a generous limit for a process start.
template <typename Pred>
bool WaitUntil(Pred done) {
    return kav::testing::StepUntil(
        done, [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 50); }, std::chrono::seconds(30));
}

class ProbeProcess {
  public:
    explicit ProbeProcess(const std::filesystem::path& home, const std::filesystem::path& runtime = {})
        : home_(home) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KAVRINOVA_HOME", QString::fromStdString(home.string()));
        if (!runtime.empty()) env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("KAV_PROBE_PROMPT_MS", "50");  // the refused start's prompt closes itself soon
        process_.setProcessEnvironment(env);
        process_.setProgram(KAV_INSTANCE_PROBE_PATH);
        process_.start();
        EXPECT_TRUE(process_.waitForStarted(30000));
    }
    ~ProbeProcess() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(30000);
        }
    }

    bool Marked(const char* what) const {
        return std::filesystem::exists(home_ /
                                       ("probe-" + std::to_string(process_.processId()) + "-" + what));
    }
    QProcess& process() { return process_; }

  private:
    std::filesystem::path home_;
    QProcess process_;
};

std::string AllLogs(const std::filesystem::path& folder) {
    std::string text;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        text += ReadFileText(entry.path());
    return text;
}

TEST(InstanceProcess, SecondStartRaisesTheFirstAndEndsAndAStartAfterTheFirstEndedRegisters) {
    TempProgramFolder home;

    ProbeProcess first(home.path());
    ASSERT_TRUE(WaitUntil([&] { return first.Marked("shown"); }));

    ProbeProcess second(home.path());
    ASSERT_TRUE(second.process().waitForFinished(30000));
    EXPECT_EQ(second.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.process().exitCode(), 0);
    EXPECT_FALSE(second.Marked("shown"));
    EXPECT_TRUE(WaitUntil([&] { return first.Marked("raised"); }));
    EXPECT_NE(AllLogs(home / "Log").find("Already have a software running"), std::string::npos);

    // The first ends without cleaning up (killed); its lock and socket must not block the next start.
    first.process().kill();
    ASSERT_TRUE(first.process().waitForFinished(30000));
    ProbeProcess third(home.path());
    EXPECT_TRUE(WaitUntil([&] { return third.Marked("shown"); }));
}

// An import killed midway leaves its staging folder in the project folder, and one killed between its
// two renames the old project under its backup name alone; the next start removes the first, puts
// the second back and keeps everything else there.
TEST(InstanceProcess, StartTidiesWhatKilledImportsLeft) {
    TempProgramFolder home;
    const auto projects = home / "Project";
    const auto staging = projects / ".{0D4C2B1A-1111-4222-8333-944445555666}.part";
    std::filesystem::create_directories(staging);
    kav::testing::WriteFileText(staging / "video.mp4", std::string(1 << 16, 'v'));
    std::filesystem::create_directories(projects / "{0D4C2B1A-1111-4222-8333-944445555666}");
    const auto lone = projects / "{7A1B2C3D-1111-4222-8333-944445555666}";
    std::filesystem::create_directories(lone.string() + ".bak");
    kav::testing::WriteFileText(lone.string() + ".bak/backup.qy", "old project");
    ProbeProcess probe(home.path());
    ASSERT_TRUE(WaitUntil([&] { return probe.Marked("shown"); }));
    EXPECT_FALSE(std::filesystem::exists(staging));
    EXPECT_TRUE(std::filesystem::exists(projects / "{0D4C2B1A-1111-4222-8333-944445555666}"));
    EXPECT_EQ(ReadFileText(lone / "backup.qy"), "old project");
    EXPECT_FALSE(std::filesystem::exists(lone.string() + ".bak"));
    const std::string logs = AllLogs(home / "Log");
    EXPECT_NE(logs.find("Removed 1 unfinished package import(s)"), std::string::npos) << logs;
    EXPECT_NE(logs.find("Put back 1 project folder(s)"), std::string::npos) << logs;
}

// SIGTERM and SIGINT close the program in order: a normal exit with code 0, and the lock, the socket
// and the folder of the preview pipes given back.
TEST(InstanceProcess, TerminationSignalsCloseInOrderAndGiveBackTheLock) {
    for (const int signal : {SIGTERM, SIGINT}) {
        TempProgramFolder home;
        const auto runtime = home / "run";
        std::filesystem::create_directories(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        ProbeProcess probe(home.path(), runtime);
        ASSERT_TRUE(WaitUntil([&] { return probe.Marked("shown"); }));
        ASSERT_FALSE(std::filesystem::is_empty(runtime)) << "the lock and socket are there while it runs";
        const auto pipes = runtime / ("kavrinova-" + std::to_string(probe.process().processId()));
        ASSERT_TRUE(std::filesystem::exists(pipes)) << "the preview pipe listens while it runs";
        ::kill(static_cast<pid_t>(probe.process().processId()), signal);
        ASSERT_TRUE(probe.process().waitForFinished(30000));
        EXPECT_EQ(probe.process().exitStatus(), QProcess::NormalExit) << signal;
        EXPECT_EQ(probe.process().exitCode(), 0) << signal;
        EXPECT_FALSE(std::filesystem::exists(pipes)) << signal;
        EXPECT_TRUE(std::filesystem::is_empty(runtime)) << signal;
        EXPECT_NE(AllLogs(home / "Log").find("closing for signal " + std::to_string(signal)),
                  std::string::npos);
    }
}

}  // namespace
