/*
 * Keeps a screen's receiving cards as a rectangular grid and edits the chain of numbers along a
 * sending card's port. LoadFromScreen copies the screen's own cards in, the editing methods change
 * those copies, and WriteToScreen replaces the screen's card list, so the screen sees no edit
 * before that last step. Seted, Empty, TxcOrd and TxcPortOrd together decide whether a card
 * belongs to a port's chain, with OnPort as the shared test, and SetOrd is its position there.
 */
#include "config/model/screen/rxc_grid.h"

#include <algorithm>

#include "config/model/screen/copy_screens.h"

namespace kav::cfg {

namespace {

bool OnPort(const TRxc& card, TTxcPort port) {
    return card.Seted && !card.Empty && card.TxcOrd == port.txc && card.TxcPortOrd == port.port;
}

}  // namespace

TRxc& TRxcGrid::At(int row, int col) {
    if (!Contains(row, col)) throw cfg::EListError(static_cast<std::int64_t>(row) * cols_ + col);
    return *cards_[static_cast<std::size_t>(row * cols_ + col)];
}

const TRxc& TRxcGrid::At(int row, int col) const {
    if (!Contains(row, col)) throw cfg::EListError(static_cast<std::int64_t>(row) * cols_ + col);
    return *cards_[static_cast<std::size_t>(row * cols_ + col)];
}

// A card's slot depends on the column count, so cards move into a new vector, and the old rows_
// and cols_ must stay in force until the loop ends. Growing 2x3 to 3x4 moves card (1, 0) from slot
// 3 to slot 4.
void TRxcGrid::Resize(int rows, int cols) {
    rows = std::max(rows, 0);
    cols = std::max(cols, 0);
    std::vector<std::unique_ptr<TRxc>> cards(static_cast<std::size_t>(rows * cols));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            auto& slot = cards[static_cast<std::size_t>(r * cols + c)];
            if (Contains(r, c))
                slot = std::move(cards_[static_cast<std::size_t>(r * cols_ + c)]);
            else
                slot = std::make_unique<TRxc>();
        }
    }
    cards_ = std::move(cards);
    rows_ = rows;
    cols_ = cols;
}

void TRxcGrid::SetAllSizes(std::uint32_t width, std::uint32_t height) {
    for (auto& card : cards_) {
        card->Width = width;
        card->Height = height;
    }
}

void TRxcGrid::LoadFromScreen(const TScreen& screen) {
    cards_.clear();
    rows_ = cols_ = 0;
    Resize(static_cast<int>(screen.RowCount), static_cast<int>(screen.ColCount));
    // Own cards are taken from the front of the list, so they must precede the copy-screen cards,
    // as WriteToScreen arranges.
    const int own = screen.ScreenRxcCount();
    for (int i = 0; i < rows_ * cols_ && i < own; ++i)
        cards_[static_cast<std::size_t>(i)]->Assign(screen.GetRxc(i));
}

void TRxcGrid::WriteToScreen(TScreen& screen, const TTx& tx) const {
    screen.ClearRxc();
    for (const auto& card : cards_) {
        auto copy = std::make_unique<TRxc>();
        copy->Assign(*card);
        copy->CopyScreenOrd = 0;
        screen.AddRxc(std::move(copy));
    }
    cfg::ExpandCopyScreens(screen, tx);
}

// Uses the largest number, not the count, so a gap causes no duplicate: 1, 2 and 5 give 6, and an
// unused port gives 1.
std::uint32_t TRxcGrid::NextSetOrd(TTxcPort port) const {
    std::uint32_t largest = 0;
    for (const auto& card : cards_)
        if (OnPort(*card, port)) largest = std::max(largest, card->SetOrd);
    return largest + 1;
}

std::vector<TGridPlace> TRxcGrid::PortPlaces(TTxcPort port) const {
    std::vector<TGridPlace> places;
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c)
            if (OnPort(At(r, c), port)) places.push_back({r, c});
    return places;
}

bool TRxcGrid::NumberCard(TGridPlace place, TTxcPort port, const TScreen& screen, std::uint32_t width,
                          std::uint32_t height) {
    TRxc& card = At(place);
    if (card.Seted) return false;
    card.SetOrd = NextSetOrd(port);
    card.TxcOrd = port.txc;
    card.TxcPortOrd = port.port;
    TakeScreenDefaults(card, screen);
    card.Width = width;
    card.Height = height;
    card.Seted = true;
    return true;
}

// With cards 1 to 4 on a port, emptying card 2 turns 3 and 4 into 2 and 3. The shift runs before
// the card's own number is cleared because it compares against it.
void TRxcGrid::MarkEmpty(TGridPlace place) {
    TRxc& card = At(place);
    if (card.Seted && !card.Empty) {
        const TTxcPort port{card.TxcOrd, card.TxcPortOrd};
        for (auto& other : cards_)
            if (other.get() != &card && OnPort(*other, port) && other->SetOrd >= card.SetOrd) --other->SetOrd;
    }
    card.Empty = true;
    card.Seted = false;
    card.SetOrd = 0;
}

bool TRxcGrid::CutCable(TGridPlace place) {
    const TRxc& cut = At(place);
    if (!cut.Seted || cut.Empty) return false;
    const TTxcPort port{cut.TxcOrd, cut.TxcPortOrd};
    // Copied because cut refers to a card in the grid whose SetOrd the loop sets to 0 on the way;
    // comparing against that 0 would then match every card left on the port.
    const std::uint32_t from = cut.SetOrd;
    for (auto& card : cards_) {
        if (OnPort(*card, port) && card->SetOrd >= from) {
            card->Seted = false;
            card->SetOrd = 0;
        }
    }
    return true;
}

void TRxcGrid::ClearNumbers() {
    for (auto& card : cards_) {
        if (card->Empty) continue;
        card->Seted = false;
        card->SetOrd = 0;
    }
}

void TakeScreenDefaults(TRxc& card, const TScreen& screen) {
    card.DoorNum = screen.def_DoorNum;
    card.ChEx_Controller = screen.def_ChEx_Controller;
    card.OutputCount = screen.def_OutputCount;
    card.DataGroupCount = screen.def_DataGroupCount;
    card.Rxc_ChMuxGUI = screen.def_Rxc_ChMuxGUI;
    card.GroupReverseOrd = screen.def_GroupReverseOrd;
    card.Rxc_ChMux().Assign(screen.def_Rxc_ChMux());
    card.ClearRxc_Door();
    for (int i = 0; i < screen.def_Rxc_DoorCount(); ++i) {
        auto door = std::make_unique<TRxc_Door>();
        door->Assign(screen.Getdef_Rxc_Door(i));
        card.AddRxc_Door(std::move(door));
    }
}

// Deletes from the end until the counts agree, which relies on the own cards standing first.
void DropCopyScreenCards(TScreen& screen) {
    while (screen.RxcCount() > screen.ScreenRxcCount())
        screen.DeleteRxc(screen.RxcCount() - 1);
}

}  // namespace kav::cfg
