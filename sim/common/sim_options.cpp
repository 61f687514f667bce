/*
 * Takes a simulator program from its command line to its end: arguments are dispatched through a
 * table of callbacks, the serial port is announced on standard output, and the calling thread then
 * polls a flag that the signal handler sets.
 */
#include "sim/common/sim_options.h"

#include "sim/common/sim_pty_port.h"

#include <chrono>
#include <csignal>
#include <exception>
#include <iostream>
#include <thread>

namespace kav::sim {
namespace {

// Set by the signal handler, read by WaitForStopSignal; a signal handler can reach nothing else.
volatile std::sig_atomic_t gStop = 0;

void OnSignal(int) {
    gStop = 1;
}

}  // namespace

bool ParseSimOptions(int argc, char** argv, const SimOptionTable& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (const auto flag = options.flags.find(arg); flag != options.flags.end()) {
            flag->second();
            continue;
        }
        const auto option = options.values.find(arg);
        if (option == options.values.end() || i + 1 >= argc) return false;
        try {
            // Callbacks run as the arguments are read, so those before a failing one have already
            // taken effect.
            option->second(argv[++i]);
        } catch (const std::exception&) {
            return false;
        }
    }
    return true;
}

std::optional<std::pair<std::string, std::uint16_t>> SplitAddressPort(const std::string& text) {
    const auto colon = text.rfind(':');
    if (colon == std::string::npos) return std::nullopt;
    // ":5000" gives an empty address and port 5000.
    return std::pair{text.substr(0, colon), static_cast<std::uint16_t>(std::stoi(text.substr(colon + 1)))};
}

void AnnounceSerialPort(const std::string& devicePath, const std::optional<std::string>& deviceTree) {
    std::cout << "serial " << devicePath << "\n";
    if (deviceTree)
        std::cout << "port " << MakeSerialDeviceTree(*deviceTree, "ttySIM0", devicePath).string() << "\n";
}

void WaitForStopSignal(const std::function<void()>& tick) {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // Nothing clears gStop, so a later call returns at once.
    while (!gStop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // A signal may land during the sleep, so the flag is looked at again and the tick skipped.
        if (tick && !gStop) tick();
    }
}

}  // namespace kav::sim
