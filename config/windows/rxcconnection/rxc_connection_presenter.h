#pragma once
// What the receiving-card connection page does, apart from its widgets: for one screen, the standard
// grid with manual and quick routing, empty places, sizes, the undo history and copy screens; the
// complex card list; the checks before the per-card dialogs; and the requests that load the
// connection into the cards through the communication worker.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/link/cardblocks/block_written.h"
#include "config/link/loadareas/load_areas.h"
#include "config/link/worker/communicate_thread.h"
#include "config/model/scan/scan_library.h"
#include "config/model/screen/port_layout.h"
#include "config/model/screen/rxc_card_layout.h"
#include "config/model/screen/rxc_grid.h"
#include "config/model/screen/tx.h"
#include "config/windows/rxcconnection/connection_drawing.h"
#include "config/windows/rxcconnection/quick_routing.h"
#include "config/windows/rxcconnection/undo_history.h"
#include "platform/win/prompt.h"

namespace kav::cfgwin {

// What the page works with; all outlive the presenter.
struct TRxcConnectionDeps {
    cfg::TTx& tx;
    link::TCommunication& link;
    link::TLinkGuard& guard;
    link::TCommunicateThread& worker;
    win::Prompter& prompter;
    const cfg::ScanJson& scanLibrary;  // the scan library index
    link::TBlockWritten* written = nullptr;
    cfg::PortCountLookup portCount;  // "Port_Count" of a sending card's model
    link::TLoadLimitsLookup loadLimits;
};

class TRxcConnectionPresenter {
  public:
    static constexpr int kMaxCols = 256;
    static constexpr int kMaxRows = 256;
    static constexpr int kMaxPlaces = 2048;

    explicit TRxcConnectionPresenter(TRxcConnectionDeps deps);

    // Fills the page for a screen: grid or list, current port 0, new undo history.
    void InitFrameInfo(int screenIndex);

    int ScreenIndex() const { return screenIndex_; }
    cfg::TScreen& Screen() const { return deps_.tx.GetScreen(screenIndex_); }
    cfg::TTx& Tx() const { return deps_.tx; }
    cfg::Tx_Mode Mode() const { return deps_.tx.Tx_Mode; }
    const cfg::ScanJson& ScanObj() const { return scanObj_; }
    bool Standard() const { return Screen().Connect == cfg::Standard_Connect; }
    const cfg::TRxcGrid& Grid() const { return grid_; }
    cfg::TRxcGrid& Grid() { return grid_; }
    const TUndoHistory& History() const { return history_; }

    // The tool bar: which of the load buttons and the skip box show.
    bool ShowPortMenu() const;
    bool ShowSkip() const;
    std::vector<cfg::MenuItemData> PortMenu() const;
    std::vector<cfg::MenuItemData> CopyScreenMenu() const;
    // Port buttons shown for the current sending card ("Port_Count" of its model, default 4).
    int PortButtonCount() const;

    // --- the standard grid ---
    std::uint32_t CurTxc() const { return curTxc_; }
    std::uint32_t CurPort() const { return curPort_; }
    void SetCurTxc(std::uint32_t txc) { curTxc_ = std::min<std::uint32_t>(txc, 3); }
    void SetCurPort(std::uint32_t port) { curPort_ = std::min<std::uint32_t>(port, 3); }

    std::optional<cfg::TGridPlace> Selected() const { return selected_; }
    void Select(std::optional<cfg::TGridPlace> place);
    // A click on one cell: numbers an unnumbered card on the current port (manual routing), runs its
    // load check and shows it in the card box.
    void ClickCell(cfg::TGridPlace place);
    // The card box.
    std::uint32_t BoxWidth() const { return boxWidth_; }
    std::uint32_t BoxHeight() const { return boxHeight_; }
    const cfg::TSizeLimits& Limits() const { return limits_; }
    const cfg::TLoadCheck& LastCheck() const { return check_; }
    void SetCardNumber(std::uint32_t number);
    void SetCardWidth(std::uint32_t width);
    void SetCardHeight(std::uint32_t height);
    // Entering a size box: the card counts as numbered; load check for that size (label only).
    void EnterSizeBox(bool width);
    // Leaving a size box: the check's outcome; code 4 has shown its text.
    cfg::TLoadCheck LeaveSizeBox(bool width);
    bool SameWidth() const { return sameWidth_; }
    bool SameHeight() const { return sameHeight_; }
    void ToggleSameWidth();
    void ToggleSameHeight();
    void SetEmpty(bool empty);

