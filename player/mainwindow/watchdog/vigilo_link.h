#pragma once
// The player's link to its watchdog program "vigilo" (in the program folder, else beside the player's
// executable): starts the watchdog with the player's identity, owns the pipe client through which the
// player talks to it, answers its heartbeat, restarts a watchdog that has ended and ends it when the
// player closes. The link is active only while the watchdog program exists and [Settings] UseVigilo is
// on; every operation checks both and otherwise does nothing. Everything runs on the main thread.
#include <spdlog/logger.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/win/clock.h"
#include "platform/win/messages.h"
#include "player/foundation/settings/settings_store.h"

class QTimer;

namespace kav::common {
class MonitorPipeClient;
}

namespace kav::mainwindow {

inline constexpr std::string_view kVigiloFileName = "vigilo";
inline constexpr int kMonitorTimerIntervalMs = 5000;

// How the link starts, finds and ends its watchdog; tests put fakes here. The link finds its watchdog
// by its program folder and by the process it started, never by the program's name, which the
// watchdogs of other players of the same user share.
struct VigiloProcesses {
    // Starts `program` with the one argument `commandText` and KAVRINOVA_HOME set to `programFolder`
    // (so that the watchdog, and the player it starts again, keep this program folder), inheriting no
    // handles; the new process id, or 0 when it could not be started.
    std::function<pid_t(const std::filesystem::path& program, const std::string& commandText,
                        const std::filesystem::path& programFolder)>
        start;
    // The watchdog that serves `programFolder` now (common/watchdog/watchdog_lock.h); 0 when none.
    std::function<pid_t(const std::filesystem::path& programFolder)> watchdogOf;
    // True when process `pid` is a watchdog program `program` of this user.
    std::function<bool(const std::filesystem::path& program, pid_t pid)> runs;
    // Asks process `pid` to end when it is a watchdog program `program` of this user.
    std::function<void(const std::filesystem::path& program, pid_t pid)> end;
};

// The real processes: a detached start without a shell, the program folder's watchdog lock, /proc and
// SIGTERM through a process descriptor.
VigiloProcesses SystemVigiloProcesses();

struct VigiloLinkConfig {
    std::filesystem::path programFolder;  // "vigilo" here is preferred
    std::filesystem::path programPath;    // the player's own full path; "vigilo" beside it otherwise
    kav::win::WindowHandle mainWindow = 0;
    // The player's own process id: with the window handle it makes the pipe name, which then differs
    // between two players of one user (whose window handles may be equal).
    pid_t processId = ::getpid();
    // The pipe name the player was started with by a running watchdog; empty otherwise.
    std::string WatchdogPipeName;
    // Read at each operation (UseVigilo, Restart, RestartTime, RestartResponse, WndRectCount).
    std::shared_ptr<const kav::foundation::KavrinovaSettings> settings;
    VigiloProcesses processes = SystemVigiloProcesses();
    kav::win::Clock* clock = &kav::win::SystemClock();
    std::shared_ptr<spdlog::logger> log;  // the program logger (at construction) when null
};

class VigiloLink {
  public:
    explicit VigiloLink(VigiloLinkConfig config);
    // Disconnects the pipe; the watchdog itself is ended only by freevigilo.
    ~VigiloLink();
    VigiloLink(const VigiloLink&) = delete;
    VigiloLink& operator=(const VigiloLink&) = delete;

    // Sets up the link at the main window's first show: reuses the program folder's running watchdog
    // when it started this player (pipe name given), else ends that watchdog (of an earlier run) and
    // starts a new one. Does not connect.
    void createvigilo();
    // Starts the watchdog program with the command text; waits 1000 ms after a successful start.
    void startvigilo();
    // Starts a new watchdog when none runs, connects and sends the screen count and restart settings;
    // the check timer runs again only when the pipe connected.
    void recreatevigilo();
    // Closes the pipe, stops the check timer and ends this player's watchdog (no other).
    void freevigilo();

    // The pipe client's handlers: a message of exactly "4" is answered with "4"; a disconnect is logged.
    void MonitorPipeClienMessage(std::span<const uint8_t> message);
    void MonitorPipeClientDisconnect();

    // The watchdog check. Timer_monitor is a QTimer owned by the link (5000 ms, main thread, stopped
    // until started) that calls it; it stops the timer, restarts the watchdog when use is on and none
    // runs (which starts the timer again once the pipe connects), and otherwise starts the timer again.
    void Timer_monitorTimer();
    void StartMonitorTimer();
    void StopMonitorTimer();
    bool MonitorTimerActive() const;

    // Connects the pipe when the link is active and its client exists; false otherwise.
    bool ConnectMonitorPipe();
    // Writes a text to the watchdog when the link is active (connecting first); false otherwise.
    bool SendMonitorMessage(std::string_view text);
    // Sends "3,<screen count>", "0,<restart>,<restart time>", "1,<restart when not answering>".
    void SendMonitorSettings();

    bool IsActive() const;
    bool HasPipeClient() const;
    std::filesystem::path VigiloPath() const;
    // "<player path>/<main window handle>:<process id>", the watchdog's one argument.
    std::string CommandText() const;
    // "<player file name>:<main window handle>:<process id>".
    std::string NormalPipeName() const;
    // The watchdog of this player that runs now: the one serving the program folder, else the one this
    // link started while it has not yet taken the folder; 0 when none runs.
    pid_t RunningWatchdog() const;
    // The pipe name in use; empty while there is no client.
    std::string PipeName() const;
    // The id of the watchdog this link started last; 0 when forgotten or none.
    pid_t VigiloProcessId() const { return vigiloProcessId_; }

  private:
    void EnsurePipeClient();
    spdlog::logger& Log() const;

    VigiloLinkConfig config_;
    std::unique_ptr<kav::common::MonitorPipeClient> client_;
    std::unique_ptr<QTimer> Timer_monitor;
    pid_t vigiloProcessId_ = 0;
};

}  // namespace kav::mainwindow
