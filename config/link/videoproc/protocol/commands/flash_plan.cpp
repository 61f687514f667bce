/*
 * Pure planning without device access: both functions cut a range into consecutive pieces that
 * cover it exactly, and a count or length of 0 gives an empty plan.
 */
#include "config/link/videoproc/protocol/commands/flash_plan.h"

#include <algorithm>

namespace kav::vp {

std::vector<QIVEraseStep> PlanFlashErase(std::uint32_t flashAddress, std::uint32_t sectorCount) {
    std::vector<QIVEraseStep> steps;
    std::uint32_t remaining = sectorCount;
    while (remaining > 0) {
        const std::uint32_t sector = flashAddress / kQIVFlashSectorSize;
        QIVEraseStep step{flashAddress, QIVEraseKind::kOneSector, 1, 0};
        // Larger steps need both alignment and enough sectors left. From sector 7 with 26 to
        // erase, the steps are 1, 8, 16 and 1, with sectorsDone 1, 9, 25 and 26.
        if (remaining >= 16 && sector % 16 == 0) {
            step.kind = QIVEraseKind::kSixteenSectors;
            step.sectors = 16;
        } else if (remaining >= 8 && sector % 8 == 0) {
            step.kind = QIVEraseKind::kEightSectors;
            step.sectors = 8;
        }
        step.sectorsDone = sectorCount - (remaining - step.sectors);
        steps.push_back(step);
        remaining -= step.sectors;
        flashAddress += step.sectors * kQIVFlashSectorSize;
    }
    return steps;
}

std::vector<QIVChunk> PlanChunks(std::uint32_t address, std::uint32_t length, std::uint32_t chunk) {
    // A chunk of 0 would never advance the offset.
    chunk = std::max<std::uint32_t>(chunk, 1);
    std::vector<QIVChunk> chunks;
    for (std::uint32_t offset = 0; offset < length; offset += chunk) {
        const std::uint32_t size = std::min(chunk, length - offset);
        chunks.push_back({address + offset, offset, size});
    }
    return chunks;
}

}  // namespace kav::vp
