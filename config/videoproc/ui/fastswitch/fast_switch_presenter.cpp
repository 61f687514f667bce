/*
 * Keeps the state of the fast-switch dialog as a plain view and turns its controls into device
 * requests, without touching a widget. FormShow sets the enable state, builds the source list and
 * shows the read-back record. A control first passes the busy and device checks, then queues
 * through the dispatcher; once something is queued, the dialog is disabled until a finished report
 * reaches WMSendStatus. Two records per device matter here: the read-back record is what gets
 * displayed and what the toggle starts from, while the working copy takes the user's choices and
 * supplies the device address.
 */
#include "config/videoproc/ui/fastswitch/fast_switch_presenter.h"

#include <optional>

#include "config/link/videoproc/protocol/exchange/qiv_reports.h"
#include "config/link/videoproc/protocol/exchange/qiv_texts.h"
#include "config/link/videoproc/protocol/profile/qiv_source_table.h"
#include "config/link/videoproc/protocol/util/bit_helpers.h"

namespace kav::vp {

namespace {

// The source list the form holds before the model's list replaces it.
const std::vector<std::string> kDesignSources = {"DP1", "DP2", "HDMI1", "HDMI2", "DVI1", "DVI2", "VGA"};

// The results after which the dialog stays disabled: the link or the device cannot be used.
bool DisablesDialog(cfg::TSendResult result) {
    // Results not listed here count as recoverable, so the dialog is enabled again and the user
    // can retry.
    switch (result) {
        case cfg::seOpenCommError:
        case cfg::seSocketError:
        case cfg::seNoneSerialProt:
        case cfg::seUnableSetup:
        case cfg::seQIVTypeErr:
            return true;
        default:
            return false;
    }
}

// The console's other requests also end with a finished report; this test keeps them from
// refreshing the displayed state.
bool IsDialogRequest(cfg::TSendType kind) {
    return kind == cfg::SendType_QIV_ReadParas || kind == cfg::SendType_QIV_WriteComPara;
}

}  // namespace

// The enum values 0, 1 and 2 are offsets from a base register, so their order in the enum is part
// of the register map. Source (1) is 63 + 1 = 64 on protocols 1 and 2, and 62 + 1 = 63 on protocol
// 3. An empty result tells callers to send nothing.
std::optional<std::uint8_t> FastSwitchRegister(TFastSwitchControl control, std::uint16_t protocol) {
    const auto base = static_cast<std::uint8_t>(control);
    switch (protocol) {
        case 1:
        case 2:
            return static_cast<std::uint8_t>(63 + base);
        case 3:
            return static_cast<std::uint8_t>(62 + base);
        default:
            return std::nullopt;
    }
}

std::string FastSwitchTimingText(std::uint16_t w, std::uint16_t h, std::uint16_t freq) {
    if (w == 0 || h == 0 || freq == 0) return Tr("No signal");
    return std::to_string(w) + "*" + std::to_string(h) + "@" + std::to_string(freq) + "Hz";
}

std::string FastSwitchSourceName(std::uint16_t protocol, std::uint16_t source) {
    // A number beyond its table has no name: it shows as unknown too.
    const auto table = protocol <= 3 ? QIVSourceTable(protocol) : std::span<const TQIVSourceEntry>{};
    // Source numbers count from 0, so a number equal to the table size is already outside. The
    // empty span used for protocols above 3 makes every number end here.
    if (source >= table.size()) return Tr("Unknown");
    return table[source].sourcename;
}

TFastSwitchPresenter::TFastSwitchPresenter(TFastSwitchEnvironment env) : env_(env) {
    view_.sources = kDesignSources;
}

bool TFastSwitchPresenter::HasDevice() const {
    // The same index addresses both record lists, so it must lie inside both. ReadBack and
    // WorkingCopy do no check of their own; call them only after this has returned true.
    const int i = env_.shared.CurrentQIVDeviceIndex.load();
    return i >= 0 && i < env_.qiv.GetQIV_paraCount() && i < env_.qiv.GetQIV_fileparaCount();
}

cfg::TQIV_para& TFastSwitchPresenter::ReadBack() const {
    return env_.qiv.GetQIV_para(env_.shared.CurrentQIVDeviceIndex.load());
}

cfg::TQIV_para& TFastSwitchPresenter::WorkingCopy() const {
    return env_.qiv.GetQIV_filepara(env_.shared.CurrentQIVDeviceIndex.load());
}

void TFastSwitchPresenter::FormShow() {
    Init_Enablechange(m_Enabled);
    const tag_QIVRange& profile = env_.profile;
    if (!profile.Source_NameArray.empty()) {
        view_.sources.clear();
        // Bit i of the mask admits name i. A mask of 0x0054 has bits 2, 4 and 6 set and keeps the
        // third, fifth and seventh names; a mask of 0 leaves the list empty.
        for (std::size_t i = 0; i < profile.Source_NameArray.size(); ++i)
            if (TestWordBit(profile.Range_QuickCut_Source, static_cast<int>(i)))
                view_.sources.push_back(Tr(profile.Source_NameArray[i].c_str()));
    }
    // Has to follow the list building, because the selected index is checked against the length of
    // view_.sources.
    if (HasDevice()) ShowFastSwitchState(ReadBack());
}

void TFastSwitchPresenter::Init_Enablechange(bool bEnable) {
    m_Enabled = bEnable;
    view_.openEnabled = bEnable;
    // Evaluated once per call, not live: after the read-back record changes, this method must run
    // again before the switch controls follow. HasDevice comes first so that ReadBack is not
    // reached with an index out of range.
    view_.switchEnabled = bEnable && HasDevice() && ReadBack().FastCut_Switch;
}

void TFastSwitchPresenter::ShowFastSwitchState(const cfg::TQIV_para& record) {
    const int count = static_cast<int>(view_.sources.size());
    // The record's number is used as a position in the shown list. With three entries, 2 selects
    // the last, 3 falls back to 0, and an empty list gives -1.
    view_.sourceIndex = count == 0 ? -1 : (record.FastCut_Source < count ? record.FastCut_Source : 0);
    if (record.FastCut_Switch) {
        const std::uint16_t protocol = env_.profile.QIV_Protocol;
        view_.status = Tr("Open");
        view_.openCaption = Tr("OFF");
        view_.current = FastSwitchSourceName(protocol, record.Win1_Source);
        view_.premonitor = FastSwitchSourceName(protocol, record.Win2_Source);
        view_.currentInput =
            FastSwitchTimingText(record.Win1_Source_W, record.Win1_Source_H, record.Win1_Source_Freq);
        view_.premonitorInput =
            FastSwitchTimingText(record.Win2_Source_W, record.Win2_Source_H, record.Win2_Source_Freq);
    } else {
        view_.status = Tr("Close");
        view_.openCaption = Tr("ON");
        // With the mode closed the four display texts are emptied, so nothing from an earlier open
        // state stays visible.
        view_.current.clear();
        view_.premonitor.clear();
        view_.currentInput.clear();
        view_.premonitorInput.clear();
    }
}

void TFastSwitchPresenter::RequestStarted() {
    // The worker's start of a request: the dialog waits for its end.
    Init_Enablechange(false);
}

bool TFastSwitchPresenter::QueueWrite(TFastSwitchControl control, std::uint16_t value,
                                      const std::string& text) {
    // The register is looked up before anything is queued, which lets the TAKE button rely on this
    // check alone.
    const auto reg = FastSwitchRegister(control, env_.profile.QIV_Protocol);
    if (!reg) return false;
    const TQIVDeviceAddress device = QIVDeviceAddressOf(WorkingCopy());
    if (!env_.dispatcher.QueueOneValue(cfg::SendType_QIV_WriteComPara, text, *reg, value, device, m_ApplyAll))
        return false;
    // Reached only after the dispatcher accepted the request. A refused one would bring no
    // finished report to enable the dialog again.
    RequestStarted();
    return true;
}

bool TFastSwitchPresenter::rzbtbtn_Switch_Fast_OpenClick() {
    if (env_.dispatcher.LinkBusy() || !HasDevice()) return false;
    // Checked ahead of the write to the working copy, so a protocol without the register leaves
    // that copy unchanged.
    if (!FastSwitchRegister(TFastSwitchControl::OpenClose, env_.profile.QIV_Protocol)) return false;
    // The toggle starts from the device's state as last read, not from the working copy.
    const bool open = !ReadBack().FastCut_Switch;
    WorkingCopy().FastCut_Switch = open;
    const std::string text =
        Tr(open ? "Open" : "Close") + TrFormat(" the fast switch mode of the %s", kDeviceWord);
    return QueueWrite(TFastSwitchControl::OpenClose, open ? 1 : 0, text);
}

bool TFastSwitchPresenter::cbb_Switch_Fast_SourceChange(int index) {
    if (env_.dispatcher.LinkBusy() || !HasDevice()) return false;
    if (!FastSwitchRegister(TFastSwitchControl::Source, env_.profile.QIV_Protocol)) return false;
    // Also rejects the -1 a list reports when nothing is selected.
    if (index < 0 || index >= static_cast<int>(view_.sources.size())) return false;
    view_.sourceIndex = index;
    WorkingCopy().FastCut_Source = static_cast<std::uint16_t>(index);
    const std::string text = TrFormat("Set the fast switch source of the %s to ", kDeviceWord) +
                             view_.sources[static_cast<std::size_t>(index)];
    return QueueWrite(TFastSwitchControl::Source, WorkingCopy().FastCut_Source, text);
}

bool TFastSwitchPresenter::rzbtbtn_Switch_Fast_TASKClick() {
    if (env_.dispatcher.LinkBusy() || !HasDevice()) return false;
    return QueueWrite(TFastSwitchControl::Take, 1, Tr("Fast switching"));
}

bool TFastSwitchPresenter::rzbtbtn_Check_ParasClick() {
    // No register is looked up here, so the parameter check works on protocol 0 too.
    if (env_.dispatcher.LinkBusy() || !HasDevice()) return false;
    if (!env_.dispatcher.QueueAddressed(cfg::SendType_QIV_ReadParas,
                                        TrFormat("Query %s parameters", kDeviceWord),
                                        QIVDeviceAddressOf(WorkingCopy()), m_ApplyAll)) {
        return false;
    }
    RequestStarted();
    return true;
}

void TFastSwitchPresenter::WMSendStatus(const link::TStatusReport& report) {
    // Progress reports and reports without a record are ignored; only the end of a request changes
    // the dialog.
    if (!report.Record || report.Record->Kind != QIVReport_Finished) return;
    // The worker's end of a request: enabled again unless the link or the device cannot be used.
    cfg::TSendResult result = env_.link.SendResult;
    // The result is taken from the most specific place: the report's own value, then a value
    // carried in the record's data, and last the link's shared SendResult.
    if (report.Result) {
        result = *report.Result;
    } else if (const auto* r = std::any_cast<cfg::TSendResult>(&report.Record->Data)) {
        result = *r;
    }
    // Runs for the end of any request the console passes on, not just the dialog's own, and
    // recomputes switchEnabled from the read-back record.
    Init_Enablechange(!DisablesDialog(result));
    // The console has stored the device's parameters read back before this report.
    if (IsDialogRequest(env_.link.SendType) && report.Status.bReadData && HasDevice())
        ShowFastSwitchState(ReadBack());
}

}  // namespace kav::vp
