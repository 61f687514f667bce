/*
 * Finds serial ports in sysfs and sorts out those unfit for a controller. ListUsableComPorts takes
 * the sorted list from ListComPorts, has ProbeComPorts write a fixed pattern to each port except a
 * skipped one, and drops the ports named in EchoList. That list is one string, joined with ";" by
 * the probe and split again by the caller, so the separator must stay the same on both sides.
 */
#include "config/link/transport/serial_ports.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <set>
#include <system_error>

#include "config/link/transport/serial_device.h"

namespace kav::link {
namespace {

constexpr std::array<uint8_t, 4> kProbeBytes = {0x01, 0x02, 0xFE, 0xFF};
constexpr uint32_t kProbeBaud = 57600;
constexpr auto kProbeWait = std::chrono::milliseconds(100);
constexpr auto kProbePoll = std::chrono::milliseconds(10);

std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// A missing or unreadable "type" file gives false, so the port stays in the list; just a value
// read as 0 drops it.
bool IsPlaceholderPort(const std::filesystem::path& entry) {
    std::ifstream type(entry / "type");
    int value = -1;
    return type && (type >> value) && value == 0;
}

// True when the port answered the probe with the probe bytes themselves.
bool Echoes(const UniqueFd& fd, win::Clock& clock) {
    if (::write(fd.get(), kProbeBytes.data(), kProbeBytes.size()) !=
        static_cast<ssize_t>(kProbeBytes.size())) {
        throw std::system_error(errno, std::generic_category(), "probe write");
    }
    std::vector<uint8_t> answer;
    const auto deadline = clock.Steady() + kProbeWait;
    // The read comes before the deadline check, so bytes that arrive during the last 10 ms sleep
    // still count.
    while (true) {
        if (!ReadSerialAvailable(fd, answer))
            throw std::system_error(errno, std::generic_category(), "probe read");
        if (answer.size() >= kProbeBytes.size() || clock.Steady() >= deadline) break;
        clock.SleepFor(kProbePoll);
    }
    // The four-iterator form compares lengths too: silence is no echo, and neither are the probe
    // bytes followed by a fifth byte.
    return std::equal(answer.begin(), answer.end(), kProbeBytes.begin(), kProbeBytes.end());
}

}  // namespace

std::vector<std::string> ListComPorts(const std::filesystem::path& sysfsRoot,
                                      const std::filesystem::path& devRoot) {
    std::vector<std::string> ports;
    std::error_code ec;
    // With the error code passed in, a missing sysfsRoot gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(sysfsRoot, ec)) {
        if (!std::filesystem::exists(entry.path() / "device", ec)) continue;
        if (IsPlaceholderPort(entry.path())) continue;
        ports.push_back((devRoot / entry.path().filename()).string());
    }
    // Directory order is unspecified. Text order puts ttyS10 before ttyS2.
    std::sort(ports.begin(), ports.end());
    return ports;
}

ProbeResult ProbeComPorts(const std::vector<std::string>& ports, bool skipOne, const std::string& skipPort,
                          win::Clock& clock) {
    ProbeResult result;
    for (const auto& port : ports) {
        if (skipOne && Trim(port) == Trim(skipPort)) {
            if (result.FirstFree.empty()) result.FirstFree = port;
            continue;
        }
        // Starts as true so that a port that cannot be opened lands in EchoList without a branch
        // of its own.
        bool echoed = true;
        try {
            const UniqueFd fd = OpenSerialDevice(port, kProbeBaud);
            if (fd) echoed = Echoes(fd, clock);
        } catch (const std::system_error&) {
            echoed = true;
        }
        if (echoed) {
            result.EchoList += port + ";";
        } else if (result.FirstFree.empty()) {
            result.FirstFree = port;
        }
    }
    return result;
}

std::vector<std::string> ListUsableComPorts(bool skipOne, const std::string& skipPort, win::Clock& clock,
                                            const std::filesystem::path& sysfsRoot,
                                            const std::filesystem::path& devRoot) {
    const auto ports = ListComPorts(sysfsRoot, devRoot);
    const auto probe = ProbeComPorts(ports, skipOne, skipPort, clock);
    std::set<std::string> echoing;
    std::size_t start = 0;
    // For "a;b;" this takes "a" from 0 to 1, then "b" from 2 to 3, and stops when no ";" follows
    // position 4.
    for (std::size_t end; (end = probe.EchoList.find(';', start)) != std::string::npos; start = end + 1) {
        echoing.insert(probe.EchoList.substr(start, end - start));
    }
    std::vector<std::string> usable;
    for (const auto& port : ports) {
        if (!echoing.contains(port)) usable.push_back(port);
    }
    return usable;
}

}  // namespace kav::link
