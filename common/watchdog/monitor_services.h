#pragma once
// What the player does with its watchdog pipe client: connect with the usual time-out and write texts,
// connecting first when needed, logging the outcome.
#include <spdlog/logger.h>

#include <chrono>
#include <string_view>

#include "common/watchdog/monitor_pipe_client.h"

namespace kav::common {

inline constexpr std::chrono::milliseconds kMonitorConnectTimeout{2000};

// Connects the client (2000 ms time-out); logs "Monitor connected" or "Monitor connect failed".
bool ConnectMonitorPipe(MonitorPipeClient& client, spdlog::logger& log);
// Writes the heartbeat answer "4"; logs "Write ack failed" on failure.
bool SendMonitorAck(MonitorPipeClient& client, spdlog::logger& log);
// Writes `text`; logs "Write <text> ok" or "Write <text> failed".
bool SendMonitorMessage(MonitorPipeClient& client, std::string_view text, spdlog::logger& log);

}  // namespace kav::common
