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
#include "config/model/qiv/qiv.h"
#include "config/model/qiv/qiv_records.h"
#include "config/videoproc/protocol/profile/qiv_profile.h"
#include "config/videoproc/protocol/profile/qiv_range.h"
#include "config/videoproc/protocol/state/qiv_state.h"
#include "config/videoproc/ui/canvas/canvas_records.h"
#include "config/videoproc/ui/connpages/connection_pages.h"
#include "config/videoproc/ui/console/qiv_config_file.h"
#include "config/videoproc/ui/console/qiv_features.h"
#include "config/videoproc/ui/dispatch/qiv_dispatch.h"

namespace kav::vp {

// Turns the (index, value) pairs of a read-back into fields of a device record, by protocol
// generation (the register maps of the command layer).
using TQIVPairReader =
    std::function<void(int protocol, const std::vector<cfg::tag_QIVonePara>& pairs, cfg::TQIV_para& record)>;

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
    TQIVPairReader readParameters;  // parameter block pairs; empty: the command layer's register maps
    TQIVPairReader readEdid;        // EDID pairs; empty: the command layer's EDID map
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
    TQIVSettingsPage settingsPage = TQIVSettingsPage::LEDScreen;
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
    // height in LED-screen pixels).
    void HandleCanvasSelect(std::int32_t id);
    void HandleCanvasMove(const std::array<std::int32_t, 5>& move);

    // The device list's lookup: the index of the device record with that cascade address, or -1.
    int FindDeviceIndexByAddress(std::uint8_t address) const;

    TQIVConnectionPages& pages() { return pages_; }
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
    void ApplyDeviceProfile(const cfg::tag_QIVVersion& version);
    // The profile of the console written to the shared state, where the tasks read it.
    void StoreProfile();
    void SetDefaultSplicingLimits();
    void ShowSplicingLimitTexts();
    void ShowUnconnectedName();
    void AddFirstDevice(const cfg::tag_QIVVersion& version);
    void AddCascadedDevice(const cfg::tag_QIVVersion& version);
    void ReadParameters(const cfg::tag_QIVParameters& record, int index);
    void StoreCrop(const cfg::tag_QIVCropParas& record, int index);
    void RefreshWorkingCopy(int index, bool append);
    void ConnectionFinished(cfg::TSendResult result);
    void ShowDeviceParameters(int index);
    void ShowParameters(cfg::TQIV_para& rec);
    // The prompt line that says why the screen parameters are locked (fast mode, USB playback).
    void ShowModePrompt(const cfg::TQIV_para& rec);
    void Box(const std::string& text, const std::string& caption, win::PromptIcon icon);
    void ShowStatus(const cfg::tag_SendStatus& status);
    std::vector<std::uint8_t> DeviceAddresses() const;
    int CurrentIndex() const;

    // All on the user-interface thread.
    TQIVConsoleEnvironment env_;
    TQIVDispatcher dispatcher_;
    TQIVConnectionPages pages_;
    TQIVConsoleView view_;
    tag_QIVRange profile_;  // the console's copy of CurrentQIVProfile, stored into the shared state
    TQIVSplicingMaxima splicing_;
    bool stateErr_ = false;     // m_QIVStateErr
    bool closeState_ = false;   // m_closestate
    bool changeComm_ = false;   // m_ChangeComm
    bool setupEnabled_ = true;  // m_SetupEnabled
    bool usbEnabled_ = false;   // m_USBEnabled
};

}  // namespace kav::vp
