#include "watchdog/player_command_line.h"

#include <charconv>
#include <system_error>

namespace kav::watchdog {
namespace {

// The command line, or why the arguments are none.
struct ParsedCommandLine {
    std::optional<PlayerCommandLine> line;
    std::string problem;
};

ParsedCommandLine Parse(std::span<const std::string> arguments) {
    if (arguments.empty()) return {std::nullopt, "no argument"};
    PlayerCommandLine line;
    for (const auto& argument : arguments)
        line.CommandLineText += argument;
    const std::string& text = line.CommandLineText;
    const size_t slash = text.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return {std::nullopt, "\"" + text + "\" has no player path before a \"/\""};

    const std::string handle = text.substr(slash + 1);
    const std::string badHandle = "the window handle \"" + handle +
                                  "\" after the last \"/\" is not a whole number from 1 to 2147483647";
    if (handle.empty() || handle.find_first_not_of("0123456789") != std::string::npos)
        return {std::nullopt, badHandle};
    int32_t value = 0;
    const auto [end, error] = std::from_chars(handle.data(), handle.data() + handle.size(), value);
    if (error != std::errc() || end != handle.data() + handle.size() || value <= 0)
        return {std::nullopt, badHandle};

    line.PlayerPath = text.substr(0, slash);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(line.PlayerPath, ec))
        return {std::nullopt, "the player \"" + line.PlayerPath.string() + "\" is not a file"};
    line.PlayerExeName = line.PlayerPath.filename().string();
    line.PlayerHandle = value;
    line.PipeName = line.PlayerExeName + ":" + std::to_string(value);
    return {std::move(line), {}};
}

}  // namespace

std::optional<PlayerCommandLine> ParsePlayerCommandLine(std::span<const std::string> arguments) {
    return Parse(arguments).line;
}

std::string PlayerCommandLineProblem(std::span<const std::string> arguments) {
    return Parse(arguments).problem;
}

bool IsUsageRequest(std::span<const std::string> arguments) {
    return arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h");
}

std::string UsageText() {
    return "Usage: vigilo \"<player path>/<window handle>\"\n"
           "The player's watchdog. The player starts it when [Settings] UseVigilo is on, with its own path\n"
           "and main window handle as one argument; the watchdog then starts the player again when it\n"
           "ends, stops answering or reaches its daily restart time, until the player ends the watchdog.\n";
}

}  // namespace kav::watchdog
