#pragma once
// What the "Output swap" dialog does apart from its widgets: the rows of a receiving card's output
// order (1-based in the grid), the odd-even and reverse swaps, the reset, the keys a cell takes, the
// order check and writing the table back into the card.
#include <cstdint>
#include <string>
#include <vector>

#include "config/model/screen/rxc.h"
#include "platform/win/prompt.h"

namespace kav::cfgwin {

inline constexpr int kChMuxMaxRows = 24;

// The keys of the grid that are not digits.
enum class TChMuxKey { Digit, Backspace, Enter, Other };

class TChMuxPresenter {
  public:
    // The card and the box for questions outlive the presenter.
    TChMuxPresenter(cfg::TRxc& rxc, win::Prompter& prompter);

    // The dialog is shown: row count from the card, the card's table in the rows.
    void FormShow();
    int Count() const { return m_ChMuxCount; }
    static std::string RowTitle(int row);  // row from 1
    const std::vector<std::string>& Values() const { return values_; }
    // Shows the card's table; the option boxes follow it without their handlers running.
    void ShowChMuxTable();

    bool OddEven() const { return oddEven_; }
    bool ReverseOrder() const { return reverseOrder_; }
    bool Custom() const { return custom_; }
    bool ApplyAll() const { return applyAll_; }
    void SetApplyAll(bool on) { applyAll_ = on; }

    // The handlers of the option boxes and the reset button.
    void chk_CustomClick(bool checked) { custom_ = checked; }
    void chk_OddEvenClick(bool checked);
    void chk_ReverseOrderClick(bool checked);
    void btn_ResetClick();

    // Typing in a cell (row from 1); only while "Manually set" is checked.
    void KeyDown(int row);
    // False when the key is dropped; the cell may be raised to the row count first.
    bool KeyPress(int row, TChMuxKey key);
    // Applies an accepted key to the cell's text (digit appended, Backspace removes the last one).
    void ApplyKey(int row, TChMuxKey key, char digit);
    void KeyUp(int row);
    void SetValue(int row, std::string text);

    // True when the text is an order number of 1 .. row count; otherwise says so in a box.
    bool CheckOutputOrder(const std::string& text);
    // Leaving the grid: checks the rows in order up to the first bad one.
    void GridExit();
    // Writes the rows into the card; false (nothing changed) at the first bad row.
    bool ApplyChMuxTable();
    // "OK": true when the dialog closes.
    bool btn_OKClick();
    // The caller's answer after the dialog closed: copy the card's table to every card of the screen.
    bool m_bApplyAll = false;

  private:
    std::string& Cell(int row) { return values_.at(static_cast<std::size_t>(row - 1)); }

    // All owned by the UI thread.
    cfg::TRxc& m_Rxc;
    win::Prompter& prompter_;
    int m_ChMuxCount = 0;
    std::vector<std::string> values_;
    std::string m_szcurValue;
    bool oddEven_ = false;
    bool reverseOrder_ = false;
    bool custom_ = false;
    bool applyAll_ = false;
};

}  // namespace kav::cfgwin
