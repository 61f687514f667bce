#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <filesystem>

#include "testing/temp_program_folder.h"

namespace {

using kav::testing::ReadFileText;
using kav::testing::TempProgramFolder;

// Waits (running the event loop) until `done`, up to a generous limit for a process start.
template <typename Pred>
bool WaitUntil(Pred done) {
    QDeadlineTimer limit(30000);
    while (!done() && !limit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

class ProbeProcess {
  public:
    explicit ProbeProcess(const std::filesystem::path& home) : home_(home) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KAVRINOVA_HOME", QString::fromStdString(home.string()));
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

}  // namespace
