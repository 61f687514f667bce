#pragma once
// What the parameter-setting window does apart from its widgets: the language it opens in, the tree
// and which page a node shows, the number of screens, the parameters archive, the read-back of the
// screen's parameters, the worker's reports (message 1124), the close query with its save to flash,
// and what is written when the window goes. Runs on the UI thread; holds no widget.
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/link/guard/link_messages.h"
#include "config/link/readback/config_readback.h"
#include "config/windows/mainwindow/main_tree.h"
#include "platform/win/prompt.h"

namespace kav::api {
struct LibraryState;
}

namespace kav::cfgwin {

enum class TMainStatusColor { Keep, Blue, Red, Black };

// The status colour for the link's last result: seOK blue; the link and reply errors, the search
// error and the resend overflow red while the link is busy and black otherwise; seBusy black.
TMainStatusColor MainStatusColor(cfg::TSendResult result, bool linkBusy);

// The proposed name of a saved archive: "yyyy_mm_dd hh_mm_ss.rsc".
std::string ProposedArchiveName(const std::tm& local);

// What selecting a node does.
struct TSelectAction {
    enum class Kind { ShowPage, SelectFirstChild, Refuse };
    Kind kind = Kind::SelectFirstChild;
    TConfigPageKind page = TConfigPageKind::SendDevice;
    int screen = -1;  // the screen the page is filled for; -1 for pages of no screen
    bool fillEveryTime = false;
    std::string message;  // the refusal (translated)
};

// What a report of the worker asks of the window, in the order the window acts.
struct TStatusOutcome {
    std::string text;
    int percent = -1;  // the progress bar's value; -1 hides it
    TMainStatusColor colour = TMainStatusColor::Keep;
    bool refillDisplayPage = false;            // the display-parameter page of the selected node again
    std::optional<TConfigPageKind> forwardTo;  // the page that takes the report
    bool readBackImported = false;             // the tree and the send-device page are to be refilled
    bool close = false;
};

enum class TCloseAnswer { Refuse, Allow };
enum class TOpenResult { Cancelled, Invalid, Opened, Failed, Ignored };

class TMainPresenter {
  public:
    TMainPresenter(api::LibraryState& state, win::Prompter& prompter);
    TMainPresenter(const TMainPresenter&) = delete;
    TMainPresenter& operator=(const TMainPresenter&) = delete;

    // Create and show: the system parameters (language, default font, colour scheme), the flags.
    // Returns the language index the window opens in.
    int Show(int requestedLanguage, const std::string& userLocale);

    std::vector<TMainNode> Tree() const;
    TSelectAction Select(const TMainNode& node) const;
    std::optional<bool> CountEnabled() const;
    int ScreenCount() const;
    // Deletes the last screens or appends new ones until the device has `count` (1..8).
    void SetScreenCount(int count);

    // Saving and opening the parameters archive. The messages are shown through the prompter.
    bool SaveParametersFile(const std::filesystem::path& file);
    // The question before the open dialog; false on Cancel.
    bool ConfirmOpen();
    TOpenResult OpenParametersFile(const std::filesystem::path& file);

    // Queues the read-back of the screen's parameters with reports to `wnd`; false while the link is
    // busy.
    bool ReadBack(win::WindowHandle wnd);

    // A report of the worker: what the window does with it (the report is not taken).
    TStatusOutcome OnStatus(const link::TStatusReport& report, win::WParam kind);

    // The close query; with Refuse the window stays. May queue the save to flash with reports to `wnd`.
    TCloseAnswer CloseQuery(win::WindowHandle wnd);
    // Tells the host that the library no longer holds the screen output (after a preview closed).
    void HandBackScreenOutput();
    // When the window goes: the configuration is written and the firmware unpack folder removed.
    void Destroy();

    bool CloseState() const { return closeState_; }
    bool NeedDialogClose() const { return needDialogClose_; }
    const std::shared_ptr<link::TReadBackSlot>& ReadBackSlot() const { return readBackSlot_; }

  private:
    TOpenResult ReadModelFrom(const std::filesystem::path& screenList);
    // The save question's Yes: queues the save of the written blocks.
    void SaveToFlash(win::WindowHandle wnd);
    void AskImportReadBack(TStatusOutcome& outcome);

    // UI thread only.
    api::LibraryState& state_;
    win::Prompter& prompter_;
    bool closeState_ = false;       // m_closestate
    bool needDialogClose_ = false;  // m_bNeedDialogClose
    std::shared_ptr<link::TReadBackSlot> readBackSlot_ = std::make_shared<link::TReadBackSlot>();
};

}  // namespace kav::cfgwin
