/*
 * Decides when the player's watchdog is started, adopted or ended, and keeps a pipe client pointed
 * at the right name. At the first show createvigilo adopts or replaces what serves the program
 * folder; later the timer's check calls recreatevigilo, which starts, connects and sends the
 * settings in one go. Processes are reached only through the functions in the configuration, so
 * the logic runs the same on fakes. The methods share client_, which exists from the first setup
 * until freevigilo, and vigiloProcessId_, which covers a watchdog that does not hold the folder's
 * lock yet.
 */
#include "player/mainwindow/watchdog/vigilo_link.h"

#include <QTimer>
#include <system_error>

#include "common/watchdog/detached_start.h"
#include "common/watchdog/monitor_frame.h"
#include "common/watchdog/monitor_message.h"
#include "common/watchdog/monitor_pipe_client.h"
#include "common/watchdog/monitor_services.h"
#include "common/watchdog/process_handle.h"
#include "common/watchdog/watchdog_lock.h"
#include "player/foundation/logging/configure_logging.h"

namespace kav::mainwindow {

VigiloProcesses SystemVigiloProcesses() {
    VigiloProcesses processes;
    processes.start = [](const std::filesystem::path& program, const std::string& commandText,
                         const std::filesystem::path& programFolder) -> pid_t {
        // Started directly (no shell), the command text as its one argument, no handles inherited.
        return kav::common::StartDetachedProcess(program, {commandText},
                                                 {{"KAVRINOVA_HOME", programFolder.string()}});
    };
    processes.watchdogOf = [](const std::filesystem::path& programFolder) -> pid_t {
        const auto lock = kav::common::ReadWatchdogLock(kav::common::WatchdogLockFile(programFolder));
        return lock.held ? lock.holder : 0;
    };
    // Only the file name of program is compared here and in end, not its folder. A caller must
    // therefore take the id from the folder's lock or from its own start, or it could reach
    // another player's watchdog.
    processes.runs = [](const std::filesystem::path& program, pid_t pid) {
        return kav::common::RunsOwnProgramNamed(pid, program.filename().string());
    };
    processes.end = [](const std::filesystem::path& program, pid_t pid) {
        kav::common::TerminateOwnProgramNamed(pid, program.filename().string());
    };
    return processes;
}

VigiloLink::VigiloLink(VigiloLinkConfig config)
    : config_(std::move(config)), Timer_monitor(std::make_unique<QTimer>()) {
    // A null clock or logger is replaced here, so the other methods can use both without a check.
    if (!config_.clock) config_.clock = &kav::win::SystemClock();
    if (!config_.log) config_.log = kav::foundation::ProgramLogger();
    Timer_monitor->setInterval(kMonitorTimerIntervalMs);
    // The connection lasts as long as the timer, which this link owns, so the captured pointer
    // stays valid whenever the timer fires.
    QObject::connect(Timer_monitor.get(), &QTimer::timeout, [this] { Timer_monitorTimer(); });
}

VigiloLink::~VigiloLink() {
    Timer_monitor->stop();
    // The client's handlers point back to this link, so it is disconnected while all members still
    // exist.
    if (client_) client_->Disconnect();
}

spdlog::logger& VigiloLink::Log() const {
    return *config_.log;
}

std::filesystem::path VigiloLink::VigiloPath() const {
    // A copy in the program folder wins; otherwise the one installed beside the player, which is where
    // it is whenever the program folder is not the executable's folder (KAVRINOVA_HOME, or a player
    // installed where it may not write).
    const std::filesystem::path inProgramFolder = config_.programFolder / kVigiloFileName;
    std::error_code ec;
    // With the error code, a missing or unreadable path gives false instead of an exception. The
    // fallback below is returned unchecked; IsActive tests whether it exists.
    if (std::filesystem::is_regular_file(inProgramFolder, ec)) return inProgramFolder;
    return config_.programPath.parent_path() / kVigiloFileName;
}

bool VigiloLink::IsActive() const {
    std::error_code ec;
    return config_.settings && config_.settings->UseVigilo &&
           std::filesystem::is_regular_file(VigiloPath(), ec);
}

bool VigiloLink::HasPipeClient() const {
    return client_ != nullptr;
}

// For /opt/kav/kavrinova, window 65540 and process 1234 this gives
// "/opt/kav/kavrinova/65540:1234"; the identity is what follows the last slash.
std::string VigiloLink::CommandText() const {
    return config_.programPath.string() + "/" + std::to_string(config_.mainWindow) + ":" +
           std::to_string(config_.processId);
}

std::string VigiloLink::NormalPipeName() const {
    return config_.programPath.filename().string() + ":" + std::to_string(config_.mainWindow) + ":" +
           std::to_string(config_.processId);
}

pid_t VigiloLink::RunningWatchdog() const {
    // The lock is asked first because it also finds a watchdog this link did not start. The
    // remembered id counts only while its process still runs.
    if (const pid_t serving = config_.processes.watchdogOf(config_.programFolder); serving > 0)
        return serving;
    if (vigiloProcessId_ > 0 && config_.processes.runs(VigiloPath(), vigiloProcessId_))
        return vigiloProcessId_;
    return 0;
}

std::string VigiloLink::PipeName() const {
    return client_ ? client_->PipeName() : std::string();
}

// Sets no pipe name, so callers must set one before connecting. An existing client is kept with
// its handlers.
void VigiloLink::EnsurePipeClient() {
    if (client_) return;
    client_ = std::make_unique<kav::common::MonitorPipeClient>();
    client_->SetMessageHandler(
        [this](std::span<const uint8_t> message) { MonitorPipeClienMessage(message); });
    client_->SetDisconnectHandler([this] { MonitorPipeClientDisconnect(); });
}

void VigiloLink::createvigilo() {
    vigiloProcessId_ = 0;
    if (!IsActive()) return;
    EnsurePipeClient();
    if (const pid_t running = RunningWatchdog(); running > 0) {
        if (!config_.WatchdogPipeName.empty()) {
            // The running watchdog started this player and owns that pipe.
            client_->SetPipeName(config_.WatchdogPipeName);
            // vigiloProcessId_ stays 0 for an adopted watchdog; freevigilo still finds it through
            // the folder's lock.
            return;
        }
        // The watchdog of an earlier player of this program folder, which would start that player
        // again while this one runs.
        config_.processes.end(VigiloPath(), running);
    }
    client_->SetPipeName(NormalPipeName());
    startvigilo();
}

void VigiloLink::startvigilo() {
    if (!IsActive()) return;
    const pid_t pid = config_.processes.start(VigiloPath(), CommandText(), config_.programFolder);
    if (pid == 0) return;  // a failed start waits for the check timer's next try
    vigiloProcessId_ = pid;
    Log().info("Vigilo start ProcessId={}", pid);
    // Blocks the calling thread. recreatevigilo connects right after this, so the wait is the time
    // the new process has to open its pipe.
    config_.clock->SleepFor(std::chrono::milliseconds(1000));
}

void VigiloLink::recreatevigilo() {
    vigiloProcessId_ = 0;
    if (client_) client_->Disconnect();
    if (!IsActive()) return;
    // The remembered id was just cleared, so only a watchdog holding the folder's lock is found
    // here.
    if (RunningWatchdog() > 0) return;
    EnsurePipeClient();
    // Replaces a name given at the player's start: the new watchdog learns only the identity in
    // CommandText, which leads to the normal name.
    client_->SetPipeName(NormalPipeName());
    startvigilo();
    if (ConnectMonitorPipe()) {
        StartMonitorTimer();
        SendMonitorSettings();
    } else {
        StopMonitorTimer();
    }
}

void VigiloLink::freevigilo() {
    if (!IsActive()) return;
    StopMonitorTimer();
    if (client_) {
        client_->Disconnect();
        client_.reset();
    }
    // Read once and kept, because the holder may be gone after end. The comparison below then
    // avoids a second request when holder and started process are the same.
    const pid_t serving = config_.processes.watchdogOf(config_.programFolder);
    if (serving > 0) config_.processes.end(VigiloPath(), serving);
    if (vigiloProcessId_ > 0 && vigiloProcessId_ != serving &&
        config_.processes.runs(VigiloPath(), vigiloProcessId_))
        config_.processes.end(VigiloPath(), vigiloProcessId_);
}

void VigiloLink::MonitorPipeClienMessage(std::span<const uint8_t> message) {
    if (kav::common::DecodeMonitorText(message) != kav::common::kMonitorHeartbeat) return;
    if (client_) kav::common::SendMonitorAck(*client_, Log());
}

void VigiloLink::MonitorPipeClientDisconnect() {
    // The client is kept, so a later write can connect again; restarting an ended watchdog is left
    // to the timer's check.
    Log().info("Vigilo Disconnect");
}

void VigiloLink::Timer_monitorTimer() {
    // Stopped first, since recreatevigilo can block for a second and decides itself whether
    // checking goes on.
    StopMonitorTimer();
    if (config_.settings && config_.settings->UseVigilo && RunningWatchdog() == 0) {
        recreatevigilo();  // starts the timer again once the pipe connects
    } else {
        // Also reached while UseVigilo is off, so the setting is looked at again 5000 ms later and
        // switching it on takes effect.
        StartMonitorTimer();
    }
}

void VigiloLink::StartMonitorTimer() {
    // On a timer that already runs this begins the 5000 ms anew.
    Timer_monitor->start();
}

void VigiloLink::StopMonitorTimer() {
    Timer_monitor->stop();
}

bool VigiloLink::MonitorTimerActive() const {
    return Timer_monitor->isActive();
}

bool VigiloLink::ConnectMonitorPipe() {
    if (!IsActive() || !client_) return false;
    return kav::common::ConnectMonitorPipe(*client_, Log());
}

bool VigiloLink::SendMonitorMessage(std::string_view text) {
    if (!IsActive() || !client_) return false;
    return kav::common::SendMonitorMessage(*client_, text, Log());
}

void VigiloLink::SendMonitorSettings() {
    using kav::common::FormatMonitorMessage;
    // Settings must not be null here; recreatevigilo gets this far only after IsActive has checked
    // them.
    const auto& s = *config_.settings;
    SendMonitorMessage(FormatMonitorMessage(3, std::to_string(s.WndRectCount)));
    // True is written as "-1" and false as "0", so an enabled restart at 02:30:00 gives
    // "0,-1,02:30:00". A failed send does not hold back the next message.
    SendMonitorMessage(FormatMonitorMessage(0, s.Restart ? "-1" : "0", s.RestartTime));
    SendMonitorMessage(FormatMonitorMessage(1, s.RestartResponse ? "-1" : "0"));
}

}  // namespace kav::mainwindow
