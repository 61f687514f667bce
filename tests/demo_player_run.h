#pragma once
// Runs the player on a fresh copy of the demo home under a virtual X server and takes screenshots of
// its play window. A test target that includes it defines KAV_PLAYER, KAV_SCREENSHOT and
// KAV_SOURCE_DIR (the player, the screenshot tool and the source tree).
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <filesystem>

#include "testing/temp_program_folder.h"

namespace kav::testing {

class DemoPlayerRun {
  public:
    DemoPlayerRun()
        : home_(QString::fromStdString((work_.path() / "home").string())),
          out_(QString::fromStdString((work_.path() / "out").string())) {
        std::filesystem::create_directories(work_.path() / "out");
    }

    // The virtual X server's runner; empty when it is not installed (the test then skips).
    static QString Xvfb() { return QStandardPaths::findExecutable(QStringLiteral("xvfb-run")); }

    std::filesystem::path Home() const { return work_.path() / "home"; }

    // Writes the demo home (project, pictures, settings) the player will play.
    ::testing::AssertionResult MakeHome() {
        QProcess make;
        make.start(QStringLiteral("bash"), {QStringLiteral(KAV_SOURCE_DIR "/scripts/make-demo-home"), home_});
        if (!make.waitForFinished(30000))
            return ::testing::AssertionFailure() << "make-demo-home did not finish";
        if (make.exitCode() != 0)
            return ::testing::AssertionFailure() << make.readAllStandardError().toStdString();
        return ::testing::AssertionSuccess();
    }

    // Plays the home under a virtual X server and takes `shots` screenshots of the play window.
    ::testing::AssertionResult Play(int shots) {
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KAVRINOVA_HOME"), home_);
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DISPLAY"));
        run.setProcessEnvironment(env);
        run.start(Xvfb(),
                  {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1024x768x24"),
                   QStringLiteral("bash"), QStringLiteral(KAV_SOURCE_DIR "/tests/demo/record_demo.sh"),
                   QStringLiteral(KAV_PLAYER), QStringLiteral(KAV_SCREENSHOT), out_, QString::number(shots)});
        if (!run.waitForFinished(120000))
            return ::testing::AssertionFailure() << "the player run did not finish";
        if (run.exitCode() != 0)
            return ::testing::AssertionFailure() << run.readAllStandardError().toStdString();
        return ::testing::AssertionSuccess();
    }

    // Screenshot `i` (from 1) of the last Play; a null image when it was not taken.
    QImage Shot(int i) const { return QImage(out_ + QStringLiteral("/shot-%1.png").arg(i)); }

  private:
    TempDir work_;
    QString home_;
    QString out_;
};

}  // namespace kav::testing
