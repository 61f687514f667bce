/*
 * Holds the state and rules of the data-group mapping dialog. Edits go to a working copy of the
 * card, which is written back only at the end of a successful Ok. The mapping has two editable
 * forms, strip positions in the standard mode and a table of channel numbers in the complex mode,
 * and the card's channel array links them. Switching modes converts one form into that array and
 * reads the other from it. The same holds for count changes: the current form is saved under the
 * old counts before it is adapted to the new ones.
 */
#include "config/windows/channelmapping/channel_mapping_presenter.h"

#include <algorithm>
#include <cmath>

#include "config/model/common/numbers.h"
#include "config/model/common/text_convert.h"
#include "config/model/scan/scan_library.h"
#include "config/model/screen/display_options.h"
#include "config/model/screen/format_text.h"
#include "config/model/screen/rxc_doors.h"
#include "platform/win/gettext.h"

namespace kav::cfgwin {

namespace {

// positions[k - 1] is the 1-based strip position of interface Jk, so this puts J1 on position 1,
// J2 on position 2 and so on.
void Identity(std::array<std::uint32_t, 16>& positions) {
    for (std::size_t i = 0; i < positions.size(); ++i)
        positions[i] = static_cast<std::uint32_t>(i + 1);
}

// The number a table cell holds: its digits, 33 for text that is no number.
int CellNumber(const std::string& text) {
    // An empty cell or one with a sign or letter gives 33. The cap keeps a long number within int,
    // so "300" gives 255.
    const std::string t(cfg::TrimBlanks(text));
    if (t.empty() || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; })) return 33;
    return static_cast<int>(std::min<std::int64_t>(cfg::DigitsToInt(t), 255));
}

}  // namespace

// Only keeps the pointers, so screen and card must outlive their use here. The card is read by
// Show and written by Ok.
void TChannelMappingPresenter::SetInput(const cfg::TScreen* screen, cfg::ScanJson scan, cfg::TRxc* card) {
    screen_ = screen;
    scan_ = std::move(scan);
    card_ = card;
}

// In a horizontal cascade the doors are columns and the strips in a door are rows. In any other
// direction, an unknown one included, rows and columns trade places.
bool TChannelMappingPresenter::Horizontal() const {
    return RouteSeq() == cfg::RouteSeq_LeftToRight || RouteSeq() == cfg::RouteSeq_RightToLeft;
}

// The number of table rows and the largest channel number a user may enter.
int TChannelMappingPresenter::ChannelCount() const {
    return std::min(work_.OutputCount * work_.DataGroupCount, kChannels);
}

// Starts a session: copies the card, clears the selection, settles type and counts, and opens the
// mode the card was saved in if its mapping allows that.
void TChannelMappingPresenter::Show() {
    if (card_ != nullptr) work_.Assign(*card_);
    const std::uint32_t doors = cfg::ClampDoorCount(work_.DoorNum);
    // Interfaces per door, such as 4 for 16 interfaces and 4 doors; the whole count when there is
    // no split. CellPosition falls back on it for a door without a record.
    doorValue_ = work_.DoorNum != 0 && doors != 0 ? work_.OutputCount / doors : work_.OutputCount;
    selected_.reset();
    interfaceGroupEnabled_ = false;
    InitChMuxControls();
    if (work_.Rxc_ChMuxGUI) {
        // Only a mapping made of whole, unrepeated groups can be drawn as strips. Otherwise the
        // user is told and the dialog opens in the complex mode, which can show it as numbers.
        if (ChMuxToPositions()) {
            EnterStandardMode();
        } else {
            prompter_.Ask(
                {win::_("The output swap parameters do not satisfy the standard mode condition, the mode of "
                        "output swap will automatically switch to complex mode!"),
                 win::_("Prompt"), win::PromptButtons::Ok, win::PromptIcon::Question});
            work_.Rxc_ChMuxGUI = false;
        }
    }
    if (!work_.Rxc_ChMuxGUI) EnterComplexMode();
    // Cleared at each start, so that a dialog closed without OK does not report the answer of an
    // earlier one.
    applyAll_ = false;
}

// Finds the card type's row and makes the counts usable before anything is laid out from them.
void TChannelMappingPresenter::InitChMuxControls() {
    if (work_.OutputCount >= 1 && work_.OutputCount <= 16 && work_.DataGroupCount >= 1 &&
        work_.DataGroupCount <= 3)
        typeRow_ = cfg::ChExControllerIndex(work_.ChEx_Controller);
    else
        typeRow_ = 0;
    const cfg::ChExController& model = cfg::ChExControllers[static_cast<std::size_t>(typeRow_)];
    // A card type whose counts may be edited keeps the card's own counts; a fixed type has its own.
    if (!model.Default || work_.OutputCount < 1 || work_.OutputCount > 16 || work_.DataGroupCount < 1 ||
        work_.OutputCount * work_.DataGroupCount > kChannels) {
        // Reached also for a type with editable counts when the stored ones cannot be mapped: no
        // interface, more than 16, no data group, or more channels than kChannels.
        work_.OutputCount = static_cast<std::uint8_t>(model.Outputs);
        work_.DataGroupCount = static_cast<std::uint8_t>(model.DataGroups);
    }
    RaiseCountMaxima();
}