    // Grid size and shifts (clamped); the skip count of the sends.
    int MaxRows() const;
    void SetColCount(int cols);
    void SetRowCount(int rows);
    void SetShiftX(std::uint32_t x);
    void SetShiftY(std::uint32_t y);
    void SetSkip(std::uint32_t skip) { deps_.link.SkipRxcCount = std::min<std::uint32_t>(skip, 4096); }

    // Copy screens.
    void SetCopyScreenEnabled(bool enabled);
    void SetCopyScreenCount(int count);

    // Quick routing, cutting, reset, undo.
    cfg::Rxc_Sort Pattern() const { return Screen().Sort; }
    void ChoosePattern(cfg::Rxc_Sort pattern);
    // A drag over at least two cells; false when no pattern was chosen.
    bool QuickRoute(const TGridRect& selection);
    void CutCable(cfg::TGridPlace place);
    void ResetNumbers();
    void Undo();
    void Redo();

    // The card list written from the grid (every standard-grid change ends with it).
    void RebuildScreenList();

    // --- switching the connection ---
    void SwitchToComplex();
    // Asks first; false when the user keeps the complex connection.
    bool SwitchToStandard();

    // --- the complex list ---
    int SelectedRow() const { return selectedRow_; }
    void SelectRow(int row);
    // Asks, then deletes the selected card; false when nothing changed.
    bool DeleteSelectedRow();
    bool ClearAllCards();
    void Complex_DeleteRxcGrid(int index);

    // --- per-card dialogs ---
    // The selected card (standard: the grid cell's, complex: the row's); null without a selection.
    cfg::TRxc* SelectedCard();
    // The data-group expansion condition for a card of that size; a warning when it fails.
    bool CheckDataGroupExpansion(std::uint32_t width, std::uint32_t height);
    // After the output swap dialog: with apply-all every grid card takes the selected card's map.
    void AfterOutputSwap(bool applyAll);
    // After the channel mapping dialog: with apply-all every grid card and the screen defaults take the
    // selected card's layout.
    void AfterChannelMapping(bool applyAll);
    void AfterOutputOffset();

    // --- the connection diagram ---
    // Places a standard screen's cards and returns the picture.
    TDiagram Diagram();

    // --- sending ---
    // "Load to receiver card"; false when nothing was queued.
    bool LoadToReceiverCard(win::WindowHandle wnd);
    // "From send card t, port p".
    bool LoadFromPort(int txc, int port, win::WindowHandle wnd);
    // "Send backup parameters".
    bool SendBackup(win::WindowHandle wnd);
    // "Load to selected receiver card" for copy screen k (0: the screen itself).
    bool LoadSelectedCard(int copyScreen, win::WindowHandle wnd);

  private:
    void ShowStandardGrid();
    void SaveUndoStep();
    void SaveUndoIfEmpty();
    void RestoreFrom(const TUndoState* state);
    void RefreshCardBox();
    void RunCardCheck(cfg::TLoadPreference preference);
    void ResizeGrid(int rows, int cols);
    void ApplySameSize(bool width);
    bool PlaceAndCompute();
    bool GigabitAreaAllows();
    // Which cards a request addresses (the link's fields the worker reads).
    struct TLinkFields {
        bool allSend = false;
        bool aloneRxcSend = false;
        bool setPort = false;
        std::uint32_t txc = 0;
        std::uint32_t port = 0;
        std::uint32_t rxc = 0;
    };
    bool QueueScreenRequest(const std::string& text, win::WindowHandle wnd, bool withScan,
                            const TLinkFields& fields);
    void Warn(const std::string& text, win::PromptIcon icon = win::PromptIcon::Warning);
    bool AskOkCancel(const std::string& text);

    // All fields are owned by the UI thread.
    TRxcConnectionDeps deps_;
    int screenIndex_ = 0;
    cfg::ScanJson scanObj_;
    std::uint32_t curTxc_ = 0;
    std::uint32_t curPort_ = 0;
    cfg::TRxcGrid grid_;
    TUndoHistory history_;
    bool sameWidth_ = true;
    bool sameHeight_ = true;
    std::optional<cfg::TGridPlace> selected_;
    int selectedRow_ = -1;
    std::uint32_t boxWidth_ = 128;
    std::uint32_t boxHeight_ = 96;
    cfg::TSizeLimits limits_;
    cfg::TLoadCheck check_;
};

}  // namespace kav::cfgwin
