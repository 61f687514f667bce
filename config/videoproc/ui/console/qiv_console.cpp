/*
 * Keeps the state behind the video-processor console: user actions and worker results change the
 * device model, the shared state and view_, and the window displays view_. A connection fills
 * three lists in step, so that one index finds a device's record, its working copy and its task
 * list, and then shows device 0. Requests take their address or parameters from the working copy
 * and go out through the dispatcher. The current index lives in the shared state and is checked
 * against a list before it is used there. A change to profile_ reaches the shared state when
 * StoreProfile runs.
 */
#include "config/videoproc/ui/console/qiv_console.h"

#include <algorithm>
#include <memory>

#include "config/link/videoproc/protocol/exchange/qiv_texts.h"
#include "config/link/videoproc/protocol/profile/qiv_unconnected.h"
#include "config/link/videoproc/protocol/state/qiv_tables.h"
#include "config/model/qiv/qiv_helpers.h"
#include "config/model/screen/port_layout.h"
#include "config/videoproc/ui/console/qiv_read_back.h"
#include "config/videoproc/ui/splicing/splicing_canvas.h"
#include "config/videoproc/ui/splicing/splicing_profile.h"
#include "platform/win/gettext.h"

namespace kav::vp {
namespace {

// The device name while no video processor is connected; the name box shows it translated.
constexpr const char* kUnconnectedName = win::N_("Unconnected");

// Replaces the first %d and leaves later ones, so repeated calls fill the placeholders from left
// to right. Text without a placeholder comes back unchanged, which keeps a translation that
// dropped it usable.
std::string Fill(std::string text, const std::string& value) {
    const auto at = text.find("%d");
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}

// The second call finds the second placeholder because the first one is already digits: 1920 and
// 1080 turn "W: %d, H: %d" into "W: 1920, H: 1080".
std::string Fill2(std::string text, std::uint32_t a, std::uint32_t b) {
    text = Fill(std::move(text), std::to_string(a));
    return Fill(std::move(text), std::to_string(b));
}

// The results after which the status pane goes back to the scheme's text colour.
bool StatusInTextColour(cfg::TSendResult r) {
    // The range test relies on the numeric order of TSendResult: a new enumerator placed before or
    // inside 3 to 13 changes which results count here.
    const auto v = static_cast<int>(r);
    return r == cfg::seOK || r == cfg::seOpenCommError || (v >= 3 && v <= 13) || r == cfg::seBusy ||
           r == cfg::seQIVTypeErr || r == cfg::seQIVReadErr;
}

// A connection that ended like this leaves the pages as they were.
bool ConnectionFailedEarly(cfg::TSendResult r) {
    return r == cfg::seOpenCommError || r == cfg::seSocketError || r == cfg::seNoneSerialProt ||
           r == cfg::seUnableSetup || r == cfg::seQIVTypeErr;
}

std::unique_ptr<cfg::TQIV_para> CopyOf(const cfg::TQIV_para& source) {
    auto copy = std::make_unique<cfg::TQIV_para>();
    copy->Assign(source);
    return copy;
}

// The two arrays run in parallel, code and name at the same position. The loop stops at the
// shorter one, and a code that is not listed is shown as its number.
std::string SourceName(const tag_QIVRange& profile, std::uint16_t code) {
    for (std::size_t i = 0; i < profile.Source_Array.size() && i < profile.Source_NameArray.size(); ++i)
        if (profile.Source_Array[i] == code) return profile.Source_NameArray[i];
    return std::to_string(code);
}

}  // namespace

// Members are built in the order the class declares them: env_ comes first because the others take
// their references from it, and dispatcher_ precedes the pages and the image layout that use it.
// The callbacks handed to pages_ touch view_ and profile_, which are built later, so they must not
// be called during construction. They capture this, which stays right because the class cannot be
// copied.
TQIVConsole::TQIVConsole(TQIVConsoleEnvironment env, win::WindowHandle window)
    : env_(std::move(env)),
      dispatcher_(env_.guard, env_.link, env_.worker, window),
      pages_(TQIVLinkEnvironment{env_.link, env_.qiv, dispatcher_, env_.prompter, env_.listComPorts,
                                 env_.listAdapters, [this] { ResetToUnconnected(); },
                                 [this] {
                                     view_.versionList.clear();
                                     view_.versionNote.clear();
                                 }}),
      imageLayout_({dispatcher_, env_.qiv, env_.shared, [this] { return pages_.ApplyAll(); }, env_.prompter}),
      profile_(UnconnectedQIVProfile()) {
    view_.caption = Tr("Video processor");
    view_.canvasInput.parenthandle = window;
    // The window's value-repeat timers are new: they run at the standard interval.
    env_.shared.QIVRepeatTimerInterval = kStandardRepeatInterval;
    // The window is created with every feature off.
    Init_Enablechange(false, true);
}

void TQIVConsole::SetRepeatTimerIntervals() {
    env_.shared.QIVRepeatTimerInterval = env_.shared.QIVLiveSetInterval.load();
}

void TQIVConsole::SetWindow(win::WindowHandle window) {
    dispatcher_.SetWindow(window);
    view_.canvasInput.parenthandle = window;
}

// The value is not checked here. Device records, working copies and sending cards have counts of
// their own, so a caller must test the index against the list it is about to read.
int TQIVConsole::CurrentIndex() const {
    return env_.shared.CurrentQIVDeviceIndex.load();
}

void TQIVConsole::ShowUnconnectedName() {
    view_.deviceName = Tr(profile_.QIV_Name.c_str());
}

void TQIVConsole::StoreProfile() {
    env_.shared.SetProfile(profile_);
}

// The shared reset comes first because profile_ is then copied from the shared state. The index
// must be 0 before the sending card is looked up at the end: txcIndex_ becomes 0 when the
// configuration has at least one card and -1 otherwise.
void TQIVConsole::InitConsoleOnShow() {
    env_.shared.ResetQIVState();
    profile_ = env_.shared.Profile();
    env_.shared.CurrentQIVDeviceIndex = 0;
    ShowUnconnectedName();
    view_.caption = Tr("Video processor");
    usbEnabled_ = false;
    closeState_ = false;
    changeComm_ = false;
    view_.mainPage = TQIVMainPage::Device;
    pages_.InitOnShow();
    view_.settingsPage = TQIVSettingsPage::LEDScreen;
    view_.selectedImage = 1;
    view_.imageSelectCaption = Fill(Tr("Image %d"), "1");
    view_.progressVisible = false;
    SetDefaultSplicingLimits();
    ShowSplicingLimitTexts();
    // Without a device record the canvas input is left alone and no rebuild is asked for.
    if (env_.qiv.GetQIV_paraCount() > 0) {
        FillCanvasInputInfo(view_.canvasInput, env_.qiv.GetQIV_para(0), SplicingProfileOf(profile_));
        view_.canvasInput.protocolNum = profile_.QIV_Protocol;
        view_.canvasChanged = true;
    }  // The sending card that follows the video processor.
    txcIndex_ = env_.tx != nullptr && CurrentIndex() < env_.tx->TxcCount() ? CurrentIndex() : -1;
    if (env_.tx != nullptr) txMode_ = env_.tx->Tx_Mode;
    txModeChange_ = false;
}

// The index was fixed when the console was shown, so it is tested against the card count again on
// each call; a card that has gone since then gives null instead of an access past the end.
cfg::TTxc* TQIVConsole::SendingCard() const {
    if (env_.tx == nullptr || txcIndex_ < 0 || txcIndex_ >= env_.tx->TxcCount()) return nullptr;
    return &env_.tx->GetTxc(txcIndex_);
}

// The save comes last so that the written file holds the reset placement and the agreed mode. It
// runs whether or not the mode was changed.
void TQIVConsole::Destroy() {
    // Only the video-processor mode is ever agreed to here.
    if (txModeChange_ && env_.tx != nullptr && (txMode_ == cfg::Sync_Mode || txMode_ == cfg::QIV_Mode)) {
        cfg::ResetRxcPlacement(*env_.tx);
        env_.tx->Tx_Mode = txMode_;
        // CheckSendDeviceLinkMode put the agreed mode into the configuration but not into the
        // link; the link follows here.
        env_.link.Tx_Mode = txMode_;
    }
    SaveConfiguration();
}

// Does something only for a console opened from the send-device page, with a screen configuration
// and a model that has a sending card and lists its types. In video-processor mode it corrects the
// card's type without asking; in synchronous mode it asks the user; in another mode it does
// nothing. It reads profile_, so the connected model's profile must be in place before the call.
void TQIVConsole::CheckSendDeviceLinkMode() {
    if (!txToQiv_ || env_.tx == nullptr) return;
    if (!(profile_.Enable_Txc1 || profile_.Enable_Txc2) || profile_.TXC_Type_Array.empty()) return;
    cfg::TTx& tx = *env_.tx;
    if (tx.Tx_Mode == cfg::QIV_Mode) {
        // The card in front of the processor is of a type the model has built in.
        const int index = CurrentIndex();
        if (index < 0 || index >= tx.TxcCount()) return;
        cfg::TTxc& card = tx.GetTxc(index);
        const auto& types = profile_.TXC_Type_Array;
        // A type the model lists is kept, another is replaced by the first listed: with types 5
        // and 7, a card of type 9 becomes 5. The front element exists because an empty list has
        // already returned above.
        if (std::find(types.begin(), types.end(), card.Control_Type) == types.end())
            card.Control_Type = types.front();
    } else if (tx.Tx_Mode == cfg::Sync_Mode && env_.prompter != nullptr) {
        const std::string question =
            Tr("The communication mode of video processor is inconsistent with the system settings,") +
            Tr(" if switching to video processor mode, the system  parameters will be empty, sure to switch "
               "to video processor mode?");
        if (env_.prompter->Ask({question, Tr(kPromptCaption), win::PromptButtons::OkCancel,
                                win::PromptIcon::Warning}) != win::PromptResult::Ok)
            return;
        // Setting the mode in the configuration at once keeps the next profile from asking again.
        // The placement is not reset until Destroy, which this flag triggers. After a refusal the
        // mode stays synchronous, so the next profile asks once more.
        txModeChange_ = true;
        txMode_ = cfg::QIV_Mode;
        tx.Tx_Mode = cfg::QIV_Mode;
    }
}

bool TQIVConsole::FuncSetItemClick(TQIVSettingsPage page) {
    if (page == TQIVSettingsPage::Schedule) return false;
    view_.settingsPage = page;
    if (view_.settingsVisible) return false;
    view_.settingsVisible = true;
    // The canvas comes back with the working copy of the current device.
    const int index = CurrentIndex();
    // Without a working copy just the protocol number is refreshed, and the flag makes the window
    // rebuild the canvas from the input it already has.
    if (index >= 0 && index < env_.qiv.GetQIV_fileparaCount()) {
        ShowOnCanvas(env_.qiv.GetQIV_filepara(index));
    } else {
        view_.canvasInput.protocolNum = profile_.QIV_Protocol;
        view_.canvasChanged = true;
    }
    return true;
}

void TQIVConsole::ShowOnCanvas(cfg::TQIV_para& rec) {
    FillCanvasInputInfo(view_.canvasInput, rec, SplicingProfileOf(profile_));
    // The canvas gets a copy of its own, so later edits to the record do not alter what it shows.
    // Shared ownership lets a holder of the previous copy keep using it after view_ has moved on
    // to the new one.
    auto shown = std::make_shared<cfg::TQIV_para>();
    shown->Assign(rec);
    view_.canvasRecord = std::move(shown);
    view_.canvasInput.protocolNum = profile_.QIV_Protocol;
    view_.canvasChanged = true;
}

void TQIVConsole::HideSettingsPages() {
    view_.settingsVisible = false;
}

void TQIVConsole::CancelSettingsPages() {
    const int index = CurrentIndex();
    if (index >= 0 && index < env_.qiv.GetQIV_fileparaCount()) ShowOnCanvas(env_.qiv.GetQIV_filepara(index));
    HideSettingsPages();
}

void TQIVConsole::OpenLinkDialog(bool wireless) {
    if (!env_.openLinkDialog) return;
    // Must be taken before the dialog opens, since it is the state that LinkDialogClosed sets
    // against the link afterwards.
    const TQIVLinkShown before = pages_.LinkShown(wireless);
    bool changed = false;
    try {
        // If this throws, changed stays false and the comparison with the earlier state is all
        // that can reveal a change.
        changed = env_.openLinkDialog(wireless, view_.features.enabled);
    } catch (const std::exception&) {
        // The dialog ended with an error: the page is brought back to the link all the same.
    }
    pages_.LinkDialogClosed(wireless, before, changed);
}

// Just the connected flag and the name of the profile change; its ranges and limits stay those of
// the last model. The name is stored untranslated and translated for display.
void TQIVConsole::ResetToUnconnected() {
    profile_.QIV_Connected = false;
    profile_.QIV_Name = kUnconnectedName;
    StoreProfile();
    ShowUnconnectedName();
    // Uses the device name that ShowUnconnectedName has just set, so the order of these two steps
    // matters.
    view_.caption = Tr("Video processor") + "  -  " + view_.deviceName;
    view_.versionList.clear();
    view_.promptMessage.clear();
    Init_Enablechange(false, true);
    changeComm_ = true;
}

void TQIVConsole::Init_Enablechange(bool bEnable, bool bSetupEnable) {
    const int index = CurrentIndex();
    // Pointers into both lists are handed over below, so the index must be valid in both;
    // otherwise the feature rules get two null pointers and decide without a device.
    const bool have =
        index >= 0 && index < env_.qiv.GetQIV_paraCount() && index < env_.qiv.GetQIV_fileparaCount();
    TQIVFeatureInputs inputs{profile_, have ? &env_.qiv.GetQIV_para(index) : nullptr,
                             have ? &env_.qiv.GetQIV_filepara(index) : nullptr, usbEnabled_};
    // The source page comes to the front once per enabling that asks for it (after a connection);
    // the user may leave it afterwards.
    TQIVMainPage page = TQIVMainPage::Device;
    view_.features = QIVEnableFeatures(bEnable, bSetupEnable, env_.link.SendType, inputs, usbEnabled_,
                                       view_.settingsPage, page);
    if (page == TQIVMainPage::Source) {
        view_.mainPage = page;
        // mainPage may hold the source page already, so assigning it again would not be
        // noticeable. The counter still rises, which tells the window that the page was asked for
        // anew.
        ++view_.sourcePageShows;
    }
    // Must follow the assignment of view_.features, because the image pages are loaded with its
    // layout and toolbar flags.
    LoadImagePages();
}

void TQIVConsole::LoadImagePages() {
    imageLayout_.Load({view_.features.layout, view_.features.sourceToolbars});
}

// Translates the worker's state into the two enabling flags. A refused setup keeps the console
// enabled and withdraws the setup part alone, while a failed link is treated like a disabled
// console.
void TQIVConsole::WorkerEnable(link::ConsoleEnable state) {
    switch (state) {
        case link::ConsoleEnable::Disable:
        case link::ConsoleEnable::AfterFailedLink:
            Init_Enablechange(false, true);
            break;
        case link::ConsoleEnable::SetupRefused:
            Init_Enablechange(true, false);
            break;
        case link::ConsoleEnable::EnableAll:
            Init_Enablechange(true, true);
            break;
    }
}

// An earlier state error is cleared only once the request has been accepted; a connection that
// could not be started leaves it standing.
bool TQIVConsole::Connect() {
    if (!pages_.Connect()) return false;
    stateErr_ = false;
    return true;
}

bool TQIVConsole::CheckParameters() {
    const int index = CurrentIndex();
    if (dispatcher_.LinkBusy() || index < 0 || index >= env_.qiv.GetQIV_fileparaCount()) return false;
    return dispatcher_.QueueAddressed(cfg::SendType_QIV_ReadParas, QIVRequestText("Query %s parameters"),
                                      QIVDeviceAddressOf(env_.qiv.GetQIV_filepara(index)), pages_.ApplyAll());
}

// The busy and range tests come before the images are fitted, so a call refused by them leaves the
// working copy untouched. The fitting in turn comes before the record is queued, so that the
// request carries the fitted images.
bool TQIVConsole::SetupParameters(bool fromOptionPage) {
    const int index = CurrentIndex();
    if (dispatcher_.LinkBusy() || index < 0 || index >= env_.qiv.GetQIV_fileparaCount()) return false;
    // No image leaves the console outside the LED screen.
    imageLayout_.FitWorkingCopy();
    const std::uint16_t groups = fromOptionPage && profile_.QIV_Protocol == 0 ? 0xFFFF : 0;
    return dispatcher_.QueueParameterRecord(cfg::SendType_QIV_SetupParas,
                                            QIVRequestText("Setting %s parameters"),
                                            env_.qiv.GetQIV_filepara(index), pages_.ApplyAll(), groups);
}

bool TQIVConsole::SendTiming() {
    const int index = CurrentIndex();
    if (dispatcher_.LinkBusy() || index < 0 || index >= env_.qiv.GetQIV_fileparaCount()) return false;
    return dispatcher_.QueueAddressed(cfg::SendType_QIV_Timing, QIVRequestText("Send %s timing command"),
                                      QIVDeviceAddressOf(env_.qiv.GetQIV_filepara(index)), pages_.ApplyAll());
}

// Without a prompter the message is dropped, which lets the console run headless.
void TQIVConsole::Box(const std::string& text, const std::string& caption, win::PromptIcon icon) {
    if (env_.prompter != nullptr) env_.prompter->Ask({text, caption, win::PromptButtons::Ok, icon});
}

std::string TQIVConsole::ExportFileName(std::chrono::system_clock::time_point now) const {
    return QIVConfigFileName(profile_.QIV_Name, now);
}

bool TQIVConsole::ExportConfig(const std::filesystem::path& file) {
    const std::string title = Tr("Export config to file");
    // A missing export callback counts as a failure, and the box below reports it like a file that
    // could not be written.
    const bool written = env_.exportConfiguration && env_.exportConfiguration(file);
    // A file that could not be written is said to have failed.
    Box(title + Tr(written ? kSucceeded : kFailed), {},
        written ? win::PromptIcon::Information : win::PromptIcon::Warning);
    return written;
}

// Without a prompter nobody can agree, so the answer is no.
bool TQIVConsole::ConfirmImport() {
    if (env_.prompter == nullptr) return false;
    return env_.prompter->Ask({Tr("After import the config file, the parameters will be replaced, sure?"),
                               Tr(kPromptCaption), win::PromptButtons::OkCancel,
                               win::PromptIcon::Question}) == win::PromptResult::Ok;
}

// Nothing is sent to the device: the import changes the working copies and, if the model has
// schedules, the task lists. A missing file ends without a box. After a type mismatch the
// parameters are still shown again, because the matching records were taken. The image pages are
// reloaded whatever the result.
TQIVImportResult TQIVConsole::ImportConfig(const std::filesystem::path& file) {
    const int index = CurrentIndex();
    const TQIVImportResult result =
        ImportQIVConfig(file, env_.qiv, profile_.Enable_Schedule, index, env_.guard.clock());
    const std::string title = Tr("Import config from file");
    switch (result) {
        case TQIVImportResult::Missing:
            break;
        case TQIVImportResult::NotConfig:
            Box(title + Tr(kFailed), Tr(kPromptCaption), win::PromptIcon::Warning);
            break;
        case TQIVImportResult::TypeMismatch:
        case TQIVImportResult::Imported:
            // Shows the working copy, which the import wrote to, and not the device record, which
            // still holds the earlier values.
            if (index >= 0 && index < env_.qiv.GetQIV_fileparaCount())
                ShowParameters(env_.qiv.GetQIV_filepara(index));
            if (result == TQIVImportResult::TypeMismatch)
                Box(TrFormat("%s type is different!", "Video processor"), Tr(kPromptCaption),
                    win::PromptIcon::Warning);
            else
                Box(title + Tr(kSucceeded) + "\n" + Tr("You can set the parameters by its setting buttons!"),
                    Tr(kPromptCaption), win::PromptIcon::Information);
            break;
    }
    LoadImagePages();
    return result;
}

bool TQIVConsole::CheckVersion() {
    const int index = CurrentIndex();
    if (dispatcher_.LinkBusy() || index < 0 || index >= env_.qiv.GetQIV_fileparaCount()) return false;
    // Cleared after the tests above, so a call they refuse keeps the versions already listed. Once
    // past them, the old list is gone even if queuing fails.
    view_.versionList.clear();
    view_.versionNote.clear();
    TQIVDeviceAddress device = QIVDeviceAddressOf(env_.qiv.GetQIV_filepara(index));
    device.qivType = profile_.QIV_Type;
    return dispatcher_.QueueAddressed(cfg::SendType_QIV_ReadVersion,
                                      QIVRequestText("Query the %s firmware information"), device,
                                      pages_.ApplyAll());
}

// While a request runs, its kind decides. During a firmware update or a parameter setup the user
// is told to close again later, and nothing is remembered. For other requests closeState_ records
// the wish, and the end of a connection, for one, turns it into view_.closeRequested.
bool TQIVConsole::CloseQuery() {
    if (!env_.shared.QIVRequestRunning.load()) return true;
    const cfg::TSendType kind = env_.link.SendType;
    if (kind == cfg::SendType_QIV_UpdateFirmware || kind == cfg::SendType_QIV_SetupParas) {
        if (env_.prompter != nullptr)
            env_.prompter->Inform(
                Tr("Is communication, please close the window again after the communication is "
                   "complete!"),
                Tr(kPromptCaption));
    } else {
        closeState_ = true;
    }
    return false;
}

void TQIVConsole::SetDefaultSplicingLimits() {
    splicing_ = TQIVSplicingMaxima{};
}

void TQIVConsole::ShowSplicingLimitTexts() {
    // The zero after the placeholder is literal text, so the area is held in units of ten thousand
    // dots: a stored 230 reads "2300K dots".
    const std::string tip = Tr("Maximum pixel: %d0K dots");
    const std::string range = Tr("Maximum W: %d dots, Maximum H: %d dots");
    const TQIVSplicingMaxima& s = splicing_;
    view_.splicingTips = {Fill(tip, std::to_string(s.Splic_Field_Area_Max)),
                          Fill(tip, std::to_string(s.Splic_Vertical_Area_Max)),
                          Fill(tip, std::to_string(s.Splic_Horizontal_Area_Max)),
                          Fill(tip, std::to_string(s.Splic_Copy_Area_Max))};
    view_.splicingRanges = {Fill2(range, s.Splic_Field_W_Max, s.Splic_Field_H_Max),
                            Fill2(range, s.Splic_Vertical_W_Max, s.Splic_Vertical_H_Max),
                            Fill2(range, s.Splic_Horizontal_W_Max, s.Splic_Horizontal_H_Max),
                            Fill2(range, s.Splic_Copy_W_Max, s.Splic_Copy_H_Max)};
}

// The catalog call comes first because the packet lengths and the splicing maxima are taken from
// its result. The profile is stored before the link mode is checked, since that check may stop at
// a question to the user and works on the new profile.
void TQIVConsole::ApplyDeviceProfile(const cfg::tag_QIVVersion& version) {
    const TQIVProfileApplication applied =
        ApplyQIVCatalogProfile(env_.classList, version.QIV_Type, version.Firmware_Function, profile_);
    env_.shared.QIVPackageDataLen = applied.packageDataLen;
    env_.shared.QIVSendUnitLen = applied.sendUnitLen;
    splicing_ = applied.splicingMaxima;
    StoreProfile();
    ShowSplicingLimitTexts();
    view_.deviceName = Tr(profile_.QIV_Name.c_str());
    view_.caption = Tr("Video processor") + "  -  " + view_.deviceName;
    CheckSendDeviceLinkMode();
}

// Searches the device records, not the working copies; if two records share an address, the lower
// index is returned.
int TQIVConsole::FindDeviceIndexByAddress(std::uint8_t address) const {
    for (int i = 0; i < env_.qiv.GetQIV_paraCount(); ++i)
        if (env_.qiv.GetQIV_para(i).Address_No == address) return i;
    return -1;
}

std::vector<std::uint8_t> TQIVConsole::DeviceAddresses() const {
    std::vector<std::uint8_t> out;
    for (int i = 0; i < env_.qiv.GetQIV_paraCount(); ++i)
        out.push_back(env_.qiv.GetQIV_para(i).Address_No);
    return out;
}

// Starts the three lists afresh with one entry each, so that index 0 means the same device in all
// of them. AddCascadedDevice relies on this base when it appends further devices.
void TQIVConsole::AddFirstDevice(const cfg::tag_QIVVersion& version) {
    stateErr_ = false;
    setupEnabled_ = true;
    ApplyDeviceProfile(version);
    cfg::Tqiv& qiv = env_.qiv;
    qiv.QIV_parasClear();
    qiv.QIV_fileparasClear();
    qiv.QIV_TaskListsClear();
    auto device = std::make_unique<cfg::TQIV_para>();
    device->QIV_Type = version.QIV_Type;
    // Just the low byte is the address: 0x0102 is stored as 2.
    device->Address_No = static_cast<std::uint8_t>(version.Address & 0xFF);
    // The copy and the task list are made from the device while the pointer still owns it; the
    // move into the model below leaves it null.
    auto working = CopyOf(*device);
    auto tasks = std::make_unique<cfg::TQIV_TaskList>();
    tasks->QIV_Type = device->QIV_Type;
    tasks->Address_No = device->Address_No;
    qiv.AddQIV_para(std::move(device));
    qiv.AddQIV_filepara(std::move(working));
    qiv.AddQIV_TaskList(std::move(tasks));
    // One device that refuses setup switches it off for the whole console. A further device can
    // lower the flag but not raise it again.
    if (!version.Setup_Enable) setupEnabled_ = false;
}

// Appends one device record and then brings the other two lists to the same length, whatever
// length they had before.
void TQIVConsole::AddCascadedDevice(const cfg::tag_QIVVersion& version) {
    cfg::Tqiv& qiv = env_.qiv;
    auto device = std::make_unique<cfg::TQIV_para>();
    device->QIV_Type = version.QIV_Type;
    device->Address_No = static_cast<std::uint8_t>(version.Address & 0xFF);
    qiv.AddQIV_para(std::move(device));
    const int count = qiv.GetQIV_paraCount();
    // Working copies and task lists: one per device record.
    if (qiv.GetQIV_fileparaCount() < count) {
        // The current length is the index of the first missing copy: with three records and one
        // copy, the loop adds copies of records 1 and 2.
        while (qiv.GetQIV_fileparaCount() < count)
            qiv.AddQIV_filepara(CopyOf(qiv.GetQIV_para(qiv.GetQIV_fileparaCount())));
    } else {
        // The list already reaches this index, so the new device's slot is overwritten and the
        // surplus is removed from the end: with two records and four copies, copy 1 is rewritten
        // and then copies 3 and 2 are deleted.
        qiv.GetQIV_filepara(count - 1).Assign(qiv.GetQIV_para(count - 1));
        while (qiv.GetQIV_fileparaCount() > count)
            qiv.DeleteQIV_fileparas(qiv.GetQIV_fileparaCount() - 1);
    }
    if (qiv.GetQIV_TaskListCount() < count) {
        while (qiv.GetQIV_TaskListCount() < count) {
            const cfg::TQIV_para& source = qiv.GetQIV_para(qiv.GetQIV_TaskListCount());
            auto tasks = std::make_unique<cfg::TQIV_TaskList>();
            tasks->QIV_Type = source.QIV_Type;
            tasks->Address_No = source.Address_No;
            qiv.AddQIV_TaskList(std::move(tasks));
        }
    } else {
        // An existing task list is relabelled with the new device's type and address; its tasks
        // are not touched here.
        cfg::TQIV_TaskList& last = qiv.GetQIV_TaskList(count - 1);
        last.QIV_Type = qiv.GetQIV_para(count - 1).QIV_Type;
        last.Address_No = qiv.GetQIV_para(count - 1).Address_No;
        while (qiv.GetQIV_TaskListCount() > count)
            qiv.DeleteQIV_TaskLists(qiv.GetQIV_TaskListCount() - 1);
    }
    if (!version.Setup_Enable) setupEnabled_ = false;
}

// Overwrites the working copy with the device record, so edits made in the copy are lost. A
// missing copy is created only with append, and then the gaps before it are filled too, so that
// the indexes stay in step. An index without a device record is ignored.
void TQIVConsole::RefreshWorkingCopy(int index, bool append) {
    cfg::Tqiv& qiv = env_.qiv;
    if (index < 0 || index >= qiv.GetQIV_paraCount()) return;
    if (index < qiv.GetQIV_fileparaCount()) {
        qiv.GetQIV_filepara(index).Assign(qiv.GetQIV_para(index));
        return;
    }
    if (!append) return;
    while (qiv.GetQIV_fileparaCount() <= index)
        qiv.AddQIV_filepara(CopyOf(qiv.GetQIV_para(qiv.GetQIV_fileparaCount())));
}

void TQIVConsole::ShowStatus(const cfg::tag_SendStatus& status) {
    // The flag is only raised here; a result outside the set leaves it as it was.
    if (StatusInTextColour(env_.link.SendResult)) view_.statusInTextColour = true;
    view_.statusText = status.szMessagestr;
    view_.percentVisible = status.bPercentEnable;
    view_.percentText = status.bPercentEnable ? status.szPercentstr : std::string();
    view_.progressVisible = status.bShowProgress;
    // Hidden progress keeps its last value. A shown one is cut to its low 16 bits.
    if (status.bShowProgress) view_.progress = static_cast<std::uint16_t>(status.nPercentValue & 0xFFFF);
}

// Fast mode takes precedence: with USB playback active as well, only the fast-mode text appears.
// With neither, the line is emptied.
void TQIVConsole::ShowModePrompt(const cfg::TQIV_para& rec) {
    if (profile_.Enable_QuickCut && rec.FastCut_Switch) {
        view_.promptMessage =
            Tr("Fast mode has been turned on and the screen parameters cannot be manipulated at "
               "this time. To modify other parameters, please turn off the fast mode first!");
    } else if (usbEnabled_) {
        view_.promptMessage = TrFormat(
            "%s mode has been turned on and the screen parameters cannot be manipulated "
            "at this time. To modify other parameters, please turn off the %s mode first!",
            "USB");
    } else {
        view_.promptMessage.clear();
    }
}

// The list is cleared before the index is tested, so an index without a record leaves an empty
// display instead of the previous device's values.
void TQIVConsole::ShowDeviceParameters(int index) {
    view_.parameters.clear();
    if (index < 0 || index >= env_.qiv.GetQIV_paraCount()) return;
    ShowParameters(env_.qiv.GetQIV_para(index));
}

// Rebuilds the parameter lines and can also change the record: images are fitted and a mode beyond
// the table is replaced, so callers get back an adjusted record. The canvas is fed last and
// therefore shows the adjusted values.
void TQIVConsole::ShowParameters(cfg::TQIV_para& rec) {
    // The images as their edits show them: inside the LED screen, none smaller than the model allows
    // (a device reports an image it never had as 0 x 0, and "New image" opens it so).
    if (profile_.QIV_Protocol <= 3) imageLayout_.FitRecord(rec);
    view_.parameters.clear();
    auto& lines = view_.parameters;
    lines.emplace_back(Tr("Device type"), Tr(profile_.QIV_Name.c_str()));
    lines.emplace_back(Tr("Device ID"), std::to_string(rec.Address_No));
    lines.emplace_back(Tr("LED screen"), std::to_string(rec.LED_W) + " x " + std::to_string(rec.LED_H) +
                                             " @ " + std::to_string(rec.LED_Freq) + "Hz");
    // DeviceMode counts from 1, so mode 1 takes name 0. Mode 0 or one beyond the table gets no
    // line.
    if (profile_.QIV_Protocol >= 1 && profile_.QIV_Protocol <= 3 && rec.DeviceMode >= 1 &&
        rec.DeviceMode <= QIVSpliceModeNames.size())
        lines.emplace_back(Tr("Splicing mode"),
                           Tr(std::string(QIVSpliceModeNames[rec.DeviceMode - 1]).c_str()));
    // Limits the count to 1 to 4, the rows of the table below: a profile with 0 images shows one,
    // and a profile with 6 shows four.
    const std::uint16_t images =
        std::min<std::uint16_t>(std::max<std::uint16_t>(profile_.Range_WinCount, 1), 4);
    // The values are copied here, after the fitting above, so the lines show the fitted sizes. The
    // column order is type, source, width, height, x, y, and the code below depends on it.
    const std::array<std::array<std::uint16_t, 6>, 4> wins = {{
        {rec.Win1_Type, rec.Win1_Source, rec.Win1_W, rec.Win1_H, rec.Win1_X, rec.Win1_Y},
        {rec.Win2_Type, rec.Win2_Source, rec.Win2_W, rec.Win2_H, rec.Win2_X, rec.Win2_Y},
        {rec.Win3_Type, rec.Win3_Source, rec.Win3_W, rec.Win3_H, rec.Win3_X, rec.Win3_Y},
        {rec.Win4_Type, rec.Win4_Source, rec.Win4_W, rec.Win4_H, rec.Win4_X, rec.Win4_Y},
    }};
    for (std::uint16_t i = 0; i < images; ++i) {
        const auto& w = wins[i];
        // Image 1 counts as open whatever its type says; the others are judged by type and
        // protocol.
        const bool open = i == 0 || cfg::IsQIVWindowOpen(w[0], profile_.QIV_Protocol);
        lines.emplace_back(Fill(Tr("Image %d"), std::to_string(i + 1)),
                           open ? SourceName(profile_, w[1]) + "  " + std::to_string(w[2]) + " x " +
                                      std::to_string(w[3]) + " (" + std::to_string(w[4]) + ", " +
                                      std::to_string(w[5]) + ")"
                                : Tr("Close"));
    }
    // Current mode: an entry beyond the table is the current mode itself (entry 8).
    const auto modes = QIVModeTable();
    // The mode sits in the low byte and the high byte is kept: if 0xFF lies beyond the table,
    // 0x02FF is rewritten as 0x0208.
    std::size_t mode = rec.Usermode & 0xFF;
    if (mode >= modes.size()) {
        mode = 8;
        rec.Usermode = static_cast<std::uint16_t>((rec.Usermode & 0xFF00) | 8);
    }
    if (mode < modes.size()) lines.emplace_back(Tr("Current mode"), Tr(modes[mode].Modename.c_str()));
    // An open image that plays from USB locks the screen parameters (protocols 1-3).
    if (profile_.QIV_Protocol >= 1 && profile_.QIV_Protocol <= 3 && profile_.Enable_USB) {
        constexpr std::uint16_t kUsbSource = 9;
        // Image 1 needs no test for being open, in line with the display above. Images beyond the
        // model's count are not looked at.
        bool usb = rec.Win1_Source == kUsbSource;
        for (std::uint16_t i = 1; i < images; ++i)
            usb =
                usb || (wins[i][1] == kUsbSource && cfg::IsQIVWindowOpen(wins[i][0], profile_.QIV_Protocol));
        usbEnabled_ = usb;
    }
    // Reads usbEnabled_, so it has to follow the USB test above.
    ShowModePrompt(rec);
    lines.emplace_back(Tr("Brightness"), std::to_string(rec.Brightness));
    lines.emplace_back(Tr("Contrast"), std::to_string(rec.Contrast));
    lines.emplace_back(Tr("Saturation"), std::to_string(rec.Saturation));
    lines.emplace_back(Tr("Sharpness"), std::to_string(rec.Sharpness));
    lines.emplace_back(Tr("Color temperature"),
                       rec.ColorTemp_Type < QIVColorTempNames.size()
                           ? Tr(std::string(QIVColorTempNames[rec.ColorTemp_Type]).c_str())
                           : std::to_string(rec.ColorTemp_Type));
    lines.emplace_back(Tr("Audio"), rec.Audio_Status ? Tr("Open") : Tr("Close"));
    // The canvas follows the record shown.
    ShowOnCanvas(rec);
}

void TQIVConsole::ShowCurrentDevice() {
    const int index = CurrentIndex();
    ShowDeviceParameters(index);
    if ((profile_.Enable_Txc1 || profile_.Enable_Txc2) && env_.tx != nullptr && index >= 0 &&
        index < env_.qiv.GetQIV_paraCount())
        SetTxcResolution(profile_, env_.qiv.GetQIV_para(index), *env_.tx, SendingCard());
    // Runs after the parameters were shown, because showing them may adjust the device record; the
    // working copy then starts from the adjusted values. No copy is created here if none exists.
    RefreshWorkingCopy(index, false);
}

// The index returns to 0 before the display is filled, so the first device is shown. After a state
// error just the status text changes and the method ends. A failure outside the early kinds still
// shows the device, since records may have arrived by then.
void TQIVConsole::ConnectionFinished(cfg::TSendResult result) {
    const bool cascade = profile_.Cascade_Enable;
    env_.shared.CurrentQIVDeviceIndex = 0;
    pages_.ShowConnectedAddresses(DeviceAddresses(), cascade);
    if (stateErr_) {
        view_.statusText = TrFormat("%s connection exception, please reconnect!", kDeviceWord);
        return;
    }
    if (!ConnectionFailedEarly(result)) ShowCurrentDevice();
    if (closeState_) view_.closeRequested = true;
}

void TQIVConsole::ChooseDevice(int listIndex) {
    const int index = pages_.ChooseDevice(listIndex, profile_.Cascade_Enable, DeviceAddresses());
    env_.shared.CurrentQIVDeviceIndex = index;
    // A negative index passes this test, and ShowDeviceParameters then leaves the list empty.
    // Otherwise the device record is shown, provided a working copy exists at that index too.
    if (index < env_.qiv.GetQIV_fileparaCount()) ShowDeviceParameters(index);
    LoadImagePages();
}

// Canvas ids count from 0 and the view counts from 1: id 2 selects "Image 3". Other ids are
// ignored.
void TQIVConsole::HandleCanvasSelect(std::int32_t id) {
    if (id < 0 || id > 3) return;
    view_.selectedImage = id + 1;
    view_.imageSelectCaption = Fill(Tr("Image %d"), std::to_string(id + 1));
    imageLayout_.Select(id);
}

std::optional<std::array<int, 4>> TQIVConsole::HandleCanvasMove(const std::array<std::int32_t, 5>& move) {
    const auto stored = imageLayout_.CanvasMoved(move[0], move[1], move[2], move[3], move[4]);
    // The pages are reloaded after the move so that they show the rectangle as stored, not as
    // dragged.
    LoadImagePages();
    return stored;
}

}  // namespace kav::vp
