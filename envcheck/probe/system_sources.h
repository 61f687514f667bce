#pragma once
// Where the environment checks read the machine: every file through one root folder ("/" on a real
// machine, a fake /proc, /sys, /etc tree in the tests), and the interface addresses through a lister.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kav::envcheck {

struct InterfaceAddress {
    std::string name;  // interface name ("eth0")
    std::string ipv4;  // dotted text
    bool up = false;
    bool loopback = false;
};

struct SystemSources {
    std::filesystem::path root = "/";
    // The machine's IPv4 interface addresses in the system's order; the default asks the kernel.
    std::function<std::vector<InterfaceAddress>()> interfaceAddresses;
    // The processor architecture ("x86_64"); the default asks the kernel.
    std::string machine;

    // The sources of this machine.
    static SystemSources Local();

    // `absolute` ("/proc/meminfo") under the root.
    std::filesystem::path Path(std::string_view absolute) const;
    // A whole file, or nullopt when it cannot be read.
    std::optional<std::string> ReadText(std::string_view absolute) const;
    std::optional<std::vector<uint8_t>> ReadBytes(std::string_view absolute) const;
    // The first line of a small file (sysfs attributes), without the line end; empty when unreadable.
    std::string ReadLine(std::string_view absolute) const;
    bool Exists(std::string_view absolute) const;
    // Names of the entries of a folder, sorted; empty when it cannot be listed.
    std::vector<std::string> List(std::string_view absolute) const;
};

// Text helpers shared by the readers.
std::vector<std::string_view> SplitLines(std::string_view text);
std::string_view Trim(std::string_view text);
// "key<sep>value" lines: the trimmed value of the first line whose trimmed key is `key`.
std::optional<std::string> FieldValue(std::string_view text, std::string_view key, char separator);
// A number with two decimals ("0.00" format).
std::string FormatTwoDecimals(double value);

}  // namespace kav::envcheck
