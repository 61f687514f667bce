#pragma once
// The state half of the video-processor console: set-up on show, the unconnected state, the feature
// enabling, the handling of the worker's reports (the device list, the profile of the connected model,
// the parameters shown), the splicing limit texts and the canvas messages. No widgets: the window
// shows `view()` after each call and forwards the user's actions; tests drive it headless.
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "config/link/guard/link_messages.h"
#include "config/link/videoproc/protocol/profile/qiv_profile.h"
#include "config/link/videoproc/protocol/profile/qiv_range.h"
#include "config/link/videoproc/protocol/state/qiv_state.h"
#include "config/model/qiv/qiv.h"
#include "config/model/qiv/qiv_records.h"
#include "config/model/screen/tx.h"
#include "config/videoproc/ui/canvas/canvas_records.h"
#include "config/videoproc/ui/connpages/connection_pages.h"
#include "config/videoproc/ui/console/qiv_config_file.h"
#include "config/videoproc/ui/console/qiv_features.h"
#include "config/videoproc/ui/dispatch/qiv_dispatch.h"
#include "config/videoproc/ui/imagelayout/image_layout_presenter.h"

namespace kav::vp {

// What the console needs of the library.
struct TQIVConsoleEnvironment {
    link::TLinkGuard& guard;
    link::TCommunication& link;
    link::TCommunicateThread* worker = nullptr;
    cfg::Tqiv& qiv;
    TQIVSharedState& shared;
    pugi::xml_node classList;  // the device-profile catalog's class list
    win::Prompter* prompter = nullptr;
    std::function<std::vector<std::string>()> listComPorts;
    std::function<cfg::Ttag_adapterInfos(bool wireless)> listAdapters;
    // The screen configuration the console serves (its link mode, sending cards and screens); may be
    // null, and then no sending card follows the video processor.
    cfg::TTx* tx = nullptr;
    // Opens the IP (false) or WiFi (true) configuration dialog modally over a copy of the link, with
    // the console's enabling; true when the dialog says it changed something. May be empty.
    std::function<bool(bool wireless, bool enabled)> openLinkDialog;
    // Writes the screen configuration file (the window does so when it is destroyed); may be empty.
    std::function<void()> saveConfiguration;
    // Writes the screen configuration to another file (the console's export); false on failure.
    std::function<bool(const std::filesystem::path&)> exportConfiguration;
};

// One line of the parameter display: a label and the value.
using TQIVParamLine = std::pair<std::string, std::string>;

// What the window shows.
struct TQIVConsoleView {
    std::string caption;              // window caption
    std::string deviceName;           // edt_Device
    std::string statusText;           // rzstspn_CommunicationInfo
    bool statusInTextColour = false;  // the status pane takes the scheme's text colour
    bool percentVisible = false;
    std::string percentText;
    bool progressVisible = false;
    std::uint16_t progress = 0;
    std::vector<std::string> versionList;  // lst_Upgrade_VersionList
    std::string versionNote;               // lbl_Upgrade_VersionPrompt; empty: hidden
    std::string promptMessage;             // lbl_Prompt_Message
    TQIVFeatures features;
    TQIVMainPage mainPage = TQIVMainPage::Device;
    std::uint32_t sourcePageShows = 0;  // counts the enablings that bring "Signal source" to the front
    TQIVSettingsPage settingsPage = TQIVSettingsPage::LEDScreen;  // the page shown, its item highlighted
    bool settingsVisible = true;                // false after a page's "Cancel" until an item is clicked
    std::array<std::string, 4> splicingTips;    // cross, vertical, horizontal, copy: area
    std::array<std::string, 4> splicingRanges;  // width and height
    int selectedImage = 1;                      // 1-4: source and layout pages shown
    std::string imageSelectCaption;             // rztb_Win_Select
    std::vector<TQIVParamLine> parameters;      // the shown device's parameters
    bool canvasChanged = false;                 // canvasInput changed: the window rebuilds the canvas
    tinputinfo canvasInput;
    std::shared_ptr<const cfg::TQIV_para> canvasRecord;  // the record whose images the canvas shows
    bool closeRequested = false;                         // the window closes now
};

class TQIVConsole {
  public:
    // `window`: the handle that receives the worker's reports (may be set later).
    TQIVConsole(TQIVConsoleEnvironment env, win::WindowHandle window);
    TQIVConsole(const TQIVConsole&) = delete;
    TQIVConsole& operator=(const TQIVConsole&) = delete;

    void SetWindow(win::WindowHandle window);

