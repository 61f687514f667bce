#pragma once
// What the data-group expansion dialog does, apart from its widgets: on a working copy of one
// receiving card, the card type and its interface and group counts, the split into doors with their
// widths, which interface feeds which strip of the card (standard mode, a grid of strips and sixteen
// interface buttons), or the 32 channel numbers typed into a table (complex mode), and from either
// the card's channel map.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/model/scan/scan_library.h"
#include "config/model/screen/screen.h"
#include "platform/win/prompt.h"

namespace kav::cfgwin {

// A cell of the strip grid: column and row (0-based).
struct TStripCell {
    int col = 0;
    int row = 0;
};

class TChannelMappingPresenter {
  public:
    static constexpr int kInterfaces = 16;
    static constexpr int kChannels = 32;
    static constexpr int kMaxDoorWidth = 256;

    TChannelMappingPresenter(win::Prompter& prompter) : prompter_(prompter) {}

    // The caller's inputs before each show; all outlive the show.
    void SetInput(const cfg::TScreen* screen, cfg::ScanJson scan, cfg::TRxc* card);
    // FormShow: a new working copy, the controls' state and the mode.
    void Show();

    const cfg::TRxc& Work() const { return work_; }
    cfg::TRxc& Work() { return work_; }
    bool StandardMode() const { return work_.Rxc_ChMuxGUI; }
    bool Horizontal() const;
    std::uint32_t RouteSeq() const { return screen_ != nullptr ? screen_->RouteSeq : 0; }
    std::uint32_t Scan() const { return screen_ != nullptr ? screen_->Scan : 0; }
    int Rows() const { return gridRows_; }
    int Cols() const { return gridCols_; }
    int ValidRow() const { return validRow_; }
    int DoorValue() const { return doorValue_; }
    const std::array<std::uint32_t, kInterfaces>& Positions() const { return positions_; }
    std::array<std::uint32_t, kInterfaces>& Positions() { return positions_; }

    // --- controls ---
    int TypeRow() const { return typeRow_; }
    bool CountsEditable() const;
    int PinMax() const { return pinMax_; }
    int GroupMax() const { return groupMax_; }
    int SplitItem() const;  // 0 normal, 1 two, 2 three, 3 four ...
    int DoorBoxes() const;  // width boxes shown
    std::uint16_t DoorWidth(int i) const;
    std::string OutputGroupInfo() const;
    std::string CableOrderName() const;
    std::string SplitInfo() const;
    bool ApplyAllChecked() const { return applyAllChecked_; }
    void SetApplyAllChecked(bool on) { applyAllChecked_ = on; }
    bool ApplyAll() const { return applyAll_; }

    // --- standard mode ---
    // The 1-based place of a cell (1 for a cascade of no known direction).
    std::uint32_t CellPosition(TStripCell cell) const;
    // The interface (1-based) shown in a cell, none when no interface has its place.
    std::optional<int> CellInterface(TStripCell cell) const;
    std::string CellText(TStripCell cell) const;
    void ClickCell(TStripCell cell);
    std::optional<TStripCell> SelectedCell() const { return selected_; }
    // The interface button pressed for the selected cell.
    std::optional<int> MarkedInterface() const;
    bool InterfaceGroupEnabled() const { return interfaceGroupEnabled_; }
    // Interface k goes to the selected cell.
    void SetCellInterface(int k);
    // D buttons in their slots: the group number (1-4) in slot order.
    std::vector<int> DataArrayOrder() const;
    void SetReverseChannel(bool on);
    void QuickSort();
    void GraphicalReset();

    // --- the pure steps ---
    void NormalizePositions();
    bool PositionsToChMux();
    bool ChMuxToPositions();
    void SplitRxcDoors();

    // --- complex mode ---
    int TableRows() const { return static_cast<int>(table_.size()); }
    std::vector<std::string>& Table() { return table_; }
    const std::vector<std::string>& Table() const { return table_; }
    bool OddEven() const { return oddEven_; }
    bool ReverseOrder() const { return reverseOrder_; }
    bool ManualEditing() const { return manual_; }
    void SetManualEditing(bool on) { manual_ = on; }
    void ToggleOddEven();
    void ToggleReverseOrder();
    void AdvancedReset();
    static bool AcceptsKey(char32_t key);
    std::string AfterKey(const std::string& text, const std::string& before) const;
    // Leaving the table: false after the message for the first bad row.
    bool CheckTable();
    bool TableToChMux();
    void ChMuxToTable();

    // --- changes ---
    void ChooseStandardMode();  // "Standard mode" clicked; asks when the map does not suit it
    void ChooseComplexMode();
    void SetInterfaceCount(int count);
    void SetGroupCount(int count);
    // False when the user keeps the former choice.
    bool SetTypeRow(int row);
    bool SetSplitItem(int item);
    void SetDoorWidths(const std::array<std::uint16_t, 8>& widths);

    // OK: true when the card was written and the dialog closes.
    bool Ok();

  private:
    void InitChMuxControls();
    void ApplyControllerType();
    void RaiseCountMaxima();
    void LayoutOutputGrid();
    void EnterStandardMode();
    void EnterComplexMode();
    void SaveMapping();
    void AfterCountChange();
    int ChannelCount() const;
    bool AskOkCancel(const std::string& text);

    // All owned by the UI thread.
    win::Prompter& prompter_;
    const cfg::TScreen* screen_ = nullptr;
    cfg::ScanJson scan_;
    cfg::TRxc* card_ = nullptr;
    cfg::TRxc work_;  // tmp_Rxc
    std::array<std::uint32_t, kInterfaces> positions_{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    int doorValue_ = 12;
    int validRow_ = 0;
    int gridRows_ = 0;
    int gridCols_ = 0;
    int typeRow_ = 0;  // m_ReceiverCardType
    int pinMax_ = 16;
    int groupMax_ = 4;
    std::optional<TStripCell> selected_;
    bool interfaceGroupEnabled_ = false;
    std::vector<std::string> table_;
    bool oddEven_ = false;
    bool reverseOrder_ = false;
    bool manual_ = false;
    bool applyAllChecked_ = true;  // chk_ApplyAll keeps its state while the dialog lives
    bool applyAll_ = false;
};

}  // namespace kav::cfgwin
