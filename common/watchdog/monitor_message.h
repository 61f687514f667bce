#pragma once
// The texts the player sends to the watchdog, fields separated by ",".
#include <string>
#include <string_view>
#include <vector>

namespace kav::common {

// The first field of every text.
enum class MonitorCode : int {
    TimedRestart = 0,       // "0,<flag>,<hh:nn:ss>": daily restart on or off, and its time
    NoResponseRestart = 1,  // "1,<flag>": restart when the player stops answering
    PlayState = 2,          // "2,<screen>,<state>,<program>": play state of one screen
    ScreenCount = 3,        // "3,<count>": number of screens
    Heartbeat = 4,          // "4": the watchdog's request and the player's answer
};

// Code 0 "0,<a>,<b>" (daily restart), 1 "1,<a>" (restart when not answering), 2 "2,<a>,<b>,<c>"
// (play state of a screen), 3 "3,<a>" (screen count); any other code gives an empty text.
std::string FormatMonitorMessage(int code, std::string_view a, std::string_view b = {},
                                 std::string_view c = {});

// The fields of a received text, split at every ","; empty fields are kept, so n commas give n + 1
// fields ("2,1,4," gives "2", "1", "4" and "").
std::vector<std::string> SplitMonitorFields(std::string_view text);

// The heartbeat, sent by the watchdog and answered with the same text.
inline constexpr std::string_view kMonitorHeartbeat = "4";

}  // namespace kav::common
