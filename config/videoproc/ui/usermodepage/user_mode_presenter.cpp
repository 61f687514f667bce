/*
 * Keeps the state of the mode-setting page and turns its buttons into device requests.
 * LoadFromDevice derives the view from the current device's working copy, while RunUserMode and
 * ChooseFixedMode change that copy and queue the matching request with the dispatcher. Both refuse
 * while the link is busy, before touching anything. In the mode word Usermode the low byte is the
 * current mode and the high byte has one bit for each user mode. The lines of a mode that was read
 * come back later through HandleReport.
 */
#include "config/videoproc/ui/usermodepage/user_mode_presenter.h"

#include "config/link/videoproc/protocol/exchange/qiv_reports.h"
#include "config/link/videoproc/protocol/exchange/qiv_texts.h"
#include "config/link/videoproc/protocol/state/qiv_tables.h"
#include "config/videoproc/ui/usermodesummary/user_mode_summary.h"

namespace kav::vp {

namespace {

constexpr std::uint8_t kModeRegister12 = 18;
constexpr std::uint8_t kModeRegister3 = 54;
constexpr std::uint16_t kFirstFixedMode = 8;  // fixed mode k is 8 + k

// The register write signs of the user-mode parameter.
enum UserModeSign : std::uint16_t { kLoadSign = 0, kSaveSign = 1, kClearSign = 2 };

// Replaces only the first %d and leaves a %s in place. A text without %d, which a translation
// could be, is returned unchanged.
std::string WithNumber(std::string text, int number) {
    if (const auto at = text.find("%d"); at != std::string::npos) text.replace(at, 2, std::to_string(number));
    return text;
}

// Protocol 0 would get the register of protocols 1 and 2 too, but its requests in RunUserMode do
// not use the result and ChooseFixedMode turns it away earlier.
std::uint8_t ModeRegister(std::uint16_t protocol) {
    return protocol == 3 ? kModeRegister3 : kModeRegister12;
}

}  // namespace

TQIVUserModePresenter::TQIVUserModePresenter(TQIVUserModeEnvironment env) : env_(std::move(env)) {}

// Works on view_ directly and compares it with the copy taken at the start, so the caller redraws
// only on a real change. Without a working copy the visibility flags are still updated, and the
// mode name and pressed buttons keep their last values.
bool TQIVUserModePresenter::LoadFromDevice() {
    const TQIVUserModeView before = view_;
    const tag_QIVRange profile = env_.shared.Profile();
    const bool later = profile.QIV_Protocol >= 1 && profile.QIV_Protocol <= 3;
    view_.currentVisible = later;
    view_.fixedModes = later && profile.Enable_Fixmode;
    view_.tabsVisible = view_.fixedModes;
    // Without the tabs only the user modes are there.
    if (!view_.tabsVisible) view_.tab = TQIVModeTab::User;
    const cfg::TQIV_para* rec = WorkingCopy();
    if (rec == nullptr) return view_ != before;
    // A mode number beyond the table is the current mode (entry 8).
    const auto modes = QIVModeTable();
    // Only the low byte selects the name; the user-mode bits above it must not take part in the
    // index.
    std::size_t n = rec->Usermode & 0xFF;
    if (n >= modes.size()) n = 8;
    view_.currentMode = Tr(modes[n].Modename.c_str());
    const std::pair<std::uint16_t, std::uint16_t> mode{rec->Usermode, rec->DeviceMode};
    // The tab and the pressed buttons are chosen anew only when the mode word or splicing mode
    // differs from the last load, so a repeated load leaves them alone. On the first call
    // shownMode_ is empty, which compares unequal to any mode.
    if (shownMode_ != mode) {
        shownMode_ = mode;
        if (view_.tabsVisible) {
            if (modes[n].Modetype == cfg::QIVMode_User) view_.tab = TQIVModeTab::User;
            if (modes[n].Modetype == cfg::QIVMode_Fixed) view_.tab = TQIVModeTab::Fixed;
        }
        view_.fixedPressed = -1;
        if (later) {
            if (const auto fixed = FixedModeSelection(rec->DeviceMode, rec->Usermode)) {
                view_.fixedGroup = fixed->group;
                view_.fixedPressed = fixed->pressed;
            }
        }
        // Protocol 0 shows no user mode pressed.
        const auto user = UserModeButton(static_cast<std::uint8_t>(rec->Usermode & 0xFF), later);
        view_.userPressed = user ? *user : -1;
    }
    return view_ != before;
}

void TQIVUserModePresenter::ChooseUserMode(int index) {
    // An index outside 0 to 7 is ignored and the earlier choice stays, which keeps the bit shift
    // in RunUserMode within the 16-bit mode word.
    if (index >= 0 && index <= 7) userModeNum_ = index;
}

// The working copies and the read-back records are separate lists with their own counts, so the
// shared index is checked against each list on its own. The pointer refers to the stored record:
// writing through it changes the configuration.
cfg::TQIV_para* TQIVUserModePresenter::WorkingCopy() {
    const int i = env_.shared.CurrentQIVDeviceIndex;
    return i >= 0 && i < env_.qiv.GetQIV_fileparaCount() ? &env_.qiv.GetQIV_filepara(i) : nullptr;
}

cfg::TQIV_para* TQIVUserModePresenter::DeviceRecord() {
    const int i = env_.shared.CurrentQIVDeviceIndex;
    return i >= 0 && i < env_.qiv.GetQIV_paraCount() ? &env_.qiv.GetQIV_para(i) : nullptr;
}

// Protocol 0 has a send type of its own for save, clear and setup, and numbers the modes from 1.
// The other protocols write one register with a sign telling load, save or clear, and number them
// from 0: "User mode 3" goes out as 3 or as 2.
bool TQIVUserModePresenter::RunUserMode(TQIVUserModeAction action) {
    if (env_.dispatcher.LinkBusy()) return false;
    cfg::TQIV_para* working = WorkingCopy();
    if (working == nullptr) return false;
    const int n = userModeNum_ + 1;
    const std::uint16_t protocol = env_.shared.Profile().QIV_Protocol;
    const TQIVDeviceAddress device = QIVDeviceAddressOf(*working);
    const auto value = static_cast<std::uint16_t>(n - 1);
    const std::uint8_t reg = ModeRegister(protocol);
    // User mode n owns bit n + 7 of the mode word: mode 1 is 0x0100 and mode 8 is 0x8000. Save
    // sets the bit and Clear resets it; the low byte is untouched.
    const auto setBit = [&](bool on) {
        const auto bit = static_cast<std::uint16_t>(1U << (n + 7));
        working->Usermode =
            static_cast<std::uint16_t>(on ? working->Usermode | bit : working->Usermode & ~bit);
    };
    // HandleReport appends, so old lines have to go before a new read. Setup leaves the list as it
    // is.
    if (action != TQIVUserModeAction::Setup) view_.modeList.clear();

    switch (action) {
        case TQIVUserModeAction::Save: {
            const std::string text =
                WithNumber(QIVRequestText("Save the parameters of %s to the user mode %d"), n);
            // Protocol 0 saves by sending a whole parameter record, taken from the read-back list
            // and not from the working copy.
            if (protocol == 0) {
                const cfg::TQIV_para* record = DeviceRecord();
                if (record == nullptr) return false;
                return env_.dispatcher.QueueParameterRecord(cfg::SendType_VPM_SaveMode, text, *record,
                                                            ApplyAll(), static_cast<std::uint16_t>(n));
            }
            setBit(true);
            return env_.dispatcher.QueueOneValue(cfg::SendType_QIV_WriteComPara, text, reg, value, device,
                                                 ApplyAll(), kSaveSign);
        }
        case TQIVUserModeAction::Read: {
            const std::string text =
                WithNumber(QIVRequestText("Query the parameters of the user mode %d "), n);
            const auto mode = static_cast<std::uint8_t>(protocol == 0 ? n : n - 1);
            return env_.dispatcher.QueueOneValue(cfg::SendType_QIV_ReadModeUser, text, mode, 0, device,
                                                 ApplyAll());
        }
        case TQIVUserModeAction::Clear: {
            const std::string text =
                WithNumber(QIVRequestText("Clear the parameters of the user mode %d"), n);
            if (protocol == 0) {
                return env_.dispatcher.QueueOneValue(cfg::SendType_VPM_Clearmode, text,
                                                     static_cast<std::uint8_t>(n), 0, device, ApplyAll());
            }
            setBit(false);
            return env_.dispatcher.QueueOneValue(cfg::SendType_QIV_WriteComPara, text, reg, value, device,
                                                 ApplyAll(), kClearSign);
        }
        case TQIVUserModeAction::Setup: {
            const std::string text = WithNumber(QIVRequestText("Set the mode of the %s to user mode %d "), n);
            if (protocol == 0) {
                return env_.dispatcher.QueueOneValue(cfg::SendType_VPM_Setupmode, text,
                                                     static_cast<std::uint8_t>(n), 0, device, ApplyAll());
            }
            // Swaps the low byte and keeps the user-mode bits: 0x0509 with user mode 3 becomes
            // 0x0502.
            working->Usermode = static_cast<std::uint16_t>((working->Usermode & 0xFF00) | value);
            return env_.dispatcher.QueueOneValue(cfg::SendType_QIV_WriteComPara, text, reg, value, device,
                                                 ApplyAll(), kLoadSign);
        }
    }
    // Each case returns, so only a value outside the enumeration gets here.
    return false;
}

// Fixed modes share the register and load sign of the user modes, with numbers 9 to 12. The checks
// come first, so a refused call leaves both the view and the working copy as they were.
bool TQIVUserModePresenter::ChooseFixedMode(int k, const std::string& caption) {
    if (k < 1 || k > 4) return false;
    if (env_.dispatcher.LinkBusy()) return false;
    const std::uint16_t protocol = env_.shared.Profile().QIV_Protocol;
    if (protocol == 0) return false;  // fixed modes are not sent to generation 0
    cfg::TQIV_para* working = WorkingCopy();
    if (working == nullptr) return false;
    view_.fixedPressed = k - 1;
    view_.userPressed = -1;
    // For k = 3 the low byte becomes 11, and 0x0502 turns into 0x050B. The request below sends
    // only that low byte.
    working->Usermode = static_cast<std::uint16_t>((working->Usermode & 0xFF00) | (kFirstFixedMode + k));
    return env_.dispatcher.QueueOneValue(
        cfg::SendType_QIV_WriteComPara, QIVRequestText("Set the mode of the %s to ") + caption,
        ModeRegister(protocol), static_cast<std::uint16_t>(working->Usermode & 0xFF),
        QIVDeviceAddressOf(*working), ApplyAll(), kLoadSign);
}

// Reports of other kinds, or without read data, are ignored. The pointer form of any_cast gives
// nullptr for a different payload type and does not throw.
void TQIVUserModePresenter::HandleReport(const link::TStatusReport& report) {
    if (!report.Status.bReadData || !report.Record || report.Record->Kind != QIVReport_UserMode) return;
    if (const auto* block = std::any_cast<cfg::tag_UserParameters>(&report.Record->Data)) {
        for (std::string& line : QIVUserModeSummary(*block, env_.shared.Profile()))
            view_.modeList.push_back(std::move(line));
    }
}

}  // namespace kav::vp
