/*
 * Turns the program's arguments into a PlayerCommandLine or into the words that say why they are
 * none. Both results come from the one Parse, which ParsePlayerCommandLine and
 * PlayerCommandLineProblem each run anew, so the accepted form and the messages cannot drift
 * apart. Parse checks the text first and looks for the player's file last.
 */
#include "watchdog/player_command_line.h"

#include <charconv>
#include <system_error>

namespace kav::watchdog {
namespace {

// A decimal number from 1 to 2^31 - 1 and nothing else.
std::optional<int32_t> PositiveNumber(const std::string& text) {
    // from_chars alone would take a minus sign and stop quietly at a letter; here "-5" and "12a"
    // are both refused. An empty text is caught here too, and 2147483648 fails below as out of
    // range.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
    return value;
}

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
    // "/opt/kav/kavrinova/65540:3127" splits into the path "/opt/kav/kavrinova" and the tail
    // "65540:3127", which gives handle 65540 and process id 3127.
    const size_t slash = text.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return {std::nullopt, "\"" + text + "\" has no player path before a \"/\""};

    // "<handle>" or "<handle>:<player process id>".
    const std::string tail = text.substr(slash + 1);
    const size_t colon = tail.find(':');
    // Without a colon the count is npos and the handle is the whole tail.
    const std::string handle = tail.substr(0, colon);
    const std::string badHandle = "the window handle \"" + handle +
                                  "\" after the last \"/\" is not a whole number from 1 to 2147483647";
    const auto value = PositiveNumber(handle);
    if (!value) return {std::nullopt, badHandle};
    std::optional<int32_t> pid;
    if (colon != std::string::npos) {
        // A colon must be followed by a number: "65540:" is refused, while "65540" is accepted
        // with process id 0. A second colon fails as well, because "1:2" is not all digits.
        pid = PositiveNumber(tail.substr(colon + 1));
        if (!pid)
            return {std::nullopt,
                    "the player's process id \"" + tail.substr(colon + 1) +
                        "\" after the window handle is not a whole number from 1 to 2147483647"};
    }

    line.PlayerPath = text.substr(0, slash);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(line.PlayerPath, ec))
        return {std::nullopt, "the player \"" + line.PlayerPath.string() + "\" is not a file"};
    line.PlayerExeName = line.PlayerPath.filename().string();
    line.PlayerHandle = *value;
    line.PlayerProcessId = pid.value_or(0);
    // Built from the tail as typed, not from the parsed numbers, so a handle given as "007" is 7
    // in PlayerHandle but stays "007" in the name.
    line.PipeName = line.PlayerExeName + ":" + tail;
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
    return "Usage: vigilo \"<player path>/<window handle>[:<player process id>]\"\n"
           "The player's watchdog. The player starts it when [Settings] UseVigilo is on, with its own path,\n"
           "main window handle and process id as one argument; the watchdog then starts the player again\n"
           "when it ends, stops answering or reaches its daily restart time, until the player ends the\n"
           "watchdog. It ends no other process than the player it watches.\n";
}

}  // namespace kav::watchdog
