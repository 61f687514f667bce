/*
 * Holds the steps the firmware pages share: telling a file's kind by its extension, checking its
 * header against the controller catalog, queuing a request on the link and taking the reports
 * back. The functions keep no state of their own. Guard, link, worker and prompter come from the
 * library state, and where one is absent the function gives up quietly or returns a default
 * answer.
 */
#include "config/windows/firmwarepage/firmware_page_support.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "config/api/library_state.h"
#include "config/windows/pages/config_page.h"
#include "platform/win/gettext.h"

namespace kav::cfgwin {

TFirmwareFileKind FirmwareFileKindOf(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    // The unsigned char parameter matters: toupper is undefined for most negative values, which a
    // plain char can hold.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::toupper(c); });
    if (ext == ".FCG") return TFirmwareFileKind::Fcg;
    if (ext == ".ACG") return TFirmwareFileKind::Acg;
    if (ext == ".MFCG") return TFirmwareFileKind::Mfcg;
    if (ext == ".RFCG") return TFirmwareFileKind::Rfcg;
    return TFirmwareFileKind::Other;
}

TFirmwareFileInfo CheckFirmwareFile(std::span<const uint8_t> bytes, TFirmwareFileKind kind,
                                    int64_t wantedClass, const link::TControllerLookup& catalog) {
    TFirmwareFileInfo info;
    info.readable = true;
    info.controller = info.version = info.createTime = win::_("Unknown");
    if (kind != TFirmwareFileKind::Fcg && kind != TFirmwareFileKind::Acg && kind != TFirmwareFileKind::Mfcg)
        return info;
    cfg::TFcgHeader header;
    bool parsed = false;
    if (kind == TFirmwareFileKind::Mfcg) {
        std::vector<cfg::tag_FcgInfo> images;
        parsed = cfg::ParseFcgPackage(bytes, true, images, header);
    } else {
        parsed = cfg::ReadFcgHeader(bytes, true, header);
    }
    // Only ".acg" must carry the aggregate type; an ".mfcg" package is held to the single type,
    // like ".fcg".
    const uint8_t wantedType =
        kind == TFirmwareFileKind::Acg ? cfg::kFileTypeAggregate : cfg::kFileTypeSingle;
    if (!parsed || header.fileType != wantedType || header.fileVersion != cfg::kFcgHeaderVersion) {
        info.fileRed = info.controllerRed = true;
        // Set when the header was read but has the wrong type or version, or when the parser
        // raised unknownType; other parse failures just turn the fields red.
        info.unrecognised = parsed || header.unknownType;
        return info;
    }
    info.headerRead = true;
    info.controllerType = header.controllerType;
    const auto entry = catalog.Find(header.controllerType);
    if (entry) info.controller = entry->Name;
    // A known controller of another class still shows its name, but in red and as not usable.
    info.usable = entry && entry->ControllerClass == wantedClass;
    info.controllerRed = !info.usable;
    info.version = header.versionText;
    info.createTime = header.createTime;
    return info;
}

std::string ControllerNameOf(uint16_t type, const link::TControllerLookup& catalog, bool& unknown) {
    if (const auto entry = catalog.Find(type)) return entry->Name;
    // Raised here and never lowered, so one flag can gather the finding over many devices.
    unknown = true;
    return win::_("Unknown");
}

win::PromptResult PageBox(api::LibraryState& state, const std::string& text, win::PromptIcon icon,
                          win::PromptButtons buttons) {
    if (!state.environment.prompter) return win::DefaultAnswer(buttons);
    return state.environment.prompter->Ask({text, win::_("Prompt"), buttons, icon});
}

bool QueuePageRequest(api::LibraryState& state, win::WindowHandle wnd, cfg::TSendType kind,
                      const std::string& text, link::TRequestArgs args) {
    if (!state.guard || !state.link || !state.worker) return false;
    if (state.guard->IsLinkBusy(*state.link, wnd) == link::AcquireResult::Busy) return false;
    // Written only once the link is found free, and before the send, because the presenter's
    // OnSendStatus compares it to tell which request a report belongs to.
    state.link->SendType = kind;
    state.worker->SendCommand(*state.link, text, wnd, std::move(args));
    return true;
}

std::optional<link::TStatusReport> TakePageReport(api::LibraryState& state, TConfigWindowHost& host,
                                                  win::LParam id) {
    if (!state.guard) return std::nullopt;
    auto report = state.guard->TakeReport(id);
    if (!report) return std::nullopt;
    const cfg::tag_SendStatus& status = report->Status;
    // The host gets -1 when the report has no progress to show.
    host.ShowStatus(status.szMessagestr, status.bShowProgress ? static_cast<int>(status.nPercentValue) : -1);
    return report;
}

void WarnUnknownController(api::LibraryState& state, bool& unknownControllerFound, cfg::TSendResult result) {
    if (!unknownControllerFound && result != cfg::SeUnknowntype) return;
    PageBox(state, win::_(kUnknownControllerText) + win::_(kUpdateSoftwareText), win::PromptIcon::Warning);
    // Lowered after the box so that the same finding isn't announced again with a later result.
    unknownControllerFound = false;
}

}  // namespace kav::cfgwin
