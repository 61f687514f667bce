#pragma once
// The PC's serial ports: listed from sysfs, and probed to leave out ports that echo what they are
// sent (a loop-back plug or a modem in echo mode is no controller).
#include <filesystem>
#include <string>
#include <vector>

#include "platform/win/clock.h"

namespace kav::link {

inline const std::filesystem::path kSysClassTty = "/sys/class/tty";
inline const std::filesystem::path kDevRoot = "/dev";

// Device paths of the serial ports: the entries of `sysfsRoot` backed by a device (placeholder 8250
// ports whose "type" is 0 are left out), as `devRoot`/name, sorted as text.
std::vector<std::string> ListComPorts(const std::filesystem::path& sysfsRoot = kSysClassTty,
                                      const std::filesystem::path& devRoot = kDevRoot);

struct ProbeResult {
    std::string EchoList;   // names of ports that echoed or failed, each followed by ";"
    std::string FirstFree;  // the first port that did not echo (or the skipped port)
};

// Opens every port at 57600 baud, writes 01 02 FE FF and reads the answer for a short while; a port
// that answers with exactly those bytes, or cannot be opened, goes to EchoList. With skipOne the port
// named `skipPort` is not probed (a caller keeps it open) and counts as free.
ProbeResult ProbeComPorts(const std::vector<std::string>& ports, bool skipOne, const std::string& skipPort,
                          win::Clock& clock);

// The listed ports less those in the probe's EchoList, in list order.
std::vector<std::string> ListUsableComPorts(bool skipOne, const std::string& skipPort, win::Clock& clock,
                                            const std::filesystem::path& sysfsRoot = kSysClassTty,
                                            const std::filesystem::path& devRoot = kDevRoot);

}  // namespace kav::link
