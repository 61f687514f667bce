/*
 * Runs the version check and the firmware update for one kind of device without touching widgets.
 * Both requests go over the shared link to its worker, and the answers arrive later through
 * OnSendStatus, which turns those of a version check into text lines. Choosing a file fills in its
 * details and decides whether an update is offered.
 */
#include "config/windows/firmwarepage/device_firmware_presenter.h"

#include <memory>

#include "config/api/library_state.h"
#include "config/link/guard/link_messages.h"
#include "config/model/common/files.h"
#include "platform/win/gettext.h"

namespace kav::cfgwin {

std::string VersionLineLabel(const char* caption) {
    return win::_(caption) + ": ";
}

TDeviceFirmwarePresenter::TDeviceFirmwarePresenter(const TConfigPageContext& context,
                                                   link::TControllerLookup catalog,
                                                   const TDeviceFirmwareKind& kind)
    : kind_(kind), context_(context), catalog_(catalog) {}

bool TDeviceFirmwarePresenter::LinkFree() const {
    api::LibraryState& s = context_.state;
    return s.guard && s.link &&
           s.guard->IsLinkBusy(*s.link, context_.host.ReportWindow()) != link::AcquireResult::Busy;
}

bool TDeviceFirmwarePresenter::Checks(TFirmwareFileKind kind) const {
    return kind == TFirmwareFileKind::Fcg || kind == TFirmwareFileKind::Mfcg ||
           (kind == TFirmwareFileKind::Acg && kind_.aggregateImages);
}

bool TDeviceFirmwarePresenter::btn_CheckVersionClick() {
    // QueuePageRequest tests the link again, but a test must also come before the clearing below,
    // or a click refused on a busy link would wipe the lines of the last check.
    if (!LinkFree()) return false;
    lines_.clear();
    unknownControllerFound_ = false;
    link::TDataRequest request;
    request.SendChar = std::make_shared<const std::vector<uint8_t>>();
    return QueuePageRequest(context_.state, context_.host.ReportWindow(), kind_.versionRequest,
                            win::_(kind_.checkText), request);
}

void TDeviceFirmwarePresenter::OpenFile(const std::filesystem::path& file) {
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
    // A file that can't be read, or of a kind this page doesn't check, such as ".rfcg", keeps
    // "Unknown" in its fields and the update stays off.
    if (bytes && Checks(kind)) {
        info = CheckFirmwareFile(*bytes, kind, kind_.controllerClass, catalog_);
        updateEnabled_ = info.usable;
    }
    file_ = info;
    if (info.unrecognised) PageBox(context_.state, win::_(kUnrecognisedFileText), win::PromptIcon::Warning);
}

bool TDeviceFirmwarePresenter::btn_UpdateClick() {
    if (!LinkFree()) return false;
    api::LibraryState& s = context_.state;
    // OpenFile keeps the name and what the check found, not the content, so the bytes are read
    // from disk again here.
    const auto bytes = cfg::ReadFileBytes(fileName_);
    // The file changed since it was chosen and can no longer be read: nothing to send.
    if (!bytes) return false;
    link::TFirmwareRequest request;
    // An ".acg" image goes out as Type_Fcg too; only ".mfcg" has a type of its own.
    request.FirmwareType =
        FirmwareFileKindOf(fileName_) == TFirmwareFileKind::Mfcg ? cfg::Type_MFcg : cfg::Type_Fcg;
    request.ReConfig = true;
    request.Tx = s.tx.get();
    request.nSendLength = static_cast<uint32_t>(bytes->size());
    request.SendChar = std::make_shared<const std::vector<uint8_t>>(*bytes);
    return QueuePageRequest(s, context_.host.ReportWindow(), kind_.firmwareRequest, kind_.updateText(s),
                            request);
}

void TDeviceFirmwarePresenter::OnSendStatus(win::LParam id) {
    api::LibraryState& s = context_.state;
    const auto report = TakePageReport(s, context_.host, id);
    // The status bar is already updated by now, so an update's progress shows there, but only
    // reports of the version check go on to add lines.
    if (!report || !s.link || s.link->SendType != kind_.versionRequest) return;
    if (const auto line = link::ReportLine(*report, lines_)) lines_.push_back(*line);
    if (report->Status.bReadData && report->Record) {
        if (report->Record->Kind == link::kReportVersion) {
            // The pointer form of any_cast gives null for another type, so such a record is passed
            // over instead of throwing.
            if (const auto* version = std::any_cast<cfg::tag_ReadVersion>(&report->Record->Data))
                lines_.push_back(kind_.versionLine(*version, catalog_, unknownControllerFound_));
        } else if (report->Record->Kind == link::kReportReadingFinished) {
            context_.host.OnPageRequestFinished();
        }
    }
    // Comes after the version lines, which may raise the flag; it stays raised across reports
    // until one carries a result.
    if (report->Result) WarnUnknownController(s, unknownControllerFound_, *report->Result);
}

}  // namespace kav::cfgwin