    // The show handler's set-up: shared state reset, pages, ports and adapters, defaults, canvas input.
    void InitConsoleOnShow();
    // Back to the unconnected state: caption, device name, lists cleared, features off.
    void ResetToUnconnected();
    // The feature enabling (window creation, unconnected state, start and end of every request).
    void Init_Enablechange(bool bEnable, bool bSetupEnable);
    // The worker's feature switching around a request.
    void WorkerEnable(link::ConsoleEnable state);
    // The 13 value-repeat timers of the pages take the live-set interval (they run at the standard
    // 1000 ms from the console's creation until this is called).
    void SetRepeatTimerIntervals();

    // "Connect".
    bool Connect();
    // One report of message 1124; `forwarded`: a dialog has handled it already.
    void HandleReport(const link::TStatusReport& report, bool forwarded = false);
    // The whole-record requests for the current device: "Check parameters", "Setup parameters" (the
    // Option page's button sends every group of a protocol-0 device; the group bar's item sends
    // none) and "Timing". False when the link is busy or nothing was queued.
    bool CheckParameters();
    bool SetupParameters(bool fromOptionPage);
    bool SendTiming();
    // "Check version" of the firmware page: the list is cleared and the versions of the current
    // device (as the connected model) are asked for.
    bool CheckVersion();

    // The configuration file: its default name now, the export, and the import after the user
    // agreed to replace the parameters. Each ends with its box.
    std::string ExportFileName(std::chrono::system_clock::time_point now) const;
    bool ExportConfig(const std::filesystem::path& file);
    bool ConfirmImport();
    TQIVImportResult ImportConfig(const std::filesystem::path& file);

    // The address list of the link in use: the device shown changes, nothing is sent.
    void ChooseDevice(int listIndex);
    // The close query: false while a request runs (the closing report then closes the console, or a
    // box says why it cannot close).
    bool CloseQuery();

    // Canvas messages: an area selected (6025), an area moved or sized (6026: id, left, top, width,
    // height in LED-screen pixels). A move is stored within the LED screen; the rectangle stored
    // (x, y, w, h) comes back when it differs from the dragged one.
    void HandleCanvasSelect(std::int32_t id);
    std::optional<std::array<int, 4>> HandleCanvasMove(const std::array<std::int32_t, 5>& move);

    // The console serves a sending card whose link may be switched to the video-processor mode (it was
    // opened from the send-device page); set before the window is shown.
    void SetOpenedFromSendDevice(bool on) { txToQiv_ = on; }
    // The user agreed to switch the sending device to the video-processor mode.
    bool SendDeviceModeChanged() const { return txModeChange_; }
    // The window goes: a sending-device mode the user agreed to is written into the screen
    // configuration and the link, then the screen configuration is saved.
    void Destroy();
    // The sending card that follows the video processor (the card of the screen configuration at the
    // device index of the set-up); null without one.
    cfg::TTxc* SendingCard() const;

    // The function group bar: item `page` clicked (highlighted, its page shown; "Schedule" does
    // nothing). True when the page control was hidden and comes back, so the canvas is rebuilt.
    bool FuncSetItemClick(TQIVSettingsPage page);
    // The settings pages are hidden until an item of the group bar is clicked.
    void HideSettingsPages();
    // A page's "Cancel": the canvas shows the current device's working copy again (what the pages
    // changed is kept) and the settings pages are hidden.
    void CancelSettingsPages();
    // The layout canvas rebuilt on `rec` and its images (the parameters shown, or a page that changed
    // the working copy's layout).
    void ShowOnCanvas(cfg::TQIV_para& rec);

    // The link pages' "IP configuration" (false) and "WiFi configuration" (true): the dialog opens
    // over a copy of the link; afterwards the page shows the link again and the console drops to the
    // unconnected state when the adapter, address or port changed or the dialog says it changed.
    void OpenLinkDialog(bool wireless);

    // The device list's lookup: the index of the device record with that cascade address, or -1.
    int FindDeviceIndexByAddress(std::uint8_t address) const;

    TQIVConnectionPages& pages() { return pages_; }
    // The image pages ("Signal source", "Image layout") and the canvas menu's commands.
    TQIVImageLayoutPresenter& imageLayout() { return imageLayout_; }
    const TQIVConsoleView& view() const { return view_; }
    // The window has rebuilt the canvas.
    void CanvasTaken() { view_.canvasChanged = false; }
    const tag_QIVRange& profile() const { return profile_; }
    bool setupEnabled() const { return setupEnabled_; }
    bool stateError() const { return stateErr_; }
    TQIVDispatcher& dispatcher() { return dispatcher_; }
    cfg::Tqiv& qiv() const { return env_.qiv; }
    const TQIVConsoleEnvironment& environment() const { return env_; }
    void SaveConfiguration() const {
        if (env_.saveConfiguration) env_.saveConfiguration();
    }