bool TChannelMappingPresenter::CountsEditable() const {
    return cfg::ChExControllers[static_cast<std::size_t>(typeRow_)].Default;
}

// Raises the limits of the count boxes until the card's counts fit, and does not lower them.
// SetInterfaceCount and SetGroupCount work the limits out afresh.
void TChannelMappingPresenter::RaiseCountMaxima() {
    pinMax_ = std::max(pinMax_, static_cast<int>(std::min<std::uint8_t>(work_.OutputCount, 16)));
    groupMax_ = std::max(groupMax_, static_cast<int>(std::min<std::uint8_t>(work_.DataGroupCount, 4)));
}

// Takes the type's own counts even where they may be edited; the user can change them afterwards.
void TChannelMappingPresenter::ApplyControllerType() {
    const cfg::ChExController& model = cfg::ChExControllers[static_cast<std::size_t>(typeRow_)];
    work_.ChEx_Controller = model.Code;
    work_.OutputCount = static_cast<std::uint8_t>(model.Outputs);
    work_.DataGroupCount = static_cast<std::uint8_t>(model.DataGroups);
    RaiseCountMaxima();
}

// Turns the door count into a list item: 0 gives item 0, 2 gives 1, 4 gives 3, and 8 or more gives
// 7. SetSplitItem is the way back.
int TChannelMappingPresenter::SplitItem() const {
    return work_.DoorNum == 0 ? 0 : static_cast<int>(std::min<std::uint32_t>(work_.DoorNum, 8)) - 1;
}

int TChannelMappingPresenter::DoorBoxes() const {
    const std::uint32_t doors = cfg::ClampDoorCount(work_.DoorNum);
    return static_cast<int>(doors);
}

// Gives 0 for a door that does not exist, so the form can ask for all eight boxes.
std::uint16_t TChannelMappingPresenter::DoorWidth(int i) const {
    return i >= 0 && i < work_.Rxc_DoorCount() ? work_.GetRxc_Door(i).DoorWidth : 0;
}

std::string TChannelMappingPresenter::OutputGroupInfo() const {
    const auto piece = [](int first, int last) {
        return cfg::FormatText("J%d--J%d", {std::to_string(first), std::to_string(last)});
    };
    if (work_.DoorNum == 0) return piece(1, work_.OutputCount);
    std::string text;
    for (int i = 0; i < work_.Rxc_DoorCount(); ++i) {
        if (!text.empty()) text += ",";
        // The door's interface numbers count from 0 and the labels from 1: doors 0 to 7 and 8 to
        // 15 read as J1--J8,J9--J16.
        text += piece(work_.GetRxc_Door(i).SOutput_Ord + 1, work_.GetRxc_Door(i).EOutput_Ord + 1);
    }
    return text;
}

std::string TChannelMappingPresenter::CableOrderName() const {
    if (!scan_.is_object()) return win::_("Unknown");
    switch (RouteSeq()) {
        case cfg::RouteSeq_LeftToRight:
            return win::_("From left to right");
        case cfg::RouteSeq_RightToLeft:
            return win::_("From right to left");
        case cfg::RouteSeq_TopToBottom:
            return win::_("From top to bottom");
        case cfg::RouteSeq_BottomToTop:
            return win::_("From bottom to top");
        default:
            return win::_("Unknown");
    }
}

std::string TChannelMappingPresenter::SplitInfo() const {
    switch (RouteSeq()) {
        case cfg::RouteSeq_LeftToRight:
            return win::_("In the current cascade mode, the last column output maximum width");
        case cfg::RouteSeq_RightToLeft:
            return win::_("In the current cascade mode, the first column output maximum width");
        case cfg::RouteSeq_TopToBottom:
            return win::_("In the current cascade mode, the last line output maximum height");
        case cfg::RouteSeq_BottomToTop:
            return win::_("In the current cascade mode, the first line output maximum height");
        default:
            return {};
    }
}

