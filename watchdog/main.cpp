// vigilo: the player's watchdog. Started by the player with "<player path>/<main window handle>:<player
// process id>" as its one argument ("--help" or "-h" prints the usage); runs without a window until the
// player ends it (SIGTERM) or it is interrupted. A start for a player that another watchdog still serves
// after a moment's wait says so on standard error and in the log and ends with status 3, leaving the pipe to
// the first. A program folder that is not safe to use (another user's, or one others may change) ends it with
// status 4.
//
// VIGILO_CHECK_INTERVAL_MS (100 to 600000; default 5000) sets the period of the checks and with it the
// heartbeat wait; it exists for tests.
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/watchdog/watchdog_lock.h"
#include "platform/win/program_folder.h"
#include "player/foundation/logging/configure_logging.h"
#include "watchdog/instance_lock.h"
#include "watchdog/player_command_line.h"
#include "watchdog/player_processes.h"
#include "watchdog/player_watchdog.h"

namespace {

std::chrono::milliseconds CheckInterval() {
    const char* text = std::getenv("VIGILO_CHECK_INTERVAL_MS");
    if (!text || !*text) return kav::watchdog::kCheckInterval;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value < 100 || value > 600000) return kav::watchdog::kCheckInterval;
    return std::chrono::milliseconds(value);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (kav::watchdog::IsUsageRequest(arguments)) {
        std::fputs(kav::watchdog::UsageText().c_str(), stdout);
        return 0;
    }
    const auto commandLine = kav::watchdog::ParsePlayerCommandLine(arguments);
    if (!commandLine) {
        std::fprintf(
            stderr,
            "vigilo: %s; expected one argument \"<player path>/<window handle>[:<player process id>]\"\n",
            kav::watchdog::PlayerCommandLineProblem(arguments).c_str());
        return 2;
    }

    // SIGTERM (the player ending its watchdog) and SIGINT end the event loop, so that the pipe's socket
    // file is removed. Blocked before any thread starts, so that every thread inherits the mask.
    sigset_t endSignals;
    sigemptyset(&endSignals);
    sigaddset(&endSignals, SIGTERM);
    sigaddset(&endSignals, SIGINT);
    sigprocmask(SIG_BLOCK, &endSignals, nullptr);
    const int signalFd = signalfd(-1, &endSignals, SFD_CLOEXEC | SFD_NONBLOCK);

    QCoreApplication app(argc, argv);
    if (const auto refusal = kav::win::ProgramFolderRefusal()) {
        std::fprintf(stderr, "vigilo: %s\n", refusal->c_str());
        return 4;
    }
    std::error_code ec;
    std::filesystem::create_directories(kav::win::ProgramFolder() / "Log", ec);
    auto log = kav::foundation::ConfigureLogging();

    // Held until the program ends, through every restart of the player (when the server is off): one
    // watchdog per program folder, which one player of this user holds. The player ends its folder's
    // running watchdog (SIGTERM) right before it starts a new one: that one is given a moment to go.
    kav::watchdog::InstanceLock instance(kav::common::WatchdogLockFile(kav::win::ProgramFolder()));
    if (instance.AcquireWithin(kav::watchdog::kInstancePatience) ==
        kav::watchdog::InstanceLock::Outcome::HeldByAnother) {
        const pid_t holder = instance.Holder();
        const std::string who = holder > 0 ? "process " + std::to_string(holder) : "another process";
        log->info("{} is already watched by {}; this watchdog ends", commandLine->PipeName, who);
        std::fprintf(stderr, "vigilo: %s is already watched by %s; this watchdog ends\n",
                     commandLine->PipeName.c_str(), who.c_str());
        kav::foundation::ShutdownLogging();
        return 3;
    }

    kav::watchdog::PlayerWatchdogConfig config;
    config.commandLine = *commandLine;
    config.processes = kav::watchdog::SystemPlayerProcesses(commandLine->PlayerPath);
    config.checkInterval = CheckInterval();
    config.log = log;
    kav::watchdog::PlayerWatchdog watchdog(std::move(config));

    std::unique_ptr<QSocketNotifier> ending;
    if (signalFd >= 0) {
        ending = std::make_unique<QSocketNotifier>(signalFd, QSocketNotifier::Read);
        QObject::connect(ending.get(), &QSocketNotifier::activated, &app, [] { QCoreApplication::quit(); });
    }

    watchdog.StartPipeServer();
    const int result = app.exec();
    if (signalFd >= 0) close(signalFd);
    kav::foundation::ShutdownLogging();
    return result;
}
