/*
 * Keeps the output order as editable 1-based texts and turns them back into the card's 0-based
 * table. FormShow must come first, since it sets the row count and loads the rows; the swaps,
 * reset and key methods then work on the presenter's own state alone. A key passes through
 * KeyDown, KeyPress, ApplyKey and KeyUp in that order. btn_OKClick checks and writes the rows
 * through ApplyChMuxTable, then asks for confirmation if the order is not the default.
 */
#include "config/windows/channelmux/ch_mux_presenter.h"

#include <algorithm>
#include <utility>

#include "config/model/common/text_convert.h"
#include "config/model/screen/rxc_doors.h"
#include "platform/win/gettext.h"

namespace kav::cfgwin {

TChMuxPresenter::TChMuxPresenter(cfg::TRxc& rxc, win::Prompter& prompter) : m_Rxc(rxc), prompter_(prompter) {}

void TChMuxPresenter::FormShow() {
    // For example, 8 outputs in 2 groups give 16 rows, while 16 in 2 give 32, cut to 24.
    m_ChMuxCount = std::min(static_cast<int>(m_Rxc.OutputCount) * m_Rxc.DataGroupCount, kChMuxMaxRows);
    values_.assign(static_cast<std::size_t>(m_ChMuxCount), std::string());
    m_bApplyAll = false;
    ShowChMuxTable();
}

std::string TChMuxPresenter::RowTitle(int row) {
    return win::_("Output") + " " + std::to_string(row);
}

void TChMuxPresenter::ShowChMuxTable() {
    const cfg::TRxc_ChMux& mux = m_Rxc.Rxc_ChMux();
    for (int r = 1; r <= m_ChMuxCount; ++r)
        Cell(r) = std::to_string(mux.ChMux(r - 1) + 1);
    oddEven_ = mux.Odd_Even;
    reverseOrder_ = mux.ReverseOrd;
    custom_ = false;
}

// The swap runs on unticking as well, since swapping the same pairs again undoes it. With 5 rows
// the limit is 4, so rows 1-2 and 3-4 trade places and row 5 stays.
void TChMuxPresenter::chk_OddEvenClick(bool checked) {
    oddEven_ = checked;
    for (int r = 1; r + 1 <= 2 * (m_ChMuxCount / 2); r += 2)
        std::swap(Cell(r), Cell(r + 1));
}

// Like the odd-even swap, this is its own inverse. Of 16 rows, 1 trades with 16 and 8 with 9; the
// middle row of an odd count stays.
void TChMuxPresenter::chk_ReverseOrderClick(bool checked) {
    reverseOrder_ = checked;
    for (int i = 0; i < m_ChMuxCount / 2; ++i)
        std::swap(Cell(i + 1), Cell(m_ChMuxCount - i));
}

void TChMuxPresenter::btn_ResetClick() {
    for (int r = 1; r <= m_ChMuxCount; ++r)
        Cell(r) = std::to_string(r);
    oddEven_ = false;
    reverseOrder_ = false;
    custom_ = false;
    applyAll_ = false;
}

void TChMuxPresenter::KeyDown(int row) {
    m_szcurValue = Cell(row);
}

bool TChMuxPresenter::KeyPress(int row, TChMuxKey key) {
    if (key == TChMuxKey::Other) return false;
    // A cell already at the limit takes no more digits: with 16 rows, "16" stays "16".
    if (key == TChMuxKey::Digit && cfg::DigitsToInt(Cell(row)) >= m_ChMuxCount) {
        Cell(row) = std::to_string(m_ChMuxCount);
        return false;
    }
    return true;
}

void TChMuxPresenter::ApplyKey(int row, TChMuxKey key, char digit) {
    std::string& cell = Cell(row);
    if (key == TChMuxKey::Digit) cell.push_back(digit);
    if (key == TChMuxKey::Backspace && !cell.empty()) cell.pop_back();
}

void TChMuxPresenter::KeyUp(int row) {
    std::string& cell = Cell(row);
    if (cell.empty()) {
        cell = m_szcurValue;
        return;
    }
    if (cfg::DigitsToInt(cell) >= m_ChMuxCount) cell = std::to_string(m_ChMuxCount);
}

void TChMuxPresenter::SetValue(int row, std::string text) {
    Cell(row) = std::move(text);
}

bool TChMuxPresenter::CheckOutputOrder(const std::string& text) {
    const auto trimmed = cfg::TrimBlanks(text);
    const int64_t value = cfg::DigitsToInt(trimmed);
    if (!trimmed.empty() && value >= 1 && value <= m_ChMuxCount) return true;
    prompter_.Ask({win::_("Output order is invalid values in the table, output order value must be valid "
                          "for 1 to 24!"),
                   win::_("Prompt"), win::PromptButtons::Ok, win::PromptIcon::Information});
    return false;
}

void TChMuxPresenter::GridExit() {
    // Stops at the first bad row, so leaving the grid shows at most one box.
    for (int r = 1; r <= m_ChMuxCount; ++r)
        if (!CheckOutputOrder(Cell(r))) return;
}

bool TChMuxPresenter::ApplyChMuxTable() {
    // Every row is checked before the first write, so a refusal leaves the card as it was. The
    // check also keeps the values within uint8_t.
    for (int r = 1; r <= m_ChMuxCount; ++r)
        if (!CheckOutputOrder(Cell(r))) return false;
    cfg::TRxc_ChMux& mux = m_Rxc.Rxc_ChMux();
    mux.Odd_Even = oddEven_;
    mux.ReverseOrd = reverseOrder_;
    for (int r = 1; r <= m_ChMuxCount; ++r)
        mux.ChMux(r - 1) = static_cast<uint8_t>(cfg::DigitsToInt(Cell(r)) - 1);
    mux.Normal = cfg::IsDefaultChMux(mux);
    return true;
}

bool TChMuxPresenter::btn_OKClick() {
    if (!ApplyChMuxTable()) return false;
    cfg::TRxc_ChMux& mux = m_Rxc.Rxc_ChMux();
    if (mux.Normal) {
        m_bApplyAll = applyAll_;
        return true;
    }
    const auto answer =
        prompter_.Ask({win::_("Output order data has been modified, sure you want to start modifying it?"),
                       win::_("Prompt"), win::PromptButtons::OkCancel, win::PromptIcon::Question});
    if (answer == win::PromptResult::Ok) {
        m_bApplyAll = applyAll_;
        return true;
    }
    // Any answer but Ok sets all 24 entries to their own positions, not to the order the card had
    // before, and the dialog still closes.
    mux.Odd_Even = false;
    mux.ReverseOrd = false;
    for (int k = 0; k < kChMuxMaxRows; ++k)
        mux.ChMux(k) = static_cast<uint8_t>(k);
    mux.Normal = cfg::IsDefaultChMux(mux);
    m_bApplyAll = false;
    return true;
}

}  // namespace kav::cfgwin
