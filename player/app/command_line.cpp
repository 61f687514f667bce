/*
 * Joins the parameters into one string and derives the start-up's fields from it. As the join adds
 * no separator, "auto" and "run" count as "autorun" just as the single parameter does.
 */
#include "player/app/command_line.h"

namespace kav::app {

std::string JoinCommandLineParams(std::span<const std::string> params) {
    std::string joined;
    for (const std::string& param : params)
        joined += param;
    return joined;
}

CommandLineInfo ReadCommandLine(std::span<const std::string> params) {
    CommandLineInfo info;
    info.commandLine = JoinCommandLineParams(params);
    // "playapp" and "x" give "playappx" here, while the marker below looks at the first parameter
    // alone and gives "playapp".
    if (info.commandLine != "autorun") info.WatchdogPipeName = info.commandLine;
    if (!params.empty() && params.front() == "playapp") info.playStartMarker = "playapp";
    return info;
}

bool IsAutoRun(const CommandLineInfo& info) {
    return info.commandLine == "autorun";
}

}  // namespace kav::app