// Rebuilds the door records for the current split, sharing out the interfaces and the card's
// width, or its height in a vertical cascade. It overwrites widths the user typed.
void TChannelMappingPresenter::SplitRxcDoors() {
    const std::uint32_t length = Horizontal() ? work_.Width : work_.Height;
    const std::uint32_t n = work_.DoorNum;
    if (n == 0) {
        // Surplus doors are deleted from the end, so the indexes of the remaining ones do not
        // shift.
        while (work_.Rxc_DoorCount() > 1)
            work_.DeleteRxc_Door(work_.Rxc_DoorCount() - 1);
        doorValue_ = work_.OutputCount;
        return;
    }
    if (n < 2 || n > 8) return;
    while (work_.Rxc_DoorCount() > static_cast<int>(n))
        work_.DeleteRxc_Door(work_.Rxc_DoorCount() - 1);
    const std::uint32_t b = work_.OutputCount / n;
    const std::uint32_t c = length / n;
    const std::uint32_t f = length % n;
    const auto clampWidth = [](std::uint32_t w) {
        return static_cast<std::uint16_t>(std::min<std::uint32_t>(w, kMaxDoorWidth));
    };
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t first = b * i;
        // The last door takes the interfaces left over by the division. With 16 interfaces and 3
        // doors b is 5, and the doors get 0 to 4, 5 to 9 and 10 to 15.
        const std::uint32_t last = i == n - 1 ? work_.OutputCount - 1u : b * (i + 1) - 1;
        const std::uint32_t width = i == 0 ? c + f : c;
        cfg::SetRxcDoor(work_, static_cast<int>(i), static_cast<std::uint8_t>(first), clampWidth(width),
                        static_cast<std::uint8_t>(last));
    }
    doorValue_ = static_cast<int>(b);
}

// Expects all eight widths at once, limits each to kMaxDoorWidth and lays the strips out again.
void TChannelMappingPresenter::SetDoorWidths(const std::array<std::uint16_t, 8>& widths) {
    std::array<std::uint16_t, 8> w{};
    for (std::size_t i = 0; i < w.size(); ++i)
        w[i] = std::min<std::uint16_t>(widths[i], kMaxDoorWidth);
    cfg::SetupRxcDoors(work_, w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7]);
    LayoutOutputGrid();
}

// Works out how many strips each door shows, then repairs the positions for the current interface
// count. Changes to counts, doors or mode have to pass through here before the strips are drawn.
void TChannelMappingPresenter::LayoutOutputGrid() {
    const int r = cfg::ModuleRowsPerChannel(scan_);
    const int g = std::max<int>(work_.DataGroupCount, 1);
    const int doors = work_.DoorNum == 0 ? 1 : static_cast<int>(work_.DoorNum);
    if (r <= 0) {
        // Without "RowsPerChn" the strips cannot be laid out.
        gridRows_ = gridCols_ = validRow_ = 0;
        return;
    }
    const double size = Horizontal() ? work_.Height : work_.Width;
    // One strip covers r * g pixels, and a partly filled strip still needs an interface: a height
    // of 100 with r = 16 and g = 1 gives 6.25, so 7 strips.
    int v = static_cast<int>(std::ceil(size / r / g));
    // There cannot be more strips than interfaces: 4 strips in each of 4 doors need 16, so with 8
    // interfaces each door shows 8 / 4 = 2.
    if (work_.OutputCount < v * doors) v = work_.OutputCount / doors;
    if (Horizontal()) {
        gridCols_ = doors;
        gridRows_ = v;
    } else {
        gridRows_ = doors;
        gridCols_ = v;
    }
    validRow_ = v;
    NormalizePositions();
}

// Makes the first n entries a permutation of 1 to n and resets the rest to their own numbers. The
// swap in SetCellInterface and the conversion to channels rely on this.
void TChannelMappingPresenter::NormalizePositions() {
    const int n = std::clamp<int>(work_.OutputCount, 0, kInterfaces);
    std::array<bool, kInterfaces + 1> taken{};
    std::vector<int> later;
    for (int i = 0; i < kInterfaces; ++i) {
        auto& p = positions_[static_cast<std::size_t>(i)];
        if (i >= n) {
            p = static_cast<std::uint32_t>(i + 1);
            continue;
        }
        // The first holder of a valid position keeps it. The range test has to come before
        // taken[p], which it keeps inside the array.
        if (p >= 1 && p <= static_cast<std::uint32_t>(n) && !taken[p]) {
            taken[p] = true;
            continue;
        }
        std::uint32_t smallest = 1;
        // A repeated or invalid entry takes the smallest position free at that moment. With n = 4,
        // the entries 2, 2, 9, 1 become 2, 1, 3, 4; the final 1 was already given away.
        while (smallest <= static_cast<std::uint32_t>(n) && taken[smallest])
            ++smallest;
        p = smallest;
        taken[smallest] = true;
    }
}

