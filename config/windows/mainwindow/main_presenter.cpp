/*
 * Turns what the user does in the parameter window, and what the worker reports, into changes of
 * the shared library state and into small answer structs that the window acts on. Requests start
 * here by checking that the link is free, setting the link's SendType and queueing a command;
 * their reports come back through OnStatus, which reads that SendType to decide what they mean.
 * Two flags join the close query to later reports: one remembers a close asked for during a
 * running request, the other that a save to flash was queued on the way out. Opened files are read
 * into a separate model first and then copied into the live one.
 */
#include "config/windows/mainwindow/main_presenter.h"

#include <array>
#include <cstdio>
#include <exception>
#include <system_error>

#include <spdlog/spdlog.h>

#include "config/api/library_state.h"
#include "config/api/window_language.h"
#include "config/link/versions/txc_list_sync.h"
#include "config/link/worker/worker_request.h"
#include "config/model/catalogs/library_catalogs.h"
#include "config/model/common/files.h"
#include "config/model/common/host_callbacks.h"
#include "config/model/common/shared_data.h"
#include "config/model/common/shared_tables.h"
#include "config/model/scan/scan_library.h"
#include "config/model/screenfile/screen_list_file.h"
#include "config/model/screenfile/screen_list_json.h"
#include "config/windows/mainwindow/parameters_archive.h"
#include "platform/win/gettext.h"

