/*
 * Keeps the edited state of one screen's receiving-card connection and turns page events into
 * changes, load checks and send requests. In the standard connection edits go to grid_, and
 * RebuildScreenList then writes the grid into the screen's card list; in the complex connection
 * that list is edited directly. InitFrameInfo picks the screen and resets the scan object, limits,
 * selection and undo history that the other methods read. The loads bring the list up to date,
 * place or validate the cards, and end in QueueScreenRequest, which hands a request to the worker
 * when the link is free.
 */
#include "config/windows/rxcconnection/rxc_connection_presenter.h"

#include <algorithm>
#include <cmath>

#include "config/link/screencheck/screen_validation.h"
#include "config/link/screensend/screen_requests.h"
#include "config/model/scan/scan_library.h"
#include "config/model/screen/copy_screens.h"
#include "config/model/screen/format_text.h"
#include "config/model/screen/rxc_doors.h"
#include "config/model/screen/rxc_load.h"
#include "platform/win/gettext.h"

namespace kav::cfgwin {

namespace {

// Kept as the untranslated key; Warn and AskOkCancel pass it through win::_ each time they prompt.
const char* const kCaption = "Prompt";

}  // namespace

TRxcConnectionPresenter::TRxcConnectionPresenter(TRxcConnectionDeps deps) : deps_(std::move(deps)) {}

void TRxcConnectionPresenter::InitFrameInfo(int screenIndex) {
    curTxc_ = curPort_ = 0;
    sameWidth_ = sameHeight_ = true;
    screenIndex_ = screenIndex;
    selected_.reset();
    selectedRow_ = -1;
    // Needed before the grid or list is shown: SelectRow below runs a load check that reads
    // scanObj_.
    scanObj_ = cfg::ScreenScanObj(deps_.scanLibrary, Screen());
    limits_ = cfg::ScreenSizeLimits(Screen());
    check_ = {};
    if (Standard()) {
        ShowStandardGrid();
    } else {
        selectedRow_ = Screen().ScreenRxcCount() > 0 ? 0 : -1;
        SelectRow(selectedRow_);
    }
    RebuildScreenList();
    // Steps recorded for the previous screen must not be restored onto this one.
    history_.Clear();
}

bool TRxcConnectionPresenter::ShowPortMenu() const {
    return deps_.tx.TxcArea_Custom && (Mode() == cfg::Sync_Mode || Mode() == cfg::QIV_Mode);
}

bool TRxcConnectionPresenter::ShowSkip() const {
    return deps_.tx.TxcArea_Custom;
}

std::vector<cfg::MenuItemData> TRxcConnectionPresenter::PortMenu() const {
    if (deps_.portCount) return cfg::BuildTxcPortMenu(deps_.tx, deps_.portCount);
    return cfg::BuildTxcPortMenu(deps_.tx);
}

std::vector<cfg::MenuItemData> TRxcConnectionPresenter::CopyScreenMenu() const {
    return cfg::BuildCopyScreenMenu(Screen());
}

// Falls back to 4 when the current sender lies outside the configuration, when there is no
// portCount callback, or when the callback gives no value. The clamp fits the result to the page's
// four port buttons: 2 stays 2, 16 becomes 4.
int TRxcConnectionPresenter::PortButtonCount() const {
    if (static_cast<int>(curTxc_) >= deps_.tx.TxcCount()) return 4;
    const auto count = deps_.portCount
                           ? deps_.portCount(deps_.tx.GetTxc(static_cast<int>(curTxc_)).Control_Type)
                           : std::optional<int>{};
    return std::clamp(count.value_or(4), 0, 4);
}

// Reloads grid_ from the screen, dropping grid edits not yet written by RebuildScreenList, and
// selects the top-left card if there is one.
void TRxcConnectionPresenter::ShowStandardGrid() {
    if (Mode() == cfg::Nic_Mode) curTxc_ = curPort_ = 0;
    grid_.LoadFromScreen(Screen());
    selected_.reset();
    if (grid_.RowCount() > 0 && grid_.ColCount() > 0) {
        selected_ = cfg::TGridPlace{0, 0};
        const cfg::TRxc& first = grid_.At(0, 0);
        boxWidth_ = first.Width;
        boxHeight_ = first.Height;
    } else {
        // With no card to take a size from, the boxes still need usable values, because ResizeGrid
        // gives the box sizes to the cards when the grid grows from nothing.
        boxWidth_ = 128;
        boxHeight_ = 96;
    }
}

// Does nothing in the complex connection, where grid_ is not the source of the cards, so callers
// need not test the connection kind first.
void TRxcConnectionPresenter::RebuildScreenList() {
    if (Standard()) {
        grid_.WriteToScreen(Screen(), deps_.tx);
    }
}

// A place outside the grid clears the selection. Unlike ClickCell, this neither numbers the card
// nor runs a load check.
void TRxcConnectionPresenter::Select(std::optional<cfg::TGridPlace> place) {
    if (place && !grid_.Contains(place->row, place->col)) place.reset();
    selected_ = place;
    if (selected_) RefreshCardBox();
}

void TRxcConnectionPresenter::RefreshCardBox() {
    if (!selected_) return;
    const cfg::TRxc& card = grid_.At(*selected_);
    boxWidth_ = card.Width;
    boxHeight_ = card.Height;
    // The current sender and port follow a numbered card, so the next card clicked is numbered on
    // the same port. An unnumbered or empty card leaves them as they were.
    if (card.Seted && !card.Empty) {
        curTxc_ = card.TxcOrd;
        curPort_ = card.TxcPortOrd;
    }
}

// Checks the sizes stored in the card, not the box values, so a new size must be in the card
// before this is called. Without a selection the previous check_ stays.
void TRxcConnectionPresenter::RunCardCheck(cfg::TLoadPreference preference) {
    if (!selected_) return;
    const cfg::TRxc& card = grid_.At(*selected_);
    check_ = cfg::CheckCardLoad(card, Screen().RouteSeq, card.Width, card.Height, scanObj_, preference);
}

// A first click on an unnumbered, non-empty card numbers it on the current sender and port; a
// click on a numbered or empty card only selects and checks it.
void TRxcConnectionPresenter::ClickCell(cfg::TGridPlace place) {
    if (!grid_.Contains(place.row, place.col)) return;
    selected_ = place;
    cfg::TRxc& card = grid_.At(place);
    if (!card.Seted && !card.Empty) {
        SaveUndoIfEmpty();
        grid_.NumberCard(place, {curTxc_, curPort_}, Screen(), boxWidth_, boxHeight_);
        SaveUndoStep();
    }
    limits_ = cfg::CardSizeLimits(card, Screen());
    RunCardCheck(cfg::TLoadPreference::None);
    // Comes after the numbering because it reads the card's sender and port back into the current
    // ones.
    RefreshCardBox();
    RebuildScreenList();
}

// The number is held to 1..65536, so 0 becomes 1, and the card counts as numbered from then on.
void TRxcConnectionPresenter::SetCardNumber(std::uint32_t number) {
    if (!selected_) return;
    cfg::TRxc& card = grid_.At(*selected_);
    card.SetOrd = std::clamp<std::uint32_t>(number, 1, 65536);
    card.Seted = true;
    RebuildScreenList();
}

// Gives the box width to the selected card's whole column, or the box height to its whole row, so
// the cards stay aligned. With column 2 selected and a box width of 64, each card in column 2
// becomes 64 wide. The callers rebuild the screen list afterwards.
void TRxcConnectionPresenter::ApplySameSize(bool width) {
    if (!selected_) return;
    if (width) {
        for (int r = 0; r < grid_.RowCount(); ++r)
            grid_.At(r, selected_->col).Width = boxWidth_;
    } else {
        for (int c = 0; c < grid_.ColCount(); ++c)
            grid_.At(selected_->row, c).Height = boxHeight_;
    }
}

void TRxcConnectionPresenter::SetCardWidth(std::uint32_t width) {
    // The inner max keeps the upper bound from falling below 8, since std::clamp is undefined when
    // its bounds cross. With a maxWidth of 0 the result is 8. The box takes the value even when no
    // card is selected.
    boxWidth_ = std::clamp<std::uint32_t>(width, 8, std::max<std::uint32_t>(limits_.maxWidth, 8));
    if (!selected_) return;
    cfg::TRxc& card = grid_.At(*selected_);
    card.Width = boxWidth_;
    // The new width is already in the card, so it is the one handed to the numbering.
    if (!card.Seted) grid_.NumberCard(*selected_, {curTxc_, curPort_}, Screen(), card.Width, card.Height);
    card.Seted = true;
    if (sameWidth_) ApplySameSize(true);
    RebuildScreenList();
    RunCardCheck(cfg::TLoadPreference::Width);
}

// Mirrors SetCardWidth with a lower bound of 4, and spreads the height along the row instead of
// the column.
void TRxcConnectionPresenter::SetCardHeight(std::uint32_t height) {
    boxHeight_ = std::clamp<std::uint32_t>(height, 4, std::max<std::uint32_t>(limits_.maxHeight, 4));
    if (!selected_) return;
    cfg::TRxc& card = grid_.At(*selected_);
    card.Height = boxHeight_;
    if (!card.Seted) grid_.NumberCard(*selected_, {curTxc_, curPort_}, Screen(), card.Width, card.Height);
    card.Seted = true;
    if (sameHeight_) ApplySameSize(false);
    RebuildScreenList();
    RunCardCheck(cfg::TLoadPreference::Height);
}

void TRxcConnectionPresenter::EnterSizeBox(bool width) {
    if (!selected_) return;
    // The card counts as numbered from now on: an unnumbered one takes the next number of the current
    // port (a numbered card without a number would break the port's numbering).
    cfg::TRxc& card = grid_.At(*selected_);
    if (!card.Seted && !card.Empty) {
        grid_.NumberCard(*selected_, {curTxc_, curPort_}, Screen(), card.Width, card.Height);
        RebuildScreenList();
    }
    RunCardCheck(width ? cfg::TLoadPreference::Width : cfg::TLoadPreference::Height);
}

// Only an exceeded area raises a message here; other results go back to the caller to show.
// Without a selection a default check is returned and check_ is untouched.
cfg::TLoadCheck TRxcConnectionPresenter::LeaveSizeBox(bool width) {
    if (!selected_) return {};
    RunCardCheck(width ? cfg::TLoadPreference::Width : cfg::TLoadPreference::Height);
    if (check_.code == cfg::RxcLoad_Area) Warn(check_.text, win::PromptIcon::Error);
    return check_;
}

// Switching on aligns the selected column at once to the box width; switching off changes no card.
void TRxcConnectionPresenter::ToggleSameWidth() {
    sameWidth_ = !sameWidth_;
    if (sameWidth_) {
        ApplySameSize(true);
        RebuildScreenList();
    }
}

void TRxcConnectionPresenter::ToggleSameHeight() {
    sameHeight_ = !sameHeight_;
    if (sameHeight_) {
        ApplySameSize(false);
        RebuildScreenList();
    }
}

void TRxcConnectionPresenter::SetEmpty(bool empty) {
    if (!selected_) return;
    SaveUndoIfEmpty();
    cfg::TRxc& card = grid_.At(*selected_);
    if (empty) {
        grid_.MarkEmpty(*selected_);
    } else {
        // The old number is wiped first so the card is numbered afresh on the current port, which
        // may differ from the one it had before it was emptied.
        card.Empty = false;
        card.Seted = false;
        card.SetOrd = 0;
        grid_.NumberCard(*selected_, {curTxc_, curPort_}, Screen(), boxWidth_, boxHeight_);
    }
    RebuildScreenList();
    SaveUndoStep();
}

// Rows are limited both by kMaxRows and by the places left per column. Zero columns is handled
// apart to avoid dividing by zero.
int TRxcConnectionPresenter::MaxRows() const {
    const int cols = grid_.ColCount();
    return cols > 0 ? std::min(kMaxRows, kMaxPlaces / cols) : kMaxRows;
}

// Sets both dimensions in one undo step. Individual card sizes are lost: the whole grid takes the
// box sizes.
void TRxcConnectionPresenter::ResizeGrid(int rows, int cols) {
    SaveUndoIfEmpty();
    grid_.Resize(rows, cols);
    grid_.SetAllSizes(boxWidth_, boxHeight_);
    // The counts are read back from the grid, not from the arguments, so screen and grid agree on
    // what was really set.
    Screen().ColCount = static_cast<std::uint32_t>(grid_.ColCount());
    Screen().RowCount = static_cast<std::uint32_t>(grid_.RowCount());
    // A selection that still fits is kept; otherwise it moves to the top-left card, or to none
    // when the grid is empty.
    if (selected_ && !grid_.Contains(selected_->row, selected_->col)) selected_.reset();
    if (!selected_ && grid_.RowCount() > 0 && grid_.ColCount() > 0) selected_ = cfg::TGridPlace{0, 0};
    RebuildScreenList();
    SaveUndoStep();
}

void TRxcConnectionPresenter::SetColCount(int cols) {
    cols = std::clamp(cols, 0, kMaxCols);
    // The place limit holds for the grid as a whole: the rows shrink to what the new width allows.
    const int maxRows = cols > 0 ? std::min(kMaxRows, kMaxPlaces / cols) : kMaxRows;
    ResizeGrid(std::min(grid_.RowCount(), maxRows), cols);
}

// Here the requested rows are cut to fit the columns, while SetColCount keeps the requested
// columns and cuts the rows.
void TRxcConnectionPresenter::SetRowCount(int rows) {
    ResizeGrid(std::clamp(rows, 0, MaxRows()), grid_.ColCount());
}

// Values above 4096 are cut to 4096; SetShiftY does the same at 1024.
void TRxcConnectionPresenter::SetShiftX(std::uint32_t x) {
    Screen().X = std::min<std::uint32_t>(x, 4096);
    RebuildScreenList();
}

void TRxcConnectionPresenter::SetShiftY(std::uint32_t y) {
    Screen().Y = std::min<std::uint32_t>(y, 1024);
    RebuildScreenList();
}

// Switching on starts with one copy and switching off sets the count to zero. The count must be
// set before the copies are expanded from it.
void TRxcConnectionPresenter::SetCopyScreenEnabled(bool enabled) {
    Screen().CopyScreenEnable = enabled;
    Screen().CopyScreenCount = enabled ? 1 : 0;
    // The old copies are removed before new ones are made, otherwise they would pile up in the
    // card list with each change.
    cfg::DropCopyScreenCards(Screen());
    cfg::ExpandCopyScreens(Screen(), deps_.tx);
}

// Ignored while copy screens are off; otherwise the count is held to 1..16 and the copies are made
// anew.
void TRxcConnectionPresenter::SetCopyScreenCount(int count) {
    if (!Screen().CopyScreenEnable) return;
    Screen().CopyScreenCount = static_cast<std::uint16_t>(std::clamp(count, 1, 16));
    cfg::DropCopyScreenCards(Screen());
    cfg::ExpandCopyScreens(Screen(), deps_.tx);
}

// Only remembers the pattern; QuickRoute applies it to the next selection.
void TRxcConnectionPresenter::ChoosePattern(cfg::Rxc_Sort pattern) {
    Screen().Sort = pattern;
}

// Routes the selected rectangle on the current sender and port, and returns true when a ready
// pattern was used rather than Custom.
bool TRxcConnectionPresenter::QuickRoute(const TGridRect& selection) {
    SaveUndoIfEmpty();
    // Copied because Sort goes back to Custom below, which makes one choice of pattern serve one
    // routing, while the return value still needs the pattern used.
    const cfg::Rxc_Sort pattern = Screen().Sort;
    if (Mode() == cfg::Nic_Mode) curTxc_ = curPort_ = 0;
    ApplyQuickRouting(grid_, pattern, selection, {curTxc_, curPort_});
    RebuildScreenList();
    Screen().Sort = cfg::Custom;
    SaveUndoStep();
    return pattern != cfg::Custom;
}

// Unnumbered and empty cards are left alone, and no undo step is recorded for them.
void TRxcConnectionPresenter::CutCable(cfg::TGridPlace place) {
    if (!grid_.Contains(place.row, place.col)) return;
    const cfg::TRxc& card = grid_.At(place);
    if (!card.Seted || card.Empty) return;
    SaveUndoIfEmpty();
    grid_.CutCable(place);
    RebuildScreenList();
    SaveUndoStep();
}

void TRxcConnectionPresenter::ResetNumbers() {
    grid_.ClearNumbers();
    Screen().Sort = cfg::Custom;
    RebuildScreenList();
}

void TRxcConnectionPresenter::SaveUndoStep() {
    history_.Save(CaptureState(grid_));
}

// Call before an edit, with SaveUndoStep after it. On an empty history this stores the unedited
// grid, giving the first undo something to return to: the first edit stores states A and B, the
// second adds only C.
void TRxcConnectionPresenter::SaveUndoIfEmpty() {
    if (history_.Empty()) SaveUndoStep();
}

// A null state changes nothing. The screen's row and column counts are set along with the grid,
// since a step may cross a resize, and a selection outside the restored grid is dropped.
void TRxcConnectionPresenter::RestoreFrom(const TUndoState* state) {
    if (state == nullptr) return;
    RestoreState(grid_, *state, boxWidth_, boxHeight_);
    Screen().ColCount = static_cast<std::uint32_t>(state->cols);
    Screen().RowCount = static_cast<std::uint32_t>(state->rows);
    if (selected_ && !grid_.Contains(selected_->row, selected_->col)) selected_.reset();
    RebuildScreenList();
}

void TRxcConnectionPresenter::Undo() {
    RestoreFrom(history_.Undo());
}

void TRxcConnectionPresenter::Redo() {
    RestoreFrom(history_.Redo());
}

void TRxcConnectionPresenter::SwitchToComplex() {
    if (Standard()) {
        // The grid must be written and its cards placed while the connection is still standard;
        // once Connect changes, RebuildScreenList no longer writes the grid. The cards then carry
        // on as the rows of the complex list.
        grid_.WriteToScreen(Screen(), deps_.tx);
        PlaceStandardCards(Screen(), deps_.tx);
    }
    Screen().Connect = cfg::Complex_Connect;
    SelectRow(Screen().ScreenRxcCount() > 0 ? 0 : -1);
}

// Returns true at once when already standard, and false with nothing changed when the user
// declines.
bool TRxcConnectionPresenter::SwitchToStandard() {
    if (Standard()) return true;
    if (!AskOkCancel(win::_("Complex connection switching to standard connection, receiver card list will be "
                            "cleared, continue?")))
        return false;
    // The connection kind, zero counts and cleared list come before ShowStandardGrid, which loads
    // from the screen. RebuildScreenList also needs the standard kind to be set in order to write.
    Screen().Connect = cfg::Standard_Connect;
    Screen().ColCount = 0;
    Screen().RowCount = 0;
    Screen().ClearRxc();
    ShowStandardGrid();
    RebuildScreenList();
    // Otherwise undo could bring back a grid from before the switch.
    history_.Clear();
    return true;
}

// A row outside the screen's own cards becomes -1. The check result is reset first, so no
// selection means no leftover result.
void TRxcConnectionPresenter::SelectRow(int row) {
    selectedRow_ = row >= 0 && row < Screen().ScreenRxcCount() ? row : -1;
    check_ = {};
    if (selectedRow_ >= 0) {
        const cfg::TRxc& card = Screen().GetRxc(selectedRow_);
        check_ = cfg::CheckCardLoad(card, Screen().RouteSeq, card.Width, card.Height, scanObj_,
                                    cfg::TLoadPreference::None);
    }
}

bool TRxcConnectionPresenter::DeleteSelectedRow() {
    if (selectedRow_ < 0) return false;
    if (!AskOkCancel(win::_("Are you sure you want to delete the receiver card?"))) return false;
    Complex_DeleteRxcGrid(selectedRow_);
    // Keeps the same index, which now holds the following card, or steps back at the end. Deleting
    // row 2 of three cards gives min(2, 1) = 1; deleting the only card gives min(0, -1) = -1, no
    // selection.
    SelectRow(std::min(selectedRow_, Screen().ScreenRxcCount() - 1));
    return true;
}

bool TRxcConnectionPresenter::ClearAllCards() {
    if (Screen().RxcCount() == 0) return false;
    if (!AskOkCancel(win::_("Are you sure to clear all the receiver card?"))) return false;
    Screen().ClearRxc();
    SelectRow(-1);
    return true;
}

// Copy-screen cards share the list, so they are dropped before the deletion and made again from
// the remaining cards. An index out of range deletes nothing.
void TRxcConnectionPresenter::Complex_DeleteRxcGrid(int index) {
    cfg::DropCopyScreenCards(Screen());
    if (index >= 0 && index < Screen().RxcCount()) Screen().DeleteRxc(index);
    cfg::ExpandCopyScreens(Screen(), deps_.tx);
}

// Points into grid_ in the standard connection and into the screen's list in the complex one, or
// is null without a selection. Changes made through a grid pointer reach the screen only at the
// next RebuildScreenList.
cfg::TRxc* TRxcConnectionPresenter::SelectedCard() {
    if (Standard()) return selected_ ? &grid_.At(*selected_) : nullptr;
    return selectedRow_ >= 0 && selectedRow_ < Screen().RxcCount() ? &Screen().GetRxc(selectedRow_) : nullptr;
}

// Only one side is tested: the height for a horizontal cascade, the width otherwise. For a 64 x 48
// card in a horizontal cascade, 48 is tested. Returns false after telling the user.
bool TRxcConnectionPresenter::CheckDataGroupExpansion(std::uint32_t width, std::uint32_t height) {
    const bool horizontal = cfg::HorizontalCascade(Screen().RouteSeq);
    if (cfg::SizeSuitsRowsPerChn(horizontal ? height : width, cfg::ModuleRowsPerChannel(scanObj_)))
        return true;
    const std::string text = horizontal
                                 ? win::_("Receive card height not divisible by number of scanning lines,")
                                 : win::_("Receive card width not divisible by number of scanning lines,");
    deps_.prompter.Ask(
        {text + win::_(" Please reset!"), "", win::PromptButtons::Ok, win::PromptIcon::Warning});
    return false;
}

// Called once the selected card's output swap is changed; applyAll copies that swap to the other
// grid cards. In the complex connection applyAll has no effect.
void TRxcConnectionPresenter::AfterOutputSwap(bool applyAll) {
    cfg::TRxc* card = SelectedCard();
    if (card == nullptr) return;
    if (applyAll && Standard()) {
        for (int r = 0; r < grid_.RowCount(); ++r)
            for (int c = 0; c < grid_.ColCount(); ++c)
                if (&grid_.At(r, c) != card) grid_.At(r, c).Rxc_ChMux().Assign(card->Rxc_ChMux());
    }
    RebuildScreenList();
}

// With applyAll in the standard connection, the layout goes to the grid cards and also into the
// screen's defaults.
void TRxcConnectionPresenter::AfterChannelMapping(bool applyAll) {
    cfg::TRxc* card = SelectedCard();
    if (card == nullptr) return;
    if (applyAll && Standard()) {
        for (int r = 0; r < grid_.RowCount(); ++r)
            for (int c = 0; c < grid_.ColCount(); ++c)
                cfg::CopyCardLayout(grid_.At(r, c), *card);
        cfg::CopyLayoutToScreenDefaults(Screen(), *card);
    }
    // The limits are worked out from the card, so a new layout calls for new ones; SetCardWidth
    // and SetCardHeight clamp against them.
    limits_ = cfg::CardSizeLimits(*card, Screen());
    RebuildScreenList();
}

void TRxcConnectionPresenter::AfterOutputOffset() {
    RebuildScreenList();
}

// The diagram is built from the screen's list, so standard cards are placed there first. A
// selected index of -1 means no card is marked.
TDiagram TRxcConnectionPresenter::Diagram() {
    if (Standard()) PlaceStandardCards(Screen(), deps_.tx);
    int selected = -1;
    if (Standard() && selected_) {
        // The list holds the grid row by row: row 1, column 2 of a four-column grid is index 6.
        selected = selected_->row * grid_.ColCount() + selected_->col;
    } else if (!Standard()) {
        selected = selectedRow_;
    }
    return BuildDiagram(Screen(), Mode(), selected);
}

void TRxcConnectionPresenter::Warn(const std::string& text, win::PromptIcon icon) {
    deps_.prompter.Ask({text, win::_(kCaption), win::PromptButtons::Ok, icon});
}

bool TRxcConnectionPresenter::AskOkCancel(const std::string& text) {
    return deps_.prompter.Ask({text, win::_(kCaption), win::PromptButtons::OkCancel,
                               win::PromptIcon::Question}) == win::PromptResult::Ok;
}

// The cards are laid out first, then the sender areas are computed; the first failure warns and
// stops. Messages number screens from 1, hence screenIndex_ + 1.
bool TRxcConnectionPresenter::PlaceAndCompute() {
    if (!link::LayoutScreenReceiverCards(screenIndex_, deps_.tx)) {
        Warn(cfg::FormatText(win::_("Screen %d is not configured with the receiver card!"),
                             {std::to_string(screenIndex_ + 1)}));
        return false;
    }
    std::string message;
    if (!link::ComputeScreenTxcAreas(screenIndex_, deps_.tx, message, deps_.link.SkipRxcCount, false,
                                     deps_.tx.TxcArea_Custom)) {
        Warn(message);
        return false;
    }
    return true;
}

// Reads the screen's first sender area, so PlaceAndCompute must run before it. Without an area
// there is nothing to limit and the load may go on.
bool TRxcConnectionPresenter::GigabitAreaAllows() {
    if (Screen().TxcInfoCount() == 0) return true;
    const cfg::TTxcInfo& area = Screen().GetTxcInfo(0);
    // Right and Bottom are inclusive, hence the + 1: X 0 to Right 1279 and Y 0 to Bottom 767 give
    // 1280 * 768 = 983040 points. Widening to 64 bits first keeps the subtraction and the product
    // from wrapping.
    const std::int64_t points = (static_cast<std::int64_t>(area.Right) - area.X + 1) *
                                (static_cast<std::int64_t>(area.Bottom) - area.Y + 1);
    // Only an area above the maximum is refused; one exactly at the maximum passes this test. The
    // lower threshold below warns but still returns true.
    if (points > link::kGigabitMaxArea) {
        Warn(cfg::FormatText(win::_("Gigabit network with more than the maximum load area %s points!"),
                             {"1280 * 768"}),
             win::PromptIcon::Error);
        return false;
    }
    if (points >= link::kGigabitWarnArea) {
        Warn(
            cfg::FormatText(
                win::_(
                    "Gigabit network with the area of more than %s points, may appear card Caton, frame rate "
                    "caused by the screen flicker and other anomalies. "),
                {"1024 * 640"}) +
            win::_("At this point in the frame rate option, select the lower frame rate, and re-download the "
                   "receiving card display parameters."));
    }
    return true;
}

// Returns false only when the link is busy. True means the request was handed to the worker, not
// that the cards have taken it.
bool TRxcConnectionPresenter::QueueScreenRequest(const std::string& text, win::WindowHandle wnd,
                                                 bool withScan, const TLinkFields& fields) {
    // The link's fields change only once the link is known to be free: a busy link belongs to the
    // request under way.
    if (deps_.guard.IsLinkBusy(deps_.link, wnd) == link::AcquireResult::Busy) return false;
    deps_.link.AllSend = fields.allSend;
    deps_.link.AloneRxcSend = fields.aloneRxcSend;
    // Without setPort the link keeps the sender and port it already had; the card number is
    // likewise written only for a single-card send.
    if (fields.setPort) {
        deps_.link.CurTxcOrd = fields.txc;
        deps_.link.CurPortOrd = fields.port;
    }
    if (fields.aloneRxcSend) deps_.link.CurRxcOrd = fields.rxc;
    deps_.link.SendType = withScan ? cfg::SendType_Rxc_AloneParas : cfg::SendType_Rxc_SPARA;
    link::TScreenSendRequest request;
    // The request carries the address of the configuration, not a copy, so the configuration must
    // outlive the sending.
    request.Tx = &deps_.tx;
    request.ScreenOrd = screenIndex_;
    if (withScan) request.ScanObj = scanObj_;
    request.Written = deps_.written;
    deps_.worker.SendCommand(deps_.link, text, wnd, std::move(request));
    return true;
}

// The network mode with custom sender areas places this screen, checks its area and sends to
// sender 0, port 0. Otherwise the whole configuration is validated and the link's own AllSend and
// port are kept.
bool TRxcConnectionPresenter::LoadToReceiverCard(win::WindowHandle wnd) {
    RebuildScreenList();
    if (Mode() == cfg::Nic_Mode && deps_.tx.TxcArea_Custom) {
        if (!PlaceAndCompute() || !GigabitAreaAllows()) return false;
        return QueueScreenRequest(win::_("Settings the receiver card connection parameters"), wnd, false,
                                  {false, false, true, 0, 0, 0});
    }
    std::string message;
    if (!link::ValidateScreenConfiguration(deps_.tx, message, &deps_.prompter, deps_.loadLimits))
        return false;
    return QueueScreenRequest(win::_("Settings the receiver card connection parameters"), wnd, false,
                              {deps_.link.AllSend, false, false, 0, 0, 0});
}

// Sends to one chosen port after placing the cards. Negative sender or port values become 0 before
// the conversion to unsigned, which would turn them into huge numbers.
bool TRxcConnectionPresenter::LoadFromPort(int txc, int port, win::WindowHandle wnd) {
    RebuildScreenList();
    if (!PlaceAndCompute()) return false;
    return QueueScreenRequest(win::_("Settings the receiver card connection parameters"), wnd, false,
                              {false, false, true, static_cast<std::uint32_t>(std::max(txc, 0)),
                               static_cast<std::uint32_t>(std::max(port, 0)), 0});
}

// Validated like an ordinary load, but sent with allSend on and the link's port left alone.
bool TRxcConnectionPresenter::SendBackup(win::WindowHandle wnd) {
    RebuildScreenList();
    std::string message;
    if (!link::ValidateScreenConfiguration(deps_.tx, message, &deps_.prompter, deps_.loadLimits))
        return false;
    return QueueScreenRequest(win::_("Send backup parameters"), wnd, false, {true, false, false, 0, 0, 0});
}

// Loads one card with its scan parameters; copyScreen 0 means the screen itself, and higher values
// the matching card in that copy.
bool TRxcConnectionPresenter::LoadSelectedCard(int copyScreen, win::WindowHandle wnd) {
    const cfg::TRxc* card = SelectedCard();
    if (card == nullptr || !card->Seted || card->Empty) {
        Warn(win::_("The selected receiver card is empty or not set!"));
        return false;
    }
    // Plain copies, so the steps below do not depend on a pointer into the grid or list they work
    // on.
    const std::uint32_t txc = card->TxcOrd;
    const std::uint32_t port = card->TxcPortOrd;
    std::uint32_t number = card->SetOrd;
    RebuildScreenList();
    if (copyScreen > 0) {
        const cfg::TScreen& screen = Screen();
        const auto onPort = [&](const cfg::TRxc& c) {
            return !c.Empty && c.TxcOrd == txc && c.TxcPortOrd == port;
        };
        // Counts the non-empty cards the screen itself has on this port, leaving out those of its
        // copies.
        std::uint32_t own = 0;
        for (int i = 0; i < screen.RxcCount(); ++i)
            if (screen.GetRxc(i).CopyScreenOrd == 0 && onPort(screen.GetRxc(i))) ++own;
        // Numbers in a copy continue after the screen's own cards on the port. With 6 own cards,
        // card 2 is number 2 + 1 * 6 = 8 in copy 1 and 14 in copy 2. The search below confirms
        // that such a card exists on that port before anything is sent.
        const std::uint32_t wanted = number + static_cast<std::uint32_t>(copyScreen) * own;
        bool found = false;
        for (int i = 0; i < screen.RxcCount() && !found; ++i) {
            const cfg::TRxc& c = screen.GetRxc(i);
            found = c.CopyScreenOrd == copyScreen && onPort(c) && c.SetOrd == wanted;
        }
        if (!found) {
            Warn(cfg::FormatText(win::_("The selected receiver card was not found in the copy screen %d!"),
                                 {std::to_string(copyScreen)}));
            return false;
        }
        number = wanted;
    }
    if (!PlaceAndCompute()) return false;
    if (Mode() == cfg::Nic_Mode && !GigabitAreaAllows()) return false;
    return QueueScreenRequest(win::_("Settings the selected receiver card parameters"), wnd, true,
                              {false, true, true, txc, port, number});
}

}  // namespace kav::cfgwin
