#include "watchdog/player_command_line.h"

#include <charconv>
#include <system_error>

namespace kav::watchdog {

std::optional<PlayerCommandLine> ParsePlayerCommandLine(std::span<const std::string> arguments) {
    if (arguments.empty()) return std::nullopt;
    PlayerCommandLine line;
    for (const auto& argument : arguments)
        line.CommandLineText += argument;
    const std::string& text = line.CommandLineText;
    const size_t slash = text.rfind('/');
    if (slash == std::string::npos || slash == 0) return std::nullopt;

    const std::string handle = text.substr(slash + 1);
    if (handle.empty() || handle.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    int32_t value = 0;
    const auto [end, error] = std::from_chars(handle.data(), handle.data() + handle.size(), value);
    if (error != std::errc() || end != handle.data() + handle.size() || value <= 0) return std::nullopt;

    line.PlayerPath = text.substr(0, slash);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(line.PlayerPath, ec)) return std::nullopt;
    line.PlayerExeName = line.PlayerPath.filename().string();
    line.PlayerHandle = value;
    line.PipeName = line.PlayerExeName + ":" + std::to_string(value);
    return line;
}

}  // namespace kav::watchdog