// Turns a grid cell into its 1-based position: the door's first interface plus the place within
// the door. If the second door starts at interface 8, its third strip has position 8 + 2 + 1 = 11.
std::uint32_t TChannelMappingPresenter::CellPosition(TStripCell cell) const {
    if (RouteSeq() > 3) return 1;
    const int door = Horizontal() ? cell.col : cell.row;
    const int along = Horizontal() ? cell.row : cell.col;
    const int first = work_.DoorNum != 0 && door < work_.Rxc_DoorCount() ? work_.GetRxc_Door(door).SOutput_Ord
                                                                         : door * doorValue_;
    return static_cast<std::uint32_t>(along + 1 + first);
}

// Searches the positions backwards for the interface on this strip. Interfaces above the card's
// count are not considered, and the cell then reads "None".
std::optional<int> TChannelMappingPresenter::CellInterface(TStripCell cell) const {
    const std::uint32_t p = CellPosition(cell);
    for (int k = 1; k <= std::min<int>(work_.OutputCount, kInterfaces); ++k)
        if (positions_[static_cast<std::size_t>(k - 1)] == p) return k;
    return std::nullopt;
}

std::string TChannelMappingPresenter::CellText(TStripCell cell) const {
    const int r = cfg::ModuleRowsPerChannel(scan_);
    const int g = work_.DataGroupCount;
    const auto k = CellInterface(cell);
    const std::string label = k ? "J" + std::to_string(*k) : win::_("None");
    const int door = Horizontal() ? cell.col : cell.row;
    const std::uint32_t doorWidth = work_.DoorNum != 0 && door < work_.Rxc_DoorCount()
                                        ? work_.GetRxc_Door(door).DoorWidth
                                        : (Horizontal() ? work_.Width : work_.Height);
    // The door gives the size across the cascade's split, and r * g the size of one strip along
    // the other axis; the two trade places between horizontal and vertical.
    const std::uint32_t w = Horizontal() ? doorWidth : static_cast<std::uint32_t>(r * g);
    const std::uint32_t h = Horizontal() ? static_cast<std::uint32_t>(r * g) : doorWidth;
    const std::string text = win::_("Interface") + ":" + label + "\r" + win::_("W") + ":" +
                             std::to_string(w) + "\r" + win::_("H") + ":" + std::to_string(h);
    return Horizontal() ? text : "\r" + text;
}

// Selecting a strip also unlocks the J buttons for one choice; SetCellInterface locks them again.
void TChannelMappingPresenter::ClickCell(TStripCell cell) {
    selected_ = cell;
    interfaceGroupEnabled_ = true;
}

std::optional<int> TChannelMappingPresenter::MarkedInterface() const {
    if (!selected_) return std::nullopt;
    const std::uint32_t p = CellPosition(*selected_);
    for (int k = 1; k <= kInterfaces; ++k)
        if (positions_[static_cast<std::size_t>(k - 1)] == p) return k;
    return std::nullopt;
}

// Puts interface k on the selected strip. The interface that was there takes k's old position, so
// no position is lost or used twice.
void TChannelMappingPresenter::SetCellInterface(int k) {
    if (!selected_ || k < 1 || k > kInterfaces) return;
    // The exchange keeps a permutation only if it starts from one.
    NormalizePositions();
    if (k > work_.OutputCount) return;
    const std::uint32_t p = CellPosition(*selected_);
    auto& mine = positions_[static_cast<std::size_t>(k - 1)];
    for (auto& other : positions_) {
        if (&other != &mine && other == p) {
            // With positions 1, 2, 3, 4 and the third strip selected, choosing J1 gives J3
            // position 1 and then J1 position 3: 3, 2, 1, 4.
            other = mine;
            break;
        }
    }
    mine = p;
    interfaceGroupEnabled_ = false;
}

// Returns the D buttons from left to right, four in each case. Only the groups in use are
// reversed, so two groups give 2, 1, 3, 4.
std::vector<int> TChannelMappingPresenter::DataArrayOrder() const {
    const int g = std::clamp<int>(work_.DataGroupCount, 0, 4);
    std::vector<int> order;
    if (work_.GroupReverseOrd) {
        for (int k = g; k >= 1; --k)
            order.push_back(k);
        for (int k = g + 1; k <= 4; ++k)
            order.push_back(k);
    } else {
        for (int k = 1; k <= 4; ++k)
            order.push_back(k);
    }
    return order;
}

void TChannelMappingPresenter::SetReverseChannel(bool on) {
    work_.GroupReverseOrd = on;
}

