#pragma once
// How a flash range is erased and written in frames: the erase steps by sector alignment and the
// write and read chunks.
#include <cstdint>
#include <vector>

#include "config/link/videoproc/protocol/commands/command_codes.h"

namespace kav::vp {

struct QIVEraseStep {
    std::uint32_t address = 0;
    QIVEraseKind kind = QIVEraseKind::kOneSector;
    std::uint32_t sectors = 1;
    std::uint32_t sectorsDone = 0;  // sectors erased once this step is done, for the progress

    bool operator==(const QIVEraseStep&) const = default;
};

// Sixteen sectors at a sector number that is a multiple of 16, eight at a multiple of 8, one
// otherwise, never more than remain.
std::vector<QIVEraseStep> PlanFlashErase(std::uint32_t flashAddress, std::uint32_t sectorCount);

struct QIVChunk {
    std::uint32_t address = 0;
    std::uint32_t offset = 0;  // into the data
    std::uint32_t length = 0;

    bool operator==(const QIVChunk&) const = default;
};
// Consecutive chunks of at most `chunk` bytes (a chunk of 0 is taken as 1).
std::vector<QIVChunk> PlanChunks(std::uint32_t address, std::uint32_t length, std::uint32_t chunk);

}  // namespace kav::vp
