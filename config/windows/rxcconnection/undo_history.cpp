/*
 * Copies the numbering of a grid's cards into a flat list of places and back, and keeps such
 * states in a line with a cursor. Save appends a state and points the cursor at it. Undo and Redo
 * move the cursor and hand out a state, which the caller applies with RestoreState.
 */
#include "config/windows/rxcconnection/undo_history.h"

namespace kav::cfgwin {

TUndoState CaptureState(const cfg::TRxcGrid& grid) {
    TUndoState state{grid.RowCount(), grid.ColCount(), {}};
    state.places.reserve(static_cast<std::size_t>(state.rows * state.cols));
    for (int r = 0; r < state.rows; ++r) {
        for (int c = 0; c < state.cols; ++c) {
            const cfg::TRxc& card = grid.At(r, c);
            state.places.push_back({card.Empty, card.TxcOrd, card.TxcPortOrd, card.Seted, card.SetOrd});
        }
    }
    return state;
}

void RestoreState(cfg::TRxcGrid& grid, const TUndoState& state, std::uint32_t width, std::uint32_t height) {
    grid.Resize(state.rows, state.cols);
    for (int r = 0; r < state.rows; ++r) {
        for (int c = 0; c < state.cols; ++c) {
            const std::size_t i = static_cast<std::size_t>(r * state.cols + c);
            if (i >= state.places.size()) continue;
            const TUndoPlace& p = state.places[i];
            cfg::TRxc& card = grid.At(r, c);
            card.Width = width;
            card.Height = height;
            card.TxcOrd = p.TxcOrd;
            card.TxcPortOrd = p.TxcPortOrd;
            card.Empty = p.Empty;
            card.Seted = p.Seted;
            card.SetOrd = p.SetOrd;
        }
    }
}

void TUndoHistory::Save(TUndoState state) {
    // Saving after an undo ends the redo branch: with five states and the cursor at 1, states 2 to
    // 4 go.
    if (current_ + 1 < Count()) states_.erase(states_.begin() + (current_ + 1), states_.end());
    // Leaves at most 63 so the push ends at 64; erasing at the front shifts the indexes, hence
    // current_ is set anew from the count.
    while (Count() > kMaxStates - 1)
        states_.erase(states_.begin());
    states_.push_back(std::move(state));
    current_ = Count() - 1;
}

const TUndoState* TUndoHistory::Undo() {
    if (!CanUndo()) return nullptr;
    --current_;
    // Points into states_, so the next Save or Clear can invalidate it.
    return &states_[static_cast<std::size_t>(current_)];
}

const TUndoState* TUndoHistory::Redo() {
    if (!CanRedo()) return nullptr;
    ++current_;
    return &states_[static_cast<std::size_t>(current_)];
}

}  // namespace kav::cfgwin
