/*
 * Turns the kernel's and the distribution's text files into the operating system line, the
 * processor record and the memory size. Every file is read through the SystemSources passed in, so
 * a fake root works like a real machine. The functions share no state and read their files afresh
 * on each call, so their order is free. An unreadable source is no error: the result falls back to
 * another file, to "Linux", to zero or to an empty name.
 */
#include "envcheck/probe/machine_checks.h"

#include <cmath>
#include <cstdlib>

namespace kav::envcheck {
namespace {

// Strips one pair of quotes, and only when both ends carry the same one; the size test keeps a
// lone quote character from matching itself.
std::string Unquote(std::string value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return value;
}

double RoundTwoDecimals(double value) {
    return std::round(value * 100.0) / 100.0;
}

}  // namespace

std::string OperatingSystemName(const SystemSources& sources) {
    for (const char* file : {"/etc/os-release", "/usr/lib/os-release"}) {
        auto text = sources.ReadText(file);
        if (!text) continue;
        // A value that is empty once unquoted counts as missing, so NAME and then the second file
        // get their turn.
        if (auto pretty = FieldValue(*text, "PRETTY_NAME", '='); pretty && !Unquote(*pretty).empty())
            return Unquote(*pretty);
        if (auto name = FieldValue(*text, "NAME", '='); name && !Unquote(*name).empty())
            return Unquote(*name);
    }
    return "Linux";
}

std::string OperatingSystemText(const SystemSources& sources) {
    std::string text = OperatingSystemName(sources);
    if (!sources.machine.empty()) text += " " + sources.machine;
    const std::string release = sources.ReadLine("/proc/sys/kernel/osrelease");
    if (!release.empty()) text += "  " + release;
    return text;
}

ProcessorInfo ReadProcessorInfo(const SystemSources& sources) {
    ProcessorInfo info;
    double cpuinfoMhz = 0;
    if (auto text = sources.ReadText("/proc/cpuinfo")) {
        for (std::string_view line : SplitLines(*text)) {
            const auto colon = line.find(':');
            if (colon == std::string_view::npos) continue;
            const std::string_view key = Trim(line.substr(0, colon));
            const std::string_view value = Trim(line.substr(colon + 1));
            if (key == "processor") {
                ++info.logicalCount;
            } else if (key == "model name" && info.name.empty()) {
                info.name = std::string(value);
            } else if (key == "cpu MHz" && cpuinfoMhz == 0) {
                cpuinfoMhz = std::strtod(std::string(value).c_str(), nullptr);
            }
        }
    }
    const std::string maxKHz = sources.ReadLine("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    const double khz = maxKHz.empty() ? 0 : std::strtod(maxKHz.c_str(), nullptr);
    // The cpufreq value is in kHz and the cpuinfo one in MHz: 4100000 gives 4.1, and without it
    // 800.000 gives 0.8.
    info.ghz = RoundTwoDecimals(khz > 0 ? khz / 1e6 : cpuinfoMhz / 1e3);
    return info;
}

int PhysicalMemoryMB(const SystemSources& sources) {
    auto text = sources.ReadText("/proc/meminfo");
    if (!text) return 0;
    auto total = FieldValue(*text, "MemTotal", ':');  // "16318112 kB"
    if (!total) return 0;
    // strtod stops at the blank before "kB"; 16318112 / 1024 = 15935.66 is rounded to 15936.
    const double kb = std::strtod(total->c_str(), nullptr);
    return static_cast<int>(std::lround(kb / 1024.0));
}

}  // namespace kav::envcheck
