/*
 * Turns the bytes of an update request into a checked image list. RequestImage cuts the request's
 * buffer to its stated length, BuildFirmwareImageList checks the header or the package, and
 * ImageEntry copies a single image into the list.
 */
#include "config/link/fwupdate/firmware_images.h"

#include <algorithm>

#include "config/link/worker/worker_request.h"

namespace kav::link {

cfg::tag_FcgInfo ImageEntry(const cfg::TFcgHeader& header, std::span<const uint8_t> data) {
    cfg::tag_FcgInfo entry;
    entry.Fcg_controllertype = header.controllerType;
    entry.Fcg_Version = header.versionText;
    entry.Fcg_Location = header.location;
    entry.Fcg_functioncode = header.functionCode;
    entry.Fcg_highrefresh = header.highRefresh;
    entry.Fcg_Length = static_cast<uint32_t>(data.size());
    entry.Fcg_Data.assign(data.begin(), data.end());
    entry.Fcg_Enable = true;
    return entry;
}

bool BuildFirmwareImageList(cfg::TFirmwareType kind, std::span<const uint8_t> data, TImageCheck check,
                            std::vector<cfg::tag_FcgInfo>& list, cfg::TFcgHeader& header) {
    // Both outputs are reset before the check, so nothing from an earlier call stays in them after
    // a refusal.
    list.clear();
    header = {};
    switch (kind) {
        case cfg::Type_MFcg:
            return cfg::ParseFcgPackage(data, true, list, header);
        case cfg::Type_Fcg:
            if (!cfg::ReadFcgHeader(data, true, header) || header.unknownType) return false;
            if (check == TImageCheck::SingleVersion10 &&
                (header.fileType != cfg::kFileTypeSingle || header.fileVersion != cfg::kFcgHeaderVersion))
                return false;
            list.push_back(ImageEntry(header, data));
            return true;
        default:
            return true;
    }
}

std::optional<std::span<const uint8_t>> RequestImage(const TFirmwareRequest* args) {
    if (args == nullptr || !args->SendChar) return std::nullopt;
    // The span points into the request's buffer and is valid only as long as that buffer. A length
    // beyond it is cut: nSendLength 500 with 300 bytes gives 300.
    return std::span<const uint8_t>(*args->SendChar)
        .first(std::min<std::size_t>(args->nSendLength, args->SendChar->size()));
}

}  // namespace kav::link