namespace kav::cfgwin {
namespace {

namespace fs = std::filesystem;

// Upper bound checked by SetScreenCount; a count outside 1..8 is ignored there, not clamped.
constexpr int kMaxScreens = 8;
// The folder beside the program into which firmware packages are unpacked.
constexpr const char* kFirmwareUnpackFolder = "rfcg";
// The default font of the system parameters.
constexpr const char* kDefaultFont = "宋体";
constexpr int kColourScheme = 2;

std::string Prompt() {
    return win::_("Prompt");
}

// Send kinds whose run keeps the window open with a wait message.
bool WaitForEndToClose(cfg::TSendType type) {
    // A close attempt during one of these runs gets the wait message and leaves no trace. During
    // any other normal-priority run CloseQuery shows nothing and remembers the wish in closeState_
    // instead.
    constexpr std::array kinds = {
        cfg::SendType_Rxc_SPARA,          cfg::SendType_Txc_Firmware,    cfg::SendType_Rxc_Firmware,
        cfg::SendType_Txc_SetArea,        cfg::SendType_Scan_RamToFlash, cfg::SendType_DPARA_RamToFlash,
        cfg::SendType_Default_Parameters, cfg::SendType_Rxc_AloneParas,  cfg::SendType_Rxc_Gamma,
        cfg::SendType_Txc_EDID,           cfg::SendType_Mfc_RAM,         cfg::SendType_Mfc_ReadRAM2,
        cfg::SendType_Mfc_IOStatus,       cfg::SendType_Mfc_REadRAM0,    cfg::SendType_Mfc_Firmware,
        cfg::SendType_Mfc_DefaultParas,   cfg::SendType_Txc_3D,          cfg::SendType_Debug,
    };
    for (cfg::TSendType kind : kinds)
        if (kind == type) return true;
    return false;
}

// Send kinds that end by saving parameters to flash.
bool SavesToFlash(cfg::TSendType type) {
    // OnStatus uses this to recognise the end of a save, at which the marks of written blocks are
    // cleared. A new kind that saves must be added here, or the close query goes on asking about
    // blocks already saved.
    return type == cfg::SendType_RamToFlash || type == cfg::SendType_Scan_RamToFlash ||
           type == cfg::SendType_DPARA_RamToFlash || type == cfg::SendType_Rxc_RGBMux ||
           type == cfg::SendType_SmartScan8 || type == cfg::SendType_PWM_RamToFlash;
}

// Limits the unknown-controller warning in OnStatus to requests that asked for a version; the same
// result from another request passes without it.
bool IsVersionRead(cfg::TSendType type) {
    return type == cfg::SendType_Txc_Version || type == cfg::SendType_Rxc_Version ||
           type == cfg::SendType_TxcRxc_Version || type == cfg::SendType_Mfc_Version;
}

// Takes the link settings read from a file, keeping the link's state of use.
void AdoptLinkSettings(link::TCommunication& live, const link::TCommunication& read) {
    // These five fields describe the request and the open link of this moment, not the
    // configuration. They are put back after Assign, so a file saved in another state cannot make
    // the live link look closed, idle or busy.
    const cfg::TSendType sendType = live.SendType;
    const bool open = live.bOpen;
    const bool busy = live.bBusy;
    const cfg::TSendResult result = live.SendResult;
    const cfg::TPriorityType priority = live.Priority;
    live.Assign(read);
    live.SendType = sendType;
    live.bOpen = open;
    live.bBusy = busy;
    live.SendResult = result;
    live.Priority = priority;
}

}  // namespace

// The order of the tests matters: OK and busy are settled first, then the errors. The range test
// relies on the enum order from seSendError to seUnCompatbile, so a value inserted between them
// becomes an error too. An error shows black while the link is busy and red once it is idle; other
// results keep the present colour.
TMainStatusColor MainStatusColor(cfg::TSendResult result, bool linkBusy) {
    if (result == cfg::seOK) return TMainStatusColor::Blue;
    if (result == cfg::seBusy) return TMainStatusColor::Black;
    if (result == cfg::seOpenCommError || (result >= cfg::seSendError && result <= cfg::seUnCompatbile) ||
        result == cfg::seSearchError || result == cfg::seReSendCount_overflow)
        return linkBusy ? TMainStatusColor::Black : TMainStatusColor::Red;
    return TMainStatusColor::Keep;
}

// tm_year counts from 1900 and tm_mon from 0, hence the two corrections: year 124, month 0, day 5
// at 9:07:03 gives "2024_01_05 09_07_03.rsc". Underscores stand where a time has colons, which
// Windows does not allow in file names.
std::string ProposedArchiveName(const std::tm& local) {
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%.4d_%.2d_%.2d %.2d_%.2d_%.2d.rsc", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text.data();
}

// Writes to the process-wide shared data, not to a copy. Language 0 is a start value that Show
// replaces with a resolved index.
TMainPresenter::TMainPresenter(api::LibraryState& state, win::Prompter& prompter)
    : state_(state), prompter_(prompter) {
    cfg::tag_SysParameter& sys = cfg::SharedData().SysParameter;
    sys.nLanguageID = 0;
    sys.szDefFont = kDefaultFont;
}

// An index without a language code falls back to 1, so the returned index is either a known one or
// 1. Clearing the written marks here means that the question at closing concerns blocks written
// since this call.
int TMainPresenter::Show(int requestedLanguage, const std::string& userLocale) {
    cfg::tag_SysParameter& sys = cfg::SharedData().SysParameter;
    sys.nLanguageID = api::ResolveLanguageIndex(requestedLanguage, userLocale);
    if (!cfg::LanguageCode(sys.nLanguageID)) sys.nLanguageID = 1;
    sys.nColorID = kColourScheme;
    closeState_ = false;
    state_.blockWritten.ClearAll();
    return sys.nLanguageID;
}

// Built anew from the sending device on each call; a list obtained earlier does not follow later
// changes of mode, receiver brand or screen count.
std::vector<TMainNode> TMainPresenter::Tree() const {
    return BuildMainTree(*state_.tx);
}

// A node without a page leaves the action at its default, SelectFirstChild. Availability is
// checked against the device as it is now, because the tree may have been built before the mode or
// brand changed. The Scan node of "Screen 2" gives screen 1 with fillEveryTime set; the
// send-device node gives -1 and a page that need not be refilled.
TSelectAction TMainPresenter::Select(const TMainNode& node) const {
    TSelectAction action;
    const std::optional<TConfigPageKind> page = PageKindOfNode(node.kind);
    if (!page) return action;
    if (NodeNeedsRxcPages(node.kind) && !RxcPagesAvailable(*state_.tx)) {
        action.kind = TSelectAction::Kind::Refuse;
        action.message = RxcPageRefusal(*state_.tx, node.caption);
        return action;
    }
    action.kind = TSelectAction::Kind::ShowPage;
    action.page = *page;
    action.fillEveryTime = PageFilledPerScreen(*page);
    action.screen = action.fillEveryTime ? node.screen : -1;
    return action;
}

std::optional<bool> TMainPresenter::CountEnabled() const {
    return ScreenCountEnabled(*state_.tx);
}

int TMainPresenter::ScreenCount() const {
    return state_.tx->ScreenCount();
}

// Screens go from the end, so those that stay keep their index and settings: from 3 to 1 deletes
// index 2, then index 1. Added screens are default-constructed and handed over to the device.
void TMainPresenter::SetScreenCount(int count) {
    if (count < 1 || count > kMaxScreens) return;
    cfg::TTx& tx = *state_.tx;
    while (tx.ScreenCount() > count)
        tx.DeleteScreen(tx.ScreenCount() - 1);
    while (tx.ScreenCount() < count)
        tx.AddScreen(std::make_unique<cfg::TScreen>());
}

// The configuration is saved first because the archive is made from the program folder, not from
// the model in memory. If that save fails no archive is attempted, and the user sees the same
// message with no archive error in the log.
bool TMainPresenter::SaveParametersFile(const fs::path& file) {
    const std::string title = win::_("Save parameters file");
    std::string error;
    if (!state_.SaveConfiguration() || !WriteParametersArchive(file, state_.paths.ProgramFolder, error)) {
        if (!error.empty()) spdlog::error("parameters archive {}: {}", file.string(), error);
        prompter_.Error(win::_("Unable to save the parameters file!"), Prompt());
        return false;
    }
    prompter_.Inform(title + win::_(" successfully!"), Prompt());
    return true;
}

// Any answer other than Ok, such as a dismissed prompt, counts as a refusal.
bool TMainPresenter::ConfirmOpen() {
    return prompter_.Ask({win::_("After open the parameters, current software parameters and scan mode list "
                                 "will be replaced, sure?"),
                          Prompt(), win::PromptButtons::OkCancel, win::PromptIcon::Question}) ==
           win::PromptResult::Ok;
}

// A .sc file is read directly as the screen list. A .rsc archive is first unpacked into the
// program folder, the scan library is rebuilt, and the screen list is then read from its usual
// path. Ignored and Cancelled return without a message; the other outcomes tell the user.
TOpenResult TMainPresenter::OpenParametersFile(const fs::path& file) {
    std::error_code ec;
    if (file.empty() || !fs::is_regular_file(file, ec)) {
        prompter_.Warn(win::_("Unable to open an invalid file, please try again!"), Prompt());
        return TOpenResult::Invalid;
    }
    const std::string extension = file.extension().string();
    if (extension != ".sc" && extension != ".rsc") return TOpenResult::Ignored;
    // The model must not change under a request that uses it.
    if (state_.guard->IsLinkBusy(*state_.link, 0) == link::AcquireResult::Busy) return TOpenResult::Cancelled;

    fs::path screenList = file;
    if (extension == ".rsc") {
        std::string error;
        const auto entries = ReadParametersArchive(file, error);
        if (!entries) {
            spdlog::error("parameters archive {}: {}", file.string(), error);
            prompter_.Warn(win::_("Unable to open the parameters file!"), Prompt());
            return TOpenResult::Failed;
        }
        const fs::path& program = state_.paths.ProgramFolder;
        // The archive has been read completely by now, so an unreadable one leaves the present
        // scan files alone. Emptying the folder keeps scan files of the former configuration from
        // mixing with those of the archive.
        if (fs::is_directory(state_.paths.ScanFolder, ec)) cfg::ClearFolderTree(state_.paths.ScanFolder);
        if (!ExtractParametersArchive(*entries, program))
            spdlog::warn("parameters archive {}: not every file was written", file.string());
        // The index is filled aside and moved into the state after loading succeeded. If loading
        // throws, the former index stays and opening goes on with the screen list.
        try {
            auto index = std::make_unique<cfg::ConfigJson>(cfg::EmptyScanLibraryIndex());
            cfg::LoadScanLibrary(*index, state_.paths.ScanFolder);
            state_.scanLibrary = std::move(index);
            cfg::SharedData().ScanLibrary = *state_.scanLibrary;
        } catch (const std::exception& e) {
            spdlog::error("scan library after opening {}: {}", file.string(), e.what());
        }
        screenList = state_.paths.ScreenListPath;
    }
    const TOpenResult result = ReadModelFrom(screenList);
    if (result == TOpenResult::Opened) {
        prompter_.Inform(win::_("Open parameters file") + win::_(" successfully!"), Prompt());
    } else {
        prompter_.Warn(win::_("Unable to open the parameters file!"), Prompt());
    }
    return result;
}

// Works in two stages: everything that can be refused is checked on a local model, and the live
// state is touched after the last check. A Failed result therefore leaves the sending device, link
// settings and screen list as they were.
TOpenResult TMainPresenter::ReadModelFrom(const fs::path& screenListFile) {
    std::optional<cfg::ConfigJson> object;
    // A file that is not a configuration would replace the user's with the defaults: it is refused.
    if (!cfg::LoadJsonFile(screenListFile, object) || !object || !object->is_object())
        return TOpenResult::Failed;
    // Holds the result apart from the live state while the reader may still throw.
    cfg::TScreenListModel model;
    try {
        // The catalogs are locked for the reading alone; the lock ends with the try block, before
        // the live model is changed.
        std::lock_guard catalogsLock(cfg::LibraryCatalogs().mutex);
        cfg::ReadScreenListJson(&*object, state_.ScreenListEnv(), model);
    } catch (const std::exception& e) {
        spdlog::error("screen configuration {}: {}", screenListFile.string(), e.what());
        return TOpenResult::Failed;
    }
    // The sending device and qiv are required, while the link settings are optional and keep their
    // live values when the file has none.
    if (!model.tx || !model.qiv) return TOpenResult::Failed;
    // The sending device stays the same object: pages and requests keep pointing at it.
    state_.tx->Assign(*model.tx);
    state_.qiv = std::move(model.qiv);
    if (model.communication) AdoptLinkSettings(*state_.link, *model.communication);
    // Comes last because the move empties the parsed object.
    state_.screenList = std::make_unique<cfg::ConfigJson>(std::move(*object));
    return TOpenResult::Opened;
}

// The result arrives later through the shared slot and is collected in OnStatus. The request holds
// its own reference to the slot, so the slot outlives this presenter if the worker still has the
// request.
bool TMainPresenter::ReadBack(win::WindowHandle wnd) {
    if (state_.guard->IsLinkBusy(*state_.link, wnd) == link::AcquireResult::Busy) return false;
    // The list sync at the end of OnStatus reads these entries; without the clearing it could work
    // from an earlier search.
    cfg::SharedData().SearchedTxcInfos.clear();
    readBackSlot_->Put(nullptr);  // nothing of an earlier readback stays
    // Set before the command is queued, since OnStatus identifies reports by this field.
    state_.link->SendType = cfg::SendType_ReadBack;
    state_.worker->SendCommand(*state_.link, win::_("Readback screen Parameters"), wnd,
                               link::TReadBackRequest{readBackSlot_});
    return true;
}

// On refusal the read-back device stays in the state and the live one is unchanged. On Ok its
// contents are copied into the existing device object, so pointers to that object remain valid.
void TMainPresenter::AskImportReadBack(TStatusOutcome& outcome) {
    const std::string question = win::_("Readback screen Parameters") + win::_(" successfully!") +
                                 win::_("Are you sure to import from the readback parameter to the project?");
    if (prompter_.Ask({question, Prompt(), win::PromptButtons::OkCancel, win::PromptIcon::Warning}) !=
        win::PromptResult::Ok)
        return;
    state_.tx->Assign(*state_.readBackTx);
    state_.readBackTx.reset();
    outcome.readBackImported = true;
}

// The colour comes from the link's last result, whereas decisions about a finished request use the
// report's own result. That one is empty for intermediate reports, and an empty optional equals no
// result value, so the comparisons below fail for them without a separate check.
TStatusOutcome TMainPresenter::OnStatus(const link::TStatusReport& report, win::WParam kind) {
    TStatusOutcome outcome;
    link::TCommunication& link = *state_.link;
    const cfg::tag_SendStatus& status = report.Status;
    outcome.colour = MainStatusColor(link.SendResult, link.bBusy);
    // Only the report that ends a request carries its result.
    const std::optional<cfg::TSendResult> result = report.Result;
    // A copy, so the switch after the prompt still judges the type seen on entry.
    const cfg::TSendType sendType = link.SendType;
    if (result == cfg::SeRxcVersionHighRefreshUnCompatbile) outcome.refillDisplayPage = true;

    outcome.text = status.szMessagestr;
    if (result == cfg::SeUnknowntype && IsVersionRead(sendType) && !report.Record) {
        outcome.text =
            win::_("Detected the unknown controller type") + win::_(", please update the software!");
        prompter_.Warn(outcome.text, Prompt());
    }
    outcome.percent = status.bShowProgress ? static_cast<int>(status.nPercentValue) : -1;

    const bool flagged = status.bReadData || status.bShowString;
    switch (sendType) {
        case cfg::SendType_Txc_Version:
            if (flagged) outcome.forwardTo = TConfigPageKind::SendDeviceFirmware;
            break;
        case cfg::SendType_ReadBack:
            if (result == cfg::seOK && !report.Record) {
                if (auto back = readBackSlot_->Take()) state_.readBackTx = std::move(back);
                if (state_.readBackTx) AskImportReadBack(outcome);
            }
            // The cards keep a configuration to read back only once one was loaded into them (the
            // reports after the end of the request say so too).
            if (readBackSlot_->NoBackup())
                outcome.text += "\n" + win::_(
                                           "Nothing is stored to read back yet: \"Load to receiver card\" on "
                                           "the \"Receiver card connection\" page stores the "
                                           "configuration in the controllers; Send and Save on the "
                                           "other pages do not.");
            // closeState_ is set when the user tried to close during the run; the postponed close
            // happens here, once the reading has finished.
            if (status.bReadData && kind == link::kReportReadingFinished && closeState_) outcome.close = true;
            break;
        case cfg::SendType_TxcRxc_Version:
            // Leaves at once, so these reports also skip the list sync below.
            return outcome;
        case cfg::SendType_Rxc_Firmware:
        case cfg::SendType_Rxc_Version:
        case cfg::SendType_RxcFirmwareList:
            if (flagged) outcome.forwardTo = TConfigPageKind::ReceiverFirmware;
            break;
        case cfg::SendType_Mfc_Version:
            if (flagged) outcome.forwardTo = TConfigPageKind::MfcFirmware;
            break;
        default:
            // The result is tested for presence before it is dereferenced. Success and the listed
            // errors alike clear the marks. After SaveToFlash the window is closed as well,
            // because CloseQuery had refused the close to let the save run.
            if (SavesToFlash(sendType) && result &&
                (*result == cfg::seOK || *result == cfg::seOpenCommError ||
                 (*result >= cfg::seSendError && *result <= cfg::seNoMuli))) {
                state_.blockWritten.ClearAll();
                if (needDialogClose_) outcome.close = true;
            }
            break;
    }
    // Missing receiver or multi function cards do not prevent the sync of the sending devices;
    // other errors do. It applies to the two modes named here.
    if (result && !report.Record &&
        (*result == cfg::seOK || *result == cfg::seNoRxc || *result == cfg::seNoMuli) &&
        (state_.tx->Tx_Mode == cfg::Sync_Mode || state_.tx->Tx_Mode == cfg::QIV_Mode)) {
        link::SyncTxcListWithSearch(*state_.tx, cfg::SharedData().SearchedTxcInfos,
                                    link::LibraryPortMinWidth());
    }
    return outcome;
}

// needDialogClose_ is set after queueing, so a busy link leaves the window open with no close
// pending. The request gets a plain pointer to the live device, which must exist until the worker
// is done, and a snapshot of the marks, which later writes do not alter.
void TMainPresenter::SaveToFlash(win::WindowHandle wnd) {
    if (state_.guard->IsLinkBusy(*state_.link, wnd) == link::AcquireResult::Busy) return;
    state_.link->SendType = cfg::SendType_RamToFlash;
    state_.worker->SendCommand(*state_.link, win::_("Save receiver card parameter information"), wnd,
                               link::TSaveBlocksRequest{state_.tx.get(), state_.blockWritten.Snapshot()});
    needDialogClose_ = true;
}

// A running normal-priority request is dealt with before the question about unsaved blocks, since
// a save could not be queued beside it.
TCloseAnswer TMainPresenter::CloseQuery(win::WindowHandle wnd) {
    link::TCommunication& link = *state_.link;
    if (link.bBusy && link.Priority == cfg::ptNormal) {
        if (WaitForEndToClose(link.SendType)) {
            prompter_.Inform(
                win::_(
                    "Is communication, please close the window again after the communication is complete!"),
                Prompt());
        } else {
            closeState_ = true;
        }
        return TCloseAnswer::Refuse;
    }
    for (int i = 0; i < state_.tx->ScreenCount(); ++i)
        state_.tx->GetScreen(i).GetMaxWidth();
    // One marked block is enough to ask the question.
    bool unsaved = false;
    for (bool written : state_.blockWritten.Snapshot())
        unsaved = unsaved || written;
    if (!unsaved) return TCloseAnswer::Allow;
    switch (prompter_.Ask({win::_("Receiver card parameters has been modified, save to receiver card?"),
                           Prompt(), win::PromptButtons::YesNoCancel, win::PromptIcon::Question})) {
        // Refuses although the user agreed: the window has to stay to receive the reports of the
        // save, and OnStatus asks for the close when it ends.
        case win::PromptResult::Yes:
            SaveToFlash(wnd);
            return TCloseAnswer::Refuse;
        case win::PromptResult::No:
            return TCloseAnswer::Allow;
        default:
            return TCloseAnswer::Refuse;
    }
}

// Mode and adapter are taken from the link, not from the sending device.
void TMainPresenter::HandBackScreenOutput() {
    cfg::NotifyHostLinkUse(1, 1, state_.link->Tx_Mode, state_.link->tagPcap.AdapterID);
}

// A missing unpack folder is no error and is skipped. A folder that cannot be removed is logged
// and left behind, as remove_all reports through the error code instead of throwing.
void TMainPresenter::Destroy() {
    state_.SaveConfiguration();
    const fs::path unpack = state_.paths.ProgramFolder / kFirmwareUnpackFolder;
    std::error_code ec;
    if (fs::is_directory(unpack, ec)) {
        cfg::ClearFolderTree(unpack);
        fs::remove_all(unpack, ec);
        if (ec) spdlog::warn("firmware unpack folder {} not removed: {}", unpack.string(), ec.message());
    }
}

}  // namespace kav::cfgwin
