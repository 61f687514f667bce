#pragma once
// The command line of a simulator program and its life until it is told to stop.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace kav::sim {

// What the program does with each of its options: a flag on its own, or an option with a value (the
// next argument). A value that does not convert throws (std::stoi and the like).
struct SimOptionTable {
    std::map<std::string, std::function<void()>> flags;
    std::map<std::string, std::function<void(const std::string& value)>> values;
};

// Hands every argument after the program name to its option; false (the usage is to be shown) for an
// unknown option, an option without its value or a value that did not convert.
bool ParseSimOptions(int argc, char** argv, const SimOptionTable& options);

// "ADDRESS:PORT" split at its last colon; nullopt without a colon. A port that is not a number throws.
std::optional<std::pair<std::string, std::uint16_t>> SplitAddressPort(const std::string& text);

// Returns once the program is sent SIGINT or SIGTERM.
void WaitForStopSignal();

}  // namespace kav::sim
