#include "config/windows/txcfirmware/txc_firmware_presenter.h"

#include <memory>

#include "config/api/library_state.h"
#include "config/model/catalogs/controller_catalog.h"
#include "config/model/common/files.h"
#include "config/model/common/text_convert.h"
#include "config/model/screen/display_options.h"
#include "platform/win/gettext.h"

namespace kav::cfgwin {
namespace {

const char* const kSep = ",   ";

std::string Label(const char* text) {
    return win::_(text) + ": ";
}

}  // namespace

std::string TxcVersionLine(const cfg::tag_ReadVersion& v, const link::TControllerLookup& catalog,
                           bool& unknownControllerFound) {
    const auto entry = catalog.Find(v.Controller_Type);
    const std::string name = ControllerNameOf(v.Controller_Type, catalog, unknownControllerFound);
    std::string line = Label("Controller type") + cfg::PadToLength(name, 8);
    line += kSep + Label("Version") + cfg::PadToLength(v.Firmware_Version, 10);
    if (v.VSM_Support == 1) {
        line += kSep + Label("MCU") + v.MCU_Version;
        line += kSep + Label("RTC time") + cfg::DateTimeText(v.cur_DateTime);
    }
    line += kSep + Label("Number") + std::to_string(static_cast<int>(v.Address) - 0xF000);
    line += kSep + Label("Status") + (v.Firmware_Status == 1 ? win::_("Inactive") : win::_("Normal"));
    if (v.VSM_Support == 1) {
        line += kSep + Label("DVI input W") + std::to_string(v.DVI_W_Input);
        line += kSep + Label("DVI input H") + std::to_string(v.DVI_H_Input);
        const double rate = v.DVI_FrameTime_Input == 0
                                ? 0.0
                                : 1000000000.0 / (static_cast<double>(v.DVI_FrameTime_Input) * 20.0);
        line += kSep + Label("DVI frame") + cfg::FormatFloatDot("0.000", rate) + "Hz " + "( " +
                std::to_string(v.DVI_FrameTime_Input) + " )";
    }
    if (entry && entry->ControllerClass == 0) {
        const cfg::RxcBrand* brand = cfg::FindRxcBrand(v.Firmware_Location);
        const std::string brandName =
            brand != nullptr ? win::_(std::string(brand->Name).c_str()) : std::string();
        line += kSep + Label("Receiver card brand") + brandName;
    }
    return line;
}

TTxcFirmwarePresenter::TTxcFirmwarePresenter(const TConfigPageContext& context,
                                             link::TControllerLookup catalog)
    : context_(context), catalog_(catalog) {}

bool TTxcFirmwarePresenter::btn_CheckVersionClick() {
    api::LibraryState& s = context_.state;
    if (!s.guard || !s.link ||
        s.guard->IsLinkBusy(*s.link, context_.host.ReportWindow()) == link::AcquireResult::Busy)
        return false;
    lines_.clear();
    unknownControllerFound_ = false;
    link::TDataRequest request;
    request.SendChar = std::make_shared<const std::vector<uint8_t>>();
    return QueuePageRequest(s, context_.host.ReportWindow(), cfg::SendType_Txc_Version,
                            win::_("Check send device firmware"), request);
}

void TTxcFirmwarePresenter::OpenFile(const std::filesystem::path& file) {
    TFirmwareFileInfo info;
    info.controller = info.version = info.createTime = win::_("Unknown");
    if (!std::filesystem::exists(file)) {
        PageBox(context_.state, win::_(kInvalidFileText), win::PromptIcon::Warning);
        return;
    }
    fileName_ = file.string();
    updateEnabled_ = false;
    const auto bytes = cfg::ReadFileBytes(file);
    if (bytes) {
        info = CheckFirmwareFile(*bytes, FirmwareFileKindOf(file), cfg::kControllerClassSendCard, catalog_);
        if (info.unrecognised) {
            file_ = info;
            file_.controller = file_.version = file_.createTime = win::_("Unknown");
            PageBox(context_.state, win::_(kUnrecognisedFileText), win::PromptIcon::Warning);
            return;
        }
        updateEnabled_ = info.usable;
    }
    file_ = info;
}

bool TTxcFirmwarePresenter::btn_UpdateClick() {
    api::LibraryState& s = context_.state;
    if (!s.guard || !s.link ||
        s.guard->IsLinkBusy(*s.link, context_.host.ReportWindow()) == link::AcquireResult::Busy)
        return false;
    const auto bytes = cfg::ReadFileBytes(fileName_);
    // The file changed since it was chosen and can no longer be read: nothing to send.
    if (!bytes) return false;
    const TFirmwareFileKind kind = FirmwareFileKindOf(fileName_);
    link::TFirmwareRequest request;
    request.FirmwareType = kind == TFirmwareFileKind::Mfcg ? cfg::Type_MFcg : cfg::Type_Fcg;
    request.ReConfig = true;
    request.Tx = s.tx.get();
    request.nSendLength = static_cast<uint32_t>(bytes->size());
    request.SendChar = std::make_shared<const std::vector<uint8_t>>(*bytes);
    const bool qiv = s.tx && s.tx->Tx_Mode == cfg::QIV_Mode;
    const std::string label =
        qiv ? win::_("Update video processor firmware") : win::_("Update send card firmware");
    return QueuePageRequest(s, context_.host.ReportWindow(), cfg::SendType_Txc_Firmware, label, request);
}

void TTxcFirmwarePresenter::OnSendStatus(win::LParam id) {
    api::LibraryState& s = context_.state;
    const auto report = TakePageReport(s, context_.host, id);
    if (!report || !s.link || s.link->SendType != cfg::SendType_Txc_Version) return;
    if (const auto line = link::ReportLine(*report, lines_)) lines_.push_back(*line);
    if (report->Status.bReadData && report->Record) {
        if (report->Record->Kind == link::kReportVersion) {
            if (const auto* version = std::any_cast<cfg::tag_ReadVersion>(&report->Record->Data))
                lines_.push_back(TxcVersionLine(*version, catalog_, unknownControllerFound_));
        } else if (report->Record->Kind == link::kReportReadingFinished) {
            context_.host.OnPageRequestFinished();
        }
    }
    if (report->Result) WarnUnknownController(s, unknownControllerFound_, *report->Result);
}

}  // namespace kav::cfgwin