  private:
    // The report handling (qiv_console_reports.cpp): the running request picks a row of handlers, the
    // report's kind the handler in it.
    enum class TRequestKind : std::uint8_t {
        Connecting,
        ReadOrSetup,
        Write,
        ReadVersion,
        ReadUserMode,
        NetSearch,
        IPConfig,
        Other
    };
    struct TReportEvent {
        const link::TStatusReport& report;
        bool forwarded;  // a dialog has handled the report already
        bool append;     // device records are new working copies (a connection)
    };
    using TReportHandler = void (TQIVConsole::*)(const TReportEvent&);
    static TRequestKind RequestKindOf(cfg::TSendType request);
    void HandleDataReport(const link::TStatusReport& report, bool forwarded);
    // The device record with that cascade address; -1, and the state is in error, without one.
    int DeviceIndexOrStateError(std::uint8_t address);
    void OnFirstDevice(const TReportEvent& e);
    void OnCascadedDevice(const TReportEvent& e);
    void OnDeviceParameters(const TReportEvent& e);
    void OnDeviceEdid(const TReportEvent& e);
    void OnDeviceCrop(const TReportEvent& e);
    void OnDeviceSchedule(const TReportEvent& e);
    void OnConnectionFinished(const TReportEvent& e);
    void OnReadFinished(const TReportEvent& e);
    void OnCurrentParameters(const TReportEvent& e);
    void OnWriteFinished(const TReportEvent& e);
    void OnFirmware(const TReportEvent& e);
    void OnNetSearch(const TReportEvent& e);
    void OnIPConfig(const TReportEvent& e);
    // The end of any request: the console closes when a close waited for it.
    void OnRequestFinished(const TReportEvent& e);

    void ApplyDeviceProfile(const cfg::tag_QIVVersion& version);
    // The profile of the console written to the shared state, where the tasks read it.
    void StoreProfile();
    void SetDefaultSplicingLimits();
    void ShowSplicingLimitTexts();
    void ShowUnconnectedName();
    void AddFirstDevice(const cfg::tag_QIVVersion& version);
    void AddCascadedDevice(const cfg::tag_QIVVersion& version);
    // The pages show the device record at the current index, the sending card follows it when the
    // model has one built in, and the working copy is refreshed.
    void ShowCurrentDevice();
    // Asks whether the sending device's link goes to the video-processor mode (a console opened from
    // the send-device page on a model with a built-in sending card).
    void CheckSendDeviceLinkMode();
    void RefreshWorkingCopy(int index, bool append);
    void ConnectionFinished(cfg::TSendResult result);
    void ShowDeviceParameters(int index);
    void ShowParameters(cfg::TQIV_para& rec);
    // The prompt line that says why the screen parameters are locked (fast mode, USB playback).
    void ShowModePrompt(const cfg::TQIV_para& rec);
    void Box(const std::string& text, const std::string& caption, win::PromptIcon icon);
    void ShowStatus(const cfg::tag_SendStatus& status);
    // The image pages follow the features and the shown device's working copy.
    void LoadImagePages();
    std::vector<std::uint8_t> DeviceAddresses() const;
    int CurrentIndex() const;

    // All on the user-interface thread.
    TQIVConsoleEnvironment env_;
    TQIVDispatcher dispatcher_;
    TQIVConnectionPages pages_;
    TQIVImageLayoutPresenter imageLayout_;
    TQIVConsoleView view_;
    tag_QIVRange profile_;  // the console's copy of CurrentQIVProfile, stored into the shared state
    TQIVSplicingMaxima splicing_;
    bool stateErr_ = false;                 // m_QIVStateErr
    bool closeState_ = false;               // m_closestate
    bool changeComm_ = false;               // m_ChangeComm
    bool setupEnabled_ = true;              // m_SetupEnabled
    bool usbEnabled_ = false;               // m_USBEnabled
    bool txToQiv_ = false;                  // m_TxtoQIV
    bool txModeChange_ = false;             // m_TxModeChange
    cfg::Tx_Mode txMode_ = cfg::Sync_Mode;  // m_Tx_Mode
    int txcIndex_ = -1;  // m_Txc: the card of the screen configuration at this index; -1 none
};

}  // namespace kav::vp
