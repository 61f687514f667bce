/*
 * Holds the state behind the dialog and writes the finished card into the screen's list. SetInput
 * picks the screen and, when modifying, the card; Show prepares the boxes; Ok copies the boxes and
 * the pressed buttons into the card. card_ points either at pending_, which this class owns, or at
 * a card owned by the screen, so it has to be set anew whenever pending_ is replaced or released.
 * A null card_ means there is nothing to edit, and Ok then just lets the dialog close.
 */
#include "config/windows/rxcparameters/rxc_parameters_presenter.h"

#include <algorithm>

#include "config/model/scan/scan_library.h"
#include "config/model/screen/copy_screens.h"
#include "config/model/screen/rxc_card_layout.h"
#include "config/model/screen/rxc_doors.h"
#include "config/model/screen/rxc_grid.h"
#include "platform/win/gettext.h"

namespace kav::cfgwin {

TRxcParametersPresenter::TRxcParametersPresenter(cfg::TTx& tx, win::Prompter& prompter,
                                                 TComplexListHost& host, cfg::PortCountLookup portCount)
    : tx_(tx), prompter_(prompter), host_(host), portCount_(std::move(portCount)) {}

void TRxcParametersPresenter::SetInput(TRxcParametersInput input) {
    // Comes first because Screen() looks up the screen through input_.screenIndex. A row outside
    // the list leaves card_ null.
    input_ = std::move(input);
    pending_.reset();
    card_ = nullptr;
    if (input_.mode == TEditMode::Modi_Mode && input_.rxcOrd >= 0 && input_.rxcOrd < Screen().RxcCount()) {
        card_ = &Screen().GetRxc(input_.rxcOrd);
        boxes_ = {card_->SetOrd, card_->X, card_->Y, card_->Width, card_->Height};
    }
}

int TRxcParametersPresenter::TxcButtons() const {
    return std::clamp(tx_.TxcCount(), 0, 4);
}

// A value outside 0 to 3 leaves the earlier choice alone. The port button count changes only if
// the send card exists and the lookup knows its type; a count of 6 is cut to 4, the number of
// buttons there are.
void TRxcParametersPresenter::SetTxcAndPortButtonStatus(int txc, int port) {
    if (txc >= 0 && txc <= 3) {
        txcDown_ = txc;
        if (txc < tx_.TxcCount() && portCount_) {
            if (const auto count = portCount_(tx_.GetTxc(txc).Control_Type))
                portButtons_ = std::clamp(*count, 0, 4);
        }
    }
    if (port >= 0 && port <= 3) portDown_ = port;
}

// No choice, or one outside 1 to 3, becomes 0, and that fallback is also stored as the pressed
// button.
std::pair<std::uint32_t, std::uint32_t> TRxcParametersPresenter::GetTxcAndPortOrd() {
    if (!txcDown_ || *txcDown_ < 1 || *txcDown_ > 3) txcDown_ = 0;
    if (!portDown_ || *portDown_ < 1 || *portDown_ > 3) portDown_ = 0;
    return {static_cast<std::uint32_t>(*txcDown_), static_cast<std::uint32_t>(*portDown_)};
}

std::unique_ptr<cfg::TRxc> TRxcParametersPresenter::NewCard() const {
    auto card = std::make_unique<cfg::TRxc>();
    cfg::TakeScreenDefaults(*card, Screen());
    return card;
}

void TRxcParametersPresenter::Show() {
    if (input_.mode == TEditMode::Add_Mode) {
        const cfg::TScreen& screen = Screen();
        const int own = screen.ScreenRxcCount();
        if (own > 0) {
            // own counts the screen's own cards, so this index relies on their standing before the
            // copy-screen cards in the list.
            const cfg::TRxc& last = screen.GetRxc(own - 1);
            boxes_ = {input_.rxcNo, last.X, last.Y, last.Width, last.Height};
        } else {
            boxes_ = {input_.rxcNo, 0, 0, 128, 96};
        }
        pending_ = NewCard();
        card_ = pending_.get();
    } else if (card_ != nullptr) {
        // The number is not set here; it still holds what SetInput took from the card.
        boxes_.x = card_->X;
        boxes_.y = card_->Y;
        boxes_.width = card_->Width;
        boxes_.height = card_->Height;
    }
}

bool TRxcParametersPresenter::LeaveSizeBox(bool width) {
    if (card_ == nullptr) return true;
    const cfg::TLoadCheck check =
        cfg::CheckCardLoad(*card_, Screen().RouteSeq, boxes_.width, boxes_.height, input_.scan,
                           width ? cfg::TLoadPreference::Width : cfg::TLoadPreference::Height);
    // Only code 4 refuses the size; any other result lets the focus move on.
    if (check.code != 4) return true;
    prompter_.Ask({check.text, win::_("Prompt"), win::PromptButtons::Ok, win::PromptIcon::Error});
    return false;
}

bool TRxcParametersPresenter::CheckDataGroupExpansion() {
    // A horizontal cascade puts the card height to the test, any other route the width.
    const bool horizontal = cfg::HorizontalCascade(Screen().RouteSeq);
    if (cfg::SizeSuitsRowsPerChn(horizontal ? boxes_.height : boxes_.width,
                                 cfg::ModuleRowsPerChannel(input_.scan)))
        return true;
    const std::string text = horizontal
                                 ? win::_("Receive card height not divisible by number of scanning lines,")
                                 : win::_("Receive card width not divisible by number of scanning lines,");
    prompter_.Ask({text + win::_(" Please reset!"), "", win::PromptButtons::Ok, win::PromptIcon::Warning});
    return false;
}

void TRxcParametersPresenter::ApplyChannelMapping(const cfg::TRxc& copy, bool applyAll) {
    if (card_ == nullptr) return;
    cfg::TScreen& screen = Screen();
    if (applyAll) {
        for (int i = 0; i < screen.RxcCount(); ++i)
            cfg::CopyCardLayout(screen.GetRxc(i), copy);
        // Cards created later by NewCard start from these defaults, so they get the new layout
        // too.
        cfg::CopyLayoutToScreenDefaults(screen, copy);
    }
    // The card may be the pending one, which is not in the list yet.
    cfg::CopyCardLayout(*card_, copy);
    // Computed after the layout copy because it depends on the card's new layout. The load limits
    // the side along the cascade, and the other side may go up to 1024.
    const std::uint32_t load = cfg::CalcRxcMaxWidth(*card_, screen.ModuleType);
    if (cfg::HorizontalCascade(screen.RouteSeq)) {
        input_.maxWidth = load;
        input_.maxHeight = 1024;
    } else {
        input_.maxWidth = 1024;
        input_.maxHeight = load;
    }
}

bool TRxcParametersPresenter::Ok() {
    if (card_ == nullptr) return true;
    cfg::TScreen& screen = Screen();
    // The copies go before the list changes, so a new card lands behind the screen's own cards.
    // ExpandCopyScreens rebuilds them below from the updated list.
    cfg::DropCopyScreenCards(screen);
    const auto [txc, port] =
        tx_.Tx_Mode == cfg::Nic_Mode ? std::pair<std::uint32_t, std::uint32_t>{0, 0} : GetTxcAndPortOrd();
    cfg::TRxc& card = *card_;
    card.Seted = true;
    card.TxcOrd = txc;
    card.TxcPortOrd = port;
    card.X = boxes_.x;
    card.Y = boxes_.y;
    card.Width = std::max<std::uint32_t>(boxes_.width, 8);
    card.Height = std::max<std::uint32_t>(boxes_.height, 4);
    card.SetOrd = boxes_.no;
    bool close = false;
    if (input_.mode == TEditMode::Add_Mode) {
        // Ownership passes to the list, while card still refers to the same object for the
        // callback below.
        screen.AddRxc(std::move(pending_));
        host_.Complex_AddRxcGrid(card);
        ++input_.rxcNo;
        boxes_.no = input_.rxcNo;
        // A fresh card has to be ready at once, because the dialog stays open for the next OK.
        pending_ = NewCard();
        card_ = pending_.get();
    } else {
        host_.Complex_ModiRxcGrid(input_.rxcOrd, card);
        close = true;
    }
    cfg::ExpandCopyScreens(screen, tx_);
    // Comes last, so that the page is repainted with the copies already in place.
    host_.ConnectionChanged();
    return close;
}

// Both are cleared together, or card_ would point at a freed card. Cards already added belong to
// the screen and stay.
void TRxcParametersPresenter::Close() {
    pending_.reset();
    card_ = nullptr;
}

}  // namespace kav::cfgwin
