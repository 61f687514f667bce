#include "config/windows/mfcfirmware/mfc_firmware_presenter.h"

#include <memory>

#include "config/api/library_state.h"
#include "config/model/catalogs/controller_catalog.h"
#include "config/model/common/files.h"
#include "config/model/common/text_convert.h"
#include "platform/win/gettext.h"

namespace kav::cfgwin {
namespace {

const char* const kSep = ",   ";

std::string Label(const char* text) {
    return win::_(text) + ": ";
}

}  // namespace

std::string MfcVersionLine(const cfg::tag_ReadVersion& v, const link::TControllerLookup& catalog,
                           bool& unknownControllerFound) {
    const std::string name = ControllerNameOf(v.Controller_Type, catalog, unknownControllerFound);
    return Label("Controller type") + cfg::PadToLength(name, 8) + kSep + Label("Version") +
           cfg::PadToLength(v.Firmware_Version, 10) + kSep + Label("Number") + std::to_string(v.Address) +
           kSep + Label("Status") + (v.Firmware_Status == 1 ? win::_("Inactive") : win::_("Normal")) + kSep +
           Label("SW") + std::to_string(v.Mcu_Ver);
}

TMfcFirmwarePresenter::TMfcFirmwarePresenter(const TConfigPageContext& context,
                                             link::TControllerLookup catalog)
    : context_(context), catalog_(catalog) {}

bool TMfcFirmwarePresenter::btn_CheckVersionClick() {
    api::LibraryState& s = context_.state;
    if (!s.guard || !s.link ||
        s.guard->IsLinkBusy(*s.link, context_.host.ReportWindow()) == link::AcquireResult::Busy)
        return false;
    lines_.clear();
    unknownControllerFound_ = false;
    link::TDataRequest request;
    request.SendChar = std::make_shared<const std::vector<uint8_t>>();
    return QueuePageRequest(s, context_.host.ReportWindow(), cfg::SendType_Mfc_Version,
                            win::_("Check multi function card"), request);
}

void TMfcFirmwarePresenter::OpenFile(const std::filesystem::path& file) {
    if (!std::filesystem::exists(file)) {
        PageBox(context_.state, win::_(kInvalidFileText), win::PromptIcon::Warning);
        return;
    }
    fileName_ = file.string();
    updateEnabled_ = false;
    TFirmwareFileInfo info;
    info.controller = info.version = info.createTime = win::_("Unknown");
    const TFirmwareFileKind kind = FirmwareFileKindOf(file);
    const auto bytes = cfg::ReadFileBytes(file);
    if (bytes && (kind == TFirmwareFileKind::Fcg || kind == TFirmwareFileKind::Mfcg)) {
        info = CheckFirmwareFile(*bytes, kind, cfg::kControllerClassMultiFunctionCard, catalog_);
        updateEnabled_ = info.usable;
    }
    file_ = info;
    if (info.unrecognised) PageBox(context_.state, win::_(kUnrecognisedFileText), win::PromptIcon::Warning);
}

bool TMfcFirmwarePresenter::btn_UpdateClick() {
    api::LibraryState& s = context_.state;
    if (!s.guard || !s.link ||
        s.guard->IsLinkBusy(*s.link, context_.host.ReportWindow()) == link::AcquireResult::Busy)
        return false;
    const auto bytes = cfg::ReadFileBytes(fileName_);
    if (!bytes) return false;
    link::TFirmwareRequest request;
    request.FirmwareType =
        FirmwareFileKindOf(fileName_) == TFirmwareFileKind::Mfcg ? cfg::Type_MFcg : cfg::Type_Fcg;
    request.ReConfig = true;
    request.Tx = s.tx.get();
    request.nSendLength = static_cast<uint32_t>(bytes->size());
    request.SendChar = std::make_shared<const std::vector<uint8_t>>(*bytes);
    return QueuePageRequest(s, context_.host.ReportWindow(), cfg::SendType_Mfc_Firmware,
                            win::_("Update multi function card firmware"), request);
}

void TMfcFirmwarePresenter::OnSendStatus(win::LParam id) {
    api::LibraryState& s = context_.state;
    const auto report = TakePageReport(s, context_.host, id);
    if (!report || !s.link || s.link->SendType != cfg::SendType_Mfc_Version) return;
    if (const auto line = link::ReportLine(*report, lines_)) lines_.push_back(*line);
    if (report->Status.bReadData && report->Record) {
        if (report->Record->Kind == link::kReportVersion) {
            if (const auto* version = std::any_cast<cfg::tag_ReadVersion>(&report->Record->Data))
                lines_.push_back(MfcVersionLine(*version, catalog_, unknownControllerFound_));
        } else if (report->Record->Kind == link::kReportReadingFinished) {
            context_.host.OnPageRequestFinished();
        }
    }
    if (report->Result) WarnUnknownController(s, unknownControllerFound_, *report->Result);
}

}  // namespace kav::cfgwin
