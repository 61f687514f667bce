#pragma once
// The undo history of the standard grid's numbering: up to 64 states, each the grid's size and, per
// place, whether it is empty, its sending card and port, and its number. Card sizes and settings are
// not part of a state.
#include <cstdint>
#include <vector>

#include "config/model/screen/rxc_grid.h"

namespace kav::cfgwin {

struct TUndoPlace {
    bool Empty = false;
    std::uint32_t TxcOrd = 0;
    std::uint32_t TxcPortOrd = 0;
    bool Seted = false;
    std::uint32_t SetOrd = 0;
    bool operator==(const TUndoPlace&) const = default;
};

struct TUndoState {
    int rows = 0;
    int cols = 0;
    std::vector<TUndoPlace> places;  // row by row
    bool operator==(const TUndoState&) const = default;
};

TUndoState CaptureState(const cfg::TRxcGrid& grid);
// Resizes the grid to the state's size; every card takes the size given and the state's numbering.
void RestoreState(cfg::TRxcGrid& grid, const TUndoState& state, std::uint32_t width, std::uint32_t height);

class TUndoHistory {
  public:
    static constexpr int kMaxStates = 64;

    void Clear() {
        states_.clear();
        current_ = -1;
    }
    bool Empty() const { return states_.empty(); }
    int Count() const { return static_cast<int>(states_.size()); }
    int CurrentIndex() const { return current_; }

    // Drops the states after the current one and the oldest beyond 63, then appends `state`.
    void Save(TUndoState state);
    // Steps back (forward) one state; the state to restore, or null when there is none.
    const TUndoState* Undo();
    const TUndoState* Redo();

    bool CanUndo() const { return current_ > 0; }
    bool CanRedo() const { return current_ >= 0 && current_ < Count() - 1; }

  private:
    // Owned by the UI thread.
    std::vector<TUndoState> states_;
    int current_ = -1;  // -1 while empty
};

}  // namespace kav::cfgwin