// Arranges the interfaces to follow the cascade direction, starting from the plain order so that
// earlier manual choices do not matter. It uses doorValue_ and validRow_, so the strips must have
// been laid out before.
void TChannelMappingPresenter::QuickSort() {
    Identity(positions_);
    const std::uint32_t route = RouteSeq();
    SetReverseChannel(route == cfg::RouteSeq_LeftToRight || route == cfg::RouteSeq_BottomToTop);
    const bool split = work_.DoorNum >= 2 && work_.DoorNum <= 8;
    const std::uint32_t dv = static_cast<std::uint32_t>(std::max(doorValue_, 0));
    // Exchanges whole doors end for end. With 4 doors of 4 interfaces, positions 1 to 4 trade with
    // 13 to 16, and 5 to 8 with 9 to 12.
    if (split && (route == cfg::RouteSeq_RightToLeft || route == cfg::RouteSeq_BottomToTop)) {
        for (std::uint32_t i = 0; i < work_.DoorNum / 2; ++i) {
            const std::uint32_t m = work_.DoorNum - 1 - i;
            for (std::uint32_t j = 1; j <= dv; ++j) {
                const auto a = std::find(positions_.begin(), positions_.end(), i * dv + j);
                const auto b = std::find(positions_.begin(), positions_.end(), m * dv + j);
                if (a != positions_.end() && b != positions_.end()) std::iter_swap(a, b);
            }
        }
    }
    if (split && (route == cfg::RouteSeq_LeftToRight || route == cfg::RouteSeq_BottomToTop)) {
        // Sorting within a door needs the interfaces listed by position, so the array is turned
        // round here and back again below. A 0 marks a position no interface holds.
        cfg::TCardinalArray inverse(kInterfaces, 0);
        for (std::size_t k = 0; k < positions_.size(); ++k)
            if (positions_[k] >= 1 && positions_[k] <= kInterfaces)
                inverse[positions_[k] - 1] = static_cast<std::uint32_t>(k + 1);
        for (int d = 0; d < work_.Rxc_DoorCount() && d < static_cast<int>(work_.DoorNum); ++d) {
            const std::size_t start = work_.GetRxc_Door(d).SOutput_Ord;
            cfg::SortCardinalRange(inverse, start,
                                   start + static_cast<std::size_t>(std::max(validRow_, 0)) - 1, true);
        }
        for (std::size_t q = 0; q < inverse.size(); ++q)
            if (inverse[q] >= 1) positions_[inverse[q] - 1] = static_cast<std::uint32_t>(q + 1);
    }
    if (!split && (route == cfg::RouteSeq_LeftToRight || route == cfg::RouteSeq_BottomToTop) &&
        validRow_ >= 2) {
        const auto end = positions_.begin() + std::min(validRow_, kInterfaces);
        // Without a split only the strips in use are turned round: with 4 of them the positions
        // become 4, 3, 2, 1, 5, 6 and so on.
        std::sort(positions_.begin(), end, std::greater<>());
    }
    LayoutOutputGrid();
}

// Restores the plain order and group direction; the split and the door widths stay as they are.
void TChannelMappingPresenter::GraphicalReset() {
    Identity(positions_);
    SetReverseChannel(false);
    LayoutOutputGrid();
}

// Writes the strips into the card's channel array. It returns false before touching the array if
// the counts do not fit, and ChMuxToPositions is its counterpart.
bool TChannelMappingPresenter::PositionsToChMux() {
    NormalizePositions();
    const int g = work_.DataGroupCount;
    if (work_.OutputCount * g > kChannels || g < 1) return false;
    std::array<int, kChannels> v{};
    // Starting from each channel's own number leaves the channels beyond the interfaces in use
    // unchanged.
    for (int i = 0; i < kChannels; ++i)
        v[static_cast<std::size_t>(i)] = i + 1;
    if (g == 1) {
        for (int i = 0; i < kInterfaces; ++i)
            v[static_cast<std::size_t>(i)] = static_cast<int>(positions_[static_cast<std::size_t>(i)]);
    } else {
        for (int j = 0; j < work_.OutputCount; ++j) {
            // An interface on position p gets the p-th block of g channels. With g = 2 and
            // position 2 the base is 3, so the channels are 3, 4, or 4, 3 when the groups are
            // reversed. They are stored less 1.
            const int base = g * (static_cast<int>(positions_[static_cast<std::size_t>(j)]) - 1) + 1;
            for (int k = 0; k < g; ++k)
                v[static_cast<std::size_t>(j * g + k)] = work_.GroupReverseOrd ? base + g - 1 - k : base + k;
        }
    }
    cfg::TRxc_ChMux& mux = work_.Rxc_ChMux();
    for (int i = 0; i < kChannels; ++i)
        mux.ChMux(i) = static_cast<std::uint8_t>(v[static_cast<std::size_t>(i)] - 1);
    // The order is now held entirely in the channel numbers, so the marks of the complex mode's
    // two toggles are cleared.
    mux.Odd_Even = false;
    mux.ReverseOrd = false;
    // Has to come last, as it judges the finished array.
    mux.Normal = cfg::IsDefaultChMux(mux);
    return true;
}

