/*
 * Connects the player's pipe client and writes texts through it, turning each outcome into a log
 * line and a bool. Both send functions share one helper that connects on demand.
 */
#include "common/watchdog/monitor_services.h"

#include <string>

#include "common/watchdog/monitor_message.h"

namespace kav::common {

bool ConnectMonitorPipe(MonitorPipeClient& client, spdlog::logger& log) {
    const bool connected = client.Connect(kMonitorConnectTimeout);
    log.info(connected ? "Monitor connected" : "Monitor connect failed");
    return connected;
}

namespace {

bool ConnectAndWrite(MonitorPipeClient& client, std::string_view text) {
    // An open connection is reused; a lost one is tried again on the next write, which may then
    // block for the connect time-out.
    if (!client.IsConnected() && !client.Connect(kMonitorConnectTimeout)) return false;
    return client.WriteText(text);
}

}  // namespace

bool SendMonitorAck(MonitorPipeClient& client, spdlog::logger& log) {
    const bool ok = ConnectAndWrite(client, kMonitorHeartbeat);
    if (!ok) log.info("Write ack failed");
    return ok;
}

bool SendMonitorMessage(MonitorPipeClient& client, std::string_view text, spdlog::logger& log) {
    const bool ok = ConnectAndWrite(client, text);
    log.info("Write {} {}", text, ok ? "ok" : "failed");
    return ok;
}

}  // namespace kav::common
