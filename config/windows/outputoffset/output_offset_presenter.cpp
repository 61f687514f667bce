/*
 * Keeps the offset table as editable texts and moves it between the card and the dialog. Show sets
 * the row counts, lays out the rows and loads the stored offsets, so it has to run before anything
 * else. The editing mode lives in the card itself and changes at once, while the offsets reach the
 * card only through Ok, after every row has passed the check.
 */
#include "config/windows/outputoffset/output_offset_presenter.h"

#include <algorithm>

#include "config/model/common/text_convert.h"
#include "config/model/scan/scan_library.h"
#include "config/model/screen/format_text.h"
#include "platform/win/gettext.h"

namespace kav::cfgwin {

TOutputOffsetPresenter::TOutputOffsetPresenter(const cfg::TScreen& screen, const cfg::ScanJson& scan,
                                               cfg::TRxc& card, win::Prompter& prompter)
    : screen_(screen), scan_(scan), card_(card), prompter_(prompter) {}

void TOutputOffsetPresenter::Show() {
    // One channel per output and data group, at most 32: 12 outputs with 2 groups give 24. With 16
    // rows per channel that makes 24 * 16 = 384 lines, exactly the cap.
    chMuxCount_ = std::min(card_.OutputCount * card_.DataGroupCount, 32);
    // Without "RowsPerChn" line editing has no rows.
    rowMax_ = std::min(cfg::ModuleRowsPerChannel(scan_) * chMuxCount_, kMaxLines);
    LayOutRows();
    LoadOffsets();
}

void TOutputOffsetPresenter::LayOutRows() {
    const int rows = GroupEditing() ? chMuxCount_ : rowMax_;
    names_.clear();
    for (int n = 1; n <= rows; ++n) {
        names_.push_back(GroupEditing() ? win::_("Output") + " " + std::to_string(n)
                                        : cfg::FormatText(win::_("Line %d"), {std::to_string(n)}));
    }
    // All values restart at "0", so LoadOffsets must follow wherever the stored offsets are to be
    // shown.
    cells_.assign(static_cast<std::size_t>(rows), "0");
}

// Both modes read the same table from entry 0, so a switch shows the same leading values under
// other row names.
void TOutputOffsetPresenter::LoadOffsets() {
    for (std::size_t i = 0; i < cells_.size() && i < card_.Data_Offset.size(); ++i)
        cells_[i] = std::to_string(card_.Data_Offset[i]);
}

bool TOutputOffsetPresenter::ChooseLineEditing() {
    if (screen_.RouteSeq == cfg::RouteSeq_TopToBottom || screen_.RouteSeq == cfg::RouteSeq_BottomToTop) {
        const std::string direction = screen_.RouteSeq == cfg::RouteSeq_TopToBottom
                                          ? win::_("From top to bottom")
                                          : win::_("From bottom to top");
        prompter_.Ask(
            {cfg::FormatText(win::_("The row offset is not supported when the module cascaded in the "
                                    "direction %s."),
                             {direction}),
             win::_("Prompt"), win::PromptButtons::Ok, win::PromptIcon::Warning});
        return false;
    }
    // Set before LayOutRows, which reads the mode back through GroupEditing.
    card_.Data_Offset_Ch = false;
    LayOutRows();
    LoadOffsets();
    return true;
}

void TOutputOffsetPresenter::ChooseGroupEditing() {
    card_.Data_Offset_Ch = true;
    LayOutRows();
    LoadOffsets();
}

bool TOutputOffsetPresenter::AcceptsKey(char32_t key) {
    // 8 is Backspace and 13 is Enter, as the cell delegate codes them.
    return key == 8 || key == 13 || (key >= '0' && key <= '9');
}

// Blank text falls back to the text before the key. A value at or above the width becomes width -
// 1, so "300" at width 256 turns into "255"; a width of 0 sets no limit here.
std::string TOutputOffsetPresenter::AfterKey(const std::string& text, const std::string& before) const {
    if (cfg::TrimBlanks(text).empty()) return before;
    if (card_.Width > 0 && cfg::DigitsToInt(text) >= static_cast<std::int64_t>(card_.Width))
        return std::to_string(card_.Width - 1);
    return text;
}

bool TOutputOffsetPresenter::CheckValue(const std::string& text) {
    if (!cfg::TrimBlanks(text).empty() && cfg::DigitsToInt(text) < static_cast<std::int64_t>(card_.Width))
        return true;
    prompter_.Ask(
        {win::_("Output offset table at least one invalid value, output offset value must be less than "
                "the current width of the receiver card!"),
         win::_("Prompt"), win::PromptButtons::Ok, win::PromptIcon::Information});
    return false;
}

bool TOutputOffsetPresenter::CheckRows() {
    // all_of stops at the first failure, so several bad rows still give one message.
    return std::all_of(cells_.begin(), cells_.end(),
                       [this](const std::string& cell) { return CheckValue(cell); });
}

// Changes only the cells; the card keeps its offsets until SaveOffsets runs.
void TOutputOffsetPresenter::Reset() {
    std::fill(cells_.begin(), cells_.end(), "0");
}

bool TOutputOffsetPresenter::SaveOffsets() {
    // Checked before the first write, so a bad row leaves the card as it was.
    if (!CheckRows()) return false;
    // Starts zeroed, so entries past the current rows are cleared in the card too.
    cfg::TDATA_OFFSET table{};
    const int count = GroupEditing() ? chMuxCount_ : rowMax_;
    for (int i = 0; i < count && i < static_cast<int>(cells_.size()); ++i)
        table[static_cast<std::size_t>(i)] =
            static_cast<std::uint16_t>(cfg::DigitsToInt(cells_[static_cast<std::size_t>(i)]));
    card_.Data_Offset_Ch = GroupEditing();
    card_.Data_Offset_None = std::all_of(table.begin(), table.end(), [](std::uint16_t v) { return v == 0; });
    card_.Data_Offset = table;
    return true;
}

bool TOutputOffsetPresenter::Ok() {
    if (!SaveOffsets()) return false;
    // The table is already saved when the question appears. Any answer but OK overwrites it with
    // zeros rather than restoring the earlier offsets, and the result is still true, so the dialog
    // closes.
    if (!card_.Data_Offset_None &&
        prompter_.Ask({win::_("Output offset table has been modified, sure to modify it?"), win::_("Prompt"),
                       win::PromptButtons::OkCancel, win::PromptIcon::Question}) != win::PromptResult::Ok) {
        Reset();
        SaveOffsets();
    }
    return true;
}

}  // namespace kav::cfgwin
