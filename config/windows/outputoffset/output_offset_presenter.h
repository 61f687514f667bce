#pragma once
// What the output offset dialog does, apart from its widgets: the table of one receiving card's
// output offsets per data channel (group editing) or per LED line (line editing), the typing rules
// of its cells, and saving the table into the card.
#include <cstdint>
#include <string>
#include <vector>

#include "config/model/scan/scan_library.h"
#include "config/model/screen/screen.h"
#include "platform/win/prompt.h"

namespace kav::cfgwin {

class TOutputOffsetPresenter {
  public:
    static constexpr int kMaxLines = 384;

    // The card is edited in place; all three outlive the presenter.
    TOutputOffsetPresenter(const cfg::TScreen& screen, const cfg::ScanJson& scan, cfg::TRxc& card,
                           win::Prompter& prompter);

    // FormShow: the counts, the rows and the card's offsets.
    void Show();

    bool GroupEditing() const { return card_.Data_Offset_Ch; }
    int ChMuxCount() const { return chMuxCount_; }
    int RowMax() const { return rowMax_; }
    // Row names ("Output n" or "Line n") and the value cells, one per row.
    const std::vector<std::string>& RowNames() const { return names_; }
    std::vector<std::string>& Cells() { return cells_; }
    const std::vector<std::string>& Cells() const { return cells_; }

    // A radio button: line editing is refused under a vertical cascade (false, nothing changes).
    bool ChooseLineEditing();
    void ChooseGroupEditing();

    // Typing: the keys a cell takes, and the cell's text after a key (the text before it given).
    static bool AcceptsKey(char32_t key);
    std::string AfterKey(const std::string& text, const std::string& before) const;

    // Leaving the grid: every row checked, the first bad one reported; false when one is bad.
    bool CheckRows();
    void Reset();
    // OK: false keeps the dialog open.
    bool Ok();

  private:
    void LayOutRows();
    void LoadOffsets();
    bool CheckValue(const std::string& text);
    bool SaveOffsets();

    // All owned by the UI thread.
    const cfg::TScreen& screen_;
    const cfg::ScanJson& scan_;
    cfg::TRxc& card_;
    win::Prompter& prompter_;
    int chMuxCount_ = 0;
    int rowMax_ = 0;
    std::vector<std::string> names_;
    std::vector<std::string> cells_;
};

}  // namespace kav::cfgwin