// Reads the channel array back as strip positions, or returns false when strips cannot express it.
// All refusals come before the first write, so a failed try leaves positions and group direction
// as they were.
bool TChannelMappingPresenter::ChMuxToPositions() {
    const cfg::TRxc_ChMux& mux = work_.Rxc_ChMux();
    std::array<int, kChannels> v{};
    for (int i = 0; i < kChannels; ++i)
        v[static_cast<std::size_t>(i)] = mux.ChMux(i) + 1;
    // Stored bytes plus 1 run from 1 to 256, hence 257 places. A repeated channel rules the
    // standard mode out.
    std::array<bool, 257> seen{};
    for (const int value : v) {
        if (seen[static_cast<std::size_t>(value)]) return false;
        seen[static_cast<std::size_t>(value)] = true;
    }
    const int g = std::max<int>(work_.DataGroupCount, 1);
    const int n = std::min<int>(work_.OutputCount, kInterfaces);
    if (n * g > kChannels) return false;
    bool reverse = work_.GroupReverseOrd;
    if (g > 1) {
        // Within every interface the channels must rise by one, or in every interface fall by one;
        // a mixture is refused. The result also decides the group direction. With a single data
        // group there is nothing to compare, and the saved direction stays.
        bool ascends = true;
        bool descends = true;
        for (int j = 0; j < n; ++j) {
            for (int k = 1; k < g; ++k) {
                const int previous = v[static_cast<std::size_t>(j * g + k - 1)];
                const int value = v[static_cast<std::size_t>(j * g + k)];
                ascends = ascends && value == previous + 1;
                descends = descends && value == previous - 1;
            }
        }
        if (!ascends && !descends) return false;
        if (ascends && !descends) reverse = false;
        if (descends && !ascends) reverse = true;
    }
    work_.GroupReverseOrd = reverse;
    for (int j = 0; j < n; ++j) {
        const int value =
            reverse ? v[static_cast<std::size_t>(j * g + g - 1)] : v[static_cast<std::size_t>(j * g)];
        // Uses the lowest channel of the block, which is its last entry when reversed. With g = 2,
        // the channels 3, 4 give (3 - 1) / 2 + 1 = 2, and so do 4, 3.
        positions_[static_cast<std::size_t>(j)] = static_cast<std::uint32_t>((value - 1) / g + 1);
    }
    for (int j = n; j < kInterfaces; ++j)
        positions_[static_cast<std::size_t>(j)] = static_cast<std::uint32_t>(j + 1);
    return true;
}

void TChannelMappingPresenter::EnterStandardMode() {
    work_.Rxc_ChMuxGUI = true;
    LayoutOutputGrid();
}

// Fills the table from the channel array, so a caller coming from the strips has to save them into
// the array first.
void TChannelMappingPresenter::EnterComplexMode() {
    work_.Rxc_ChMuxGUI = false;
    table_.assign(static_cast<std::size_t>(ChannelCount()), "");
    ChMuxToTable();
}

void TChannelMappingPresenter::ChMuxToTable() {
    const int n = ChannelCount();
    table_.assign(static_cast<std::size_t>(n), "");
    for (int i = 0; i < n; ++i) {
        int value = work_.Rxc_ChMux().ChMux(i) + 1;
        // A channel the present counts do not have is shown as the row's own number: with 8
        // channels, a stored 11 in the third row reads 3.
        if (value > n) value = i + 1;
        table_[static_cast<std::size_t>(i)] = std::to_string(value);
    }
    oddEven_ = work_.Rxc_ChMux().Odd_Even;
    reverseOrder_ = work_.Rxc_ChMux().ReverseOrd;
    // Manual typing has to be ticked again after every rebuild of the table.
    manual_ = false;
}

// Writes the table into the channel array and repairs what cannot be used instead of refusing it;
// the prompt about bad values comes from CheckTable.
bool TChannelMappingPresenter::TableToChMux() {
    const int n = ChannelCount();
    cfg::TRxc_ChMux& mux = work_.Rxc_ChMux();
    for (int i = 0; i < kChannels; ++i) {
        int value = i < n && i < static_cast<int>(table_.size())
                        ? CellNumber(table_[static_cast<std::size_t>(i)])
                        : 0;
        // With 16 channels, an empty fifth row gives 33, which is above 16, so it becomes 5 and is
        // stored as 4.
        if (i < n && value > n) value = i + 1;
        if (i >= n) value = i + 1;
        // A typed 0 is stored as 255, because 0 less 1 does not fit the byte as a channel.
        mux.ChMux(i) = value == 0 ? 255 : static_cast<std::uint8_t>(value - 1);
    }
    mux.Odd_Even = oddEven_;
    mux.ReverseOrd = reverseOrder_;
    mux.Normal = cfg::IsDefaultChMux(mux);
    return true;
}

