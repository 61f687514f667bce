#pragma once
// The standard grid of a screen's receiving cards: rows from the top and columns from the left (front
// view), one card per place, and what the connection editor does to the numbering of its cards:
// manual numbering along a sending card's port, empty places, cutting a port's cable, and writing
// the grid back into the screen's card list. No widgets; indexes are 0-based.
#include <cstdint>
#include <memory>
#include <vector>

#include "config/model/screen/tx.h"

namespace kav::cfg {

// A place of the grid.
struct TGridPlace {
    int row = 0;
    int col = 0;
    bool operator==(const TGridPlace&) const = default;
};

// A sending card and one of its ports (0-based).
struct TTxcPort {
    std::uint32_t txc = 0;
    std::uint32_t port = 0;
    bool operator==(const TTxcPort&) const = default;
};

class TRxcGrid {
  public:
    int RowCount() const { return rows_; }
    int ColCount() const { return cols_; }
    bool Contains(int row, int col) const { return row >= 0 && row < rows_ && col >= 0 && col < cols_; }
    TRxc& At(int row, int col);
    const TRxc& At(int row, int col) const;
    TRxc& At(TGridPlace p) { return At(p.row, p.col); }
    const TRxc& At(TGridPlace p) const { return At(p.row, p.col); }

    // Resizes to rows x cols: cards outside are freed, missing places get new cards; the cards that
    // stay keep everything.
    void Resize(int rows, int cols);
    // Every card takes this size.
    void SetAllSizes(std::uint32_t width, std::uint32_t height);

    // Made anew from the screen's standard grid: RowCount x ColCount places, place (r, c) a copy of
    // own card r x ColCount + c when the screen has that many own cards, else a new card.
    void LoadFromScreen(const TScreen& screen);
    // The screen's card list becomes a copy of every card, row by row (CopyScreenOrd 0), followed by
    // the copy-screen cards.
    void WriteToScreen(TScreen& screen, const TTx& tx) const;

    // 1 + the largest number among the numbered, non-empty cards of the port.
    std::uint32_t NextSetOrd(TTxcPort port) const;
    // The places of the numbered, non-empty cards of the port.
    std::vector<TGridPlace> PortPlaces(TTxcPort port) const;

    // Manual routing of an unnumbered card: the next number of `port`, the screen's default card
    // settings and the size given. Nothing for a numbered card; true when the card was numbered now.
    bool NumberCard(TGridPlace place, TTxcPort port, const TScreen& screen, std::uint32_t width,
                    std::uint32_t height);
    // Marks the place empty; when it was numbered the later cards of its port move up one number.
    void MarkEmpty(TGridPlace place);
    // Every numbered, non-empty card of the place's port whose number is not below the place's loses
    // its number. Nothing when the place is not numbered.
    bool CutCable(TGridPlace place);
    // Every non-empty card loses its number.
    void ClearNumbers();

  private:
    // Owned by the UI thread (the connection editor).
    int rows_ = 0;
    int cols_ = 0;
    std::vector<std::unique_ptr<TRxc>> cards_;  // row by row
};

// The screen's default card settings (doors, counts, modes and map) given to a card.
void TakeScreenDefaults(TRxc& card, const TScreen& screen);
// Drops every card beyond the screen's own cards (the copy-screen cards).
void DropCopyScreenCards(TScreen& screen);

}  // namespace kav::cfg
