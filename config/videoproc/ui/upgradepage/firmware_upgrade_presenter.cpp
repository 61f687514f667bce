/*
 * Takes a package from the chosen path to a queued transfer and keeps what the page displays in
 * view_. OpenFile() fills the view and grants the update when the package's type equals that of
 * the connected profile; Update() uses that grant up and passes the bytes to the dispatcher. Only
 * the path survives between the two calls, in view_.fileName, so the file must still be readable
 * when the update starts.
 */
#include "config/videoproc/ui/upgradepage/firmware_upgrade_presenter.h"

#include <algorithm>
#include <cctype>

#include "config/link/videoproc/protocol/exchange/qiv_texts.h"
#include "config/link/videoproc/protocol/firmware/firmware_package.h"
#include "config/link/videoproc/protocol/profile/qiv_catalog_lookup.h"
#include "config/model/common/files.h"
#include "config/model/common/send_type.h"

namespace kav::vp {
namespace {

bool IsPackageName(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    // Upper-casing makes ".qiv" and ".Qiv" match alike. The lambda takes unsigned char because
    // toupper is undefined for negative char values.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::toupper(c); });
    return ext == ".QIV";
}

// The package's bytes when the file can be read and is named as a package.
std::optional<std::vector<std::uint8_t>> ReadPackage(const std::filesystem::path& file) {
    if (file.empty() || !IsPackageName(file)) return std::nullopt;
    return cfg::ReadFileBytes(file);
}

}  // namespace

TQIVFirmwarePresenter::TQIVFirmwarePresenter(TQIVPageEnvironment env, pugi::xml_node classList)
    : env_(std::move(env)), classList_(classList) {}

void TQIVFirmwarePresenter::Clear() {
    view_ = {};
}

void TQIVFirmwarePresenter::OpenFile(const std::optional<std::filesystem::path>& chosen) {
    if (!chosen) return;
    std::error_code ec;
    // With the error_code overload a failed status query gives false instead of throwing, so it
    // ends in the same box as a missing file.
    if (!std::filesystem::is_regular_file(*chosen, ec)) {
        env_.Box(Tr("Unable to open an invalid file, please try again!"), win::PromptIcon::Warning);
        const bool enabled = view_.updateEnabled;
        view_ = {};
        // The texts are reset but the permission is kept. With the file name now empty, a
        // following Update() finds no package, queues nothing and turns the button off.
        view_.updateEnabled = enabled;
        return;
    }
    view_.fileName = chosen->string();
    const std::optional<std::vector<std::uint8_t>> bytes = ReadPackage(*chosen);
    // Only the file name has changed at this point: model, version, time and permission still
    // belong to the package opened before.
    if (!bytes) return;
    tag_QIVfileinfo info;
    if (!ParseQIVFirmwarePackage(*bytes, info)) {
        view_.updateEnabled = false;
        env_.Box(Tr("Unable to parse firmware update file!"), win::PromptIcon::Warning);
        view_.model = view_.version = view_.createTime = Tr("Unknown");
        return;
    }
    const TQIVModelMatch match = FindQIVModelNode(classList_, info.QIV_Type);
    view_.model = match ? Tr(match.model.attribute("QIV_Name").as_string()) : Tr("Unknown");
    // The permission depends on the type number alone; a type that the catalog lacks merely shows
    // as "Unknown". After a mismatch the code goes on, so the foreign package's version and time
    // are still displayed.
    view_.updateEnabled = info.QIV_Type == env_.shared.Profile().QIV_Type;
    if (!view_.updateEnabled)
        env_.Box(TrFormat("%s type is different!", "Video processor"), win::PromptIcon::Warning);
    view_.version = info.FirmwareVersion;
    view_.createTime = info.Firmwaredatetime;
}

bool TQIVFirmwarePresenter::Update() {
    if (!view_.updateEnabled) return false;
    // Tested before the permission is cleared, so a press during other traffic can be repeated
    // without opening the file again.
    if (env_.dispatcher.LinkBusy()) return false;
    // A further update needs the file opened again.
    view_.updateEnabled = false;
    const cfg::TQIV_para* rec = env_.WorkingCopy();
    std::optional<std::vector<std::uint8_t>> bytes = ReadPackage(view_.fileName);
    if (rec == nullptr || !bytes) return false;
    return env_.dispatcher.QueueDataBlock(cfg::SendType_QIV_UpdateFirmware,
                                          TrFormat("Update %s firmware", "Video processor"),
                                          std::move(*bytes), QIVDeviceAddressOf(*rec), env_.ApplyAll());
}

}  // namespace kav::vp
