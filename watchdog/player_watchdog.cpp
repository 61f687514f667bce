/*
 * Runs a pipe server and a repeating check timer, and restarts the player when a check calls for
 * it. Pipe messages set the restart settings, screen states and heartbeat flag, which the checks
 * then read. A restart goes through KillPlayer, a short pause and RestartPlayer, which replace the
 * set of known processes and open the pipe again. Handlers and checks share their state without
 * locks, since all run in one thread's event loop; the timer stays stopped during a check because
 * the heartbeat wait runs that loop itself.
 */
#include "watchdog/player_watchdog.h"

#include <QCoreApplication>
#include <QTimer>
#include <charconv>
#include <iterator>
#include <optional>
#include <system_error>

#include "common/watchdog/monitor_frame.h"
#include "common/watchdog/monitor_message.h"
#include "common/watchdog/monitor_pipe_server.h"
#include "player/foundation/logging/configure_logging.h"

namespace kav::watchdog {
namespace {

// The most screens a screen count may announce; larger counts are not the player's and are ignored.
constexpr int kMaxScreens = 1000;

// The whole text must be the number: "-3" gives -3, while "", "12a" and "+3" give nullopt.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace

std::string_view PlayStateText(int state) {
    // The player's play states 0 to 4.
    static constexpr std::string_view kWords[] = {"edit", "play", "selectplay", "urgentplay", "pause"};
    return state >= 0 && state < static_cast<int>(std::size(kWords)) ? kWords[state] : std::string_view();
}

PlayerWatchdog::PlayerWatchdog(PlayerWatchdogConfig config)
    : config_(std::move(config)),
      server_(std::make_unique<kav::common::MonitorPipeServer>()),
      Timer_restart(std::make_unique<QTimer>()) {
    if (!config_.clock) config_.clock = &kav::win::SystemClock();
    if (!config_.log) config_.log = kav::foundation::ProgramLogger();
    Timer_restart->setInterval(static_cast<int>(config_.checkInterval.count()));
    QObject::connect(Timer_restart.get(), &QTimer::timeout, [this] { Timer_restartTimer(); });
    server_->SetConnectHandler([this](int client, pid_t peer) { OnConnect(client, peer); });
    server_->SetDisconnectHandler([this](int client) { OnDisconnect(client); });
    server_->SetMessageHandler([this](std::span<const uint8_t> message) {
        HandlePipeMessage(kav::common::DecodeMonitorText(message));
    });
    // The player that started this watchdog, named on the command line, is the one it watches.
    const pid_t first = config_.commandLine.PlayerProcessId;
    // Checked first because that process may have ended by now and its id may belong to another
    // program.
    if (first > 0 && config_.processes->IsPlayer(first)) knownPlayers_.insert(first);
}

bool PlayerWatchdog::WatchedPlayerRunning() const {
    // Started without the player's process id and before the player connected, no player is known:
    // any of this user's players then counts.
    if (knownPlayers_.empty()) return config_.processes->AnyPlayerRunning();
    // Once a player is known, other players of this user no longer count, so they cannot hide that
    // the watched one has gone.
    for (const pid_t pid : knownPlayers_)
        if (config_.processes->IsPlayer(pid)) return true;
    return false;
}

PlayerWatchdog::~PlayerWatchdog() {
    Timer_restart->stop();
    ServerOff();
}

bool PlayerWatchdog::ServerActive() const {
    return server_->IsListening();
}

bool PlayerWatchdog::TimerActive() const {
    return Timer_restart->isActive();
}

void PlayerWatchdog::ServerOn() {
    server_->Listen(config_.commandLine.PipeName);
}

void PlayerWatchdog::ServerOff() {
    server_->Close();
    sPipe_ = 0;
}

void PlayerWatchdog::StartPipeServer() {
    const std::string& name = config_.commandLine.PipeName;
    // Returns before the timer starts, so without a pipe name no checks run; a failed Listen
    // further down still leaves them running.
    if (name.empty()) {
        Log().info("Monitor server error");
        return;
    }
    Timer_restart->stop();
    ServerOff();
    if (!server_->Listen(name)) {
        // The process check still guards the player.
        Log().info("Monitor server error");
    } else {
        // Armed before a client exists; the heartbeat is still not asked for until a connect sets
        // sPipe_.
        MonitorArmed_ = true;
        Log().info("{} Monitor server started", name);
    }
    Timer_restart->start();
}

void PlayerWatchdog::OnConnect(int client, pid_t peer) {
    sPipe_ = client;
    // A connected player is watched again, also after a restart or an earlier disconnect.
    MonitorArmed_ = true;
    // The connecting process becomes a player this watchdog may end, when it runs the player's program.
    if (config_.processes->IsPlayer(peer)) knownPlayers_.insert(peer);
    Log().info("Client connected {}", client);
}

void PlayerWatchdog::OnDisconnect(int client) {
    MonitorArmed_ = false;
    // An older client that leaves must not clear the id of a newer one.
    if (sPipe_ == client) sPipe_ = 0;
    Log().info("Client disconnected {}", client);
}

void PlayerWatchdog::HandlePipeMessage(const std::string& text) {
    const std::vector<std::string> fields = kav::common::SplitMonitorFields(text);
    const std::optional<int> code = ParseInt(fields[0]);
    if (!code) return;
    using kav::common::MonitorCode;
    // A message without the fields of its code, or with a number that is not one, changes nothing.
    auto field = [&](size_t i) { return i < fields.size() ? ParseInt(fields[i]) : std::nullopt; };
    switch (static_cast<MonitorCode>(*code)) {
        case MonitorCode::TimedRestart: {
            const auto on = field(1);
            // The time is kept as text and so does not pass through `field`; its presence is
            // checked by the number of fields.
            if (!on || fields.size() < 3) return;
            TimedRestartOn_ = *on != 0;
            RestartTimeText_ = fields[2];
            Log().info("receive timer restart info");
            return;
        }
        case MonitorCode::NoResponseRestart: {
            const auto on = field(1);
            if (!on) return;
            NoResponseRestartOn_ = *on != 0;
            Log().info("receive no response restart info");
            return;
        }
        case MonitorCode::PlayState: {
            const auto screen = field(1);
            const auto state = field(2);
            // ScreenStates_ has ScreenCount_ entries, so this bound keeps the index valid. Until a
            // screen count has arrived the bound is 0 and play states are dropped.
            if (!screen || !state || *screen < 0 || *screen >= ScreenCount_) return;
            ScreenStates_[static_cast<size_t>(*screen)] = *state;
            Log().info("receive screenid:{} playstate:{}", *screen, PlayStateText(*state));
            return;
        }
        case MonitorCode::ScreenCount: {
            const auto count = field(1);
            if (!count || *count < 0 || *count > kMaxScreens) return;
            ScreenCount_ = *count;
            // A new count, even an equal one, sets the states back to 0 ("edit").
            ScreenStates_.assign(static_cast<size_t>(*count), 0);
            Log().info("receive screen info:{}", *count);
            return;
        }
        case MonitorCode::Heartbeat:
            // Read by WaitHeartbeat, whose processEvents calls let this message in.
            HeartbeatAnswered_ = true;
            return;
        default:
            return;
    }
}

std::string PlayerWatchdog::ScreenStatesText() const {
    std::string text;
    for (const int state : ScreenStates_)
        text += std::to_string(state);
    return text;
}

bool PlayerWatchdog::WaitHeartbeat() {
    // Cleared before sending, so that an answer to an earlier heartbeat does not count for this
    // one.
    HeartbeatAnswered_ = false;
    // No server, no client or a failed write counts as no answer, without waiting.
    if (!server_->IsListening() || sPipe_ == 0 ||
        !server_->WriteTextTo(sPipe_, kav::common::kMonitorHeartbeat)) {
        return false;
    }
    // 5000 ms / 25 ms + 1 gives 201 passes, about 5025 ms of sleep. The added 1 leaves one pass
    // even for an interval under 25 ms.
    const int64_t passes = config_.checkInterval / kHeartbeatStep + 1;
    for (int64_t pass = 0; pass < passes; ++pass) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (HeartbeatAnswered_) return true;
        config_.clock->SleepFor(kHeartbeatStep);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (HeartbeatAnswered_) return true;
    }
    return false;
}

// Forgets the known processes whatever End returned. With the no-response check disarmed and no
// client, a new player has until its connect before a heartbeat is asked of it.
void PlayerWatchdog::KillPlayer() {
    ServerOff();
    for (const pid_t pid : knownPlayers_)
        config_.processes->End(pid);
    knownPlayers_.clear();
    MonitorArmed_ = false;
    sPipe_ = 0;
    Log().info("Kill App ok");
}

void PlayerWatchdog::RestartPlayer() {
    Timer_restart->stop();
    ServerOff();
    const pid_t pid = config_.processes->Start(config_.commandLine.PipeName);
    // After a failed start no player is known, so WatchedPlayerRunning falls back to any player of
    // this user at the next check.
    if (pid > 0) knownPlayers_.insert(pid);
    Log().info("AppTimer restart ok");
    ServerOn();  // the check that called this turns the timer on again
}

void PlayerWatchdog::RestartNow() {
    KillPlayer();
    config_.clock->SleepFor(kKillToStartPause);
    RestartPlayer();
}

void PlayerWatchdog::Timer_restartTimer() {
    // WaitHeartbeat runs the event loop, where a running timer could start a second check inside
    // this one.
    Timer_restart->stop();

    // Check marks the day's restart as done when it returns true, so its answer must be acted on
    // at once. RestartNow also clears sPipe_ and MonitorArmed_, which makes the heartbeat step
    // below pass over the player just started.
    if (schedule_.Check(TimedRestartOn_, RestartTimeText_, LocalTimeAt(config_.clock->Now()))) RestartNow();

    if (NoResponseRestartOn_ && MonitorArmed_ && sPipe_ != 0 && !WaitHeartbeat()) RestartNow();

    std::error_code ec;
    // While there is no file at the player's path a start could not succeed, so a missing player
    // is left alone until a later check finds the file.
    if (std::filesystem::is_regular_file(config_.commandLine.PlayerPath, ec) && !WatchedPlayerRunning()) {
        RestartNow();
    }

    // Started again after all steps, so the next period counts from the end of this check, however
    // long the wait or a restart took.
    Timer_restart->start();
}

}  // namespace kav::watchdog
