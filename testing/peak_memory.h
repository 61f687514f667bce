#pragma once
// The most resident memory this process has held so far, for tests that bound what a hostile input
// may cost.
#include <sys/resource.h>

#include <cstdint>

namespace kav::testing {

inline std::uint64_t PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::uint64_t>(usage.ru_maxrss) / 1024;  // kilobytes on Linux
}

}  // namespace kav::testing
