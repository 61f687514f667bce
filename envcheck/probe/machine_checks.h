#pragma once
// The machine's operating system, processor and memory, read from /etc/os-release, /proc/cpuinfo,
// the cpufreq folder and /proc/meminfo.
#include <string>

#include "envcheck/probe/system_sources.h"

namespace kav::envcheck {

// "<PRETTY_NAME> <machine>  <kernel release>", e.g. "Debian GNU/Linux 12 (bookworm) x86_64  6.1.0-18-amd64";
// "Linux" stands for the name when no os-release file is readable.
std::string OperatingSystemText(const SystemSources& sources);
// The distribution's own name (PRETTY_NAME), or "Linux".
std::string OperatingSystemName(const SystemSources& sources);

struct ProcessorInfo {
    std::string name;      // "model name" of the first processor; empty when the kernel gives none
    int logicalCount = 0;  // processors the kernel lists
    double ghz = 0;        // highest clock rate of processor 0, two decimals; 0 when unknown
};

// cpuinfo_max_freq of cpu0 when the cpufreq folder has it, else the first "cpu MHz" of /proc/cpuinfo.
ProcessorInfo ReadProcessorInfo(const SystemSources& sources);

// Total physical memory (MemTotal) in MB, rounded; 0 when unreadable.
int PhysicalMemoryMB(const SystemSources& sources);

}  // namespace kav::envcheck