// Turns 1, 2, 3, 4 into 2, 1, 4, 3; an odd last row stays. Applying it twice restores the table,
// so the flag can simply flip.
void TChannelMappingPresenter::ToggleOddEven() {
    const std::size_t n = table_.size();
    for (std::size_t k = 0; k < n / 2; ++k)
        std::swap(table_[2 * k], table_[2 * k + 1]);
    oddEven_ = !oddEven_;
}

// Turns 1, 2, 3, 4 into 4, 3, 2, 1 and is likewise undone by a second call.
void TChannelMappingPresenter::ToggleReverseOrder() {
    const std::size_t n = table_.size();
    for (std::size_t i = 0; i < n / 2; ++i)
        std::swap(table_[i], table_[n - 1 - i]);
    reverseOrder_ = !reverseOrder_;
}

void TChannelMappingPresenter::AdvancedReset() {
    for (std::size_t i = 0; i < table_.size(); ++i)
        table_[i] = std::to_string(i + 1);
    oddEven_ = reverseOrder_ = manual_ = false;
}

// Digits, and the ASCII codes for backspace and carriage return.
bool TChannelMappingPresenter::AcceptsKey(char32_t key) {
    return key == 8 || key == 13 || (key >= '0' && key <= '9');
}

// Corrects a cell while it is typed. With 16 channels "17" becomes "16", and clearing the cell
// brings the earlier text back. A 0 passes here and is caught by CheckTable.
std::string TChannelMappingPresenter::AfterKey(const std::string& text, const std::string& before) const {
    if (cfg::TrimBlanks(text).empty()) return before;
    const int n = ChannelCount();
    if (cfg::DigitsToInt(text) >= n) return std::to_string(n);
    return text;
}

// Prompts once, at the first bad cell, and changes nothing. Repeated numbers pass, since only the
// range is checked.
bool TChannelMappingPresenter::CheckTable() {
    const int n = ChannelCount();
    for (const std::string& cell : table_) {
        const std::int64_t value = cfg::DigitsToInt(cell);
        if (!cfg::TrimBlanks(cell).empty() && value >= 1 && value <= n) continue;
        prompter_.Ask(
            {cfg::FormatText(win::_("Output order is invalid values in the table, output order value must "
                                    "be valid for 1 to %d!"),
                             {std::to_string(n)}),
             win::_("Prompt"), win::PromptButtons::Ok, win::PromptIcon::Information});
        return false;
    }
    return true;
}

// Any result other than Ok counts as a refusal.
bool TChannelMappingPresenter::AskOkCancel(const std::string& text) {
    return prompter_.Ask({text, win::_("Prompt"), win::PromptButtons::OkCancel, win::PromptIcon::Question}) ==
           win::PromptResult::Ok;
}

void TChannelMappingPresenter::ChooseComplexMode() {
    if (!StandardMode()) return;
    // The table is filled from the channel array, so the strips have to be written there first.
    PositionsToChMux();
    EnterComplexMode();
}

void TChannelMappingPresenter::ChooseStandardMode() {
    if (StandardMode()) return;
    // The typed numbers go through the channel array, where ChMuxToPositions can test whether they
    // form strips.
    TableToChMux();
    if (ChMuxToPositions()) {
        EnterStandardMode();
        return;
    }
    if (!AskOkCancel(
            win::_("Complex mode switching to standard mode, the output swap parameters will be reset, "
                   "continue?")))
        return;
    // The user accepted the reset, so the plain order replaces a mapping that strips cannot show.
    Identity(positions_);
    work_.GroupReverseOrd = false;
    EnterStandardMode();
}

// Must run before the counts change, because both conversions divide the channels by the current
// counts.
void TChannelMappingPresenter::SaveMapping() {
    if (StandardMode())
        PositionsToChMux();
    else
        TableToChMux();
}

// Follows every count change: shares the doors out anew, then adapts the strips, or rebuilds the
// table with its new number of rows.
void TChannelMappingPresenter::AfterCountChange() {
    SplitRxcDoors();
    if (StandardMode())
        LayoutOutputGrid();
    else
        EnterComplexMode();
}

