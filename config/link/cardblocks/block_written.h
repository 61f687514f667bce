#pragma once
// Which receiving-card parameter blocks were written to RAM since the flags were last cleared: one
// flag per block, in the order of the save command's selection (MPARA, SPARA, DPARA, USER, GAM_R,
// GAM_G, GAM_B, STable, ETable, RSTable, RowOrder). The save steps pass all eleven, so blocks written
// by earlier requests are saved as well.
#include <array>
#include <atomic>
#include <cstddef>

#include "config/link/commands/command_primitives.h"

namespace kav::link {

enum TBlockFlag : std::size_t {
    Flag_MPARA = 0,
    Flag_SPARA = 1,
    Flag_DPARA = 2,
    Flag_USER = 3,
    Flag_GAM_R = 4,
    Flag_GAM_G = 5,
    Flag_GAM_B = 6,
    Flag_STable = 7,
    Flag_ETable = 8,
    Flag_RSTable = 9,
    Flag_RowOrder = 10,
};

// Shared by the worker thread (which sets flags) and the windows and exports (which read and clear
// them): each flag is atomic, so no lock is needed.
class TBlockWritten {
  public:
    void Set(TBlockFlag flag) { flags_[flag].store(true); }
    void Set(std::initializer_list<TBlockFlag> flags) {
        for (TBlockFlag f : flags)
            Set(f);
    }
    void SetAll();
    void Clear(TBlockFlag flag) { flags_[flag].store(false); }
    void ClearAll();
    bool Get(TBlockFlag flag) const { return flags_[flag].load(); }
    TBlockFlags Snapshot() const;
    // The fifteen flags of a save: the eleven, then blocks 11-14 (the Silan data) as `silan` says.
    std::array<bool, 15> SaveSelection(bool silan) const;

  private:
    std::array<std::atomic<bool>, 11> flags_{};
};

}  // namespace kav::link
