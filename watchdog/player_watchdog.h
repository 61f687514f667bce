#pragma once
// The watchdog of the player: serves the player's pipe under the pipe name, records what the player
// tells it (restart settings, screen count and play states), and at every check (5 s) restarts the
// player once a day after the restart time, when it does not answer the heartbeat, or when its process
// has gone. It watches and ends only its own player (named on the command line, started by it, or
// connected to its pipe), never another player of the same user. Everything runs on the thread that owns the
// object, in its Qt event loop; the heartbeat wait lets that loop run so that the answer can arrive.
#include <spdlog/logger.h>
#include <sys/types.h>

#include <chrono>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/win/clock.h"
#include "watchdog/daily_restart.h"
#include "watchdog/player_command_line.h"
#include "watchdog/player_processes.h"

class QTimer;

namespace kav::common {
class MonitorPipeServer;
}

namespace kav::watchdog {

inline constexpr std::chrono::milliseconds kCheckInterval{5000};
inline constexpr std::chrono::milliseconds kHeartbeatStep{25};
inline constexpr std::chrono::milliseconds kKillToStartPause{16};

// The words of the play states in the log; empty for other values.
std::string_view PlayStateText(int state);

struct PlayerWatchdogConfig {
    PlayerCommandLine commandLine;
    std::unique_ptr<PlayerProcesses> processes;
    // The check's period. The heartbeat wait lasts about as long (interval / 25 ms + 1 steps).
    std::chrono::milliseconds checkInterval = kCheckInterval;
    kav::win::Clock* clock = &kav::win::SystemClock();
    std::shared_ptr<spdlog::logger> log;  // the program logger when null
};

class PlayerWatchdog {
  public:
    explicit PlayerWatchdog(PlayerWatchdogConfig config);
    // Turns the pipe server off.
    ~PlayerWatchdog();
    PlayerWatchdog(const PlayerWatchdog&) = delete;
    PlayerWatchdog& operator=(const PlayerWatchdog&) = delete;

    // Listens under the pipe name, arms the no-response check and runs the check timer.
    void StartPipeServer();
    // One check (the timer's handler): daily restart, no-response restart, process check.
    void Timer_restartTimer();
    // Ends the player processes this watchdog knows, with the server off.
    void KillPlayer();
    // Starts the player with the pipe name and turns the server on again.
    void RestartPlayer();
    // Sends the heartbeat to the last connected client and waits for the answer.
    bool WaitHeartbeat();
    // Applies one received text.
    void HandlePipeMessage(const std::string& text);

    // What the player told the watchdog.
    bool TimedRestartOn() const { return TimedRestartOn_; }
    const std::string& RestartTimeText() const { return RestartTimeText_; }
    bool NoResponseRestartOn() const { return NoResponseRestartOn_; }
    int ScreenCount() const { return ScreenCount_; }
    const std::vector<int>& ScreenStates() const { return ScreenStates_; }
    // The states as their decimal digits one after another ("0010").
    std::string ScreenStatesText() const;
    bool MonitorArmed() const { return MonitorArmed_; }
    bool RestartedToday() const { return schedule_.RestartedToday(); }
    int ConnectedClient() const { return sPipe_; }
    bool ServerActive() const;
    bool TimerActive() const;
    // True when a player this watchdog knows still runs (any of the user's players while none is known).
    bool WatchedPlayerRunning() const;
    // The processes that may be ended as the player: the one named on the command line, those started
    // here and those that connected.
    const std::set<pid_t>& KnownPlayers() const { return knownPlayers_; }

  private:
    void OnConnect(int client, pid_t peer);
    void OnDisconnect(int client);
    void ServerOn();
    void ServerOff();
    void RestartNow();
    spdlog::logger& Log() const { return *config_.log; }

    // Main thread (the thread that owns the object), as is everything below: the settings, the pipe,
    // the timer and the state they drive.
    PlayerWatchdogConfig config_;
    std::unique_ptr<kav::common::MonitorPipeServer> server_;
    std::unique_ptr<QTimer> Timer_restart;
    bool TimedRestartOn_ = false;
    std::string RestartTimeText_;
    bool NoResponseRestartOn_ = false;
    int ScreenCount_ = 0;
    std::vector<int> ScreenStates_;
    DailyRestartSchedule schedule_;
    bool MonitorArmed_ = false;
    bool HeartbeatAnswered_ = false;
    int sPipe_ = 0;  // the most recently connected client; 0 when none
    std::set<pid_t> knownPlayers_;
};

}  // namespace kav::watchdog