// The count just edited wins, and the number of data groups gives way if the product would exceed
// kChannels. Clamping to at least 1 also keeps the division below valid.
void TChannelMappingPresenter::SetInterfaceCount(int count) {
    SaveMapping();
    work_.OutputCount = static_cast<std::uint8_t>(std::clamp(count, 1, kInterfaces));
    groupMax_ = std::min(kChannels / work_.OutputCount, 4);
    if (groupMax_ < work_.DataGroupCount) work_.DataGroupCount = static_cast<std::uint8_t>(groupMax_);
    pinMax_ = std::min(kChannels / std::max<int>(work_.DataGroupCount, 1), kInterfaces);
    AfterCountChange();
}

// The mirror of SetInterfaceCount: here the interface count gives way to the new number of data
// groups.
void TChannelMappingPresenter::SetGroupCount(int count) {
    SaveMapping();
    work_.DataGroupCount = static_cast<std::uint8_t>(std::clamp(count, 1, 4));
    pinMax_ = std::min(kChannels / work_.DataGroupCount, kInterfaces);
    if (pinMax_ < work_.OutputCount) work_.OutputCount = static_cast<std::uint8_t>(pinMax_);
    groupMax_ = std::min(kChannels / std::max<int>(work_.OutputCount, 1), 4);
    AfterCountChange();
}

// Returns false without any change when the user refuses. The clamp also turns the -1 of an empty
// selection into row 0.
bool TChannelMappingPresenter::SetTypeRow(int row) {
    row = std::clamp(row, 0, static_cast<int>(cfg::ChExControllers.size()) - 1);
    if (StandardMode()) {
        if (!AskOkCancel(
                win::_("Modify receiver card type in the standard mode of output swap, the output swap "
                       "parameters will be reset, continue?")))
            return false;
        Identity(positions_);
        // Writes the reset order into the channel array while the old counts still hold; the new
        // type's counts are applied afterwards.
        PositionsToChMux();
    } else {
        TableToChMux();
    }
    typeRow_ = row;
    ApplyControllerType();
    AfterCountChange();
    return true;
}

bool TChannelMappingPresenter::SetSplitItem(int item) {
    if (StandardMode()) {
        if (!AskOkCancel(
                win::_("Modify output mode in the standard mode of output swap, the output swap parameters "
                       "will be reset, continue?")))
            return false;
        Identity(positions_);
        PositionsToChMux();
    } else {
        TableToChMux();
    }
    // Item 1 means two doors and item 3 four; item 0 means no split and is stored as 0, so a count
    // of 1 is never set here.
    work_.DoorNum = item <= 0 ? 0 : static_cast<std::uint32_t>(std::min(item, 7) + 1);
    SplitRxcDoors();
    LayoutOutputGrid();
    if (!StandardMode()) EnterComplexMode();
    return true;
}

// Checks the door widths, saves the mapping, asks about a changed order and then writes the card.
// Every false return comes before that write.
bool TChannelMappingPresenter::Ok() {
    const std::uint32_t n = work_.DoorNum;
    if (n >= 2 && n <= 8) {
        std::vector<std::uint16_t> widths;
        for (std::uint32_t i = 0; i < n; ++i)
            widths.push_back(DoorWidth(static_cast<int>(i)));
        const std::uint32_t route = RouteSeq();
        const std::uint16_t reference =
            route == cfg::RouteSeq_LeftToRight || route == cfg::RouteSeq_TopToBottom ? widths.back()
                                                                                     : widths.front();
        // No door may be larger than the reference door. In a left-to-right cascade that is the
        // last one, so widths of 64, 64, 32 are refused because 64 exceeds 32.
        if (*std::max_element(widths.begin(), widths.end()) > reference) {
            prompter_.Ask({SplitInfo(), win::_("Prompt"), win::PromptButtons::Ok, win::PromptIcon::Error});
            return false;
        }
    }
    if (StandardMode()) {
        if (!PositionsToChMux()) return false;
    } else {
        TableToChMux();
    }
    cfg::TRxc_ChMux& mux = work_.Rxc_ChMux();
    // The plain order needs no question. Cancel does not stop the saving: it puts every channel
    // back to its own number, and the other settings are still written.
    if (!mux.Normal &&
        !AskOkCancel(win::_("Output order data has been modified, sure you want to start modifying it?"))) {
        mux.Odd_Even = false;
        mux.ReverseOrd = false;
        for (int i = 0; i < kChannels; ++i)
            mux.ChMux(i) = static_cast<std::uint8_t>(i);
        mux.Normal = cfg::IsDefaultChMux(mux);
    }
    // The one place where the caller's card is changed.
    if (card_ != nullptr) card_->Assign(work_);
    // The tick counts only now, so m_bApplyAll stays false for a dialog that was closed without a
    // successful OK.
    applyAll_ = applyAllChecked_;
    return true;
}

}  // namespace kav::cfgwin
