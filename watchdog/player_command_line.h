#pragma once
// The watchdog's command line: the player's path, a slash, the player's main window handle and, after
// a colon, the player's process id, given by the player as one argument
// ("/opt/kav/kavrinova/65540:3127"); the process id may be left out. The pipe name is built from it and
// so differs between two players of one user, whose window handles may be equal.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace kav::watchdog {

struct PlayerCommandLine {
    std::string CommandLineText;       // all arguments joined without separator
    std::filesystem::path PlayerPath;  // the player executable
    std::string PlayerExeName;         // its file name
    int32_t PlayerHandle = 0;          // greater than 0
    pid_t PlayerProcessId = 0;         // the player that started the watchdog; 0 when not given
    std::string PipeName;              // "<PlayerExeName>:<PlayerHandle>[:<PlayerProcessId>]"
};

// The arguments (without the program name) joined without separator and split at the last "/": the
// part before names an existing file, the part after is a decimal integer from 1 to 2^31 - 1,
// optionally followed by ":" and another. Folder names contain "/" themselves, so only the last one
// separates the handle. nullopt when there is no
// argument or the text does not have that form.
std::optional<PlayerCommandLine> ParsePlayerCommandLine(std::span<const std::string> arguments);

// Why ParsePlayerCommandLine refuses `arguments`, in words for whoever typed them (no argument, no
// player path, a bad window handle, or a player path that names no file); empty when it accepts them.
std::string PlayerCommandLineProblem(std::span<const std::string> arguments);

// True when the one argument asks for the usage ("--help" or "-h") rather than naming a player.
bool IsUsageRequest(std::span<const std::string> arguments);

// What the program is and how the player starts it, for whoever asked with IsUsageRequest.
std::string UsageText();

}  // namespace kav::watchdog
