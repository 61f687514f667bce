#pragma once
// The command line of a simulator program and its life until it is told to stop.
#include <cstdint>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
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

// A command line that asks for something the program cannot do: the usage is to be shown.
class SimUsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The endpoint an "ADDRESS:PORT" option asks for, announced on standard output as
// "<name> ADDRESS:PORT" with the port it took; null without the option. Throws SimUsageError for a
// value without a colon.
template <class Endpoint, class Device>
std::unique_ptr<Endpoint> OpenAddressEndpoint(Device& device, const std::optional<std::string>& option,
                                              std::string_view name) {
    if (!option) return nullptr;
    const auto where = SplitAddressPort(*option);
    if (!where) throw SimUsageError(std::string(name));
    auto endpoint = std::make_unique<Endpoint>(device, where->first, where->second);
    std::cout << name << ' ' << where->first << ":" << endpoint->Port() << "\n";
    return endpoint;
}

// Announces the serial line's device ("serial PATH") and, with `deviceTree`, makes the port tree there
// and announces its port ("port PATH").
void AnnounceSerialPort(const std::string& devicePath, const std::optional<std::string>& deviceTree);

// Returns once the program is sent SIGINT or SIGTERM; until then `tick` (when given) runs every tenth
// of a second on the calling thread.
void WaitForStopSignal(const std::function<void()>& tick = {});

}  // namespace kav::sim
