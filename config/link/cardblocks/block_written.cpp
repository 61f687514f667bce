/*
 * Operations over the whole set of written-block flags; each flag is read or stored atomically,
 * but a loop is not, so a concurrent Set may be missed by a snapshot.
 */
#include "config/link/cardblocks/block_written.h"

namespace kav::link {

void TBlockWritten::SetAll() {
    for (auto& f : flags_)
        f.store(true);
}

void TBlockWritten::ClearAll() {
    for (auto& f : flags_)
        f.store(false);
}

TBlockFlags TBlockWritten::Snapshot() const {
    TBlockFlags out{};
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = flags_[i].load();
    return out;
}

std::array<bool, 15> TBlockWritten::SaveSelection(bool silan) const {
    std::array<bool, 15> out{};
    const TBlockFlags flags = Snapshot();
    for (std::size_t i = 0; i < flags.size(); ++i)
        out[i] = flags[i];
    // With just Flag_DPARA set and silan true, entries 2 and 11-14 are true.
    for (std::size_t i = 11; i < 15; ++i)
        out[i] = silan;
    return out;
}

}  // namespace kav::link
