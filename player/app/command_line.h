#pragma once
// The program's command line as the start-up reads it.
#include <span>
#include <string>

namespace kav::app {

// All parameters (without the program name) joined in order with no separator; empty when none.
std::string JoinCommandLineParams(std::span<const std::string> params);

struct CommandLineInfo {
    std::string commandLine;       // the joined parameters
    std::string WatchdogPipeName;  // empty for exactly "autorun", else the joined parameters
    std::string playStartMarker;   // "playapp" when the first parameter is "playapp", else empty
};

CommandLineInfo ReadCommandLine(std::span<const std::string> params);

// True when the start came from the Run key ("autorun", compared exactly).
bool IsAutoRun(const CommandLineInfo& info);

}  // namespace kav::app
