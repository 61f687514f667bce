#pragma once
// The image check every firmware update makes before anything is sent: a single image is read by
// its header, a package whole (counts, digests, sizes); an image that does not check out is refused
// with the "upgrade the software" text.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "config/model/common/enums.h"
#include "config/model/common/records.h"
#include "config/model/firmware/firmware_formats.h"

namespace kav::link {

struct TFirmwareRequest;

inline constexpr const char* kUnrecognizedFirmwareText =
    "Unrecognized file type or file version number, please upgrade the latest Kavrinova software and try "
    "again!";

enum class TImageCheck : uint8_t {
    Plain,            // a single image of file type 1 or 2
    SingleVersion10,  // a single image must be of file type 1 with header version 0x10
};

// The image list of an update. `Type_MFcg`: the package's entries; `Type_Fcg`: one entry for the
// image. False when the image does not check out; another kind gives true and an empty list.
bool BuildFirmwareImageList(cfg::TFirmwareType kind, std::span<const uint8_t> data, TImageCheck check,
                            std::vector<cfg::tag_FcgInfo>& list, cfg::TFcgHeader& header);

// One entry for a single image with its header's fields and a copy of its bytes (Fcg_Enable true).
cfg::tag_FcgInfo ImageEntry(const cfg::TFcgHeader& header, std::span<const uint8_t> data);

// The image a firmware request carries: its first nSendLength bytes; nothing without a request or
// image.
std::optional<std::span<const uint8_t>> RequestImage(const TFirmwareRequest* args);

}  // namespace kav::link
