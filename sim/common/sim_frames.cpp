/*
 * Finds the end of the first frame by feeding bytes singly, so that whatever follows it stays
 * pending for the next call.
 */
#include "sim/common/sim_frames.h"

#include <cstddef>

namespace kav::sim {

bool TakeFrame(std::vector<std::uint8_t>& pending, link::FrameAssembler& assembler,
               std::vector<std::uint8_t>& frame) {
    // A call that finds no end leaves its bytes pending, and the next call feeds them again from
    // the start.
    assembler.Reset();
    std::size_t used = 0;
    bool ended = false;
    for (; used < pending.size() && !ended; ++used)
        ended = assembler.Feed(std::span(pending).subspan(used, 1));
    if (!ended) return false;
    frame = link::UnescapeSerialBytes(assembler.Frame());
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(used));
    return true;
}

}  // namespace kav::sim
