#pragma once
// What the receiving-card parameters dialog does, apart from its widgets: adding cards one after
// another to a screen of complex connection, or modifying one, with number, place, size, sending card
// and port; the load and data-group checks; and writing the card into the screen's card list.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "config/model/scan/scan_library.h"
#include "config/model/screen/port_layout.h"
#include "config/model/screen/tx.h"
#include "platform/win/prompt.h"

namespace kav::cfgwin {

enum class TEditMode { Add_Mode, Modi_Mode };

// What the dialog calls back in the connection page's complex list.
class TComplexListHost {
  public:
    virtual ~TComplexListHost() = default;
    virtual void Complex_AddRxcGrid(const cfg::TRxc& rxc) = 0;
    virtual void Complex_ModiRxcGrid(int index, const cfg::TRxc& rxc) = 0;
    // Repaints the page and, while the diagram is shown, redraws it.
    virtual void ConnectionChanged() = 0;
};

// The caller's inputs.
struct TRxcParametersInput {
    TEditMode mode = TEditMode::Add_Mode;
    int screenIndex = 0;
    cfg::ScanJson scan;
    std::uint32_t maxWidth = 1024;
    std::uint32_t maxHeight = 1024;
    std::uint32_t rxcNo = 1;
    int rxcOrd = -1;  // Modi_Mode: the card's row in the list
};

// The boxes of the dialog.
struct TRxcBoxes {
    std::uint32_t no = 1;
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 128;
    std::uint32_t height = 96;
};

class TRxcParametersPresenter {
  public:
    TRxcParametersPresenter(cfg::TTx& tx, win::Prompter& prompter, TComplexListHost& host,
                            cfg::PortCountLookup portCount = {});

    // Before showing: the inputs, and the buttons of the sending card and port.
    void SetInput(TRxcParametersInput input);
    void SetTxcAndPortButtonStatus(int txc, int port);
    // FormShow: the boxes start from the last card (adding) or the card (modifying).
    void Show();

    TRxcBoxes& Boxes() { return boxes_; }
    const TRxcParametersInput& Input() const { return input_; }
    cfg::TScreen& Screen() const { return tx_.GetScreen(input_.screenIndex); }
    // The card being added or modified.
    cfg::TRxc* Card() const { return card_; }
    bool GroupsShown() const { return tx_.Tx_Mode != cfg::Nic_Mode; }
    // Send-card buttons shown (the device's card count, at most 4) and port buttons shown.
    int TxcButtons() const;
    int PortButtons() const { return portButtons_; }
    std::optional<int> TxcDown() const { return txcDown_; }
    std::optional<int> PortDown() const { return portDown_; }
    void PressTxc(int txc) { txcDown_ = txc; }
    void PressPort(int port) { portDown_ = port; }

    // Leaving a size box: false (after the error box) when the card's load is over 128 x 1024.
    bool LeaveSizeBox(bool width);
    // The data-group expansion condition of the box sizes; a warning when it fails.
    bool CheckDataGroupExpansion();
    // After the channel mapping dialog edited `copy` (a copy of the card with the box sizes).
    void ApplyChannelMapping(const cfg::TRxc& copy, bool applyAll);

    // OK: adds the card (the dialog stays open for the next) or writes the modified one; true when the
    // dialog closes.
    bool Ok();
    // Close: a pending card that was not added is freed.
    void Close();

  private:
    std::pair<std::uint32_t, std::uint32_t> GetTxcAndPortOrd();
    std::unique_ptr<cfg::TRxc> NewCard() const;

    // All owned by the UI thread.
    cfg::TTx& tx_;
    win::Prompter& prompter_;
    TComplexListHost& host_;
    cfg::PortCountLookup portCount_;
    TRxcParametersInput input_;
    TRxcBoxes boxes_;
    std::optional<int> txcDown_;
    std::optional<int> portDown_;
    int portButtons_ = 4;
    std::unique_ptr<cfg::TRxc> pending_;  // Add_Mode: the card not yet added
    cfg::TRxc* card_ = nullptr;           // pending_, or the modified card in the screen's list
};

}  // namespace kav::cfgwin
